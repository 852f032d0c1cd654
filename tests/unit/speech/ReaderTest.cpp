#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "fake/AppFixture.h"
#include "fake/FakeSpeechBackend.h"
#include "fake/VoiceFolder.h"
#include "speech/backend/SpeechEngine.h"
#include "speech/frontend/Punctuation.h"
#include "speech/frontend/Reader.h"

namespace tastiera::testing {
namespace {

using Strings = std::vector<std::string>;

class ReaderTest : public ::testing::Test {
 protected:
  ReaderTest() { reader.SetFillerDraw(FillerDraw([] { return std::string("10:00:00"); }, 7)); }

  Strings Phrases() const {
    return Strings(reader.PhraseList.begin() + 1, reader.PhraseList.begin() + reader.PhraseIndex);
  }
  // The phrases phrase building made for a text (the reading speaks them all, so PhraseIndex
  // ends one past the last).
  Strings PhrasesOf(const std::string& text) {
    reader.ReadText(text);
    return Phrases();
  }

  FakePlatform fake;
  FakeSpeechBackend backend{fake};
  std::uint8_t spellingOn = 1;
  TextReader reader{fake, backend, spellingOn};
};

TEST(Normalization, QuotesBracketsMarksAndAccentedVowels) {
  const struct {
    const char* text;
    const char* normalized;
  } cases[] = {
      {"alet ", "alet "},
      {"domand  ", "domand "},
      {"a  b    c", "a b  c"},  // runs of spaces are halved
      {"disse 'ciao' a tutti", "disse ciao   a tutti"},
      {"'ciao'", "  ciao  "},
      {"l'albero", "l'albero"},
      {"disse \x91" "ciao\x92 poi", "disse ciao   poi"},
      {"l\x92uomo", "l'uomo"},
      {"(nota)", ",  nota  "},
      {"('a')", ",  a    "},
      {"[x]{y}", ",  x  ,  y  "},
      {"e\x85", "e;;"},
      {"\x93s\xec\x94 \xabno\xbb", ",  si' ,   ,  no,  "},
      {"\xbfqu\xe9", "?  que' "},
      {"citt\xe0.", "citta'. "},
      {"perch\xe9 no", "perche'  no"},
      {"\xc0\xc1\xc8\xc9\xcc\xd2\xd3\xd9\xda", "a' a' e' e' i' o' o' u' u' "},
      {"\xec\xed\xf2\xf3\xf9\xfa", "i' i' o' o' u' u' "},
      {"\xcd", "\xcd"},  // capital I acute is not rewritten
      {"s\xec!", "si'. "},
      {"a\vb", "a b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NormalizeText(std::string(c.text) + " "), c.normalized) << c.text;
  }
}

TEST_F(ReaderTest, PhraseBuilding) {
  const struct {
    const char* text;
    Strings phrases;
  } cases[] = {
      {"alet ", {"alet "}},
      {"Ciao.", {"Ciaoo"}},
      {"Ciao, come stai? Bene", {"Ciao,", "come stai?", "Bene"}},
      {"disse 'ciao' a tutti", {"disse ciao   a tutti"}},
      {"(nota)", {",", " nota  "}},
      {"citt\xe0", {"citta' "}},
      {"PDF", {" pi  di  effe  "}},
      {"ROMA", {"ROMA "}},
      {"TV.", {" ti  vi  "}},
      {"E. Rossi", {". Rossi"}},
      {"1.000", {"  mille "}},
      {"1.000.000", {"  unmilione  "}},
      {"2\xb0", {" secondo "}},
      {"3,5", {" tre  virgola ", " cinque "}},
      {"ho 21 anni", {"ho  ventuno anni"}},
      {"007", {"zero zero  sette "}},
      {"la PDF e la RAI", {"la  pi  di  effe  e la RAI "}},
      {"BCDFGHJ", {" bi  ci  di  effe  gi  acca  gei  "}},
      {"BCDFGHJK", {" "}},  // eight capitals without a vowel are left out
      {"a\r\nb", {"a b"}},
      {"porta-finestra", {"portafinestra"}},
      {"si! no", {"si!", "no"}},
      {"x... y", {"x.", "y"}},
      {"Ciao. Bene.", {"Ciaoo", " Benee"}},
  };
  for (const auto& c : cases) EXPECT_EQ(PhrasesOf(c.text), c.phrases) << c.text;
}

TEST_F(ReaderTest, WordsHandedToSynthesisAreSpacedAndUpperCased) {
  const struct {
    const char* text;
    Strings words;
  } cases[] = {
      {"alet ", {"ALET "}},
      {"Ciao, come stai? Bene", {"CIAO  , ", "COME STAI  ? ", "BENE"}},
      {"citt\xe0", {"CITTA' "}},
      {"PDF", {" PI  DI  EFFE  "}},
      {"E. Rossi", {"  . ROSSI"}},
      {"3,5", {" TRE  VIRGOLA ", " CINQUE "}},
      {"ll", {"lll "}},
      {"\xe8 l\xec", {"E' LI' "}},
  };
  for (const auto& c : cases) {
    fake.ClearCalls();
    reader.ReadText(c.text);
    EXPECT_EQ(backend.Synthesized(), c.words) << c.text;
  }
}

// Regression: a word in capitals followed at once by a digit was lost with the digit's own
// character; it is now spoken before the number.
TEST_F(ReaderTest, AWordInCapitalsBeforeADigitIsKept) {
  EXPECT_EQ(PhrasesOf("ROMA2"), Strings{"ROMA due "});
  EXPECT_EQ(PhrasesOf("PDF2"), Strings{" pi  di  effe  due "});
}

// Regression: the character right after an ordinal sign was skipped ("1°piano" lost its p).
TEST_F(ReaderTest, TheCharacterAfterAnOrdinalSignIsRead) {
  EXPECT_EQ(PhrasesOf("1\xb0piano"), Strings{" primo piano"});
  EXPECT_EQ(PhrasesOf("2\xb0, poi"), (Strings{" secondo ", "poi"}));
}

TEST_F(ReaderTest, ALoneSpaceIsAFillerWordAndEachPhraseWaitsFirst) {
  fake.ClearCalls();
  reader.ReadText(" ");
  const Strings words = backend.Synthesized();
  ASSERT_EQ(words.size(), 1u);
  const std::string& w = words[0];
  ASSERT_EQ(w.size(), 4u);
  EXPECT_TRUE(w[0] >= 'A' && w[0] <= 'Z' && w[0] != 'W') << w;
  EXPECT_EQ(w, std::string(3, w[0]) + " ");

  fake.ClearCalls();
  reader.ReadText("uno, due, tre");
  int synths = 0;
  for (std::size_t i = 0; i < fake.calls.size(); ++i) {
    if (fake.calls[i].kind != "synth") continue;
    ++synths;
    ASSERT_GT(i, 0u);
    EXPECT_EQ(fake.calls[i - 1], (Call{"sleep", 0, 5, 0, 0, {}})) << "wait before phrase " << synths;
  }
  EXPECT_EQ(synths, 3);
}

TEST(FillerDraws, TheClockDigitShiftsTheDrawAndWIsNeverUsed) {
  const struct {
    const char* time;
    const char* letters;  // every letter the draw may give
  } cases[] = {
      {"10:00:00", "ABCDEFGHIJKLMNOPQRSTUVX"},    // no digit 1-9: offset stays 0
      {"10:00:09", "IJKLMNOPQRSTUVXYZ"},          // offset 9
      {"10:00:05 PM", "EFGHIJKLMNOPQRSTUVXYZ"},   // 12-hour clock: the seconds digit, 5
      {"10:00:00 AM", "DEFGHIJKLMNOPQRSTUVXYZ"},  // 12-hour clock, seconds digit 0: offset 4
  };
  for (const auto& c : cases) {
    const std::string time = c.time;
    FillerDraw draw([time] { return time; }, 1234);
    std::string seen;
    for (int i = 0; i < 2000; ++i) {
      int offset = 0;
      const std::string w = draw.Next(offset);
      ASSERT_EQ(w.size(), 4u);
      ASSERT_EQ(w, std::string(3, w[0]) + " ");
      ASSERT_NE(std::string(c.letters).find(w[0]), std::string::npos) << c.time << " gave " << w;
      if (seen.find(w[0]) == std::string::npos) seen += w[0];
    }
    EXPECT_EQ(seen.size(), std::string(c.letters).size()) << c.time << " saw " << seen;
  }
  // The same seed and clock give the same draws.
  FillerDraw a([] { return std::string("1"); }, 99), b([] { return std::string("1"); }, 99);
  for (int i = 0; i < 20; ++i) {
    int oa = 0, ob = 0;
    EXPECT_EQ(a.Next(oa), b.Next(ob));
  }
}

TEST_F(ReaderTest, WithSpellingOffEveryPhraseIsSynthesizedAndNothingPlayed) {
  spellingOn = 0;
  fake.ClearCalls();
  reader.ReadText("Ciao, come stai? Bene");
  EXPECT_EQ(backend.Synthesized().size(), 3u);
  EXPECT_TRUE(backend.Played().empty());
  spellingOn = 1;
  fake.ClearCalls();
  reader.ReadText("alet ");
  EXPECT_EQ(backend.Played(), Strings{"ALET "});
  // The play is as long as the engine's positions say.
  EXPECT_EQ(fake.CallsOf("playbuf")[0].a,
            static_cast<unsigned>(backend.UnitEnd() + backend.WritePos()));
}

TEST_F(ReaderTest, AnEmptyTextTouchesNothing) {
  reader.ReadText("alet ");
  const Strings before = Phrases();
  fake.ClearCalls();
  reader.ReadText("");
  EXPECT_TRUE(fake.calls.empty()) << "not even the player is closed";
  EXPECT_EQ(Phrases(), before);
}

TEST_F(ReaderTest, EveryReadingClosesThePlayerFirstAndLetsTheLoopRunAtEveryStep) {
  fake.ClearCalls();
  reader.ReadText("alet ");
  ASSERT_FALSE(fake.calls.empty());
  EXPECT_EQ(fake.calls[0].kind, "closeplayer");
  // 5 characters of phrase building, 5 of cleaning, 1 for the phrase, 5 of spacing, 1 in the play.
  EXPECT_EQ(fake.CallsOf("pump").size(), 17u);
}

TEST_F(ReaderTest, ThePhraseListIsNeverWrittenPastItsLastSlot) {
  std::string text;
  for (int i = 0; i < TextReader::kPhraseSlots + 500; ++i) text += "a, ";
  reader.ReadText(text);
  EXPECT_EQ(reader.PhraseList.size(), static_cast<std::size_t>(TextReader::kPhraseSlots + 1));
  EXPECT_EQ(reader.PhraseIndex, TextReader::kPhraseSlots + 1);
  EXPECT_EQ(backend.Synthesized().size(), static_cast<std::size_t>(TextReader::kPhraseSlots));
  EXPECT_EQ(reader.PhraseList[TextReader::kPhraseSlots], "a,");
}

// --- Re-entrancy: a key touched while a text is being read --------------------------------

class ReaderInApp : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    app->SetSpeechBackend(&backend);
    app->SpeechReader()->SetFillerDraw(FillerDraw([] { return std::string("1"); }, 1));
    kb().SpellingOn = 1;
    fake.ClearCalls();
  }
  void TearDown() override { fake.onPump = nullptr; }
  FakeSpeechBackend backend{fake};
};

TEST_F(ReaderInApp, AKeyTouchedDuringAPlayCutsItAndTheOlderReadingSpeaksNoMore) {
  bool touched = false;
  fake.onPump = [&] {
    if (backend.inPlay && !touched) {
      touched = true;
      Tap("ImB");
    }
  };
  ReadText(*app, "Ciao, come stai? Bene");
  EXPECT_EQ(backend.Synthesized(), (Strings{"CIAO  , ", "BLET "}));
  EXPECT_EQ(backend.Played(), (Strings{"CIAO  , ", "BLET "}));
  // The newer reading closed the player before its own play.
  std::vector<std::string> order;
  for (const Call& c : fake.calls) {
    if (c.kind == "closeplayer" || c.kind == "synth" || c.kind == "playbuf")
      order.push_back(c.kind + ":" + c.text);
  }
  EXPECT_EQ(order, (Strings{"closeplayer:", "synth:CIAO  , ", "playbuf:CIAO  , ", "closeplayer:",
                            "synth:BLET ", "playbuf:BLET "}));
}

TEST_F(ReaderInApp, AKeyTouchedWhilePhrasesAreBuiltLeavesOnlyTheNewestText) {
  bool touched = false;
  fake.onPump = [&] {
    if (!touched && !fake.CallsOf("closeplayer").empty()) {  // A's reading has begun
      touched = true;
      Tap("ImB");
    }
  };
  Down("ImA");
  EXPECT_EQ(backend.Synthesized(), Strings{"BLET "});
  EXPECT_EQ(backend.Played(), Strings{"BLET "});
  EXPECT_EQ(fake.CallsOf("closeplayer").size(), 2u);
}

TEST_F(ReaderInApp, ATouchAtEveryStepOfALongReadingAlwaysEndsWithTheNewestKey) {
  // Touch a key at the n-th pump of the reading, for every n the reading has.
  ReadText(*app, "Ciao, come stai? Bene");
  const std::size_t pumps = fake.CallsOf("pump").size();
  for (std::size_t n = 1; n <= pumps; ++n) {
    fake.ClearCalls();
    std::size_t seen = 0;
    fake.onPump = [&] {
      if (++seen == n) Tap("ImB");
    };
    ReadText(*app, "Ciao, come stai? Bene");
    const Strings words = backend.Synthesized();
    ASSERT_FALSE(words.empty()) << n;
    EXPECT_EQ(words.back(), "BLET ") << "touch at pump " << n;
    EXPECT_EQ(backend.Played().back(), "BLET ") << "touch at pump " << n;
  }
}

TEST_F(ReaderInApp, AnEmptyTextDuringAPlayDoesNotCutIt) {
  bool done = false;
  fake.onPump = [&] {
    if (backend.inPlay && !done) {
      done = true;
      ReadText(*app, "");
    }
  };
  ReadText(*app, "Ciao, come stai? Bene");
  EXPECT_EQ(backend.Synthesized().size(), 3u);
  EXPECT_EQ(fake.CallsOf("closeplayer").size(), 1u);
}

// A finger faster than the keys' names are spoken: a touch arrives during every play, also
// during the play of a reading that a touch started (the fake's own pump hook runs only at the
// outermost level, so the touches come from the play itself here).
class ReaderUnderFastTouches : public AppFixture {
 protected:
  struct TouchingBackend : FakeSpeechBackend {
    using FakeSpeechBackend::FakeSpeechBackend;
    std::function<void()> duringPlay;
    void PlayBuffer(std::int32_t size) override {
      FakeSpeechBackend::PlayBuffer(size);
      if (duringPlay) duringPlay();
    }
  };
  void SetUp() override {
    AppFixture::SetUp();
    app->SetSpeechBackend(&backend);
    kb().SpellingOn = 1;
    fake.ClearCalls();
  }
  TouchingBackend backend{fake};
};

TEST_F(ReaderUnderFastTouches, ReadingsNeverNestAndTheLastKeyIsHeard) {
  // Each touch used to read its key from inside the play it cut, one level deeper on the stack
  // every time: under Wine the program overflowed its stack after some 850 touches in a row.
  constexpr int kTouches = 3000;
  int touches = 0, depth = 0, deepest = 0;
  backend.duringPlay = [&] {
    if (touches == kTouches) return;
    ++touches;
    deepest = std::max(deepest, ++depth);
    Tap(touches % 2 == 1 ? "ImB" : "ImA");
    --depth;
  };
  Tap("ImA");
  EXPECT_EQ(touches, kTouches);
  EXPECT_EQ(deepest, 1) << "a reading ran inside another one";
  // Every key's name began to play, each cut by the next touch, and the last touch's was the
  // last one heard.
  const Strings played = backend.Played();
  ASSERT_EQ(played.size(), static_cast<std::size_t>(kTouches + 1));
  EXPECT_EQ(played[1], "BLET ");
  EXPECT_EQ(played.back(), "ALET ");
  EXPECT_EQ(fake.CallsOf("closeplayer").size(), static_cast<std::size_t>(kTouches + 1));
}

TEST_F(ReaderInApp, AKeyTouchedWhileAnotherIsDeliveredIsTheLastOneSpoken) {
  // The delivery of A lets the message loop run before A is spoken: B, touched then, is
  // delivered and spoken from inside it, and A's name must not follow B's.
  const WindowHandle editor = PickEditor("Edit");
  fake.ClearCalls();
  bool touched = false;
  fake.onPump = [&] {
    if (!touched && fake.CallsOf("synth").empty()) {
      touched = true;
      Tap("ImB");
    }
  };
  Tap("ImA");
  EXPECT_TRUE(touched);
  EXPECT_EQ(fake.Editor(editor).text, "ab");
  EXPECT_EQ(backend.Synthesized(), Strings{"BLET "});
  EXPECT_EQ(backend.Played(), Strings{"BLET "});
  // A key touched later is spoken as always.
  fake.onPump = nullptr;
  Tap("ImC");
  EXPECT_EQ(backend.Played(), (Strings{"BLET ", "CLET "}));
}

TEST(ReaderWithoutEngine, KeysOnlyKeepTheirTextUntilTheEngineHasStarted) {
  FakePlatform fake;
  LayVoiceFolderFor(fake, "C:\\Prog\\tastiera.exe");
  Application app(fake.platform(), fake, "C:\\Prog\\tastiera.exe");
  EXPECT_EQ(app.SpeechReader(), nullptr);
  ReadText(app, "alet ");
  EXPECT_EQ(app.State().kb.SpeakText, "alet ");
  EXPECT_TRUE(fake.CallsOf("pump").empty());
  app.Start();  // the engine's host window starts the engine and attaches it
  EXPECT_NE(app.SpeechReader(), nullptr);
}

// The whole road on the program's own engine: a key's code word is looked up in the word
// database, its recording laid in the buffer, written as BUFFER21.WAV and played.
class SpokenOnTheEngine : public AppFixture {
 protected:
  void SetUp() override {
    VoiceFolder voice(fake, "C:\\Prog\\");
    voice.LayEmpty();
    voice.File("parole.db", "ALET=alet\r\nBLET=blet\r\n");
    voice.Sample("parlun", "alet", std::string(400, 'a'));
    voice.Sample("parlun", "blet", std::string(600, 'b'));
    AppFixture::SetUp();
    app->Speech().interjections = false;
    kb().SpellingOn = 1;
  }
  // The sound bytes of the last BUFFER21.WAV, without its header and the silence around.
  std::string LastSound() {
    const std::string& wav = fake.files.at("C:\\Prog\\BUFFER21.WAV");
    const std::size_t first = wav.find_first_not_of('\0', 44);
    const std::size_t last = wav.find_last_not_of('\0');
    return first == std::string::npos || last < first ? std::string()
                                                      : wav.substr(first, last - first + 1);
  }
};

TEST_F(SpokenOnTheEngine, AKeyPlaysItsOwnRecording) {
  fake.playsEndAtPump = true;
  Tap("ImA");
  EXPECT_EQ(fake.playedPath, "C:\\Prog\\BUFFER21.WAV");
  EXPECT_EQ(LastSound(), std::string(400, 'a'));
  Tap("ImB");
  EXPECT_EQ(LastSound(), std::string(600, 'b'));
  EXPECT_FALSE(fake.PlayPending());
}

TEST_F(SpokenOnTheEngine, ASecondTouchDuringThePlayIsTheOneHeardToItsEnd) {
  bool touched = false;
  fake.onPump = [&] {
    if (fake.PlayPending() && !touched) {
      touched = true;
      fake.playsEndAtPump = true;  // B's play runs to its end
      Tap("ImB");
    }
  };
  Tap("ImA");
  fake.onPump = nullptr;
  EXPECT_TRUE(touched);
  EXPECT_EQ(LastSound(), std::string(600, 'b'));
  EXPECT_EQ(fake.CallsOf("mciplay").size(), 2u);
  EXPECT_FALSE(fake.PlayPending());
}

}  // namespace
}  // namespace tastiera::testing
