// The suggestion list: searching as letters are typed, and the search word rebuilt from the
// target's mirrored text.
#include <gtest/gtest.h>

#include "dictionary/DictionaryFixture.h"

namespace tastiera::testing {
namespace {

using Lines = std::vector<std::string>;

class Suggestions : public DictionaryFixture {
 protected:
  void SetUp() override {
    StartWith("PRIMA \r\nCASA \r\n   casale\r\nCANE \r\nCASA \r\nCAFF\xE8 \r\nCAFF\xC8 \r\n"
              "MARE \r\n");
  }
};

TEST_F(Suggestions, TypedLettersListTheMatchingWordsInListOrder) {
  OpenDictionary();
  TypeLetters("ca");
  EXPECT_EQ(pred().EdCercaParola().Text(), "ca");
  EXPECT_EQ(Items(), (Lines{"casa ", "casale ", "cane ", "casa ", "caff\xE8 ", "caff\xE8 "}));
  TypeLetters("s");
  EXPECT_EQ(Items(), (Lines{"casa ", "casale ", "casa "}));
  EXPECT_EQ(pred().ListBoxPred().ItemIndex(), -1);
}

TEST_F(Suggestions, ShiftGivesUpperCaseAndAccentedLettersFoldLikeTheOthers) {
  // CAFF\xE8 and CAFF\xC8 are one word in two cases: both match either, and both are listed
  // in the case Shift asks for.
  OpenDictionary();
  kb().ShiftOn = 1;
  pred().EdCercaParola().SetText("caff\xE8");
  EXPECT_EQ(Items(), (Lines{"CAFF\xC8 ", "CAFF\xC8 "}));
  kb().ShiftOn = 0;
  pred().EdCercaParola().SetText("CAFF\xC8");
  EXPECT_EQ(Items(), (Lines{"caff\xE8 ", "caff\xE8 "}));
}

TEST_F(Suggestions, NothingIsSearchedWhileThePredictionIsOffOrEnterIsPending) {
  OpenDictionary();
  pred().EdCercaParola().SetText("ma");
  ASSERT_EQ(Items(), Lines{"mare "});
  dict().EnterPending = 1;
  pred().EdCercaParola().SetText("ca");
  EXPECT_EQ(Items(), Lines{"mare "}) << "the list keeps its items";
  dict().EnterPending = 0;
  kb().PredictionOn = 0;
  pred().EdCercaParola().SetText("");
  EXPECT_EQ(Items(), Lines{"mare "});
  kb().PredictionOn = 1;
  pred().EdCercaParola().SetText("");
  EXPECT_TRUE(Items().empty());
}

TEST_F(Suggestions, PickingAnEditorContinuesTheWordItEndsWith) {
  OpenDictionary();
  PickEditor("Edit", "ca");
  EXPECT_EQ(pred().EdCercaParola().Text(), "ca");
  EXPECT_EQ(Items(), (Lines{"casa ", "casale ", "cane ", "casa ", "caff\xE8 ", "caff\xE8 "}));
  TypeLetters("s");
  EXPECT_EQ(pred().EdCercaParola().Text(), "cas");
  EXPECT_EQ(Items(), (Lines{"casa ", "casale ", "casa "}));
}

TEST_F(Suggestions, TheRebuiltWordStartsAfterTheLastBlankOrLineFeedAndSkipsQuestionMarks) {
  OpenDictionary();
  const struct {
    std::string text;
    std::string search;
    Lines items;
  } cases[] = {
      {"ca", "ca", {"casa ", "casale ", "cane ", "casa ", "caff\xE8 ", "caff\xE8 "}},
      {"prima riga\r\nma", "ma", {"mare "}},
      {"m?a", "ma", {"mare "}},
      {"ciao\r\n", "", {}},  // a mirror ending in a line break lists nothing
      {"ciao ", "", {}},
  };
  for (const auto& c : cases) {
    pred().EdCercaParola().SetText("");
    pred().RichEdPred().SetText(c.text);
    EXPECT_EQ(pred().EdCercaParola().Text(), c.search) << c.text;
    EXPECT_EQ(Items(), c.items) << c.text;
    EXPECT_EQ(dict().MirrorWord, c.search) << c.text;
  }
}

// The space bar's own character reaching the mirror is no letter of the word: until its
// release takes the word, the search and its suggestions stay as they were.
TEST_F(Suggestions, TheSpaceBarsPressLeavesTheWordToItsRelease) {
  OpenDictionary();
  const WindowHandle ed = PickEditor("Edit", "");
  TypeLetters("ca");
  const Lines before = Items();
  ASSERT_FALSE(before.empty());
  Down("ImBarraSp2");
  EXPECT_EQ(fake.Editor(ed).text, "ca ");
  EXPECT_EQ(pred().EdCercaParola().Text(), "ca");
  EXPECT_EQ(Items(), before);
  Up("ImBarraSp2");
  EXPECT_EQ(pred().EdCercaParola().Text(), "");
}

TEST_F(Suggestions, AfterTheFirstSpaceTheLettersAloneFeedTheSearch) {
  OpenDictionary();
  const WindowHandle ed = PickEditor("Edit", "");
  TypeLetters("la");
  Tap("ImBarraSp2");
  EXPECT_EQ(dict().MirrorWordOff, 1);
  TypeLetters("ca");
  EXPECT_EQ(fake.Editor(ed).text, "la ca");
  EXPECT_EQ(pred().EdCercaParola().Text(), "ca");
  EXPECT_EQ(Items().size(), 6u);
}

}  // namespace
}  // namespace tastiera::testing
