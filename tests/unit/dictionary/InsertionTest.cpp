// Touching a suggestion rebuilds the target's text around the chosen word; "Undo parola" puts
// the text from before the insertion back.
#include <gtest/gtest.h>

#include "app/TargetPicker.h"
#include "dictionary/DictionaryFixture.h"

namespace tastiera::testing {
namespace {

using Lines = std::vector<std::string>;

class Insertion : public DictionaryFixture {
 protected:
  void SetUp() override { StartWith("PRIMA \r\nMAMMA \r\nMARE \r\n"); }

  // "Oggi " typed on the keyboard into a fresh editor, then the letters "ma".
  WindowHandle TypeOggiMa(bool multiline = false, const std::string& text = "") {
    OpenDictionary();
    const WindowHandle ed = PickEditor("Edit", text, multiline);
    kb().ShiftOn = 1;
    TypeLetters("o");
    kb().ShiftOn = 0;
    TypeLetters("ggi");
    Tap("ImBarraSp2");
    TypeLetters("ma");
    return ed;
  }
};

// A chosen word that starts the text or a line gets no blank before it.
TEST_F(Insertion, AWordAtTheStartOfTheTextOrOfALineGetsNoBlankBeforeIt) {
  OpenDictionary();
  const WindowHandle ed = PickEditor("TMemo", "", true);
  TypeLetters("ma");
  TouchSuggestion(0);
  EXPECT_EQ(fake.Editor(ed).text, "mamma ");
  Tap("ImEnter");
  ASSERT_EQ(fake.Editor(ed).text, "mamma \r\n");
  TypeLetters("pr");
  TouchSuggestion(0);
  EXPECT_EQ(fake.Editor(ed).text, "mamma \r\nprima ");
}

TEST_F(Insertion, TheChosenWordReplacesTheTypedLettersAndTheCaretGoesToTheEnd) {
  const WindowHandle ed = TypeOggiMa();
  ASSERT_EQ(fake.Editor(ed).text, "Oggi ma");
  ASSERT_EQ(Items(), (Lines{"mamma ", "mare "}));
  fake.ClearCalls();
  TouchSuggestion(0);
  EXPECT_EQ(fake.Editor(ed).text, "Oggi mamma ") << "one blank before the word, not two";
  EXPECT_EQ(fake.Editor(ed).caret, fake.Editor(ed).text.size());
  const std::vector<Call> expected = {
      {"settext", ed, wm::kSetText, 0, 0, "Oggi mamma "},
      Send(ed, wm::kActivate, 1),
      Send(ed, wm::kBmClick, 0),
      Send(ed, wm::kEmGetLineCount, 0),
      Send(ed, wm::kKeyDown, vk::kDown),
      Send(ed, wm::kActivate, 1),
      Send(ed, wm::kBmClick, 0),
      Send(ed, wm::kKeyDown, vk::kEnd),
  };
  EXPECT_EQ(fake.Outgoing(), expected);
  EXPECT_EQ(pred().RichEdPred().Text(), "Oggi mamma ");
  EXPECT_EQ(dict().TextBeforeWord, "Oggi mamma ");
  EXPECT_EQ(dict().UndoText, "Oggi ");
  EXPECT_EQ(dict().ChosenWord, "mamma ");
  EXPECT_EQ(dict().WordPicked, 1);
  EXPECT_EQ(Items(), (Lines{"mamma ", "mare "})) << "offered again, to mend a wrong touch";
  EXPECT_EQ(pred().EdCercaParola().Text(), "");
  EXPECT_EQ(pred().RichEdMemo().Text(), "Oggi ");
  // The next letter searches afresh.
  TypeLetters("p");
  EXPECT_EQ(Items(), (Lines{"prima "}));
}

// On a loaded machine the editor takes the posted characters late, while the keyboard's
// read-back of its text answers at once: the text read must be the one after the key, or the
// text before the word is wrong and the chosen word replaces everything typed before it.
class SlowEditor : public Insertion, public ::testing::WithParamInterface<unsigned> {};

TEST_P(SlowEditor, KeepsTheTextTypedBeforeTheChosenWord) {
  fake.postedLagMs = GetParam();
  const WindowHandle ed = TypeOggiMa();
  TouchSuggestion(0);
  EXPECT_EQ(fake.Editor(ed).text, "Oggi mamma ");
  // After an insertion (the keyboard set the editor's whole text) the keys go on as before.
  TypeLetters("ma");
  TouchSuggestion(1);
  EXPECT_EQ(fake.Editor(ed).text, "Oggi mamma mare ");
  TypeLetters("ecco");
  Tap("ImBarraSp2");
  TypeLetters("pr");
  TouchSuggestion(0);
  EXPECT_EQ(fake.Editor(ed).text, "Oggi mamma mare ecco prima ");
}

INSTANTIATE_TEST_SUITE_P(LateByMilliseconds, SlowEditor, ::testing::Values(2u, 40u, 300u));

// A full editor takes no characters: only the first key waits for its character to show.
TEST_F(Insertion, AFullEditorMakesOnlyTheFirstKeyWait) {
  const WindowHandle ed = PickEditor("Edit", "pieno");
  fake.Editor(ed).full = true;
  const std::uint64_t start = fake.clockMs;
  TypeLetters("abcdefgh");
  EXPECT_EQ(fake.Editor(ed).text, "pieno");
  EXPECT_LT(fake.clockMs - start, 2 * kKeyReadBackWaitMs) << "one wait, not one per key";
  // Room again: the next key is seen, and waits again when needed.
  fake.Editor(ed).full = false;
  TypeLetters("a");
  EXPECT_EQ(fake.Editor(ed).text, "pienoa");
  EXPECT_FALSE(app->State().picker.keysUnseen);
}

// Touches that piled up while a key was handled run inside its delivery, each inside the one
// before: the space that ends the word must see every letter typed before it.
TEST_F(Insertion, TouchesHandledInsideAnEarlierKeyKeepTheTextBeforeTheWord) {
  OpenDictionary();
  const WindowHandle ed = PickEditor("Edit", "");
  TypeLetters("o");
  for (const char* face : {"ImG", "ImG", "ImI", "ImBarraSp2"}) {
    fake.queuedTouches.push_back([this, face] { Down(face); });
    fake.queuedTouches.push_back([this, face] { Up(face); });
  }
  Tap("ImR");  // the word is "orggi": the queued letters run inside this key's delivery
  ASSERT_TRUE(fake.queuedTouches.empty());
  ASSERT_EQ(fake.Editor(ed).text, "orggi ");
  TypeLetters("ma");
  TouchSuggestion(0);
  EXPECT_EQ(fake.Editor(ed).text, "orggi mamma ");
}

TEST_F(Insertion, WithShiftTheWordIsInsertedInUpperCase) {
  const WindowHandle ed = TypeOggiMa();
  kb().ShiftOn = 1;
  TouchSuggestion(1);
  EXPECT_EQ(fake.Editor(ed).text, "Oggi MARE ");
}

TEST_F(Insertion, ASecondSuggestionReplacesTheFirstAndUndoRestoresTheTextBeforeBoth) {
  const WindowHandle ed = TypeOggiMa();
  TouchSuggestion(0);
  ASSERT_EQ(fake.Editor(ed).text, "Oggi mamma ");
  // The list still offers the other words right after the insertion.
  TouchSuggestion(1);
  EXPECT_EQ(fake.Editor(ed).text, "Oggi mare ");
  EXPECT_EQ(dict().UndoText, "Oggi ");
  for (int press = 0; press < 2; ++press) {
    fake.ClearCalls();
    Click(pred().DelParDiz());
    EXPECT_EQ(fake.Editor(ed).text, "Oggi ") << "press " << press;
    EXPECT_EQ(fake.Editor(ed).caret, 5u);
    ASSERT_FALSE(fake.Outgoing().empty());
    EXPECT_EQ(fake.Outgoing()[0], (Call{"settext", ed, wm::kSetText, 0, 0, "Oggi "}));
    EXPECT_EQ(pred().RichEdPred().Text(), "Oggi ");
    EXPECT_EQ(dict().TextBeforeWord, "Oggi ");
  }
  // Right after the undo, a suggestion touched before any letter leaves the text as it is.
  pred().ListBoxPred().SetItems({"mare "});
  TouchSuggestion(0);
  EXPECT_EQ(fake.Editor(ed).text, "Oggi ");
}

TEST_F(Insertion, UndoBeforeAnyInsertionLeavesTheTargetUntouched) {
  OpenDictionary();
  const WindowHandle ed = PickEditor("Edit", "Caro diario");
  Tap("ImBarraSp2");
  ASSERT_TRUE(pred().DelParDiz().Enabled()) << "the space bar enables it";
  fake.ClearCalls();
  Click(pred().DelParDiz());
  EXPECT_EQ(fake.Editor(ed).text, "Caro diario ");
  EXPECT_TRUE(fake.Outgoing().empty());
}

TEST_F(Insertion, ATouchOnTheFreeAreaBeforeAnyInsertionDoesNotEmptyTheTarget) {
  OpenDictionary();
  const WindowHandle ed = PickEditor("Edit", "Caro diario");
  Tap("ImBarraSp2");
  pred().onMouseDown({forms::MouseButton::kLeft, shift::kLeft, 100, 20});
  EXPECT_EQ(fake.Editor(ed).text, "Caro diario ");
}

TEST_F(Insertion, ATouchOnTheFreeAreaInsertsThePreviousWordAgainInPlaceOfNewLetters) {
  const WindowHandle ed = TypeOggiMa();
  TouchSuggestion(0);
  TypeLetters("xy");
  ASSERT_EQ(fake.Editor(ed).text, "Oggi mamma xy");
  fake.ClearCalls();
  pred().onMouseDown({forms::MouseButton::kRight, 0, 100, 20});
  EXPECT_TRUE(fake.calls.empty()) << "only the left button counts";
  pred().onMouseDown({forms::MouseButton::kLeft, shift::kLeft, 100, 20});
  EXPECT_EQ(fake.Editor(ed).text, "Oggi mamma mamma ");
  EXPECT_EQ(pred().RichEdPred().Text(), dict().TextBeforeWord);
  const auto keys = fake.CallsOf("keybd");
  EXPECT_EQ(keys, (std::vector<Call>{Keybd(vk::kNext, 1, 1), Keybd(vk::kEnd, 1, 1)}));
  const auto focus = fake.CallsOf("focus");
  ASSERT_EQ(focus.size(), 2u);
  EXPECT_EQ(focus[0].text, "ListBoxPred");
  EXPECT_EQ(focus[1].text, "RichEdPred");
}

TEST_F(Insertion, InAMultiLineTargetTheCaretEndsAtTheEndOfTheLastLine) {
  const WindowHandle ed = TypeOggiMa(true, "Caro diario,\r\n");
  ASSERT_EQ(fake.Editor(ed).text, "Caro diario,\r\nOggi ma");
  TouchSuggestion(1);
  EXPECT_EQ(fake.Editor(ed).text, "Caro diario,\r\nOggi mare ");
  EXPECT_EQ(fake.Editor(ed).caret, fake.Editor(ed).text.size());
}

TEST_F(Insertion, WithoutATargetTheMirrorAndTheUndoTextAreUpdatedAllTheSame) {
  OpenDictionary();
  TypeLetters("ma");
  pred().RichEdPred().SetText("ma");
  TouchSuggestion(0);
  EXPECT_EQ(pred().RichEdPred().Text(), "mamma ");
  EXPECT_EQ(dict().UndoText, "");
  EXPECT_TRUE(pred().DelParDiz().Enabled());
}

}  // namespace
}  // namespace tastiera::testing
