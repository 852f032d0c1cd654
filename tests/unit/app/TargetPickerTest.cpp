#include <gtest/gtest.h>

#include "fake/AppFixture.h"
#include "keyboard/compact/FormTst2.h"
#include "app/TargetPicker.h"

namespace tastiera::testing {
namespace {

using Picking = AppFixture;

TEST_F(Picking, ArmingTurnsThePanelRedStartsTheTimerAndRetitles) {
  Click(tst1().PnlTakeF());
  EXPECT_EQ(tst1().PnlTakeF().GetColor(), clr::kRed);
  EXPECT_EQ(tst1().PnlTakeF().Caption(), "TakeFocus");
  EXPECT_EQ(tst1().PnlTakeF().GetFont().color, clr::kNavy);
  EXPECT_TRUE(app->Hndl().Timer1Hndl().Enabled());
  EXPECT_EQ(app->Hndl().EdHndl2().Text(), "");
  EXPECT_EQ(tst1().Caption(), "   Seleziona l'editor dove scrivere");
  EXPECT_EQ(fake.CallsOf("cursor").back().a, 1u);
}

TEST_F(Picking, ATickWithTheButtonDownPicksTheWindowUnderTheCursor) {
  const WindowHandle ed = PickEditor("RichEdit50W", "ca");
  EXPECT_EQ(kb().TargetWnd, ed);
  EXPECT_FALSE(app->Hndl().Timer1Hndl().Enabled());
  EXPECT_EQ(app->Hndl().EdHndl2().Text(), std::to_string(ed));
  EXPECT_EQ(app->Hndl().Label2().Caption(), "ClassName : RichEdit50W");
  for (forms::Control* p : {&tst1().PnlTakeF(), &app->Tst2().Pnl2TakeF()}) {
    EXPECT_EQ(p->Caption(), "Focused");
    EXPECT_EQ(p->GetFont().color, clr::kRed);
  }
  EXPECT_EQ(tst1().PnlTakeF().GetColor(), clr::kBtnFace);
  EXPECT_EQ(tst1().Caption(), "   CORALTE Virtual Keyboard");
  EXPECT_EQ(app->Pred().RichEdPred().Text(), "ca");
  EXPECT_EQ(app->Hndl().RichFunzSp().Text(), "ca");
  EXPECT_EQ(fake.CallsOf("cursor").back().a, 0u);
}

TEST_F(Picking, TheFirstTickAfterArmingForgetsThePreviousTarget) {
  PickEditor("Edit");
  Click(tst1().PnlTakeF());
  app->Hndl().Timer1Hndl().onTimer();
  EXPECT_EQ(kb().TargetWnd, 0u);
  EXPECT_TRUE(app->Hndl().Timer1Hndl().Enabled()) << "still waiting for a touch";
  fake.ClearCalls();
  Tap("ImA");
  EXPECT_TRUE(fake.CallsOf("post").empty());
}

TEST_F(Picking, NothingIsPickedWithoutAWindowOrACursor) {
  Click(tst1().PnlTakeF());
  fake.leftButtonDown = true;
  fake.cursor = Point{1, 1};  // no window there
  app->Hndl().Timer1Hndl().onTimer();
  EXPECT_TRUE(app->Hndl().Timer1Hndl().Enabled());
  fake.cursor.reset();
  app->Hndl().Timer1Hndl().onTimer();
  EXPECT_TRUE(app->Hndl().Timer1Hndl().Enabled());
  EXPECT_EQ(kb().TargetWnd, 0u);
}

TEST_F(Picking, AnUnreadableClassIsRecordedAsNotFoundAndSurvivesRearming) {
  const WindowHandle w = fake.AddEditor("Edit", "x");
  fake.unnamedWindow = w;
  fake.PlaceWindowAt({10, 10}, w);
  Click(tst1().PnlTakeF());
  fake.cursor = Point{10, 10};
  fake.leftButtonDown = true;
  app->Hndl().Timer1Hndl().onTimer();
  EXPECT_EQ(app->Hndl().Label2().Caption(), "ClassName : not found");
  Click(tst1().PnlTakeF());
  app->Hndl().Timer1Hndl().onTimer();
  EXPECT_EQ(app->Hndl().Label2().Caption(), "ClassName : not found");
}

TEST_F(Picking, AnEmptyTargetLeavesTheDictionaryMirrorUnchanged) {
  app->Pred().RichEdPred().SetText("vecchio");
  PickEditor("Edit", "");
  EXPECT_EQ(app->Pred().RichEdPred().Text(), "vecchio");
}

TEST_F(Picking, TheCompactKeyboardTakesTheTouchOnlyWhenItsPanelIsArmed) {
  tst1().Hide();
  app->Tst2().Show();
  const WindowHandle w = fake.AddEditor("Edit", "x");
  fake.PlaceWindowAt({10, 10}, w);
  fake.cursor = Point{10, 10};
  fake.leftButtonDown = true;
  // Armed from the extended keyboard, which is hidden: the compact panel is not red.
  PnlTakeFClick(*app);
  app->Hndl().Timer1Hndl().onTimer();
  EXPECT_EQ(kb().TargetWnd, 0u);
  Pnl2TakeFClick(*app);
  app->Hndl().Timer1Hndl().onTimer();
  EXPECT_EQ(kb().TargetWnd, w);
  EXPECT_EQ(app->Tst2().Pnl2TakeF().Caption(), "Focused");
}

TEST_F(Picking, CaretToEndSendsOneDownArrowPerExtraLineThenEnd) {
  const WindowHandle ed = PickEditor("TMemo", "uno\r\ndue\r\ntre", true);
  fake.Editor(ed).caret = 0;
  fake.ClearCalls();
  MoveTargetCaretToEnd(*app);
  std::vector<unsigned> keys;
  for (const Call& c : fake.CallsOf("send")) {
    if (c.a == wm::kKeyDown) keys.push_back(static_cast<unsigned>(c.b));
  }
  EXPECT_EQ(keys, (std::vector<unsigned>{vk::kDown, vk::kDown, vk::kEnd}));
  EXPECT_EQ(fake.Editor(ed).caret, fake.Editor(ed).text.size());
}

}  // namespace
}  // namespace tastiera::testing
