// Correction mode: the whole word file in a yellow list, deletions by touch, the save on
// leaving, and the window's own handlers.
#include <gtest/gtest.h>

#include "app/TargetPicker.h"
#include "dictionary/DictionaryFixture.h"
#include "keyboard/compact/FormTst2.h"
#include "keyboard/core/KeyDelivery.h"

namespace tastiera::testing {
namespace {

using Lines = std::vector<std::string>;

const char kFile[] = "PRIMA \r\nCASA \r\nCSAA \r\n\r\nMARE \r\nMAER ";
const Lines kListing = {"PRIMA ", "CASA ", "CSAA ", "", "MARE ", "MAER "};

class Correction : public DictionaryFixture {
 protected:
  void SetUp() override {
    StartWith(kFile);
    OpenDictionary();
  }
  void Enter() {
    Click(pred().BitCorrDiz());
    ASSERT_TRUE(pred().CorrectionOn());
  }
  void Delete(int index) { TouchSuggestion(index); }
  // Words learned in desktop writing, whose keys reach no target, so correction is still
  // offered; their saves fail (the first failure is told), then writes work again.
  void LearnWhileWritesFail(const Lines& words) {
    Tap("ImFnzS");
    ASSERT_EQ(kb().DesktopMode, 1);
    fake.writeError = "disco pieno";
    for (const std::string& w : words) EndWord(w);
    fake.writeError.reset();
    ASSERT_EQ(File(), kFile);
    ASSERT_EQ(fake.errors.size(), 1u);
  }
};

TEST_F(Correction, EnteringShowsTheWholeFileInAYellowListAndClosesTheGate) {
  Enter();
  EXPECT_EQ(Items(), kListing) << "empty lines included";
  EXPECT_EQ(pred().ListBoxPred().GetColor(), clr::kInfoBk);
  EXPECT_EQ(pred().BitCorrDiz().GetFont().color, clr::kPurple);
  EXPECT_EQ(pred().BitCorrDiz().Caption(), "SalvaModif.");
  EXPECT_EQ(pred().Caption(), "Attento: seleziona e cancella!");
  for (auto* c : {&pred().EdCercaParola(), &pred().BtnAggParola(), &pred().DimFont(),
                  &pred().DelParDiz()})
    EXPECT_FALSE(c->Enabled()) << c->Name();
  EXPECT_FALSE(tst1().Visible());
  EXPECT_FALSE(CorrectionGateOpen(*app));
}

TEST_F(Correction, TouchedEntriesAreDeletedButNeverTheFirst) {
  Enter();
  Delete(0);
  EXPECT_EQ(Items(), kListing) << "the first entry stays";
  Delete(2);
  Delete(4);
  EXPECT_EQ(Items(), (Lines{"PRIMA ", "CASA ", "", "MARE "}));
  EXPECT_EQ(File(), kFile) << "nothing is written until correction mode ends";
  Click(pred().ListBoxPred());  // nothing selected
  EXPECT_EQ(Items().size(), 4u);
}

TEST_F(Correction, LeavingWritesTheRemainingEntriesAndTheNextSearchUsesThem) {
  Enter();
  Delete(2);
  Delete(4);
  Click(pred().BitCorrDiz());
  EXPECT_FALSE(pred().CorrectionOn());
  EXPECT_EQ(File(), "PRIMA \r\nCASA \r\n\r\nMARE \r\n");
  EXPECT_EQ(Memo(), (Lines{"PRIMA ", "CASA ", "", "MARE "}));
  ExpectMemoMatchesList();
  EXPECT_EQ(pred().BitCorrDiz().GetFont().color, clr::kRed);
  EXPECT_EQ(pred().BitCorrDiz().Caption(), "Correzione Dizion.");
  EXPECT_EQ(pred().Caption(), "Predizione vocaboli attivo");
  EXPECT_EQ(pred().ListBoxPred().GetColor(), clr::kWindow);
  for (auto* c : {&pred().EdCercaParola(), &pred().BtnAggParola(), &pred().DimFont(),
                  &pred().DelParDiz()})
    EXPECT_TRUE(c->Enabled()) << c->Name();
  EXPECT_TRUE(tst1().Visible());
  TypeLetters("ma");
  EXPECT_EQ(Items(), Lines{"mare "});
  EndWord("csaa");
  EXPECT_EQ(Memo().back(), "CSAA ") << "the deleted word is new again";
}

// The corrected list is saved whole; the words learned after it are appended to it.
TEST_F(Correction, TheWordsLearnedAfterLeavingAreAppendedToTheCorrectedFile) {
  Enter();
  Delete(2);
  fake.ClearCalls();
  Click(pred().BitCorrDiz());
  ASSERT_FALSE(pred().CorrectionOn());
  EXPECT_EQ(Rewrites(), 1u);
  EndWord("sole");
  EndWord("luna");
  EXPECT_EQ(Rewrites(), 1u);
  EXPECT_EQ(Appends(), (Lines{"SOLE \r\n", "LUNA \r\n"}));
  EXPECT_EQ(File(), "PRIMA \r\nCASA \r\n\r\nMARE \r\nMAER \r\nSOLE \r\nLUNA \r\n");
  ExpectMemoMatchesList();
}

TEST_F(Correction, TypingWhileCorrectingDoesNotSpoilTheListingOrTheSavedFile) {
  const WindowHandle ed = PickEditor("Edit", "testo ");
  Enter();
  Delete(2);
  fake.ClearCalls();
  TypeLetters("ma");  // letters of the compact keyboard, say
  EXPECT_EQ(Items(), (Lines{"PRIMA ", "CASA ", "", "MARE ", "MAER "}));
  EXPECT_TRUE(fake.CallsOf("post").empty()) << "the gate blocks delivery";
  EXPECT_EQ(fake.Editor(ed).text, "testo ");
  Tap("ImBarraSp2");  // a word boundary adds nothing while correcting
  EXPECT_EQ(Writes(), 0u);
  pred().EdCercaParola().SetText("");
  EXPECT_EQ(Items().size(), 5u) << "an emptied search text leaves the listing too";
  TypeLetters("x");
  Click(pred().BitCorrDiz());
  EXPECT_FALSE(pred().CorrectionOn()) << "leaving does not wait for an empty search box";
  EXPECT_EQ(File(), "PRIMA \r\nCASA \r\n\r\nMARE \r\nMAER \r\n");
  EXPECT_EQ(pred().EdCercaParola().Text(), "");
}

TEST_F(Correction, AChangeOfTheMirrorEndsCorrectionModeAndSaves) {
  Enter();
  Delete(5);
  const WindowHandle ed = fake.AddEditor("Edit", "nuovo testo");
  MirrorTargetText(*app, ed);
  EXPECT_FALSE(pred().CorrectionOn());
  EXPECT_EQ(File(), "PRIMA \r\nCASA \r\nCSAA \r\n\r\nMARE \r\n");
  EXPECT_TRUE(tst1().Visible());
}

TEST_F(Correction, AFailedSaveStaysInCorrectionModeWithTheListingAndTheKeyboard) {
  Enter();
  Delete(2);
  fake.writeError = "disco protetto";
  Click(pred().BitCorrDiz());
  EXPECT_TRUE(pred().CorrectionOn());
  EXPECT_EQ(Items(), (Lines{"PRIMA ", "CASA ", "", "MARE ", "MAER "}));
  EXPECT_EQ(File(), kFile);
  EXPECT_EQ(Memo(), kListing);
  ASSERT_EQ(fake.errors.size(), 1u);
  EXPECT_NE(fake.errors[0].find("disco protetto"), std::string::npos);
  EXPECT_TRUE(tst1().Visible());
  fake.writeError.reset();
  Click(pred().BitCorrDiz());
  EXPECT_FALSE(pred().CorrectionOn());
  EXPECT_EQ(File(), "PRIMA \r\nCASA \r\n\r\nMARE \r\nMAER \r\n");
}

// Words whose save failed wait in memory: the listing shows them after the file's words, any
// of them may be deleted, and leaving writes every one that remains. Lines another writer added
// meanwhile go before them, as in any whole save.
TEST_F(Correction, WordsWaitingToBeSavedAreListedAndWrittenWhenCorrectionEnds) {
  const struct {
    const char* what;
    int deleted;        // the entry touched while correcting; 0: none (the first stays)
    std::string added;  // appended to the file by another writer while correcting
    std::string saved;  // the file after leaving
  } cases[] = {
      {"nothing deleted", 0, "",
       "PRIMA \r\nCASA \r\nCSAA \r\n\r\nMARE \r\nMAER \r\nZQALFA \r\nZQGAMMA \r\n"},
      {"a word of the file deleted", 2, "",
       "PRIMA \r\nCASA \r\n\r\nMARE \r\nMAER \r\nZQALFA \r\nZQGAMMA \r\n"},
      {"a waiting word deleted", 6, "",
       "PRIMA \r\nCASA \r\nCSAA \r\n\r\nMARE \r\nMAER \r\nZQGAMMA \r\n"},
      {"another writer's line meanwhile", 2, "\r\nZQBETA \r\n",
       "PRIMA \r\nCASA \r\n\r\nMARE \r\nMAER \r\nZQBETA \r\nZQALFA \r\nZQGAMMA \r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fake.errors.clear();
    SetUp();  // a fresh program on the same fake
    LearnWhileWritesFail({"zqalfa", "zqgamma"});
    Enter();
    Lines listing = kListing;
    listing.insert(listing.end(), {"ZQALFA ", "ZQGAMMA "});
    EXPECT_EQ(Items(), listing) << "the file's words, then the waiting ones";
    if (c.deleted > 0) Delete(c.deleted);
    fake.files[kWordFile] += c.added;
    Click(pred().BitCorrDiz());
    EXPECT_FALSE(pred().CorrectionOn());
    EXPECT_EQ(File(), c.saved);
    EXPECT_EQ(Memo(), ParseWordFile(c.saved));
    ExpectMemoMatchesList();
    EXPECT_EQ(fake.errors.size(), 1u) << "only the first failed save was told";
    // The run of failures is over: the next word is appended to the corrected file.
    fake.ClearCalls();
    EndWord("sole");
    EXPECT_EQ(Rewrites(), 0u);
    EXPECT_EQ(File(), c.saved + "SOLE \r\n");
  }
}

// A failed save at the end of correction keeps the waiting words in memory, like any failed
// save; the next one that works writes them with the corrections.
TEST_F(Correction, WaitingWordsSurviveAFailedSaveOfTheCorrections) {
  LearnWhileWritesFail({"zqalfa"});
  Enter();
  Delete(2);
  fake.writeError = "disco pieno";
  Click(pred().BitCorrDiz());
  ASSERT_TRUE(pred().CorrectionOn());
  EXPECT_EQ(File(), kFile);
  EXPECT_EQ(Items(), (Lines{"PRIMA ", "CASA ", "", "MARE ", "MAER ", "ZQALFA "}));
  EXPECT_EQ(Memo().back(), "ZQALFA ") << "kept in memory";
  EXPECT_EQ(fake.errors.size(), 2u) << "the correction says why it stays open";
  fake.writeError.reset();
  Click(pred().BitCorrDiz());
  EXPECT_FALSE(pred().CorrectionOn());
  EXPECT_EQ(File(), "PRIMA \r\nCASA \r\n\r\nMARE \r\nMAER \r\nZQALFA \r\n");
  ExpectMemoMatchesList();
  EXPECT_EQ(fake.errors.size(), 2u);
}

TEST_F(Correction, ClosingTheWindowWhileCorrectingSavesAndBringsTheKeyboardBack) {
  Enter();
  Delete(2);
  pred().Close();
  EXPECT_FALSE(pred().CorrectionOn());
  EXPECT_TRUE(tst1().Visible());
  EXPECT_EQ(File(), "PRIMA \r\nCASA \r\n\r\nMARE \r\nMAER \r\n");
  EXPECT_EQ(kb().PredictionOn, 0);
}

// Whichever keyboard the user wrote with is hidden while correcting and comes back alone,
// however correction ends.
TEST_F(Correction, TheKeyboardInUseComesBackAloneWhenCorrectionEnds) {
  const struct {
    const char* what;
    bool compact;
    bool byCloseBox;
  } cases[] = {
      {"extended, saved", false, false},
      {"compact, saved", true, false},
      {"compact, window closed", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();  // a fresh program on the same fake
    if (c.compact) SwitchToCompact();
    ASSERT_EQ(app->Tst2().Visible(), c.compact);
    Enter();
    EXPECT_FALSE(tst1().Visible());
    EXPECT_FALSE(app->Tst2().Visible()) << "no keyboard while correcting";
    if (c.byCloseBox) {
      pred().Close();
    } else {
      Click(pred().BitCorrDiz());
    }
    EXPECT_FALSE(pred().CorrectionOn());
    EXPECT_EQ(app->Tst2().Visible(), c.compact);
    EXPECT_EQ(tst1().Visible(), !c.compact);
  }
}

TEST_F(Correction, WithAWordBeingTypedTheButtonLeavesTheKeyboardAlone) {
  pred().EdCercaParola().SetText("ca");
  Click(pred().BitCorrDiz());
  EXPECT_FALSE(pred().CorrectionOn());
  EXPECT_TRUE(tst1().Visible());
  EXPECT_TRUE(pred().EdCercaParola().Enabled());
}

TEST_F(Correction, AfterTheFirstDeliveredKeyTheButtonStaysDisabled) {
  PickEditor("Edit");
  TypeLetters("a");
  EXPECT_FALSE(pred().BitCorrDiz().Enabled());
  // However the button is reached, correction is no longer offered in this run.
  Click(pred().BitCorrDiz());
  EXPECT_FALSE(pred().CorrectionOn());
  EXPECT_TRUE(tst1().Visible());
  EXPECT_TRUE(CorrectionGateOpen(*app));
}

using CorrectionWithoutFile = DictionaryFixture;

TEST_F(CorrectionWithoutFile, NothingToCorrectIsSaidAndWritingGoesOn) {
  StartWithoutWordFile();
  OpenDictionary();
  Click(pred().BitCorrDiz());
  EXPECT_FALSE(pred().CorrectionOn());
  EXPECT_TRUE(tst1().Visible());
  EXPECT_TRUE(pred().EdCercaParola().Enabled());
  EXPECT_EQ(pred().ListBoxPred().GetColor(), clr::kWindow);
  ASSERT_EQ(fake.errors.size(), 1u);
  EXPECT_EQ(fake.files.count(kWordFile), 0u);
}

TEST_F(CorrectionWithoutFile, AnUnreadableFileCanBeCorrectedOnceItReadsAgain) {
  fake.readErrors[kWordFile] = "in uso";
  StartWith("PRIMA \r\nCASA \r\nCSAA \r\n");
  OpenDictionary();
  Click(pred().BitCorrDiz());
  EXPECT_FALSE(pred().CorrectionOn()) << "an unreadable file cannot be listed";
  fake.readErrors.clear();
  Click(pred().BitCorrDiz());
  ASSERT_TRUE(pred().CorrectionOn());
  TouchSuggestion(2);
  Click(pred().BitCorrDiz());
  EXPECT_EQ(File(), "PRIMA \r\nCASA \r\n") << "a whole listing may be saved";
  EXPECT_EQ(Memo(), (Lines{"PRIMA ", "CASA "}));
  EndWord("sole");
  EXPECT_EQ(File(), "PRIMA \r\nCASA \r\nSOLE \r\n") << "the list is whole again: saving resumes";
}

// The window's own handlers.
using DictionaryWindow = DictionaryFixture;

TEST_F(DictionaryWindow, CloseBoxSwitchesPredictionOffAndShowsTheClosedBookOnBothKeyboards) {
  StartWith("PRIMA \r\n");
  OpenDictionary();
  ASSERT_EQ(kb().DictionaryOpen, 1);
  pred().Close();
  EXPECT_EQ(kb().PredictionOn, 0);
  EXPECT_EQ(kb().DictionaryOpen, 0);
  EXPECT_EQ(tst1().Key("Win").face->Picture(), "C:\\Prog\\LibrCh5.jpg");
  EXPECT_EQ(app->Tst2().Find("Im2Win")->Picture(), "C:\\Prog\\LibrCh5.jpg");
}

TEST_F(DictionaryWindow, ShowingClearsTheSearchAndHidingSwitchesPredictionOff) {
  StartWith("PRIMA \r\n");
  pred().EdCercaParola().SetText("abc");
  pred().Show();
  EXPECT_EQ(pred().EdCercaParola().Text(), "");
  kb().PredictionOn = 1;
  pred().Hide();
  EXPECT_EQ(kb().PredictionOn, 0);
}

TEST_F(DictionaryWindow, TheFontDialogSetsTheSuggestionFont) {
  StartWith("PRIMA \r\n");
  Click(pred().DimFont());
  EXPECT_EQ(pred().ListBoxPred().GetFont().name, "Verdana") << "cancelled: unchanged";
  fake.chosenFont = std::make_pair(std::string("Arial"), 20);
  Click(pred().DimFont());
  EXPECT_EQ(pred().ListBoxPred().GetFont().name, "Arial");
  EXPECT_EQ(pred().ListBoxPred().GetFont().size, 20);
}

}  // namespace
}  // namespace tastiera::testing
