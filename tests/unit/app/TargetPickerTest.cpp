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

// A touch that picks nothing leaves TakeFocus armed, red and asking for an editor, so the next
// touch on an editor still picks it; that holds whether the system records presses or the
// tick samples the button and the cursor.
struct MissedTouch {
  const char* what;
  bool recorded;     // the system records presses
  bool ownWindow;    // the touch lands on a window of the keyboard itself (else on no window)
};

class PickingMissedTouch : public AppFixture, public ::testing::WithParamInterface<MissedTouch> {};

TEST_P(PickingMissedTouch, LeavesTakeFocusArmedUntilAnotherProgramsWindowIsTouched) {
  const MissedTouch& t = GetParam();
  fake.canRecordPresses = t.recorded;
  const WindowHandle own = 0x5001;
  fake.ownWindows.insert(own);
  if (t.ownWindow) fake.PlaceWindowAt({40, 700}, own);
  const WindowHandle editor = fake.AddEditor("Edit", "ciao");
  fake.PlaceWindowAt({500, 300}, editor);
  Click(tst1().PnlTakeF());
  fake.PressLeftButton({40, 700});  // a key of the keyboard, or no window at all
  app->Hndl().Timer1Hndl().onTimer();
  app->Hndl().Timer1Hndl().onTimer();
  fake.ReleaseLeftButton();
  app->Hndl().Timer1Hndl().onTimer();
  EXPECT_EQ(kb().TargetWnd, 0u);
  EXPECT_TRUE(app->Hndl().Timer1Hndl().Enabled());
  EXPECT_EQ(tst1().PnlTakeF().GetColor(), clr::kRed);
  EXPECT_EQ(tst1().PnlTakeF().Caption(), "TakeFocus");
  EXPECT_EQ(tst1().Caption(), "   Seleziona l'editor dove scrivere");
  EXPECT_EQ(app->Hndl().Label2().Caption(), "Label2") << "no class recorded";

  fake.PressLeftButton({500, 300});
  app->Hndl().Timer1Hndl().onTimer();
  EXPECT_EQ(kb().TargetWnd, editor);
  EXPECT_EQ(tst1().PnlTakeF().Caption(), "Focused");
  EXPECT_EQ(app->Pred().RichEdPred().Text(), "ciao");
}

INSTANTIATE_TEST_SUITE_P(
    , PickingMissedTouch,
    ::testing::Values(MissedTouch{"OwnKeyRecorded", true, true},
                      MissedTouch{"OwnKeySampled", false, true},
                      MissedTouch{"NoWindowRecorded", true, false},
                      MissedTouch{"NoWindowSampled", false, false}),
    [](const ::testing::TestParamInfo<MissedTouch>& i) { return std::string(i.param.what); });

TEST_F(Picking, AnUnreadableCursorPicksNothing) {
  fake.canRecordPresses = false;
  Click(tst1().PnlTakeF());
  fake.leftButtonDown = true;
  fake.cursor.reset();
  app->Hndl().Timer1Hndl().onTimer();
  EXPECT_TRUE(app->Hndl().Timer1Hndl().Enabled());
  EXPECT_EQ(kb().TargetWnd, 0u);
}

// On a busy machine the tick may run long after the touch, with the button already up and the
// cursor elsewhere: the press is taken where it landed.
TEST_F(Picking, ARecordedPressPicksWhereItLandedHoweverLateTheTickRuns) {
  const WindowHandle own = 0x5001;
  fake.ownWindows.insert(own);
  fake.PlaceWindowAt({40, 700}, own);
  const WindowHandle editor = fake.AddEditor("RichEdit50W", "x");
  fake.PlaceWindowAt({500, 300}, editor);
  Click(tst1().PnlTakeF());
  EXPECT_TRUE(fake.recordingPresses);
  // A missed touch on the keyboard and then the editor, both before the next tick; the
  // cursor has gone back over the keyboard by then.
  fake.PressLeftButton({40, 700});
  fake.ReleaseLeftButton();
  fake.PressLeftButton({500, 300});
  fake.ReleaseLeftButton();
  fake.cursor = Point{40, 700};
  app->Hndl().Timer1Hndl().onTimer();
  EXPECT_EQ(kb().TargetWnd, editor);
  EXPECT_EQ(app->Hndl().Label2().Caption(), "ClassName : RichEdit50W");
  EXPECT_FALSE(fake.recordingPresses) << "recording ends with the pick";
}

// A person who cannot press rests the pointer on the editor: the pick is the same as a touch's,
// and a rest while TakeFocus is not armed picks nothing.
TEST_F(Picking, APointerRestingOnAnEditorPicksItOnlyWhileArmed) {
  const WindowHandle editor = fake.AddEditor("Edit", "ciao");
  fake.PlaceWindowAt({500, 300}, editor);
  ASSERT_TRUE(fake.restedOutside);
  fake.restedOutside({500, 300});
  Click(tst1().PnlTakeF());
  app->Hndl().Timer1Hndl().onTimer();
  EXPECT_EQ(kb().TargetWnd, 0u) << "a rest before arming is no pick";
  fake.cursor = Point{40, 700};
  fake.restedOutside({500, 300});
  app->Hndl().Timer1Hndl().onTimer();
  EXPECT_EQ(kb().TargetWnd, editor);
  EXPECT_EQ(tst1().PnlTakeF().Caption(), "Focused");
  EXPECT_FALSE(app->Hndl().Timer1Hndl().Enabled());
}

TEST_F(Picking, PressesBeforeArmingAreForgotten) {
  const WindowHandle first = fake.AddEditor("Edit", "uno");
  fake.PlaceWindowAt({500, 300}, first);
  Click(tst1().PnlTakeF());
  fake.PressLeftButton({500, 300});
  fake.ReleaseLeftButton();
  // Touched TakeFocus again before the tick: the earlier touch is not a pick.
  Click(tst1().PnlTakeF());
  app->Hndl().Timer1Hndl().onTimer();
  EXPECT_EQ(kb().TargetWnd, 0u);
  EXPECT_TRUE(app->Hndl().Timer1Hndl().Enabled());
}

TEST_F(Picking, AnUnreadableClassIsRecordedAsNotFoundAndSurvivesRearming) {
  const WindowHandle w = fake.AddEditor("Edit", "x");
  fake.unnamedWindow = w;
  fake.PlaceWindowAt({10, 10}, w);
  Click(tst1().PnlTakeF());
  fake.PressLeftButton({10, 10});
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
  // Armed from the extended keyboard, which is hidden: the compact panel is not red.
  PnlTakeFClick(*app);
  fake.PressLeftButton({10, 10});
  app->Hndl().Timer1Hndl().onTimer();
  EXPECT_EQ(kb().TargetWnd, 0u);
  Pnl2TakeFClick(*app);
  fake.PressLeftButton({10, 10});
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
