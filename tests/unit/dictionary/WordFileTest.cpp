// Loading VocabAuto.txt at start, adding words at the space bar and saving the file.
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "dictionary/DictionaryFixture.h"
#include "dictionary/WordFileEncoding.h"

namespace tastiera::testing {
namespace {

using Lines = std::vector<std::string>;
using WordFile = DictionaryFixture;

TEST_F(WordFile, LoadShowsEveryLineUnchangedAndKeepsTheListInStep) {
  const struct {
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"", {""}},
      {"CASA \r\nMARE ", {"CASA ", "MARE "}},
      {"CASA \r\n\r\n", {"CASA ", ""}},
      {"casa\n  Mare \r\nCASA \r\n", {"casa", "  Mare ", "CASA "}},
  };
  for (const auto& c : cases) {
    StartWith(c.bytes);
    EXPECT_EQ(Memo(), c.lines);
    ExpectMemoMatchesList();
    EXPECT_TRUE(pred().TopMost());
    EXPECT_TRUE(fake.errors.empty());
  }
}

TEST_F(WordFile, AMissingFileIsAFirstRunTheFirstWordCreatesIt) {
  StartWithoutWordFile();
  EXPECT_TRUE(Memo().empty());
  EXPECT_TRUE(fake.errors.empty()) << "a first run is not an error";
  EndWord("ciao");
  EXPECT_EQ(File(), "CIAO \r\n");
  EndWord("ciao");  // the only entry is the first one: it takes no part in the test
  EndWord("ciao");
  EXPECT_EQ(File(), "CIAO \r\nCIAO \r\n");
  ExpectMemoMatchesList();
}

TEST_F(WordFile, AnUnreadableFileIsReportedAndNeverOverwritten) {
  fake.readErrors[kWordFile] = "accesso negato";
  StartWith("PAROLA \r\nPREZIOSA \r\n");
  ASSERT_EQ(fake.errors.size(), 1u);
  EXPECT_NE(fake.errors[0].find("non \xE8 stato caricato"), std::string::npos) << fake.errors[0];
  EXPECT_NE(fake.errors[0].find("accesso negato"), std::string::npos);
  EndWord("ciao");
  EndWord("mondo");
  EXPECT_EQ(Writes(), 0u);
  EXPECT_EQ(File(), "PAROLA \r\nPREZIOSA \r\n");
  EXPECT_EQ(fake.errors.size(), 2u) << "the refused save is explained once";
  EXPECT_EQ(Memo(), (Lines{"CIAO ", "MONDO "})) << "the words stay usable in this run";
  ExpectMemoMatchesList();
}

TEST_F(WordFile, WordsAreAddedUpperCasedUnlessDuplicateOrRefused) {
  StartWith("PRIMA \r\ncasa\r\n  Mare\r\n");
  const struct {
    const char* typed;
    bool added;
  } cases[] = {
      {"sole", true},
      {"SoLe", false},        // duplicate in any ASCII case
      {"CASA", false},        // hand-edited entries count by their key
      {"mare", false},
      {"prima", true},        // the first entry takes no part in the duplicate test
      {"", false},            // space with an empty search box
      {"perch\xE9", true},    // upper-cased, the accented letter too
      {"PERCH\xC9", false},   // the same word in capitals
      {"Perch\xE9", false},
  };
  for (const auto& c : cases) {
    const Lines before = Memo();
    const std::size_t writes = Writes();
    EndWord(c.typed);
    EXPECT_EQ(Memo().size(), before.size() + (c.added ? 1 : 0)) << c.typed;
    EXPECT_EQ(Writes(), writes + (c.added ? 1 : 0)) << c.typed;
    EXPECT_EQ(pred().TextAggNSill().Text(), "") << c.typed;
    EXPECT_EQ(pred().EdCercaParola().Text(), "") << c.typed;
  }
  EXPECT_EQ(File(), "PRIMA \r\ncasa\r\n  Mare\r\nSOLE \r\nPRIMA \r\nPERCH\xC9 \r\n")
      << "hand-edited lines written back unchanged, every line ended by CR LF";
  ExpectMemoMatchesList();
}

TEST_F(WordFile, TheAddButtonReportsSavedOrAlreadyPresent) {
  StartWith("PRIMA \r\nCASA \r\n");
  LookRecorder rec("BtnAggParola");
  pred().SetObserver(&rec);
  EndWord("mare");
  EXPECT_TRUE(rec.Saw("Salvato!", clr::kRed));
  EXPECT_FALSE(rec.Saw("Esiste gi\xE0", clr::kRed));
  rec.seen.clear();
  EndWord("casa");
  EXPECT_TRUE(rec.Saw("Esiste gi\xE0", clr::kRed));
  EXPECT_FALSE(rec.Saw("Salvato!", clr::kRed));
  EXPECT_EQ(pred().BtnAggParola().Caption(), "AggSillabe");
  EXPECT_EQ(pred().BtnAggParola().GetFont().color, clr::kNavy);
  pred().SetObserver(nullptr);
}

TEST_F(WordFile, AnEmptyFileKeepsItsEmptyFirstEntryAndTheWordGoesToTheSecondLine) {
  StartWith("");
  EndWord("casa");
  EXPECT_EQ(File(), "\r\nCASA \r\n");
  EXPECT_EQ(Memo(), (Lines{"", "CASA "}));
}

TEST_F(WordFile, AFailedSaveKeepsTheOldFileAndTheWordWhichTheNextSaveWrites) {
  StartWith("PRIMA \r\nCASA ");
  fake.writeError = "disco pieno";
  EndWord("mare");
  EXPECT_EQ(File(), "PRIMA \r\nCASA ") << "the file is the old list, never a part";
  ASSERT_EQ(fake.errors.size(), 1u);
  EXPECT_NE(fake.errors[0].find("disco pieno"), std::string::npos);
  EXPECT_NE(fake.errors[0].find("prossimo salvataggio"), std::string::npos);
  EXPECT_FALSE(pred().LastSaveSucceeded());
  EXPECT_EQ(Memo().back(), "MARE ");
  fake.writeError.reset();
  EndWord("sole");
  EXPECT_TRUE(pred().LastSaveSucceeded());
  EXPECT_EQ(File(), "PRIMA \r\nCASA \r\nMARE \r\nSOLE \r\n");
  ExpectMemoMatchesList();
}

TEST_F(WordFile, AFailedSaveSkipsTheRestOfTheWordBoundary) {
  StartWith("PRIMA \r\n");
  fake.writeError = "disco pieno";
  dict().MirrorWord = "mare";
  pred().EdCercaParola().SetText("mare");
  fake.ClearCalls();
  pred().TakeTypedKey(' ');
  EXPECT_EQ(dict().MirrorWord, "mare") << "not cleared after the failed save";
  EXPECT_TRUE(fake.CallsOf("pump").empty());
}

TEST_F(WordFile, AnAddArrivingDuringASaveIsWrittenAfterItNotDuringIt) {
  StartWith("PRIMA \r\n");
  std::size_t writesSeenInside = 0;
  fake.onWrite = [&] {
    fake.onWrite = nullptr;
    // Another space bar handled while the file is being written.
    pred().TextAggNSill().SetText("seconda ");
    pred().BtnAggParolaClick();
    writesSeenInside = Writes();
  };
  EndWord("prima");
  EXPECT_EQ(writesSeenInside, 1u) << "the second save must wait for the first";
  EXPECT_EQ(Writes(), 2u);
  EXPECT_EQ(File(), "PRIMA \r\nPRIMA \r\nSECONDA \r\n");
  ExpectMemoMatchesList();
}

TEST_F(WordFile, TheWordBoundarySetsTheFlagsFromTheKeyTyped) {
  StartWith("PRIMA \r\n");
  const struct {
    unsigned char pending;
    Flag mirrorWordOff, enterPending;
  } cases[] = {
      {' ', 1, 0}, {'a', 0, 0}, {'Z', 0, 0}, {vk::kBack, 0, 0}, {0xDE, 0, 0},
      {0x82, 0, 0}, {vk::kReturn, 1, 1}, {'1', 1, 0}, {0xE8, 1, 0},
  };
  for (const auto& c : cases) {
    dict().WordPicked = 1;
    pred().TakeTypedKey(c.pending);
    EXPECT_EQ(dict().MirrorWordOff, c.mirrorWordOff) << int(c.pending);
    EXPECT_EQ(dict().EnterPending, c.enterPending) << int(c.pending);
    EXPECT_EQ(dict().WordPicked, 0) << int(c.pending);
  }
}

// The finger does not wait for the space bar's save: letters touched while the word boundary
// lets the message loop run begin the next word and are learned with it, whole.
TEST_F(WordFile, LettersTouchedWhileTheSpaceBarSavesBeginTheNextWord) {
  StartWith("CIAO \r\n");
  OpenDictionary();
  const WindowHandle ed = PickEditor("Edit");
  TypeLetters("as");
  Down("ImBarraSp2");
  fake.onPump = [&] {
    fake.onPump = nullptr;
    TypeLetters("dfgh");
  };
  Up("ImBarraSp2");
  ASSERT_EQ(fake.onPump, nullptr) << "the space bar let the loop run";
  EXPECT_EQ(pred().EdCercaParola().Text(), "dfgh");
  Tap("ImBarraSp2");
  EXPECT_EQ(fake.Editor(ed).text, "as dfgh ");
  EXPECT_EQ(File(), "CIAO \r\nAS \r\nDFGH \r\n");
  ExpectMemoMatchesList();
}

// --- A learned word is appended when the file is the list as the program writes it ----------

// The file read back as the program would read it at its next start.
Lines ReadBack(const std::string& bytes) { return DecodeWordFile(bytes).entries; }

TEST_F(WordFile, ANewWordIsAppendedToAFileInTheProgramsFormAndTheOthersAreRewrittenOnce) {
  const std::string nul(1, '\0');
  const struct {
    const char* what;
    std::optional<std::string> bytes;  // nullopt: no file
    bool firstAppended;
  } cases[] = {
      {"as the program writes it", "PRIMA \r\ncasa\r\n", true},
      {"hand-edited lines ended by CR LF", "  prima \r\n\r\n", true},
      {"a first run", std::nullopt, false},
      {"an empty file", "", false},
      {"no line end after the last line", "PRIMA \r\nCASA ", false},
      {"LF line ends", "PRIMA \nCASA \n", false},
      {"UTF-8", "PRIMA \r\nCITT\xC3\x80 \r\n", false},
      {"a cut end", "PRIMA \r\nCASA \r\nMA" + std::string(4, '\0'), false},
  };
  for (const auto& c : cases) {
    fake.files.clear();
    fake.errors.clear();
    if (c.bytes) {
      StartWith(*c.bytes);
    } else {
      StartWithoutWordFile();
    }
    const std::uint64_t size = c.bytes ? c.bytes->size() : 0;
    fake.ClearCalls();
    EndWord("mare");
    EndWord("sole");
    EXPECT_TRUE(fake.errors.empty()) << c.what;
    if (c.firstAppended) {
      EXPECT_EQ(Rewrites(), 0u) << c.what;
      EXPECT_EQ(Appends(), (Lines{"MARE \r\n", "SOLE \r\n"})) << c.what;
      ASSERT_EQ(fake.CallsOf("append").size(), 2u) << c.what;
      EXPECT_EQ(fake.CallsOf("append")[0].b, size) << c.what << ": the size the load saw";
      EXPECT_EQ(fake.CallsOf("append")[1].b, size + 7) << c.what;
    } else {
      EXPECT_EQ(Rewrites(), 1u) << c.what << ": the first word saves the whole list";
      EXPECT_EQ(Appends().back(), "SOLE \r\n") << c.what << ": then words are appended";
    }
    EXPECT_EQ(File(), SerialiseWordFile(Memo())) << c.what;
    EXPECT_EQ(ReadBack(File()), Memo()) << c.what;
    ExpectMemoMatchesList();
  }
}

TEST_F(WordFile, AListWithLinesSetAsideIsAlwaysSavedWholeWithThemAtTheEnd) {
  StartWith("CASA \r\nPI\xC5\x81KA \r\n");
  fake.errors.clear();
  for (const char* word : {"mare", "sole", "luna"}) EndWord(word);
  EXPECT_TRUE(Appends().empty());
  EXPECT_EQ(File(), "CASA \r\nMARE \r\nSOLE \r\nLUNA \r\nPI\xC5\x81KA \r\n");
}

TEST_F(WordFile, AFileChangedUnderTheKeyboardIsRewrittenWholeNotAppendedTo) {
  for (const bool grew : {true, false}) {
    StartWith("PRIMA \r\nCASA \r\n");
    // Another program (an editor, a copy from a backup) changed its length meanwhile.
    fake.files[kWordFile] = grew ? "PRIMA \r\nCASA \r\nALTRA \r\n" : "PRIMA \r\n";
    fake.ClearCalls();
    EndWord("mare");
    EXPECT_EQ(Appends().size(), 1u) << grew << ": tried";
    EXPECT_EQ(Rewrites(), 1u) << grew << ": refused by the size, then saved whole";
    EXPECT_EQ(File(), grew ? "PRIMA \r\nCASA \r\nALTRA \r\nMARE \r\n"
                           : "PRIMA \r\nCASA \r\nMARE \r\n")
        << grew << ": the other writer's line is kept";
    fake.ClearCalls();
    EndWord("sole");
    EXPECT_EQ(Appends(), (Lines{"SOLE \r\n"})) << grew << ": in step again";
    EXPECT_EQ(Rewrites(), 0u) << grew;
    EXPECT_EQ(ReadBack(File()), Memo()) << grew;
  }
}

TEST_F(WordFile, AFailedAppendIsToldAndTheNextWordSavesTheWholeList) {
  StartWith("PRIMA \r\n");
  fake.writeError = "disco pieno";
  EndWord("mare");
  EXPECT_EQ(Appends().size(), 1u);
  EXPECT_EQ(Rewrites(), 0u) << "a failed write is told, not retried at once";
  EXPECT_EQ(File(), "PRIMA \r\n");
  ASSERT_EQ(fake.errors.size(), 1u);
  EXPECT_NE(fake.errors[0].find("disco pieno"), std::string::npos);
  EXPECT_FALSE(pred().LastSaveSucceeded());
  fake.writeError.reset();
  fake.ClearCalls();
  EndWord("sole");
  EXPECT_EQ(Rewrites(), 1u);
  EXPECT_EQ(File(), "PRIMA \r\nMARE \r\nSOLE \r\n");
}

// Whatever happens between the words (hand edits, a read-only mark, failed writes,
// duplicates, a correction), once a save succeeds the file reads back as the list.
TEST_F(WordFile, AfterAnySequenceTheFileReadsBackAsTheList) {
  std::mt19937 rng(20240517);
  for (int run = 0; run < 20; ++run) {
    fake.errors.clear();
    fake.readOnly.clear();
    fake.writeError.reset();
    StartWith(rng() % 2 ? "PRIMA \r\n" : "prima\nseconda");
    OpenDictionary();
    int fresh = 0;
    for (int step = 0; step < 12; ++step) {
      switch (rng() % 6) {
        case 0:  // an edit by hand that changes the file's length
          fake.files[kWordFile] += "MANO \r\n";
          break;
        case 1:
          fake.readOnly.insert(kWordFile);
          break;
        case 2:
          fake.writeError = "disco pieno";
          break;
        case 3:  // a word already in the list
          if (Memo().size() > 1) EndWord(LowerCase(Memo().back()).substr(0, Memo().back().size() - 1));
          break;
        default:
          break;
      }
      EndWord("w" + std::to_string(run) + "x" + std::to_string(fresh++));
      fake.readOnly.clear();
      fake.writeError.reset();
    }
    // One more word, with nothing in the way.
    EndWord("ultima");
    EXPECT_EQ(ReadBack(File()), Memo()) << "run " << run;
    EXPECT_TRUE(IsSerialisedWordFile(File())) << "run " << run;
    ExpectMemoMatchesList();
  }
}

// --- The file's owner: a read-only file, a folder in its place, failed saves -----------------

// Every path in the fake's file store but the speech engine's own (the voice folder laid before
// start-up and the default.txt the engine writes), so that a test sees anything left beside the
// word file.
std::vector<std::string> Paths(const FakePlatform& fake) {
  FakePlatform voice;
  LayVoiceFolderFor(voice, "C:\\Prog\\tastiera.exe");
  const std::string config = "\\default.txt";
  std::vector<std::string> paths;
  for (const auto& [path, bytes] : fake.files) {
    const bool engineFile = voice.files.count(path) > 0 ||
                            (path.size() >= config.size() &&
                             path.compare(path.size() - config.size(), config.size(), config) == 0);
    if (!engineFile) paths.push_back(path);
  }
  return paths;
}

std::size_t CountContaining(const std::vector<std::string>& texts, const std::string& part) {
  std::size_t n = 0;
  for (const auto& t : texts) n += t.find(part) != std::string::npos ? 1 : 0;
  return n;
}

TEST_F(WordFile, AReadOnlyFileIsNeverReplacedTheWordsStayUsableAndTheUserIsToldOnce) {
  fake.readOnly.insert(kWordFile);
  StartWith("PRIMA \r\nCASA \r\n");
  EXPECT_TRUE(fake.errors.empty()) << "reading a read-only file is no problem";
  for (const char* word : {"mare", "sole", "luna"}) {
    EndWord(word);
    EXPECT_TRUE(pred().LastSaveSucceeded()) << "a list kept in memory on purpose is no failure";
  }
  EXPECT_EQ(File(), "PRIMA \r\nCASA \r\n");
  EXPECT_EQ(Paths(fake), (Lines{kWordFile})) << "nothing written beside it";
  ASSERT_EQ(fake.errors.size(), 1u) << "one message, not one per word";
  EXPECT_NE(fake.errors[0].find("sola lettura"), std::string::npos) << fake.errors[0];
  EXPECT_EQ(Memo(), (Lines{"PRIMA ", "CASA ", "MARE ", "SOLE ", "LUNA "}));
  ExpectMemoMatchesList();
  EXPECT_EQ(pred().Words().Search("ma", true), (Lines{"MARE "}));
  // The owner lifts the attribute: the next new word saves the whole list.
  fake.readOnly.clear();
  EndWord("stella");
  EXPECT_EQ(File(), "PRIMA \r\nCASA \r\nMARE \r\nSOLE \r\nLUNA \r\nSTELLA \r\n");
  EXPECT_EQ(fake.errors.size(), 1u);
}

TEST_F(WordFile, AFolderInPlaceOfTheFileIsReportedAtStartAndNeverWritten) {
  fake.folders.insert(kWordFile);
  StartWithoutWordFile();
  ASSERT_EQ(fake.errors.size(), 1u) << "not taken for a first run";
  EXPECT_NE(fake.errors[0].find("cartella"), std::string::npos) << fake.errors[0];
  EndWord("ciao");
  EndWord("mondo");
  EXPECT_TRUE(pred().LastSaveSucceeded());
  EXPECT_EQ(Writes(), 0u);
  EXPECT_TRUE(Paths(fake).empty()) << "nothing created, moved or renamed";
  EXPECT_EQ(fake.folders.count(kWordFile), 1u);
  EXPECT_EQ(fake.errors.size(), 1u) << "said once, at start";
  EXPECT_EQ(Memo(), (Lines{"CIAO ", "MONDO "}));
  EXPECT_EQ(pred().Words().Search("mo", true), (Lines{"MONDO "}));
}

TEST_F(WordFile, AFolderAppearingDuringTheRunIsRefusedByTheWriteAndToldOnce) {
  StartWith("PRIMA \r\n");
  fake.files.erase(kWordFile);
  fake.folders.insert(kWordFile);
  EndWord("ciao");
  EndWord("mondo");
  EXPECT_TRUE(Paths(fake).empty());
  EXPECT_EQ(CountContaining(fake.errors, "cartella"), 1u);
  EXPECT_EQ(fake.errors.size(), 1u);
}

TEST_F(WordFile, AFailedSaveLeavesNothingBesideTheFile) {
  StartWith("PRIMA \r\n");
  bool tempWhileWriting = false;
  fake.onWrite = [&] { tempWhileWriting = fake.files.count(std::string(kWordFile) + ".tmp") > 0; };
  fake.writeError = "disco pieno";
  EndWord("mare");
  EndWord("sole");
  EXPECT_TRUE(tempWhileWriting) << "the new list is written beside the file first";
  EXPECT_EQ(Paths(fake), (Lines{kWordFile}));
  EXPECT_EQ(File(), "PRIMA \r\n");
  EXPECT_EQ(CountContaining(fake.errors, "disco pieno"), 1u) << "told once, not at every word";
}

// A full disk or a vanished folder: one message when saving first fails, silence while it
// keeps failing, every kept word written by the first save that works, and a new message for
// a new run of failures.
TEST_F(WordFile, SavesThatKeepFailingAreToldOnceAndTheWordsSavedWhenItWorksAgain) {
  const struct {
    const char* what;
    std::string start;
  } cases[] = {
      {"appended to", "PRIMA \r\n"},
      {"saved whole", "PRIMA "},
  };
  for (const auto& c : cases) {
    fake.errors.clear();
    StartWith(c.start);
    fake.writeError = "disco pieno";
    for (const char* word : {"uno", "due", "tre", "quattro", "cinque"}) EndWord(word);
    EXPECT_EQ(fake.errors.size(), 1u) << c.what;
    EXPECT_EQ(CountContaining(fake.errors, "disco pieno"), 1u) << c.what;
    EXPECT_EQ(File(), c.start) << c.what;
    EXPECT_EQ(Memo().size(), 6u) << c.what << ": every word kept in memory";
    fake.writeError.reset();
    EndWord("sei");
    EXPECT_EQ(File(), "PRIMA \r\nUNO \r\nDUE \r\nTRE \r\nQUATTRO \r\nCINQUE \r\nSEI \r\n")
        << c.what;
    EXPECT_EQ(fake.errors.size(), 1u) << c.what;
    // A new run of failures after a save that worked is told again, once.
    fake.writeError = "cartella non trovata";
    EndWord("sette");
    EndWord("otto");
    EXPECT_EQ(fake.errors.size(), 2u) << c.what;
    EXPECT_EQ(CountContaining(fake.errors, "cartella non trovata"), 1u) << c.what;
    fake.writeError.reset();
    EndWord("nove");
    EXPECT_EQ(ReadBack(File()), Memo()) << c.what;
    EXPECT_EQ(fake.errors.size(), 2u) << c.what;
  }
}

TEST_F(WordFile, TheProgramsEndTriesOnceMoreAndNamesTheWordsThatAreNotSaved) {
  const struct {
    const char* what;
    bool failAtFirst, failAtEnd;
    std::size_t boxes;  // in all: the first failure's, the end's
    std::size_t writesAtEnd;
  } cases[] = {
      {"every save worked", false, false, 0u, 0u},
      {"the disk has room again", true, false, 1u, 1u},
      {"the disk is still full", true, true, 2u, 1u},
  };
  for (const auto& c : cases) {
    fake.errors.clear();
    StartWith("PRIMA \r\n");
    if (c.failAtFirst) fake.writeError = "disco pieno";
    EndWord("mare");
    EndWord("sole");
    if (!c.failAtEnd) fake.writeError.reset();
    fake.ClearCalls();
    app->Exit();
    EXPECT_EQ(Writes(), c.writesAtEnd) << c.what;
    EXPECT_EQ(fake.errors.size(), c.boxes) << c.what;
    if (c.failAtEnd) {
      const std::string& last = fake.errors.back();
      EXPECT_NE(last.find("MARE, SOLE"), std::string::npos) << last;
      EXPECT_NE(last.find("disco pieno"), std::string::npos) << last;
      EXPECT_EQ(File(), "PRIMA \r\n");
    } else {
      EXPECT_EQ(File(), "PRIMA \r\nMARE \r\nSOLE \r\n") << c.what;
    }
    fake.writeError.reset();
  }
}

TEST_F(WordFile, CorrectionModeIsRefusedForAReadOnlyFileOrAFolder) {
  for (bool folder : {false, true}) {
    fake.errors.clear();
    fake.files.clear();
    fake.readOnly.clear();
    fake.folders.clear();
    if (folder) {
      fake.folders.insert(kWordFile);
      StartWithoutWordFile();
    } else {
      fake.readOnly.insert(kWordFile);
      StartWith("PRIMA \r\nCASA \r\n");
    }
    OpenDictionary();
    Click(pred().BitCorrDiz());
    EXPECT_FALSE(pred().CorrectionOn()) << folder;
    EXPECT_TRUE(tst1().Visible()) << folder;
    ASSERT_FALSE(fake.errors.empty());
    EXPECT_NE(fake.errors.back().find("non si pu\xF2 correggere"), std::string::npos)
        << fake.errors.back();
    EXPECT_EQ(Writes(), 0u);
  }
}

// --- Another writer: a second copy of the program, a hand edit while the keyboard runs -------

// Lines the other writer added are kept by every whole save, in the file's order, before the
// words this copy has not saved yet; the list offers them too.
TEST_F(WordFile, AWholeSaveKeepsTheLinesAnotherWriterAdded) {
  const struct {
    const char* what;
    std::string start;
    std::string added;  // appended to the file by the other writer
    std::string saved;  // the file after "zqgamma"
  } cases[] = {
      {"two copies, the first appending", "PRIMA \r\n", "ZQBETA \r\n",
       "PRIMA \r\nZQALFA \r\nZQBETA \r\nZQGAMMA \r\n"},
      {"several lines, one already known", "PRIMA \r\n", "ZQBETA \r\nPRIMA \r\nZQDELTA \r\n",
       "PRIMA \r\nZQALFA \r\nZQBETA \r\nPRIMA \r\nZQDELTA \r\nZQGAMMA \r\n"},
      {"the same word learned by both", "PRIMA \r\n", "ZQALFA \r\n",
       "PRIMA \r\nZQALFA \r\nZQALFA \r\nZQGAMMA \r\n"},
      {"a hand edit without a line end, a blank line", "PRIMA \r\n", "\r\nzqbeta",
       "PRIMA \r\nZQALFA \r\nzqbeta\r\nZQGAMMA \r\n"},
      {"a file saved whole at every word (no final line end)", "PRIMA ", "\r\nZQBETA \r\n",
       "PRIMA \r\nZQALFA \r\nZQBETA \r\nZQGAMMA \r\n"},
  };
  for (const auto& c : cases) {
    fake.errors.clear();
    StartWith(c.start);
    EndWord("zqalfa");
    fake.files[kWordFile] += c.added;
    EndWord("zqgamma");
    EXPECT_EQ(File(), c.saved) << c.what;
    EXPECT_TRUE(fake.errors.empty()) << c.what;
    EXPECT_EQ(ReadBack(File()), Memo()) << c.what;
    ExpectMemoMatchesList();
  }
  EXPECT_EQ(pred().Words().Search("zqb", true), (Lines{"ZQBETA "}));
}

TEST_F(WordFile, LinesAddedByAnotherWriterSurviveAFailedSaveAndAreWrittenByTheNext) {
  StartWith("PRIMA \r\n");
  fake.files[kWordFile] += "ZQBETA \r\n";
  fake.writeError = "disco pieno";
  EndWord("zqalfa");  // the append is refused by the size, the whole save fails
  EXPECT_EQ(File(), "PRIMA \r\nZQBETA \r\n");
  fake.writeError.reset();
  fake.files[kWordFile] += "ZQDELTA \r\n";
  EndWord("zqgamma");
  EXPECT_EQ(File(), "PRIMA \r\nZQBETA \r\nZQDELTA \r\nZQALFA \r\nZQGAMMA \r\n");
  EXPECT_EQ(ReadBack(File()), Memo());
  ExpectMemoMatchesList();
}

TEST_F(WordFile, WordsDeletedWhileCorrectingDoNotComeBackButAnotherWritersDo) {
  StartWith("PRIMA \r\nCASA \r\nMARE \r\n");
  OpenDictionary();
  Click(pred().BitCorrDiz());
  ASSERT_TRUE(pred().CorrectionOn());
  TouchSuggestion(2);  // MARE
  fake.files[kWordFile] += "ZQBETA \r\n";
  Click(pred().BitCorrDiz());
  ASSERT_FALSE(pred().CorrectionOn());
  EXPECT_EQ(File(), "PRIMA \r\nCASA \r\nZQBETA \r\n");
  EXPECT_EQ(Memo(), (Lines{"PRIMA ", "CASA ", "ZQBETA "}));
  // A later whole save (the file changed again under the keyboard) keeps the deletion too.
  fake.files[kWordFile] += "ZQDELTA \r\n";
  EndWord("sole");
  EXPECT_EQ(File(), "PRIMA \r\nCASA \r\nZQBETA \r\nZQDELTA \r\nSOLE \r\n");
  ExpectMemoMatchesList();
}

TEST_F(WordFile, SetAsideLinesAnotherWriterAddedAreKeptAfterTheList) {
  StartWith("PRIMA \r\n");
  fake.errors.clear();
  fake.files[kWordFile] += "PI\xC5\x81KA \r\n";
  EndWord("mare");
  EXPECT_EQ(File(), "PRIMA \r\nMARE \r\nPI\xC5\x81KA \r\n");
  EndWord("sole");
  EXPECT_EQ(File(), "PRIMA \r\nMARE \r\nSOLE \r\nPI\xC5\x81KA \r\n");
}

// --- Shapes a power cut can leave ------------------------------------------------------------

TEST_F(WordFile, ADamagedFileIsToldOnceAndTheNextSaveWritesItClean) {
  StartWith("PRIMA \r\n" + std::string(5, '\0') + "ZQNUL \r\nZQTAGLIO \r");
  ASSERT_EQ(fake.errors.size(), 1u);
  EXPECT_NE(fake.errors[0].find("le righe 2 e 3 contenevano"), std::string::npos) << fake.errors[0];
  EXPECT_EQ(Memo(), (Lines{"PRIMA ", "ZQNUL ", "ZQTAGLIO "}));
  ExpectMemoMatchesList();
  EXPECT_EQ(pred().Words().Search("zqt", true), (Lines{"ZQTAGLIO "}));
  EndWord("mare");
  EXPECT_EQ(File(), "PRIMA \r\nZQNUL \r\nZQTAGLIO \r\nMARE \r\n");
  EndWord("sole");
  EXPECT_EQ(File(), "PRIMA \r\nZQNUL \r\nZQTAGLIO \r\nMARE \r\nSOLE \r\n");
  EXPECT_EQ(fake.errors.size(), 1u);
  // Read again at the next start: nothing more to tell.
  fake.errors.clear();
  StartWith(File());
  EXPECT_TRUE(fake.errors.empty());
}

// --- A list saved in UTF-8 --------------------------------------------------------------------

TEST_F(WordFile, AUtf8ListIsReadAsTheSameWordsAndSavedInWindows1252) {
  for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
    fake.errors.clear();
    StartWith(mark + "CITT\xC3\x80 \r\nperch\xC3\xA9\r\nCASA \r\n");
    EXPECT_TRUE(fake.errors.empty());
    EXPECT_EQ(Memo(), (Lines{"CITT\xC0 ", "perch\xE9", "CASA "}));
    ExpectMemoMatchesList();
    EXPECT_EQ(pred().Words().Search("citt", false), (Lines{"citt\xE0 "}));
    EXPECT_EQ(pred().Words().Check("perch\xE9 "), AddCheck::kDuplicate);
    EndWord("mare");
    EXPECT_EQ(File(), "CITT\xC0 \r\nperch\xE9\r\nCASA \r\nMARE \r\n");
  }
}

