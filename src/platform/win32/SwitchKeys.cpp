#include "platform/win32/WinApi.h"
// Included after WinApi.h on purpose: the generic-name macros must be gone first.
#include "platform/win32/SwitchKeys.h"

#include <atomic>

#include "platform/win32/HookThread.h"

namespace tastiera::win32 {

namespace {

LRESULT CALLBACK LowLevelKeyboard(int code, WPARAM wParam, LPARAM lParam);

}  // namespace

struct SwitchKeys::Impl {
  std::atomic<unsigned> chooseVk{0};
  std::atomic<unsigned> stepVk{0};
  std::atomic<HWND> window{nullptr};
  std::atomic<UINT> message{0};
  std::atomic<bool> on{false};
  bool chooseDown = false;  // the hook thread's own: a held key repeats, it is one press
  bool stepDown = false;
  // Last, so it goes first: its end waits for the thread that reads the members above.
  HookThread hook{WH_KEYBOARD_LL, LowLevelKeyboard};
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

}  // namespace

SwitchKeys::SwitchKeys() : impl_(std::make_unique<Impl>()) {}

SwitchKeys::~SwitchKeys() {
  Impl& s = *impl_;
  s.on = false;
  if (gSwitches.load() == &s) gSwitches = nullptr;
  // impl_'s end joins the hook's thread before the state it reads goes.
}

bool SwitchKeys::Start(unsigned chooseVk, unsigned stepVk, HWND window, UINT message) {
  Impl& s = *impl_;
  s.chooseVk = chooseVk;
  s.stepVk = stepVk;
  s.window = window;
  s.message = message;
  gSwitches = &s;
  s.on = true;
  if (s.hook.Install()) return true;
  s.on = false;
  return false;
}

void SwitchKeys::Stop() {
  Impl& s = *impl_;
  s.on = false;
  s.hook.Remove();
}

}  // namespace tastiera::win32
