#include <gtest/gtest.h>

#include <stdexcept>

#include "desktop/FormDesktop.h"
#include "fake/AppFixture.h"

namespace tastiera::testing {
namespace {

// A rename box of another program, focused in the foreground window, and a clipboard that
// holds the user's text and a second format.
class DesktopWriting : public AppFixture {
 protected:
  static constexpr std::uint32_t kForeignThread = 42;
  static constexpr WindowHandle kForeignWindow = 2000000;
  static constexpr WindowHandle kRenameBox = 2755372;  // seven decimal digits

  void SetUp() override {
    AppFixture::SetUp();
    fake.AddEditorWithHandle(kRenameBox, "Edit", "vecchio.txt");
    fake.foreground = kForeignWindow;
    fake.windowThreads[kForeignWindow] = kForeignThread;
    fake.threadFocus[kForeignThread] = kRenameBox;
    fake.clipboard = userClipboard;
  }

  FormDesktop& desk() { return app->Desktop(); }
  void DesktopKey() {
    Down("ImFnzS");
    Up("ImFnzS");
  }
  void Tick() {
    ASSERT_TRUE(desk().TimerDskFocus().Enabled()) << "the timer is stopped";
    desk().TimerDskFocus().onTimer();
  }
  Color Phase() { return desk().EditDsk().GetFont().color; }
  // Opens desktop writing and captures the rename box's name.
  void OpenAndCapture() {
    DesktopKey();
    Tick();
    ASSERT_EQ(desk().EditDsk().Text(), "vecchio.txt");
  }
  // A left press outside the window seen by one replace-phase tick.
  void ClickOutside() {
    fake.cursor = Point{desk().Right() + 50, desk().Top() - 50};
    fake.leftButtonDown = true;
    Tick();
    fake.leftButtonDown = false;
  }