TEST_F(WordFile, LinesWithoutAWindows1252FormAreToldOnceNeverOfferedAndKeptAtTheEnd) {
  const std::string utf8 = "CASA \r\nPI\xC5\x81KA \r\nCITT\xC3\x80 \r\n";
  StartWith(utf8);
  ASSERT_EQ(fake.errors.size(), 1u);
  EXPECT_NE(fake.errors[0].find("la riga 2 contiene"), std::string::npos) << fake.errors[0];
  EXPECT_EQ(Memo(), (Lines{"CASA ", "CITT\xC0 "}));
  EXPECT_TRUE(pred().Words().Search("pi", true).empty());
  EndWord("mare");
  EndWord("pila");
  const std::string saved = "CASA \r\nCITT\xC0 \r\nMARE \r\nPILA \r\nPI\xC5\x81KA \r\n";
  EXPECT_EQ(File(), saved) << "the line's own bytes, after the list";
  EXPECT_EQ(fake.errors.size(), 1u);

  // The saved file, read at the next start and corrected, keeps the line as it is.
  fake.errors.clear();
  StartWith(saved);
  EXPECT_EQ(Memo(), (Lines{"CASA ", "CITT\xC0 ", "MARE ", "PILA "}));
  EXPECT_EQ(fake.errors.size(), 1u);
  EXPECT_NE(fake.errors[0].find("la riga 5 contiene"), std::string::npos) << fake.errors[0];
  OpenDictionary();
  Click(pred().BitCorrDiz());
  ASSERT_TRUE(pred().CorrectionOn());
  EXPECT_EQ(Items(), (Lines{"CASA ", "CITT\xC0 ", "MARE ", "PILA "}));
  TouchSuggestion(2);
  Click(pred().BitCorrDiz());
  ASSERT_FALSE(pred().CorrectionOn());
  EXPECT_EQ(File(), "CASA \r\nCITT\xC0 \r\nPILA \r\nPI\xC5\x81KA \r\n");
}

}  // namespace
}  // namespace tastiera::testing
