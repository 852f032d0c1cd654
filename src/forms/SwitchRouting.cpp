#include "forms/SwitchRouting.h"

#include <algorithm>
#include <utility>

namespace tastiera::forms {

void SwitchRouting::Set(const ScanOptions& options, std::vector<Control*> surfaces,
                        Pressed pressed) {
  options_ = options;
  if (!options.on) {
    Clear();
    return;
  }
  surfaces_ = std::move(surfaces);
  pressed_ = std::move(pressed);
}

void SwitchRouting::Clear() {
  surfaces_.clear();
  pressed_ = nullptr;
  pressHeld_ = false;
}

bool SwitchRouting::Press(bool choose, std::uint64_t at) {
  if (!pressed_) return false;
  ++presses_;
  // A copy: scanning may set the switches anew while it handles the press.
  const Pressed pressed = pressed_;
  pressed(choose, at);
  return true;
}

bool SwitchRouting::TakePress(Control& target) {
  if (!pressed_ || surfaces_.empty()) return false;
  const Control* form = target.OwnerForm();
  if (std::find(surfaces_.begin(), surfaces_.end(), form) == surfaces_.end()) return false;
  // A switch wired as the mouse's button: any press on the keyboard is the choosing switch.
  pressHeld_ = true;
  return true;
}

bool SwitchRouting::TakeRelease() {
  if (!pressHeld_) return false;
  pressHeld_ = false;
  return true;
}

}  // namespace tastiera::forms