  const ClipboardContent userClipboard = {{1, "prima"}, {0xC123, "<b>prima</b>"}};
};

TEST_F(DesktopWriting, OpeningSavesTheClipboardAndStartsTheCapturePhaseAboveTheKeyboard) {
  DesktopKey();
  EXPECT_EQ(kb().DesktopMode, 1);
  ASSERT_TRUE(desk().SavedClipboard().has_value());
  EXPECT_EQ(*desk().SavedClipboard(), userClipboard);
  EXPECT_TRUE(desk().Visible());
  EXPECT_EQ(Phase(), clr::kWindowText);
  EXPECT_EQ(desk().EditDsk().GetColor(), clr::kInfoBk);
  EXPECT_EQ(desk().EditDsk().Text(), "");
  EXPECT_FALSE(desk().BitDsk().Enabled());
  EXPECT_TRUE(desk().TimerDskFocus().Enabled());
  EXPECT_EQ(desk().Caption(), "Evidenzia sul desktop il testo da modificare, oppure scrivi qui");
  EXPECT_EQ(desk().Height(), desk().PanelDsk().Height() + 49);
  EXPECT_EQ(desk().Width(), desk().PanelDsk().Width() + 22);
  EXPECT_EQ(desk().Top() + desk().Height(), tst1().Top());
  EXPECT_EQ(desk().Left(), tst1().Left());
  EXPECT_EQ(desk().Lab_3hFW().Caption(), "");
}

TEST_F(DesktopWriting, CaptureTickCopiesTheFocusedSelectionWhileAttachedThenFocusesTheEditBox) {
  DesktopKey();
  fake.ClearCalls();
  Tick();
  const std::vector<Call> expected = {
      {"clip-empty", 0, 0, 0, 1, {}},
      {"foreground", kForeignWindow, 0, 0, 0, {}},
      {"attach", 0, kForeignThread, 1, 1, {}},
      {"getfocus", kRenameBox, 0, 0, 0, {}},
      Send(kRenameBox, wm::kCopy, 0),
      {"sleep", 0, 10, 0, 0, {}},
      {"clip-get", 0, 0, 0, 1, {}},
      {"cursor", 0, 0, 0, 0, {}},  // the edit phase begins: the default cursor is back
      {"attach", 0, kForeignThread, 0, 1, {}},
      {"sleep", 0, 10, 0, 0, {}},
      {"to-front", 0, 0, 0, 0, {}},  // the form's window (no window on the fake)
      {"focus", 0, 0, 0, 0, "EditDsk"},
      {"caret-end", 0, 0, 0, 0, "EditDsk"},
  };
  EXPECT_EQ(fake.calls, expected);
  EXPECT_EQ(desk().EditDsk().Text(), "vecchio.txt");
  EXPECT_EQ(Phase(), clr::kMaroon);
  EXPECT_EQ(desk().Caption(), "1) Scrivi/modifica il testo. 2) Premi \"Sostituisci\"");
  EXPECT_TRUE(desk().BitDsk().Enabled());
  EXPECT_FALSE(desk().TimerDskFocus().Enabled());
  EXPECT_EQ(desk().Lab_hOW().Caption(), "2000000");
  EXPECT_EQ(desk().Lab_OTrId().Caption(), "42");
  EXPECT_EQ(desk().Lab_3hFW().Caption(), "2755372");
  EXPECT_EQ(app->Hndl().C("HLab_3hFW").Caption(), "2755372");
  EXPECT_EQ(desk().ForeignThread(), kForeignThread);
}

TEST_F(DesktopWriting, CaptureTicksThatFindNothingKeepTheTimerTryingAndAlwaysDetach) {
  const struct {
    const char* what;
    std::function<void(FakePlatform&)> arrange;
    bool attaches;
    bool copies;
  } cases[] = {
      {"no focused control", [](FakePlatform& f) { f.threadFocus.clear(); }, true, false},
      {"an empty selection", [](FakePlatform& f) { f.Editor(kRenameBox).text.clear(); }, true,
       true},
      {"this program in the foreground", [](FakePlatform& f) { f.attachFails = true; }, false,
       false},
      {"no foreground window", [](FakePlatform& f) { f.foreground = 0; }, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();  // a fresh program on the same fake
    c.arrange(fake);
    DesktopKey();
    fake.ClearCalls();
    Tick();
    Tick();
    EXPECT_EQ(desk().EditDsk().Text(), "");
    EXPECT_EQ(Phase(), clr::kWindowText);
    EXPECT_TRUE(desk().TimerDskFocus().Enabled());
    EXPECT_EQ(fake.CallsOf("send").size(), c.copies ? 2u : 0u);
    EXPECT_EQ(fake.CallsOf("clip-empty").size(), 2u) << "the clipboard is emptied at every tick";
    EXPECT_EQ(fake.CallsOf("attach").size(), c.attaches ? 4u : 2u);
    EXPECT_EQ(fake.attachBalance, 0);
    EXPECT_EQ(fake.attachedTo, 0u);
    fake.attachFails = false;
  }
}

TEST_F(DesktopWriting, ATickWhileAnotherProgramHoldsTheClipboardAsksNothingAndTriesAgain) {
  DesktopKey();
  fake.clipboardBusyFor = 1;
  fake.ClearCalls();
  Tick();
  EXPECT_TRUE(fake.CallsOf("foreground").empty());
  EXPECT_TRUE(fake.CallsOf("send").empty());
  Tick();
  EXPECT_EQ(desk().EditDsk().Text(), "vecchio.txt");
}

TEST_F(DesktopWriting, AnExceptionInsideTheLookupStillDetaches) {
  DesktopKey();
  fake.onSleep = [] { throw std::runtime_error("interrotto"); };
  EXPECT_THROW(Tick(), std::runtime_error);
  EXPECT_EQ(fake.attachBalance, 0);
  EXPECT_EQ(fake.attachedTo, 0u);
}

TEST_F(DesktopWriting, TypingIntoTheEmptyBoxStartsTheEditPhaseAndItsTicksDoNothing) {
  DesktopKey();
  desk().EditDsk().TextChangedByUser("n");
  EXPECT_EQ(Phase(), clr::kMaroon);
  EXPECT_TRUE(desk().BitDsk().Enabled());
  fake.ClearCalls();
  Tick();
  EXPECT_TRUE(fake.calls.empty());
  desk().EditDskClick();
  EXPECT_EQ(desk().Caption(), "1) Scrivi/modifica il testo. 2) Premi \"Sostituisci\"");
}

TEST_F(DesktopWriting, SostituisciStartsTheReplacePhase) {
  OpenAndCapture();
  desk().EditDsk().TextChangedByUser("nuovo.txt");
  Click(desk().BitDsk());
  EXPECT_EQ(Phase(), clr::kRed);
  EXPECT_EQ(desk().Lab_3hFW().Caption(), "0");
  EXPECT_EQ(desk().Caption(),
            "3) Evidenzia il testo sul desktop. 4) Premi il tasto destro per copiare");
  EXPECT_TRUE(desk().TimerDskFocus().Enabled());
  EXPECT_EQ(desk().TimerDskFocus().Interval(), 100u);
  EXPECT_FALSE(desk().BitDsk().Enabled());
  EXPECT_EQ(desk().OutsideClicks(), 0);
  EXPECT_EQ(fake.CallsOf("cursor").back().a, 1u) << "the application-starting cursor";
}

TEST_F(DesktopWriting, ReplacePastesOnlyPastEveryGuard) {
  const struct {
    const char* what;
    bool clickOutside;
    WindowHandle focus;
    bool rightDown;
    bool pasted;
  } cases[] = {
      {"everything in place", true, kRenameBox, true, true},
      {"a handle of six digits", true, 100000, true, true},
      {"a handle of five digits, as Notepad's edit box under Wine", true, 65686, true, true},
      {"a right press before any left click outside", false, kRenameBox, true, false},
      {"a window that no longer exists", true, 0x7777, true, false},
      {"no focused control", true, 0, true, false},
      {"the right button up", true, kRenameBox, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();  // a fresh program on the same fake
    if (c.focus != 0 && c.focus != kRenameBox) fake.AddEditorWithHandle(c.focus, "Edit", "altro");
    if (c.focus == 0x7777) fake.CloseWindow(c.focus);
    OpenAndCapture();
    desk().EditDsk().TextChangedByUser("nuovo.txt");
    Click(desk().BitDsk());
    if (c.clickOutside) ClickOutside();
    EXPECT_EQ(desk().OutsideClicks(), c.clickOutside ? 1 : 0);
    fake.threadFocus[kForeignThread] = c.focus;
    fake.rightButtonDown = c.rightDown;
    fake.ClearCalls();
    Tick();
    const WindowHandle target = c.focus ? c.focus : kRenameBox;
    EXPECT_EQ(fake.CallsOf("send").size(), c.pasted ? 1u : 0u);
    EXPECT_EQ(fake.attachBalance, 0);
    if (c.pasted) {
      EXPECT_EQ(fake.CallsOf("send")[0], Send(target, wm::kPaste, 0));
      EXPECT_EQ(fake.Editor(target).text, "nuovo.txt");
      EXPECT_EQ(desk().Caption(), "Testo copiato");
      EXPECT_EQ(fake.CallsOf("sleep")[0].a, 500u);
      EXPECT_FALSE(desk().Visible());
      EXPECT_EQ(kb().DesktopMode, 0);
      EXPECT_EQ(desk().EditDsk().Text(), "");
      EXPECT_EQ(Phase(), clr::kWindowText);
      EXPECT_FALSE(desk().TimerDskFocus().Enabled());
      EXPECT_EQ(fake.clipboard, userClipboard) << "the user's clipboard is back";
    } else {
      EXPECT_TRUE(desk().Visible());
      EXPECT_TRUE(desk().TimerDskFocus().Enabled());
      EXPECT_EQ(Phase(), clr::kRed);
    }
    fake.rightButtonDown = false;
  }
}

TEST_F(DesktopWriting, OnlyALeftPressOutsideTheWindowCounts) {
  OpenAndCapture();
  Click(desk().BitDsk());
  fake.cursor = Point{desk().Left() + 5, desk().Top() + 5};
  fake.leftButtonDown = true;
  Tick();
  EXPECT_EQ(desk().OutsideClicks(), 0);
  fake.leftButtonDown = false;
  fake.cursor = Point{desk().Right() + 1, desk().Top()};
  Tick();
  EXPECT_EQ(desk().OutsideClicks(), 0);
  ClickOutside();
  ClickOutside();
  EXPECT_EQ(desk().OutsideClicks(), 2);
}

TEST_F(DesktopWriting, AReplaceThatCannotPutTheTextOnTheClipboardPastesNothing) {
  OpenAndCapture();
  desk().EditDsk().TextChangedByUser("nuovo.txt");
  Click(desk().BitDsk());
  ClickOutside();
  fake.rightButtonDown = true;
  fake.clipboardBusyFor = 1;
  fake.ClearCalls();
  Tick();
  EXPECT_TRUE(fake.CallsOf("send").empty());
  EXPECT_EQ(fake.Editor(kRenameBox).text, "vecchio.txt");
  Tick();
  EXPECT_EQ(fake.Editor(kRenameBox).text, "nuovo.txt");
}

TEST_F(DesktopWriting, EveryCloseStopsTheTimerAndPutsTheClipboardBack) {
  const struct {
    const char* what;
    std::function<void()> reachPhase;
    std::function<void()> close;
  } cases[] = {
      {"key in the capture phase", [this] { DesktopKey(); }, [this] { DesktopKey(); }},
      {"key in the edit phase", [this] { OpenAndCapture(); }, [this] { DesktopKey(); }},
      {"key in the replace phase",
       [this] {
         OpenAndCapture();
         Click(desk().BitDsk());
         ClickOutside();
       },
       [this] { DesktopKey(); }},
      {"the window's own close", [this] { OpenAndCapture(); }, [this] { desk().Close(); }},
      {"Exit", [this] { OpenAndCapture(); }, [this] { tst1().PnlEsciClick(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();  // a fresh program on the same fake
    c.reachPhase();
    fake.rightButtonDown = true;  // a right press now must not paste: the window is closing
    c.close();
    EXPECT_EQ(fake.clipboard, userClipboard);
    EXPECT_EQ(kb().DesktopMode, 0);
    EXPECT_FALSE(desk().Visible());
    EXPECT_FALSE(desk().TimerDskFocus().Enabled());
    EXPECT_EQ(fake.Editor(kRenameBox).text, "vecchio.txt");
    EXPECT_EQ(fake.CallsOf("cursor").back().a, 0u);
    fake.rightButtonDown = false;
  }
}

TEST_F(DesktopWriting, AClipboardHeldBrieflyIsWaitedFor) {
  fake.clipboardBusyFor = 3;
  DesktopKey();
  EXPECT_TRUE(desk().Visible());
  EXPECT_EQ(*desk().SavedClipboard(), userClipboard);
  fake.clipboard = {{1, "nel frattempo"}};
  fake.clipboardBusyFor = FormDesktop::kClipboardTries - 1;
  DesktopKey();
  EXPECT_EQ(fake.clipboard, userClipboard);
  EXPECT_TRUE(fake.errors.empty());
}

TEST_F(DesktopWriting, AClipboardHeldAtOpeningKeepsDesktopWritingOffAndTouchesNothing) {
  fake.clipboardHeld = true;
  DesktopKey();
  EXPECT_FALSE(desk().Visible());
  EXPECT_EQ(kb().DesktopMode, 0);
  EXPECT_FALSE(desk().TimerDskFocus().Enabled());
  EXPECT_EQ(fake.CallsOf("clip-save").size(), static_cast<std::size_t>(FormDesktop::kClipboardTries));
  EXPECT_TRUE(fake.CallsOf("clip-empty").empty());
  ASSERT_EQ(fake.errors.size(), 1u);
  EXPECT_NE(fake.errors[0].find("appunti"), std::string::npos);
  fake.clipboardHeld = false;
  EXPECT_EQ(fake.clipboard, userClipboard);
  // The key works again once the clipboard is free.
  DesktopKey();
  EXPECT_TRUE(desk().Visible());
}

TEST_F(DesktopWriting, AClipboardHeldAtClosingIsToldInItalianWithoutHanging) {
  OpenAndCapture();
  fake.clipboardHeld = true;
  DesktopKey();
  EXPECT_FALSE(desk().Visible());
  EXPECT_EQ(fake.CallsOf("clip-restore").size(),
            static_cast<std::size_t>(FormDesktop::kClipboardTries));
  ASSERT_EQ(fake.errors.size(), 1u);
  EXPECT_NE(fake.errors[0].find("non \xE8 stato possibile rimettere negli appunti"),
            std::string::npos);
}

TEST_F(DesktopWriting, KeysTypeIntoTheEditBoxWithCapsFromShiftAndNoShiftLeftBehind) {
  DesktopKey();
  fake.ClearCalls();
  forms::Control& caps = *tst1().Find("ImCaps");
  Click(caps);  // capitals on
  Tap("ImQ");
  Tap("Im4");     // "$": Shift around its key
  Tap("Im2");     // "@": the AltGr chord
  Click(caps);  // capitals off
  Tap("ImA");
  std::vector<Call> typed;
  for (const Call& c : fake.calls) {
    if ((c.kind == "keybd" && c.a != vk::kReturn) || c.kind == "caps") typed.push_back(c);
  }
  const std::vector<Call> expected = {
      {"caps", 0, 1, 0, 0, {}}, Keybd(81, 1, 1),
      Keybd(16, 16, 1), Keybd(52, 1, 1), Keybd(16, 16, 3),
      // the key's Shift mark makes the delivery a shifted key 0: Shift again goes up at once
      {"caps", 0, 1, 0, 0, {}}, Keybd(16, 16, 1), Keybd(0, 1, 1), Keybd(16, 16, 3),
      Keybd(165, 18, 1), Keybd(192, 1, 1), Keybd(165, 18, 3),
      {"caps", 0, 1, 0, 0, {}}, Keybd(0, 1, 1),
      {"caps", 0, 0, 0, 0, {}}, Keybd(65, 1, 1),
  };
  EXPECT_EQ(typed, expected);
  EXPECT_EQ(fake.CallsOf("focus").back().text, "EditDsk");
}

}  // namespace
}  // namespace tastiera::testing
