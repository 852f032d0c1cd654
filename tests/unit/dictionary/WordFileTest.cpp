// Loading VocabAuto.txt at start, adding words at the space bar and saving the file.
#include <gtest/gtest.h>

#include "dictionary/DictionaryFixture.h"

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
      {"casa\n  Mare\t\r\nCASA \r\n", {"casa", "  Mare\t", "CASA "}},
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
      {"perch\xE9", true},
      {"PERCH\xC9", true},    // another letter, another word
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
  EXPECT_EQ(File(), "PRIMA \r\ncasa\r\n  Mare\r\nSOLE \r\nPRIMA \r\nPERCH\xE9 \r\nPERCH\xC9 \r\n")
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
  kb().PendingChar = ' ';
  fake.ClearCalls();
  pred().RichEdPredKeyDown(vk::kSpace, 0);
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

TEST_F(WordFile, TheWordBoundarySetsTheFlagsFromPendingChar) {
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
    kb().PendingChar = c.pending;
    pred().RichEdPredKeyDown(0, 0);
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

}  // namespace
}  // namespace tastiera::testing
