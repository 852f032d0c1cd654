// A finger on the program's controls: left presses and releases go to the activation step
// (forms/Activation), through the pointer gate (forms/PointerGate) while a touch option is on;
// a timer of the main window ticks the gate while it waits or dwell is on, and the control
// that waits shows its time running as a bar growing along its bottom edge (painted by the
// painter over the window's own painting, repainted when it grows a pixel).

#include <cstdlib>

#include "platform/win32/DpiScale.h"
#include "shell/win32/Shell.h"

namespace tastiera::win32 {

using forms::Control;
using forms::Kind;
using forms::MouseButton;
using forms::MouseEvent;

namespace {

// The gate's events keep the message's own values: the point in the control's window pixels
// and the message's key flags, handed back unchanged when the press or release is run.
MouseEvent GateEvent(WPARAM wParam, LPARAM local) {
  return MouseEvent{MouseButton::kLeft, static_cast<ShiftState>(wParam & 0xFFFF), XOf(local),
                    YOf(local)};
}
WPARAM WParamOf(const MouseEvent& ev) { return static_cast<WPARAM>(ev.shift); }
LPARAM LParamOf(const MouseEvent& ev) { return MAKELPARAM(ev.x, ev.y); }

std::uint64_t Now() { return GetTickCount64(); }

constexpr COLORREF kProgressColour = RGB(0, 84, 214);
constexpr COLORREF kProgressEdge = RGB(255, 255, 255);

}  // namespace

std::uint64_t Shell::TickOfMessage(DWORD messageTick) {
  // GetTickCount wraps every 49.7 days, GetTickCount64 does not: the message's age is taken on
  // the first clock and counted back on the second. An age beyond a minute is no touch's.
  const std::uint64_t now = GetTickCount64();
  const DWORD age = GetTickCount() - messageTick;
  return age < 60000 && age <= now ? now - age : now;
}

void Shell::SetPointerOptions(const forms::PointerOptions& options) {
  gate_.SetOptions(options);
  StartGateTicks();
}

bool Shell::TouchPress(Node& target, WPARAM wParam, LPARAM local) {
  if (!forms::PointerRouting::IsControlTouch(*target.control)) return false;
  // The press is the target's as far as the release goes (Release finds it by its button),
  // and the window keeps the mouse until the finger lifts.
  target.buttons |= shift::kLeft;
  Node& host = HostOf(target);
  if (GetCapture() != host.hwnd) SetCapture(host.hwnd);
  const std::uint64_t at = TickOfMessage(static_cast<DWORD>(TouchMessageTime()));
  Guard([&] { pointer_.Press(*target.control, GateEvent(wParam, local), at); });
  StartGateTicks();
  return true;
}

bool Shell::TouchRelease(Node& target, Node& window, POINT windowPoint, WPARAM wParam,
                         LPARAM local) {
  if (!forms::PointerRouting::IsControlTouch(*target.control)) return false;
  const bool pressedHere = (target.buttons & shift::kLeft) != 0;
  // The gate asks where the finger lifted: the pressed control lets the finger go, the
  // window the mouse once it holds nothing more.
  const auto lifted = [&](MouseEvent* atUnder) -> Control* {
    target.buttons &= ~shift::kLeft;
    POINT screen = windowPoint;
    ClientToScreen(window.hwnd, &screen);
    POINT underLocal{};
    Node* under = ActableAt(screen, &underLocal);
    Node& host = HostOf(target);
    if (host.buttons == 0 && target.buttons == 0 && GetCapture() == host.hwnd) ReleaseCapture();
    *atUnder = GateEvent(wParam, MAKELPARAM(underLocal.x, underLocal.y));
    return under ? under->control : nullptr;
  };
  const std::uint64_t at = TickOfMessage(static_cast<DWORD>(TouchMessageTime()));
  bool acted = true;
  Guard([&] {
    acted = pointer_.Release(*target.control, pressedHere, GateEvent(wParam, local), lifted, at);
  });
  return acted;
}

Shell::Node* Shell::ActableAt(POINT screen, POINT* local) {
  HWND under = ::WindowFromPoint(screen);
  Node* window = under ? NodeOf(under) : nullptr;
  if (!window || window->shell != this) return nullptr;
  POINT pt = screen;
  ScreenToClient(window->hwnd, &pt);
  Node* node = PartAt(*window, pt);
  if (node && !EnabledWithin(*node, *window)) return nullptr;
  if (!node) node = window;
  const Control& c = *node->control;
  if (!c.Enabled() || !c.Visible() || IsEditKind(c.GetKind()) || c.GetKind() == Kind::kForm)
    return nullptr;
  if (!c.onMouseDown && !c.onMouseUp && !c.onClick) return nullptr;
  // A key's face and the panel around it are one key: the panel is the element.
  if (node->windowless && node->parentNode && node->parentNode->windowless) {
    const Control& p = *node->parentNode->control;
    if (p.GetKind() == Kind::kPanel && (p.onMouseDown || p.onMouseUp || p.onClick)) {
      node = node->parentNode;
    }
  }
  *local = node->windowless ? POINT{pt.x - node->placed.left, pt.y - node->placed.top} : pt;
  return node;
}

void Shell::StartGateTicks() {
  const bool wanted = gate_.NeedsTicks();
  HWND main = MainWindow();
  if (!main) return;
  if (wanted && !gateTicking_) {
    gateTicking_ = SetTimer(main, kGateTimerId, 10, nullptr) != 0;
  } else if (!wanted && gateTicking_) {
    KillTimer(main, kGateTimerId);
    gateTicking_ = false;
  }
}

void Shell::GateTick() {
  // A tick that comes while touches wait, or inside a nested handler, is left to the next one:
  // what it would run must not overtake them, nor nest deeper.
  if (touches_.WouldWait()) return;
  touches_.Submit([this] { GateTickNow(); });
}

void Shell::GateTickNow() {
  forms::PointerSpot spot;
  POINT cursor{};
  if (GetCursorPos(&cursor)) {
    spot.screen = Point{dpi::ToModel(cursor.x), dpi::ToModel(cursor.y)};
    POINT local{};
    if (Node* node = ActableAt(cursor, &local)) {
      spot.control = node->control;
      spot.event = GateEvent(0, MAKELPARAM(local.x, local.y));
      if (HasRows(node->control->GetKind())) spot.part = Rows(*node).RowAt(local.y, RowCount(*node));
    } else if (HWND under = ::WindowFromPoint(cursor)) {
      DWORD pid = 0;
      GetWindowThreadProcessId(under, &pid);
      spot.outside = pid != GetCurrentProcessId();
    }
  }
  const bool buttonDown =
      (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0 || (GetAsyncKeyState(VK_RBUTTON) & 0x8000) != 0;
  Guard([&] { gate_.Tick(spot, buttonDown, Now()); });
  StartGateTicks();
}

void Shell::RunPress(Control& c, const MouseEvent& ev) {
  Node* n = FindNode(c);
  if (!n) return;
  MouseDown(*n, MouseButton::kLeft, WParamOf(ev), LParamOf(ev), false);
}

void Shell::RunRelease(Control& c, const MouseEvent& ev) {
  Node* n = FindNode(c);
  if (!n) return;
  // Pressed through the activation step: the release at a point inside it is a click.
  n->buttons |= shift::kLeft;
  MouseUp(*n, MouseButton::kLeft, WParamOf(ev), LParamOf(ev));
}

void Shell::RestedOutside(Point screen) {
  if (restedOutside_) restedOutside_(screen);
}

void Shell::ShowProgress(Control* c, int permille) {
  progressNode_ = c ? FindNode(*c) : nullptr;
  progressPermille_ = permille;
  HWND window = nullptr;
  RECT band{}, bar{};
  const bool shown = ProgressPlace(&window, &band, &bar);
  // Repainted only when a pixel changes: the time runs on a 10 ms tick.
  if (shown && window == progressWindow_ && EqualRect(&band, &progressRect_) &&
      bar.right == progressBarRight_) {
    return;
  }
  if (progressWindow_ && IsWindow(progressWindow_)) {
    InvalidateRect(progressWindow_, &progressRect_, FALSE);
  }
  progressWindow_ = shown ? window : nullptr;
  progressRect_ = shown ? band : RECT{};
  progressBarRight_ = shown ? bar.right : 0;
  if (shown) InvalidateRect(window, &band, FALSE);
}

bool Shell::ProgressPlace(HWND* window, RECT* band, RECT* bar) {
  Node* n = progressNode_;
  if (!n) return false;
  Node& host = HostOf(*n);
  if (!host.hwnd || !IsWindowVisible(host.hwnd)) return false;
  RECT r{};
  if (n->windowless) {
    r = n->placed;
  } else {
    GetClientRect(host.hwnd, &r);
  }
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  if (width <= 0 || height <= 0) return false;
  // A bar along the bottom, a third of the control's height (a thick one at every zoom),
  // growing from the left as the time runs.
  const int barHeight = std::max(dpi::ToScreen(6), height / 3);
  *bar = RECT{r.left, r.bottom - barHeight, r.left + width * progressPermille_ / 1000, r.bottom};
  *band = RECT{r.left, bar->top, r.right, r.bottom};
  *window = host.hwnd;
  return true;
}

void Shell::PaintProgress(HWND window, HDC dc) {
  HWND place = nullptr;
  RECT band{}, bar{};
  if (!ProgressPlace(&place, &band, &bar) || place != window) return;
  HBRUSH edge = CreateSolidBrush(kProgressEdge);
  HBRUSH fill = CreateSolidBrush(kProgressColour);
  FrameRect(dc, &band, edge);
  if (bar.right > bar.left) FillRect(dc, &bar, fill);
  DeleteObject(edge);
  DeleteObject(fill);
}

void Shell::PaintOverlays(HWND window, HDC dc) {
  PaintProgress(window, dc);
  PaintScanFrames(window, dc);
}

}  // namespace tastiera::win32
