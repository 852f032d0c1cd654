#pragma once
// The switches of scanning as keys of the computer's keyboard: while scanning is on, the keys
// chosen as switches are taken wherever the focus is and never reach the focused program. A
// low-level keyboard hook on a thread of its own sees them first, however busy the keyboard's
// own thread is, and posts each press to a window of the program.
#include <memory>

#include "platform/win32/WinApi.h"

namespace tastiera::win32 {

// The extra information of the key events the program synthesises itself (a Space or an
// Enter typed into the target): the hook lets those pass.
constexpr ULONG_PTR kOwnKeyMarker = 0x54617354;  // "TasT"

class SwitchKeys {
 public:
  SwitchKeys();
  ~SwitchKeys();
  SwitchKeys(const SwitchKeys&) = delete;
  SwitchKeys& operator=(const SwitchKeys&) = delete;

  // Takes `chooseVk` and `stepVk` (0: none) from now on; each press (not its repeats, not its
  // release) posts `message` to `window`, wParam 1 for the choosing key and 0 for the other,
  // lParam the press's time (GetTickCount's clock).
  // False when the system refuses the hook.
  bool Start(unsigned chooseVk, unsigned stepVk, HWND window, UINT message);
  // Every key reaches the programs again.
  void Stop();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace tastiera::win32
