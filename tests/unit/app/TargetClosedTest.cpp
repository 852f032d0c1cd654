#include <gtest/gtest.h>

#include "app/TargetPicker.h"
#include "dictionary/DictionaryFixture.h"
#include "keyboard/compact/FormTst2.h"

namespace tastiera::testing {
namespace {

using TargetClosed = DictionaryFixture;

// What a person meets after closing the editor they were writing in: the next key shows that
// the keyboard is waiting for a new editor, and nothing typed in the meantime goes anywhere.
TEST_F(TargetClosed, TheNextKeyForgetsTheEditorAndShowsTheWaitingLook) {
  StartWithoutWordFile();
  const WindowHandle ed = PickEditor("Edit", "ciao");
  fake.CloseWindow(ed);
  fake.ClearCalls();
  for (const char* key : {"ImA", "ImB", "ImBarraSp2"}) Tap(key);
  EXPECT_TRUE(fake.CallsOf("post").empty());
  EXPECT_TRUE(fake.CallsOf("send").empty());
  EXPECT_EQ(kb().TargetWnd, 0u);
  for (forms::Control* p : {&tst1().PnlTakeF(), &app->Tst2().Pnl2TakeF()}) {
    EXPECT_EQ(p->Caption(), "TakeFocus");
    EXPECT_EQ(p->GetFont().color, clr::kNavy);
    EXPECT_EQ(p->GetColor(), clr::kBtnFace);
  }
  EXPECT_NE(tst1().Caption().find("chiuso"), std::string::npos) << tst1().Caption();
  // A new editor is picked as at the start.
  const WindowHandle next = PickEditor("Edit");
  Tap("ImC");
  EXPECT_EQ(kb().TargetWnd, next);
  EXPECT_EQ(fake.Editor(next).text, "c");
}

TEST_F(TargetClosed, WordsTypedAfterTheEditorClosedAreNotLearned) {
  StartWith("CIAO \r\n");
  OpenDictionary();
  const WindowHandle ed = PickEditor("Edit");
  for (const char* key : {"ImS", "ImO", "ImL", "ImE", "ImBarraSp2"}) Tap(key);
  ASSERT_EQ(File(), "CIAO \r\nSOLE \r\n") << "a word typed into the editor is learned";
  fake.CloseWindow(ed);
  for (const char* key : {"ImM", "ImA", "ImR", "ImE", "ImBarraSp2"}) Tap(key);
  EXPECT_EQ(File(), "CIAO \r\nSOLE \r\n");
  EXPECT_EQ(Memo(), (std::vector<std::string>{"CIAO ", "SOLE "}));
  EXPECT_EQ(pred().EdCercaParola().Text(), "");
  // Once a new editor is picked, words are learned again.
  PickEditor("Edit");
  for (const char* key : {"ImM", "ImA", "ImR", "ImE", "ImBarraSp2"}) Tap(key);
  EXPECT_EQ(File(), "CIAO \r\nSOLE \r\nMARE \r\n");
}

}  // namespace
}  // namespace tastiera::testing
