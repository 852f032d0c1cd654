// The window procedures of forms, custom controls and subclassed edits, and the mouse: a
// button message is taken to the control under the touch (its window's own or a windowless
// one it draws) and becomes the model's mouse events, press, release and click.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/win32/CtlName.h"
#include "platform/win32/DpiScale.h"
#include "platform/win32/Runtime.h"
#include "shell/win32/Shell.h"

namespace tastiera::win32 {

using forms::Change;
using forms::Control;
using forms::Form;
using forms::Kind;
using forms::MouseButton;

namespace {

constexpr UINT kWmDpiChanged = 0x02E0;  // WM_DPICHANGED (Windows 8.1 and later)

unsigned ButtonBit(MouseButton button) {
  switch (button) {
    case MouseButton::kLeft:
      return shift::kLeft;
    case MouseButton::kRight:
      return shift::kRight;
    default:
      return shift::kMiddle;
  }
}

ShiftState ShiftOf(WPARAM wParam) {
  ShiftState s = 0;
  if (wParam & MK_SHIFT) s |= shift::kShift;
  if (wParam & MK_CONTROL) s |= shift::kCtrl;
  if (GetKeyState(VK_MENU) < 0) s |= shift::kAlt;
  if (wParam & MK_LBUTTON) s |= shift::kLeft;
  if (wParam & MK_RBUTTON) s |= shift::kRight;
  if (wParam & MK_MBUTTON) s |= shift::kMiddle;
  return s;
}

std::string WindowTextOf(HWND hwnd) {
  const int length = GetWindowTextLengthA(hwnd);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int n = GetWindowTextA(hwnd, &text[0], length + 1);
  text.resize(static_cast<std::size_t>(std::max(0, n)));
  return text;
}

}  // namespace

// The window procedures of forms and controls: attach the node at creation, then hand the
// message to its handler. Guard() catches what the program's handlers throw; this catches the
// shell's own.
LRESULT Shell::Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool form) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    auto* node = static_cast<Node*>(create->lpCreateParams);
    node->hwnd = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(node));
  }
  Node* node = NodeOf(hwnd);
  if (!node) return DefWindowProcA(hwnd, msg, wParam, lParam);
  try {
    return form ? node->shell->HandleForm(*node, msg, wParam, lParam)
                : node->shell->HandleControl(*node, msg, wParam, lParam);
  } catch (...) {
    node->shell->ReportErrorLater("Errore interno: eccezione nella finestra");
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

LRESULT CALLBACK Shell::FormProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Dispatch(hwnd, msg, wParam, lParam, true);
}

LRESULT CALLBACK Shell::ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Dispatch(hwnd, msg, wParam, lParam, false);
}

LRESULT CALLBACK Shell::EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Node* node = NodeOf(hwnd);
  if (!node || !node->baseProc) return DefWindowProcA(hwnd, msg, wParam, lParam);
  try {
    return node->shell->HandleEdit(*node, msg, wParam, lParam);
  } catch (...) {
    node->shell->ReportErrorLater("Errore interno: eccezione nella finestra");
    return CallWindowProcA(node->baseProc, hwnd, msg, wParam, lParam);
  }
}

bool Shell::HandleCommon(Node& n, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (msg == WM_GETOBJECT || msg >= 0xC000) {
    // Assistive technology (ShellAccessible.cpp).
    if (accessible_.Handle(n, msg, wParam, lParam, result)) return true;
  }
  switch (msg) {
    case WM_ERASEBKGND:
      *result = 1;  // everything is painted in WM_PAINT, without flicker
      return true;
    case WM_SETCURSOR:
      if (cursor_ == CursorShape::kAppStarting && LOWORD(lParam) == HTCLIENT) {
        ::SetCursor(LoadCursor(nullptr, IDC_APPSTARTING));
        *result = TRUE;
        return true;
      }
      return false;
    case kWmTabletQuerySystemGestureStatus:
      *result = static_cast<LRESULT>(kTabletFlags);
      return true;
    case WM_COMMAND:
      *result = 0;
      return EditNotified(wParam, lParam);
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      return EditColours(wParam, lParam, result);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      SubmitButtonMessage(n.hwnd, msg, wParam, lParam);
      *result = 0;
      return true;
    case WM_MOUSEMOVE:
      MouseMove(n, wParam, lParam);
      *result = 0;
      return true;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != n.hwnd) PressEndedElsewhere(n);
      *result = 0;
      return true;
    case WM_MOUSEWHEEL:
      return WheelToRowsUnderMouse(n, wParam, lParam, result);
    default:
      return false;
  }
}

