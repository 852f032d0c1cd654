#include "platform/win32/WinApi.h"
// Included after WinApi.h on purpose: the generic-name macros must be gone first.
#include "platform/win32/PressRecorder.h"

#include <atomic>
#include <mutex>

#include "platform/win32/DpiScale.h"
#include "platform/win32/HookThread.h"

namespace tastiera::win32 {

namespace {

// More presses than a person makes between two ticks of the picker; the rest are dropped.
constexpr std::size_t kMaxPresses = 64;

LRESULT CALLBACK LowLevelMouse(int code, WPARAM wParam, LPARAM lParam);

}  // namespace

struct PressRecorder::Impl {
  std::mutex mutex;
  std::vector<POINT> presses;  // guarded by mutex
  std::atomic<bool> recording{false};
  // Last, so it goes first: its end waits for the thread that reads the members above.
  HookThread hook{WH_MOUSE_LL, LowLevelMouse};
};

namespace {

// The one recorder whose hook is installed (the hook procedure has no context of its own).
std::atomic<PressRecorder::Impl*> gActive{nullptr};

LRESULT CALLBACK LowLevelMouse(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && (wParam == WM_LBUTTONDOWN || wParam == WM_RBUTTONDOWN)) {
    // The hook sees the physical buttons: the logical left one is the right one when the
    // user swapped them.
    const WPARAM primary = GetSystemMetrics(SM_SWAPBUTTON) ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
    PressRecorder::Impl* r = gActive.load();
    if (r && wParam == primary && r->recording.load()) {
      const auto* info = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
      std::lock_guard<std::mutex> lock(r->mutex);
      if (r->presses.size() < kMaxPresses) r->presses.push_back(info->pt);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

PressRecorder::PressRecorder() : impl_(std::make_unique<Impl>()) {}

PressRecorder::~PressRecorder() {
  Impl& r = *impl_;
  r.recording = false;
  if (gActive.load() == &r) gActive = nullptr;
  // impl_'s end joins the hook's thread before the presses go.
}

bool PressRecorder::Start() {
  Impl& r = *impl_;
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    r.presses.clear();
  }
  gActive = &r;
  r.recording = true;
  if (r.hook.Install()) return true;
  r.recording = false;
  return false;
}

void PressRecorder::Stop() {
  Impl& r = *impl_;
  r.recording = false;
  r.hook.Remove();
}

std::vector<Point> PressRecorder::Take() {
  Impl& r = *impl_;
  std::vector<POINT> taken;
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    taken.swap(r.presses);
  }
  std::vector<Point> points;
  points.reserve(taken.size());
  for (const POINT& pt : taken) points.push_back(Point{dpi::ToModel(pt.x), dpi::ToModel(pt.y)});
  return points;
}

}  // namespace tastiera::win32
