#pragma once
// The switches of scanning as the window system hands them on (forms/Scanner is the scanning
// itself): a switch key's press, and a left press on one of the keyboard's own surfaces that
// is the choosing switch and keeps its release. It counts the presses it hands on. Portable:
// the Win32 shell routes its switches through it, and the unit tests drive it on the fake.
#include <cstdint>
#include <functional>
#include <vector>

#include "forms/Control.h"
#include "forms/Shell.h"
#include "platform/Platform.h"

namespace tastiera::forms {

class SwitchRouting {
 public:
  using Pressed = std::function<void(bool choose, std::uint64_t at)>;

  // IUserInterface::SetSwitches: while `options.on`, each switch press goes to `pressed`, and
  // a left press on a control of one of the `surfaces` (forms) is the choosing switch. Off, or
  // after Clear: nothing is taken.
  void Set(const ScanOptions& options, std::vector<Control*> surfaces, Pressed pressed);
  void Clear();
  bool On() const { return static_cast<bool>(pressed_); }
  const ScanOptions& Options() const { return options_; }

  // A switch pressed at `at` (true: the choosing one; IMessagePump::TickCount's clock): counted
  // and handed to scanning. False, and not counted, while no switch is taken.
  bool Press(bool choose, std::uint64_t at);
  // A left press on `target`: true when it is the choosing switch (its form is a surface); the
  // caller then hands it on with Press(true, ...), and its release is the switch's too.
  bool TakePress(Control& target);
  // The release of a press TakePress took: true once; nothing else is done with it.
  bool TakeRelease();
  // How many presses have been handed to scanning.
  std::uint64_t Presses() const { return presses_; }

 private:
  ScanOptions options_;
  std::vector<Control*> surfaces_;
  Pressed pressed_;
  bool pressHeld_ = false;
  std::uint64_t presses_ = 0;
};

}  // namespace tastiera::forms