bool Shell::EditNotified(WPARAM wParam, LPARAM lParam) {
  Node* child = lParam ? NodeOf(reinterpret_cast<HWND>(lParam)) : nullptr;
  if (child && IsEditKind(child->control->GetKind()) && HIWORD(wParam) == EN_CHANGE &&
      !child->settingText) {
    std::string text = WindowTextOf(child->hwnd);
    child->text = text;
    Control& edit = *child->control;
    Guard([&] { edit.TextChangedByUser(text); });
  }
  return child != nullptr;
}

bool Shell::EditColours(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  Node* child = NodeOf(reinterpret_cast<HWND>(lParam));
  if (!child) return false;
  HDC dc = reinterpret_cast<HDC>(wParam);
  const Control& edit = *child->control;
  SetTextColor(dc, edit.Enabled() ? ToColorRef(edit.GetFont().color) : GetSysColor(COLOR_GRAYTEXT));
  SetBkColor(dc, ToColorRef(edit.GetColor()));
  *result = reinterpret_cast<LRESULT>(painter_.BrushFor(edit.GetColor()));
  return true;
}

void Shell::PressEndedElsewhere(Node& n) {
  // An error box or another program took the mouse: no click follows.
  n.buttons = 0;
  if (n.pressedPart) n.pressedPart->buttons = 0;
  n.pressedPart = nullptr;
  n.view.FingerUp();
  if (n.pressedLook) {
    n.pressedLook = false;
    InvalidateRect(n.hwnd, nullptr, FALSE);
  }
}

bool Shell::WheelToRowsUnderMouse(Node& n, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The wheel goes to the focus; send it on to the scrolling list under the mouse.
  POINT pt{XOf(lParam), YOf(lParam)};
  HWND under = ::WindowFromPoint(pt);
  Node* target = under && under != n.hwnd ? NodeOf(under) : nullptr;
  if (!target || !HasRows(target->control->GetKind())) return false;
  *result = SendMessageA(under, WM_MOUSEWHEEL, wParam, lParam);
  return true;
}

