// Scanning in the shell: the highlight painted as thick frames over the items it rests on (the
// painter draws them last, over the window's own painting; a step repaints where they were and
// where they go), a touch run on a control (or a list's row) the scanning chose, and the
// switches, keys taken by a low-level hook (SwitchKeys) and left presses on the keyboard's own
// windows.

#include <algorithm>
#include <cstdio>

#include "platform/win32/DpiScale.h"
#include "platform/win32/Runtime.h"
#include "shell/win32/Shell.h"

namespace tastiera::win32 {

using forms::Control;
using forms::MouseButton;
using forms::MouseEvent;

namespace {

constexpr COLORREF kFrameColour = RGB(220, 0, 0);
constexpr COLORREF kFrameInner = RGB(255, 255, 255);

void FillBand(HDC dc, int l, int t, int r, int b, HBRUSH brush) {
  RECT band{l, t, r, b};
  FillRect(dc, &band, brush);
}

}  // namespace

void Shell::SetScanHighlight(const std::vector<std::pair<Control*, int>>& items) {
  // Where the frames are now and where they go: painted again, by the painter.
  std::vector<HWND> repaint;
  auto invalidate = [&repaint](HWND window, const RECT& rect) {
    if (!IsWindow(window)) return;
    InvalidateRect(window, &rect, FALSE);
    if (std::find(repaint.begin(), repaint.end(), window) == repaint.end()) repaint.push_back(window);
  };
  for (const auto& [window, rect] : scanDrawn_) invalidate(window, rect);
  scanDrawn_.clear();
  for (const auto& item : scanItems_) {
    HWND window = nullptr;
    RECT r{};
    if (ScanItemRect(item, &window, &r)) invalidate(window, r);
  }
  scanItems_ = items;
  for (const auto& item : scanItems_) {
    HWND window = nullptr;
    RECT r{};
    if (!ScanItemRect(item, &window, &r)) continue;
    invalidate(window, r);
    scanDrawn_.emplace_back(window, r);
  }
  if (!scanProbe_.empty()) {
    // One line per step of the highlight: when (the performance counter in milliseconds, the
    // clock of the other probes), how many items, the first one's name and row.
    char line[200];
    const Control* first = items.empty() ? nullptr : items.front().first;
    std::snprintf(line, sizeof line, "%.3f %zu %s %d\r\n", NowMs(), items.size(),
                  first ? first->Name().c_str() : "-", items.empty() ? -1 : items.front().second);
    WriteProbeFile(scanProbe_, line, true);
  }
  // What the highlight rests on, for the test robot: the first item's name ("PnlQ",
  // "ListBoxPred#1") as an atom in the main window's property "TastieraScan".
  if (HWND main = MainWindow()) {
    // And how many times it has moved: a switch pressed has been handled once it grows.
    SetPropA(main, "TastieraScanMoves", reinterpret_cast<HANDLE>(++scanMoves_));
    if (items.empty() || !items.front().first) {
      RemovePropA(main, "TastieraScan");
    } else {
      std::string name = items.front().first->Name();
      if (items.front().second >= 0) name += "#" + std::to_string(items.front().second);
      SetPropA(main, "TastieraScan",
               reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(GlobalAddAtomA(name.c_str()))));
    }
  }
  // Painted now: the step is seen when it is made, not when the queue next falls idle.
  for (HWND window : repaint) UpdateWindow(window);
  accessible_.Events().Highlighted(scanItems_);
}

bool Shell::ScanItemRect(const std::pair<Control*, int>& item, HWND* window, RECT* rect) {
  Node* n = item.first ? FindNode(*item.first) : nullptr;
  if (!n || !item.first->Visible()) return false;
  Node& host = HostOf(*n);
  if (!host.hwnd || !IsWindowVisible(host.hwnd)) return false;
  RECT r{};
  if (n->windowless) {
    r = n->placed;
  } else {
    GetClientRect(n->hwnd, &r);
  }
  if (item.second >= 0) {
    // A list's row, when it is in view.
    const forms::RowView& view = Rows(*n);
    const long long shown = item.second - view.Top();
    if (shown < 0 || shown >= view.VisibleRows()) return false;
    r.top = static_cast<LONG>(shown * view.RowHeight());
    r.bottom = r.top + view.RowHeight();
  }
  if (r.right <= r.left || r.bottom <= r.top) return false;
  *window = host.hwnd;
  *rect = r;
  return true;
}

