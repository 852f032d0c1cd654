#include "app/TargetPicker.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/FormHndl.h"
#include "app/Scanning.h"
#include "base/AppState.h"
#include "dictionary/FormPred.h"
#include "keyboard/compact/FormTst2.h"
#include "keyboard/core/ClassRecord.h"
#include "keyboard/core/KeyDelivery.h"
#include "keyboard/extended/FormTst1.h"

namespace tastiera {

namespace {

const char kArmCaption[] = "   Seleziona l'editor dove scrivere";
const char kPickedCaption[] = "   CORALTE Virtual Keyboard";
const char kTargetClosedCaption[] =
    "   L'editor scelto \xE8 stato chiuso: premi TakeFocus e seleziona un altro editor";

// The picked handle as the picker's window shows it ("" when none); every change of it
// retitles the keyboards shown then with the program's name (a later caption of the same step
// replaces it).
void ShowPickedHandle(Application& app, const std::string& text) {
  app.Hndl().EdHndl2().SetText(text);
  if (app.Tst1().Visible()) app.Tst1().SetCaption(kPickedCaption);
  if (app.Tst2().Visible()) app.Tst2().SetCaption(kPickedCaption);
}

KeyboardForm& KeyboardOf(Application& app, KeyboardId id) {
  if (id == KeyboardId::kCompact) return app.Tst2();
  return app.Tst1();
}

// Picking runs or stops; the picker window's timer ticks while it runs.
void SetPicking(Application& app, bool on) {
  app.State().picker.Picking = on;
  app.Hndl().Timer1Hndl().SetEnabled(on);
}

// A keyboard's TakeFocus is armed (red) or not (plain).
void SetArmed(Application& app, KeyboardId id, bool armed) {
  app.State().LookOf(id).TakeFocusArmed = armed ? 1 : 0;
  KeyboardOf(app, id).TakeFocusPanel().SetColor(armed ? clr::kRed : clr::kBtnFace);
}

void Arm(Application& app, KeyboardId id) {
  KeyboardForm& keyboard = KeyboardOf(app, id);
  forms::Control& panel = keyboard.TakeFocusPanel();
  ShowPickedHandle(app, "");
  panel.SetFontColor(clr::kNavy);
  panel.SetCaption("TakeFocus");
  SetArmed(app, id, true);
  app.GetPlatform().ui.SetCursor(CursorShape::kAppStarting);
  // Presses are recorded from here on (earlier ones forgotten), before the first tick.
  app.State().picker.recordingPresses = app.GetPlatform().windows.RecordLeftButtonDowns(true);
  SetPicking(app, true);
  app.State().picker.restedAt.clear();
  keyboard.SetCaption(kArmCaption);
}

// Where the left button went down since the last tick, oldest first. The recorded presses
// carry the point each press landed at; without them the button and the cursor are sampled
// now, and a busy machine may report the cursor where it was a moment before.
std::vector<Point> PressesSinceLastTick(Application& app) {
  IWindowSystem& w = app.GetPlatform().windows;
  PickerState& picker = app.State().picker;
  std::vector<Point> presses;
  if (picker.recordingPresses) {
    presses = w.TakeLeftButtonDowns();
  } else if (w.IsLeftButtonDown()) {
    if (auto pos = w.GetCursorPos()) presses.push_back(*pos);
  }
  // A pointer resting on a window counts as a touch there.
  presses.insert(presses.end(), picker.restedAt.begin(), picker.restedAt.end());
  picker.restedAt.clear();
  return presses;
}

// One keyboard's share of the tick: `ownId` is the keyboard being handled, whose TakeFocus
// panel gets its "Focused" look first.
void TickFor(Application& app, KeyboardId ownId, const std::vector<Point>& presses) {
  KeyboardState& kb = app.State().kb;
  const KeyboardId otherId =
      ownId == KeyboardId::kCompact ? KeyboardId::kExtended : KeyboardId::kCompact;
  forms::Control& own = KeyboardOf(app, ownId).TakeFocusPanel();
  forms::Control& other = KeyboardOf(app, otherId).TakeFocusPanel();
  kb.TargetWnd = 0;
  if (app.State().LookOf(ownId).TakeFocusArmed == 1) {
    // The first press on a window of another program picks it; a touch that missed the
    // editor and landed on the keyboard itself (or on no window) is no pick.
    for (const Point& p : presses) {
      Pick(app, p);
      if (kb.TargetWnd != 0) break;
    }
  }
  if (kb.TargetWnd != 0) {
    kb.TargetClosed = 0;
    SetPicking(app, false);
    app.GetPlatform().windows.RecordLeftButtonDowns(false);
    app.State().picker.recordingPresses = false;
    for (forms::Control* panel : {&own, &other}) {
      panel->SetCaption("Focused");
      panel->SetFontColor(clr::kRed);
    }
    MirrorTargetText(app, kb.TargetWnd);
    app.GetPlatform().ui.SetCursor(CursorShape::kDefault);
  }
}

}  // namespace

void PnlTakeFClick(Application& app) { Arm(app, KeyboardId::kExtended); }

void Pnl2TakeFClick(Application& app) { Arm(app, KeyboardId::kCompact); }

void Timer1HndlTimer(Application& app) {
  const std::vector<Point> presses = PressesSinceLastTick(app);
  if (app.Tst1().Visible()) TickFor(app, KeyboardId::kExtended, presses);
  if (app.Tst2().Visible()) TickFor(app, KeyboardId::kCompact, presses);
}

void PointerRestedOutside(Application& app, Point p) {
  if (app.State().picker.Picking) app.State().picker.restedAt.push_back(p);
}

void Pick(Application& app, Point p) {
  FormHndl& h = app.Hndl();
  if (!app.State().picker.Picking) return;
  KeyboardState& kb = app.State().kb;
  IWindowSystem& w = app.GetPlatform().windows;
  const WindowHandle wnd = w.WindowFromPoint(p);
  // The keyboard's own windows are never the target: keys typed into them would reach no
  // editor. Picking stays armed until a window of another program is touched.
  if (wnd == 0 || w.IsOwnWindow(wnd)) return;
  kb.TargetWnd = wnd;
  app.State().picker.keysUnseen = false;
  ShowPickedHandle(app, std::to_string(kb.TargetWnd));
  if (app.Tst1().Visible()) SetArmed(app, KeyboardId::kExtended, false);
  if (app.Tst2().Visible()) SetArmed(app, KeyboardId::kCompact, false);
  const auto name = w.GetClassName(kb.TargetWnd);
  app.State().picker.TargetClass = name ? *name : std::string();
  h.Label2().SetCaption(ClassRecordText(app.State().picker.TargetClass));
}

bool TargetAlive(Application& app) {
  KeyboardState& kb = app.State().kb;
  if (kb.TargetWnd == 0) return false;
  if (app.GetPlatform().windows.IsWindow(kb.TargetWnd)) return true;
  kb.TargetWnd = 0;
  kb.TargetClosed = 1;
  // The handle shown follows the target; the captions are set after it.
  ShowPickedHandle(app, "");
  for (KeyboardId id : {KeyboardId::kExtended, KeyboardId::kCompact}) {
    forms::Control& panel = KeyboardOf(app, id).TakeFocusPanel();
    panel.SetCaption("TakeFocus");
    panel.SetFontColor(clr::kNavy);
    SetArmed(app, id, false);
  }
  app.Tst1().SetCaption(kTargetClosedCaption);
  app.Tst2().SetCaption(kTargetClosedCaption);
  return false;
}

void TakeFocusOfProgramUsedLast(Application& app) {
  Platform& p = app.GetPlatform();
  KeyboardState& kb = app.State().kb;
  const WindowHandle wnd = p.foreign.FocusOfLastActiveWindow();
  if (wnd == 0 || p.windows.IsOwnWindow(wnd)) {
    const char* none = "   Nessun programma in cui scrivere: aprite un editor e scegliete di nuovo TakeFocus";
    if (app.Tst1().Visible()) app.Tst1().SetCaption(none);
    if (app.Tst2().Visible()) app.Tst2().SetCaption(none);
    return;
  }
  // As a touch on it would pick it (Pick and the tick's completion).
  kb.TargetWnd = wnd;
  kb.TargetClosed = 0;
  app.State().picker.keysUnseen = false;
  app.State().picker.restedAt.clear();
  SetPicking(app, false);
  p.windows.RecordLeftButtonDowns(false);
  app.State().picker.recordingPresses = false;
  ShowPickedHandle(app, std::to_string(wnd));
  for (KeyboardId id : {KeyboardId::kExtended, KeyboardId::kCompact}) {
    SetArmed(app, id, false);
    forms::Control& panel = KeyboardOf(app, id).TakeFocusPanel();
    panel.SetCaption("Focused");
    panel.SetFontColor(clr::kRed);
  }
  const auto name = p.windows.GetClassName(wnd);
  app.State().picker.TargetClass = name ? *name : std::string();
  app.Hndl().Label2().SetCaption(ClassRecordText(app.State().picker.TargetClass));
  MirrorTargetText(app, wnd);
  // No touch showed which editor it is: the caption says.
  const std::string title = p.foreign.TitleOf(wnd);
  const std::string caption = "   Scrivo in: " + (title.empty() ? std::string("(senza titolo)") : title) +
                              " (" + app.State().picker.TargetClass + ")";
  if (app.Tst1().Visible()) app.Tst1().SetCaption(caption);
  if (app.Tst2().Visible()) app.Tst2().SetCaption(caption);
}

void MirrorTargetText(Application& app, WindowHandle wnd, bool keyPosted) {
  if (wnd == 0) return;
  Platform& p = app.GetPlatform();
  std::string text = p.windows.GetWindowText(wnd);
  if (keyPosted) {
    // The read answers at once even while the posted character still waits in the editor's
    // queue; a stale text here becomes the text before the next chosen word.
    // An editor that takes no more characters (full, or read-only) would make every key wait:
    // once a wait has ended with no change, keys go on without waiting until a read-back sees
    // the text change again.
    PickerState& picker = app.State().picker;
    const std::string& before = picker.targetTextRead;
    const std::uint64_t start = p.pump.TickCount();
    while (!picker.keysUnseen && text == before && p.windows.IsWindow(wnd) &&
           p.pump.TickCount() - start < kKeyReadBackWaitMs) {
      p.pump.Sleep(1);
      text = p.windows.GetWindowText(wnd);
    }
    picker.keysUnseen = text == before;
  }
  app.State().picker.targetTextRead = text;
  if (text.empty()) return;
  app.Hndl().RichFunzSp().SetText(text);
  app.Pred().RichEdPred().SetText(text);
  p.pump.ProcessMessagesButPaint();
}

void MoveTargetCaretToEnd(Application& app) {
  KeyboardState& kb = app.State().kb;
  Platform& p = app.GetPlatform();
  app.State().targetLineCount =
      static_cast<int>(p.windows.SendMessage(kb.TargetWnd, wm::kEmGetLineCount, 0, 0));
  const int downs = std::max(1, app.State().targetLineCount - 1);
  for (int i = 0; i < downs; ++i) {
    DeliverNavKey(app, vk::kDown);
    p.pump.ProcessMessages();
  }
  p.windows.SendMessage(kb.TargetWnd, wm::kKeyDown, vk::kEnd, 0);
}

}  // namespace tastiera