void Shell::BringShownFormsToFront() {
  for (Node* f : forms_) {
    if (!f->hwnd || !IsWindowVisible(f->hwnd)) continue;
    const bool topMost = static_cast<Form&>(*f->control).TopMost();
    SetWindowPos(f->hwnd, topMost ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

LRESULT Shell::HandleForm(Node& n, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (HandleCommon(n, msg, wParam, lParam, &result)) return result;
  Form& form = static_cast<Form&>(*n.control);
  if (msg == ControlQueryMessage()) return AnswerControlQuery(form, wParam, lParam);
  if (msg == bringToFront_ && bringToFront_ != 0) {
    // A second start of the program from this folder: it ends, and the keyboard it was
    // started for is brought up here (a broadcast reaches every form: the main one acts).
    if (form.IsMain()) BringShownFormsToFront();
    return 0;
  }
  switch (msg) {
    case WM_PAINT:
      painter_.PaintForm(n);
      return 0;
    case WM_CLOSE:
      // The model decides: a secondary form hides, the main form ends the program.
      Guard([&] { form.Close(); });
      return 0;
    case WM_ENDSESSION:
      if (wParam && form.IsMain()) Guard([&] { form.Close(); });
      return 0;
    case kWmDpiChanged:
      if (lParam) ChangeDpi(n, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_GETMINMAXINFO: {
      // Zoomed keyboards grow past the screen's edges: the default limit (the screen plus
      // the frame) would cut them.
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMaxTrackSize.x = std::max<LONG>(info->ptMaxTrackSize.x, 32000);
      info->ptMaxTrackSize.y = std::max<LONG>(info->ptMaxTrackSize.y, 32000);
      return 0;
    }
    case kSwitchMessage:
      touches_.Submit(
          [this, wParam, lParam] { OnSwitchMessage(wParam != 0, static_cast<DWORD>(lParam)); });
      return 0;
    case WM_TIMER: {
      if (wParam == kGateTimerId) {
        GateTick();
        return 0;
      }
      if (wParam == kQuietTimerId) {
        accessible_.Events().QuietCame();
        return 0;
      }
      auto found = timers_.find(static_cast<UINT_PTR>(wParam));
      if (found == timers_.end()) break;
      Control& timer = *found->second->control;
      if (timer.onTimer && timer.Enabled()) {
        auto handler = timer.onTimer;
        Guard([&] { handler(); });
      }
      return 0;
    }
    case WM_WINDOWPOSCHANGED: {
      // The user moved or sized the form: the model follows (its bounds are the outer rect).
      if (!n.applyingBounds && !IsIconic(n.hwnd) && !IsZoomed(n.hwnd)) {
        RECT r;
        GetWindowRect(n.hwnd, &r);
        if (!EqualRect(&r, &n.placed)) {
          n.placed = r;
          n.applyingBounds = true;  // no echo back to the window
          const RECT m = dpi::ToModel(r);
          Guard([&] { form.SetBounds(m.left, m.top, m.right - m.left, m.bottom - m.top); });
          n.applyingBounds = false;
        }
      }
      break;
    }
    default:
      break;
  }
  return DefWindowProcA(n.hwnd, msg, wParam, lParam);
}

LRESULT Shell::HandleControl(Node& n, UINT msg, WPARAM wParam, LPARAM lParam) {
  const Kind kind = n.control->GetKind();
  switch (msg) {
    case WM_NCHITTEST:
      if (LetsMouseThrough(n)) {
        // Unless a windowless control it draws takes the touch there.
        POINT pt{XOf(lParam), YOf(lParam)};
        ScreenToClient(n.hwnd, &pt);
        if (!PartAt(n, pt)) return HTTRANSPARENT;
      }
      break;
    case WM_PAINT:
      painter_.Paint(n);
      return 0;
    case WM_SIZE:
      if (HasRows(kind)) UpdateScrollBar(n);
      break;
    default:
      break;
  }
  if (HasRows(kind)) {
    if (const auto answer = HandleRowsMessage(n, msg, wParam, lParam)) return *answer;
  }
  LRESULT result = 0;
  if (HandleCommon(n, msg, wParam, lParam, &result)) return result;
  return DefWindowProcA(n.hwnd, msg, wParam, lParam);
}

LRESULT Shell::HandleEdit(Node& n, UINT msg, WPARAM wParam, LPARAM lParam) {
  const WNDPROC base = n.baseProc;
  LRESULT answer = 0;
  // Assistive technology gets our object, named by what the edit is for (ShellAccessible.cpp).
  if (msg == WM_GETOBJECT && accessible_.Handle(n, msg, wParam, lParam, &answer)) return answer;
  // Whoever asks a hidden edit about its text (another program, an edit message) finds the
  // model's text there.
  if (n.textPending && !n.settingText &&
      (msg == WM_GETTEXT || msg == WM_GETTEXTLENGTH ||
       (msg >= EM_GETSEL && msg <= EM_GETIMESTATUS) || (msg >= WM_USER && msg < WM_USER + 0x200) ||
       msg == WM_PAINT)) {
    held_.TextNeeded(n);
  }
  switch (msg) {
    // A double click is a second press for the program; the edit still selects the word.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      MouseDown(n, MouseButton::kLeft, wParam, lParam, false);
      return CallWindowProcA(base, n.hwnd, msg, wParam, lParam);
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      MouseDown(n, MouseButton::kRight, wParam, lParam, false);
      return CallWindowProcA(base, n.hwnd, msg, wParam, lParam);
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      MouseDown(n, MouseButton::kMiddle, wParam, lParam, false);
      return CallWindowProcA(base, n.hwnd, msg, wParam, lParam);
    case WM_LBUTTONUP: {
      const LRESULT r = CallWindowProcA(base, n.hwnd, msg, wParam, lParam);
      MouseUp(n, MouseButton::kLeft, wParam, lParam);
      return r;
    }
    case WM_RBUTTONUP: {
      const LRESULT r = CallWindowProcA(base, n.hwnd, msg, wParam, lParam);
      MouseUp(n, MouseButton::kRight, wParam, lParam);
      return r;
    }
    case WM_MBUTTONUP: {
      const LRESULT r = CallWindowProcA(base, n.hwnd, msg, wParam, lParam);
      MouseUp(n, MouseButton::kMiddle, wParam, lParam);
      return r;
    }
    case WM_SETCURSOR:
      if (cursor_ == CursorShape::kAppStarting && LOWORD(lParam) == HTCLIENT) {
        ::SetCursor(LoadCursor(nullptr, IDC_APPSTARTING));
        return TRUE;
      }
      break;
    case WM_NCDESTROY: {
      // Put the system procedure back before the window goes.
      SetWindowLongPtrA(n.hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(base));
      SetWindowLongPtrA(n.hwnd, GWLP_USERDATA, 0);
      return CallWindowProcA(base, n.hwnd, msg, wParam, lParam);
    }
    default:
      break;
  }
  return CallWindowProcA(base, n.hwnd, msg, wParam, lParam);
}

void Shell::SubmitButtonMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const LONG time = GetMessageTime();
  touches_.Submit([this, hwnd, msg, wParam, lParam, time] {
    // A touch that waited may find its window gone (Exit was touched before it).
    Node* n = NodeOf(hwnd);
    if (!n || n->shell != this) return;
    const std::optional<LONG> outer = touchTime_;
    touchTime_ = time;
    try {
      HandleButtonMessage(*n, msg, wParam, lParam);
    } catch (...) {
      touchTime_ = outer;
      throw;
    }
    touchTime_ = outer;
  });
}

void Shell::HandleButtonMessage(Node& n, UINT msg, WPARAM wParam, LPARAM lParam) {
  const bool down = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN;
  const MouseButton button = msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP   ? MouseButton::kLeft
                             : msg == WM_RBUTTONDOWN || msg == WM_RBUTTONUP ? MouseButton::kRight
                                                                            : MouseButton::kMiddle;
  if (button == MouseButton::kLeft && Reroute(n, msg, wParam, lParam)) return;
  if (down) {
    Press(n, button, wParam, lParam);
  } else {
    Release(n, button, wParam, lParam);
  }
}

LONG Shell::TouchMessageTime() const { return touchTime_ ? *touchTime_ : GetMessageTime(); }

bool Shell::LetsMouseThrough(const Node& n) const {
  const Control& c = *n.control;
  return IsDecoration(c.GetKind()) && !c.onMouseDown && !c.onMouseUp && !c.onClick;
}

void Shell::Press(Node& n, MouseButton button, WPARAM wParam, LPARAM lParam) {
  POINT pt{XOf(lParam), YOf(lParam)};
  if (button == MouseButton::kLeft && TakeSwitchPress(n)) return;
  Node* target = PartAt(n, pt);
  pointer_.AnyPress();
  if (!target) {
    if (button == MouseButton::kLeft && TouchPress(n, wParam, lParam)) return;
    MouseDown(n, button, wParam, lParam, true);
    return;
  }
  // A disabled control takes no touch, and gives it to no one else.
  if (!EnabledWithin(*target, n)) return;
  n.buttons |= ButtonBit(button);
  n.pressedPart = target;
  const LPARAM local = MAKELPARAM(pt.x - target->placed.left, pt.y - target->placed.top);
  if (button == MouseButton::kLeft && TouchPress(*target, wParam, local)) return;
  MouseDown(*target, button, wParam, local, true);
}

void Shell::Release(Node& n, MouseButton button, WPARAM wParam, LPARAM lParam) {
  if (button == MouseButton::kLeft && TakeSwitchRelease()) return;
  POINT pt{XOf(lParam), YOf(lParam)};
  const unsigned bit = ButtonBit(button);
  // The release belongs to the control that was pressed, wherever the finger is now.
  Node* target = n.pressedPart && (n.pressedPart->buttons & bit) ? n.pressedPart : PartAt(n, pt);
  if (!target) {
    if (button == MouseButton::kLeft && TouchRelease(n, n, pt, wParam, lParam)) return;
    MouseUp(n, button, wParam, lParam);
    return;
  }
  n.buttons &= ~bit;
  if (target == n.pressedPart && (target->buttons & ~bit) == 0) n.pressedPart = nullptr;
  if (!EnabledWithin(*target, n)) {
    target->buttons &= ~bit;
    if (n.buttons == 0 && GetCapture() == n.hwnd) ReleaseCapture();
    return;
  }
  const LPARAM local = MAKELPARAM(pt.x - target->placed.left, pt.y - target->placed.top);
  if (button == MouseButton::kLeft && TouchRelease(*target, n, pt, wParam, local)) return;
  MouseUp(*target, button, wParam, local);
}

void Shell::MouseDown(Node& n, MouseButton button, WPARAM wParam, LPARAM lParam, bool capture) {
  // The events of the touch are raised when the touching pauses (AccessibleEvents.h).
  const AccessibleEvents::Hold holdEvents(accessible_.Events());
  Control& c = *n.control;
  const Kind kind = c.GetKind();
  const int x = XOf(lParam);
  const int y = YOf(lParam);
  n.buttons |= ButtonBit(button);
  const HWND window = HostOf(n).hwnd;
  if (capture && GetCapture() != window) SetCapture(window);
  if (button == MouseButton::kLeft) {
    if (HasRows(kind)) n.view.FingerDown(y, RowCount(n));
    if (kind == Kind::kButton) {
      n.pressedLook = true;
      InvalidateRect(n.hwnd, nullptr, FALSE);
    }
  }
  accessible_.Events().Touched(n);
  if (c.onMouseDown) {
    // A copy: the handler may replace the control's handler while it runs.
    auto handler = c.onMouseDown;
    const forms::MouseEvent event{button, ShiftOf(wParam), dpi::ToModel(x), dpi::ToModel(y)};
    held_.PressBegins();
    const double started = touchProbe_.empty() ? 0 : NowMs();
    ++handlerDepth_;
    deepestHandler_ = std::max(deepestHandler_, handlerDepth_);
    Guard([&] { handler(event); });
    --handlerDepth_;
    if (!touchProbe_.empty() && handlerDepth_ == 0) WriteTouchProbe(c.Name(), "down", started);
    if (handlerDepth_ == 0) deepestHandler_ = 0;
    held_.PressEnds();
    FlushBounds();
    errors_.ShowSoon();
  }
}

bool Shell::Reroute(Node& n, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The system gives a mouse message to the window holding the capture when the input
  // happened. A touch that came while an earlier key still held it (its handler was running)
  // therefore reaches that key, at a point outside it; the key under the finger must get it.
  // A release outside a key whose button is down is that key's own (the finger slid off).
  RECT client;
  GetClientRect(n.hwnd, &client);
  POINT pt{XOf(lParam), YOf(lParam)};
  if (PtInRect(&client, pt)) return false;
  if (msg == WM_LBUTTONUP && (n.buttons & ButtonBit(MouseButton::kLeft)) != 0) return false;
  POINT screen = pt;
  ClientToScreen(n.hwnd, &screen);
  if (GetCapture() == n.hwnd && n.buttons == 0) ReleaseCapture();
  HWND under = ::WindowFromPoint(screen);
  // Nothing of ours there: the touch was meant for no key of this window, so none is pressed.
  if (!under || under == n.hwnd || !NodeOf(under)) return true;
  ScreenToClient(under, &screen);
  Node& target = *NodeOf(under);
  if (target.shell == this && !target.baseProc) {
    // In this touch's own turn: sent as a new message, it would queue behind the touches that
    // came after it, and its release could run before it.
    HandleButtonMessage(target, msg, wParam, MAKELPARAM(screen.x, screen.y));
    return true;
  }
  // An edit takes its own mouse messages.
  SendMessageA(under, msg, wParam, MAKELPARAM(screen.x, screen.y));
  return true;
}

double Shell::NowMs() { return PerformanceCounterMs(); }

void Shell::WriteTouchProbe(const std::string& name, const char* what, double started) {
  // One line per outermost press or release handler: the control, "down" or "up", the
  // milliseconds it took with whatever ran nested inside it (other touches included), the
  // moment it started (the performance counter in milliseconds, the clock of the other
  // probes), and the deepest nesting of press and release handlers inside it (1: none ran
  // inside it). Written after the handler, outside the measured time.
  const double ms = NowMs() - started;
  char line[160];
  std::snprintf(line, sizeof line, "%s %s %.3f %.3f %d\r\n", name.c_str(), what, ms, started,
                deepestHandler_);
  WriteProbeFile(touchProbe_, line, true);
}

void Shell::MouseUp(Node& n, MouseButton button, WPARAM wParam, LPARAM lParam) {
  const AccessibleEvents::Hold holdEvents(accessible_.Events());
  Control& c = *n.control;
  const Kind kind = c.GetKind();
  const int x = XOf(lParam);
  const int y = YOf(lParam);
  const unsigned bit = ButtonBit(button);
  const bool wasDown = (n.buttons & bit) != 0;
  n.buttons &= ~bit;
  RECT client{0, 0, n.placed.right - n.placed.left, n.placed.bottom - n.placed.top};
  if (!n.windowless) GetClientRect(n.hwnd, &client);
  const POINT pt{x, y};
  const bool click = wasDown && button == MouseButton::kLeft && PtInRect(&client, pt);
  forms::RowView::Lift lift;
  if (button == MouseButton::kLeft) {
    lift = n.view.FingerUp();
    if (n.pressedLook) {
      n.pressedLook = false;
      InvalidateRect(n.hwnd, nullptr, FALSE);
    }
  }
  accessible_.Events().Touched(n);
  // The capture goes before the handler runs: a release handler may take long and let the
  // loop run (the space bar saves the word list), and the next touches must reach the keys
  // under the finger, not this one.
  const Node& window = HostOf(n);
  if (window.buttons == 0 && n.buttons == 0 && GetCapture() == window.hwnd && !window.baseProc) {
    ReleaseCapture();
  }
  if (c.onMouseUp) {
    auto handler = c.onMouseUp;
    const forms::MouseEvent event{button, ShiftOf(wParam), dpi::ToModel(x), dpi::ToModel(y)};
    const double started = touchProbe_.empty() ? 0 : NowMs();
    ++handlerDepth_;
    deepestHandler_ = std::max(deepestHandler_, handlerDepth_);
    Guard([&] { handler(event); });
    --handlerDepth_;
    if (!touchProbe_.empty() && handlerDepth_ == 0) WriteTouchProbe(c.Name(), "up", started);
    if (handlerDepth_ == 0) deepestHandler_ = 0;
  }
  if (!click) return;
  if (kind == Kind::kListBox) {
    // A click picks the item under it; a drag that scrolled the list picks nothing.
    const int row = Rows(n).RowAt(y, RowCount(n));
    if (lift.dragged || row < 0 || row != lift.downRow) return;
    Guard([&] { c.SetItemIndex(row); });
  } else if (kind == Kind::kMemo && lift.dragged) {
    return;
  }
  if (c.onClick) {
    auto handler = c.onClick;
    Guard([&] { handler(); });
  }
}

void Shell::MouseMove(Node& n, WPARAM /*wParam*/, LPARAM lParam) {
  if (!(n.buttons & shift::kLeft)) return;
  const Kind kind = n.control->GetKind();
  const int x = XOf(lParam);
  const int y = YOf(lParam);
  if (kind == Kind::kButton) {
    RECT client;
    GetClientRect(n.hwnd, &client);
    const bool inside = PtInRect(&client, POINT{x, y}) != 0;
    if (inside != n.pressedLook) {
      n.pressedLook = inside;
      InvalidateRect(n.hwnd, nullptr, FALSE);
    }
  } else if (HasRows(kind)) {
    // Touch scrolling: dragging the rows moves them with the finger.
    const int threshold = std::max(GetSystemMetrics(SM_CYDRAG) * 2, n.view.RowHeight() / 2);
    if (const std::optional<long long> top = n.view.FingerMoved(y, threshold)) ScrollTo(n, *top);
  }
}

void Shell::SetCursorShape(CursorShape shape) {
  cursor_ = shape;
  // Show the new shape at once if the mouse is over one of our windows, without waiting
  // for it to move.
  POINT pt;
  if (!GetCursorPos(&pt)) return;
  HWND under = ::WindowFromPoint(pt);
  DWORD pid = 0;
  if (!under || !GetWindowThreadProcessId(under, &pid) || pid != GetCurrentProcessId()) return;
  SendMessageA(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

}  // namespace tastiera::win32
