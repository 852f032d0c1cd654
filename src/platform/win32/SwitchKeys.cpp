#include "platform/win32/WinApi.h"
// Included after WinApi.h on purpose: the generic-name macros must be gone first.
#include "platform/win32/SwitchKeys.h"

#include <atomic>

namespace tastiera::win32 {

namespace {

constexpr UINT kInstall = WM_APP + 1;
constexpr UINT kRemove = WM_APP + 2;
constexpr DWORD kAnswerTimeoutMs = 2000;

}  // namespace

struct SwitchKeys::Impl {
  std::atomic<unsigned> chooseVk{0};
  std::atomic<unsigned> stepVk{0};
  std::atomic<HWND> window{nullptr};
  std::atomic<UINT> message{0};
  std::atomic<bool> on{false};
  std::atomic<bool> installed{false};
  bool chooseDown = false;  // the hook thread's own: a held key repeats, it is one press
  bool stepDown = false;
  HANDLE thread = nullptr;
  DWORD threadId = 0;
  HANDLE answered = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HHOOK hook = nullptr;
};

namespace {

std::atomic<SwitchKeys::Impl*> gSwitches{nullptr};

LRESULT CALLBACK LowLevelKeyboard(int code, WPARAM wParam, LPARAM lParam) {
  SwitchKeys::Impl* s = gSwitches.load();
  if (code != HC_ACTION || !s || !s->on.load()) return CallNextHookEx(nullptr, code, wParam, lParam);
  const auto* info = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
  if (info->dwExtraInfo == kOwnKeyMarker) return CallNextHookEx(nullptr, code, wParam, lParam);
  const unsigned vk = info->vkCode;
  const bool choose = vk == s->chooseVk.load();
  const bool step = !choose && vk != 0 && vk == s->stepVk.load();
  if (!choose && !step) return CallNextHookEx(nullptr, code, wParam, lParam);
  const bool down = wParam == WM_KEYDOWN || wParam == WM_SYSKEYDOWN;
  bool& held = choose ? s->chooseDown : s->stepDown;
  if (down && !held) {
    PostMessageA(s->window.load(), s->message.load(), choose ? 1 : 0, static_cast<LPARAM>(info->time));
  }
  held = down;
  return 1;  // the switch's key never reaches the focused program
}

DWORD WINAPI HookThread(void* param) {
  auto* s = static_cast<SwitchKeys::Impl*>(param);
  MSG msg;
  PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  SetEvent(s->answered);
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.hwnd) {
      DispatchMessageA(&msg);
    } else if (msg.message == kInstall) {
      if (!s->hook) {
        s->hook = SetWindowsHookExA(WH_KEYBOARD_LL, LowLevelKeyboard, GetModuleHandleA(nullptr), 0);
      }
      s->installed = s->hook != nullptr;
      SetEvent(s->answered);
    } else if (msg.message == kRemove) {
      if (s->hook) UnhookWindowsHookEx(s->hook);
      s->hook = nullptr;
      s->installed = false;
    }
  }
  if (s->hook) UnhookWindowsHookEx(s->hook);
  s->hook = nullptr;
  return 0;
}

}  // namespace

SwitchKeys::SwitchKeys() : impl_(std::make_unique<Impl>()) {}

SwitchKeys::~SwitchKeys() {
  Impl& s = *impl_;
  s.on = false;
  if (gSwitches.load() == &s) gSwitches = nullptr;
  if (s.thread) {
    PostThreadMessageA(s.threadId, WM_QUIT, 0, 0);
    WaitForSingleObject(s.thread, kAnswerTimeoutMs);
    CloseHandle(s.thread);
  }
  if (s.answered) CloseHandle(s.answered);
}

bool SwitchKeys::Start(unsigned chooseVk, unsigned stepVk, HWND window, UINT message) {
  Impl& s = *impl_;
  if (!s.answered) return false;
  s.chooseVk = chooseVk;
  s.stepVk = stepVk;
  s.window = window;
  s.message = message;
  if (!s.thread) {
    s.thread = CreateThread(nullptr, 0, HookThread, &s, 0, &s.threadId);
    if (!s.thread) return false;
    if (WaitForSingleObject(s.answered, kAnswerTimeoutMs) != WAIT_OBJECT_0) return false;
    SetThreadPriority(s.thread, THREAD_PRIORITY_HIGHEST);
  }
  gSwitches = &s;
  s.on = true;
  if (s.installed.load()) return true;
  ResetEvent(s.answered);
  if (!PostThreadMessageA(s.threadId, kInstall, 0, 0) ||
      WaitForSingleObject(s.answered, kAnswerTimeoutMs) != WAIT_OBJECT_0 || !s.installed.load()) {
    s.on = false;
    return false;
  }
  return true;
}

void SwitchKeys::Stop() {
  Impl& s = *impl_;
  s.on = false;
  if (!s.thread || !s.installed.load()) return;
  s.installed = false;
  PostThreadMessageA(s.threadId, kRemove, 0, 0);
}

}  // namespace tastiera::win32
