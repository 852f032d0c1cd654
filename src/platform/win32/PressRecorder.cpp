#include "platform/win32/WinApi.h"
// Included after WinApi.h on purpose: the generic-name macros must be gone first.
#include "platform/win32/PressRecorder.h"

#include <atomic>
#include <mutex>

#include "platform/win32/DpiScale.h"

namespace tastiera::win32 {

namespace {

// Thread messages of the hook's thread.
constexpr UINT kInstall = WM_APP + 1;
constexpr UINT kRemove = WM_APP + 2;
// More presses than a person makes between two ticks of the picker; the rest are dropped.
constexpr std::size_t kMaxPresses = 64;
constexpr DWORD kAnswerTimeoutMs = 2000;

}  // namespace

struct PressRecorder::Impl {
  std::mutex mutex;
  std::vector<POINT> presses;  // guarded by mutex
  std::atomic<bool> recording{false};
  std::atomic<bool> installed{false};
  HANDLE thread = nullptr;
  DWORD threadId = 0;
  HANDLE answered = CreateEventA(nullptr, FALSE, FALSE, nullptr);  // auto-reset
  HHOOK hook = nullptr;  // the hook thread's own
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

DWORD WINAPI HookThread(void* param) {
  auto* r = static_cast<PressRecorder::Impl*>(param);
  MSG msg;
  PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // the thread's queue exists now
  SetEvent(r->answered);
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.hwnd) {
      DispatchMessageA(&msg);
    } else if (msg.message == kInstall) {
      if (!r->hook) r->hook = SetWindowsHookExA(WH_MOUSE_LL, LowLevelMouse, GetModuleHandleA(nullptr), 0);
      r->installed = r->hook != nullptr;
      SetEvent(r->answered);
    } else if (msg.message == kRemove) {
      if (r->hook) UnhookWindowsHookEx(r->hook);
      r->hook = nullptr;
      r->installed = false;
    }
  }
  if (r->hook) UnhookWindowsHookEx(r->hook);
  r->hook = nullptr;
  return 0;
}

}  // namespace

PressRecorder::PressRecorder() : impl_(std::make_unique<Impl>()) {}

PressRecorder::~PressRecorder() {
  Impl& r = *impl_;
  r.recording = false;
  if (gActive.load() == &r) gActive = nullptr;
  if (r.thread) {
    PostThreadMessageA(r.threadId, WM_QUIT, 0, 0);
    WaitForSingleObject(r.thread, kAnswerTimeoutMs);
    CloseHandle(r.thread);
  }
  if (r.answered) CloseHandle(r.answered);
}

bool PressRecorder::Start() {
  Impl& r = *impl_;
  if (!r.answered) return false;
  if (!r.thread) {
    r.thread = CreateThread(nullptr, 0, HookThread, &r, 0, &r.threadId);
    if (!r.thread) return false;
    if (WaitForSingleObject(r.answered, kAnswerTimeoutMs) != WAIT_OBJECT_0) return false;
    // Presses reach the hook thread before any window sees them: let it run ahead of a busy
    // keyboard.
    SetThreadPriority(r.thread, THREAD_PRIORITY_HIGHEST);
  }
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    r.presses.clear();
  }
  gActive = &r;
  r.recording = true;
  if (r.installed.load()) return true;
  ResetEvent(r.answered);
  if (!PostThreadMessageA(r.threadId, kInstall, 0, 0) ||
      WaitForSingleObject(r.answered, kAnswerTimeoutMs) != WAIT_OBJECT_0 || !r.installed.load()) {
    r.recording = false;
    return false;
  }
  return true;
}

void PressRecorder::Stop() {
  Impl& r = *impl_;
  r.recording = false;
  if (!r.thread || !r.installed.load()) return;
  // Marked removed at once: a Start that follows posts its install after this removal.
  r.installed = false;
  PostThreadMessageA(r.threadId, kRemove, 0, 0);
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
