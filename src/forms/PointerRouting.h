#pragma once
// Where a finger's left press and lift on the program's controls go: to the activation step at
// once, or through the pointer gate while a touch option is on (forms/PointerGate). Typing
// into an edit and dragging a form by its body are not routed. Portable: the Win32 shell routes
// a finger through the part it owns, and the unit tests drive it on the recording fake.
#include <cstdint>
#include <functional>

#include "forms/Activation.h"
#include "forms/Control.h"
#include "forms/PointerGate.h"

namespace tastiera::forms {

class PointerRouting {
 public:
  PointerRouting(IPointerActions& actions, Activation& activation)
      : gate_(actions, activation), activation_(activation) {}

  PointerGate& Gate() { return gate_; }
  const PointerGate& Gate() const { return gate_; }

  // A control's touch: not typing into an edit, not dragging a form by its body (the window
  // system handles those as they come).
  static bool IsControlTouch(const Control& target);
  // Any button pressed on the program's windows: with dwell on, a rest must begin again.
  void AnyPress();
  // A finger's left press on a control's touch at `ev`, at `now` (the touch's own time).
  void Press(Control& target, const MouseEvent& ev, std::uint64_t now);
  // Its lift from `target`, which took the finger's press when `pressedHere`. `lifted`, asked
  // only while the gate routes touches, answers the control of ours under the lifting finger
  // (null: none) and sets the event there. False when nothing acts: every touch option off and
  // no press here (a finger that landed elsewhere and lifts here pressed nothing here).
  bool Release(Control& target, bool pressedHere, const MouseEvent& ev,
               const std::function<Control*(MouseEvent* atUnder)>& lifted, std::uint64_t now);

 private:
  PointerGate gate_;
  Activation& activation_;
};

}  // namespace tastiera::forms