void Shell::PaintScanFrames(HWND window, HDC dc) {
  if (scanItems_.empty()) return;
  HBRUSH frame = nullptr;
  HBRUSH inner = nullptr;
  for (const auto& item : scanItems_) {
    HWND itemWindow = nullptr;
    RECT r{};
    if (!ScanItemRect(item, &itemWindow, &r) || itemWindow != window) continue;
    if (!frame) {
      frame = CreateSolidBrush(kFrameColour);
      inner = CreateSolidBrush(kFrameInner);
    }
    // Thick at every zoom: a sixth of the item's smaller side, never under 4 pixels at 96 DPI.
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int t = std::max(dpi::ToScreen(4), std::min(w, h) / 6);
    FillBand(dc, r.left, r.top, r.right, r.top + t, frame);
    FillBand(dc, r.left, r.bottom - t, r.right, r.bottom, frame);
    FillBand(dc, r.left, r.top, r.left + t, r.bottom, frame);
    FillBand(dc, r.right - t, r.top, r.right, r.bottom, frame);
    RECT in{r.left + t, r.top + t, r.right - t, r.bottom - t};
    if (in.right > in.left && in.bottom > in.top) FrameRect(dc, &in, inner);
  }
  if (frame) DeleteObject(frame);
  if (inner) DeleteObject(inner);
}

void Shell::PressControl(Control& control, int row) {
  Node* n = FindNode(control);
  if (!n) return;
  int x = 0, y = 0;
  if (n->windowless) {
    x = (n->placed.right - n->placed.left) / 2;
    y = (n->placed.bottom - n->placed.top) / 2;
  } else if (n->hwnd) {
    RECT client{};
    GetClientRect(n->hwnd, &client);
    x = client.right / 2;
    y = client.bottom / 2;
  }
  if (row >= 0) {
    const forms::RowView& view = Rows(*n);
    if (row < view.Top() || row >= view.Top() + view.VisibleRows()) ScrollTo(*n, row);
    y = static_cast<int>((row - view.Top()) * view.RowHeight() + view.RowHeight() / 2);
  }
  activation_.Choose(control, MouseEvent{MouseButton::kLeft, 0, x, y});
}

void Shell::SetSwitches(const forms::ScanOptions& options, std::vector<Control*> surfaces,
                        std::function<void(bool choose, std::uint64_t at)> pressed) {
  switches_.Set(options, std::move(surfaces), std::move(pressed));
  if (!options.on) {
    if (switchKeys_) switchKeys_->Stop();
    return;
  }
  if (!switchKeys_) switchKeys_ = std::make_unique<SwitchKeys>();
  if (!switchKeys_->Start(options.chooseVk, options.twoSwitches ? options.stepVk : 0,
                          MainWindow(), kSwitchMessage)) {
    ReportErrorLater(
        "La scansione non riesce a usare il tasto scelto come interruttore: il sistema non lo "
        "permette. Si pu\xF2 scegliere premendo il tasto sinistro del mouse sulla tastiera.");
  }
}

void Shell::OnSwitchMessage(bool choose, DWORD atTick) {
  if (!switches_.On()) return;
  // On the clock of the program's pump (GetTickCount64).
  const std::uint64_t at = TickOfMessage(atTick);
  Guard([&] { switches_.Press(choose, at); });
  FlushBounds();
  // How many switch presses scanning has taken, for the test robot: with one switch the
  // highlight steps by itself, so only this count tells that a press was not ignored.
  if (HWND main = MainWindow()) {
    SetPropA(main, "TastieraSwitchPresses",
             reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(switches_.Presses())));
  }
  errors_.ShowSoon();
}

bool Shell::TakeSwitchPress(Node& n) {
  if (!switches_.TakePress(*n.control)) return false;
  OnSwitchMessage(true, static_cast<DWORD>(TouchMessageTime()));
  return true;
}

bool Shell::TakeSwitchRelease() {
  if (!switches_.TakeRelease()) return false;
  if (GetCapture()) ReleaseCapture();
  return true;
}

}  // namespace tastiera::win32
