#pragma once
// What the program asks of the shell that shows its forms on the screen, beyond the forms'
// own changes: the keyboard focus and the caret of its own controls, how touches and a resting
// pointer act, and scanning's frames and switches. The Win32 shell answers it with windows,
// the recording fake of the tests with its records.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/Platform.h"

namespace tastiera::forms {

class Control;

// Switch scanning, for a person who can press only one or two switches: a highlight steps over
// the keyboard's groups of keys and then over the keys of the group chosen, and a switch
// chooses. A switch is a key of the computer's keyboard (switch interfaces send one), taken by
// the program wherever the focus is, or a press of the left button on the keyboard's window.
struct ScanOptions {
  bool on = false;
  // One switch moves the highlight a step, the other chooses; otherwise the highlight steps by
  // itself every stepMs and the one switch chooses.
  bool twoSwitches = false;
  unsigned stepMs = 1000;    // 300-5000
  unsigned chooseVk = 0x20;  // the switch that chooses (Space)
  unsigned stepVk = 0x0D;    // with two switches, the one that steps (Enter)

  bool operator==(const ScanOptions& o) const {
    return on == o.on && twoSwitches == o.twoSwitches && stepMs == o.stepMs &&
           chooseVk == o.chooseVk && stepVk == o.stepVk;
  }
  bool operator!=(const ScanOptions& o) const { return !(*this == o); }
};

// How a touch or a resting pointer acts on the program's own controls (keys, suggestions,
// buttons). Every option off (the default) is the plain touch: a press acts at once, on the
// control it lands on. Times in milliseconds, 0 meaning off.
struct PointerOptions {
  // A press acts only once held this long (100-3000), when the time is reached.
  unsigned holdMs = 0;
  // After a control has acted, presses within this time are ignored (100-2000).
  unsigned ignoreRepeatsMs = 0;
  // The control under the finger when it lifts acts, not the one it first landed on.
  bool keyAtLift = false;
  // A control acts when the pointer rests on it this long with no button pressed (300-5000).
  unsigned dwellMs = 0;
  // After a dwell has acted, resting on for the dwell time acts again (otherwise the pointer
  // must leave the control first).
  bool dwellRepeat = false;

  bool TouchChanged() const { return holdMs != 0 || ignoreRepeatsMs != 0 || keyAtLift; }
  bool operator==(const PointerOptions& o) const {
    return holdMs == o.holdMs && ignoreRepeatsMs == o.ignoreRepeatsMs &&
           keyAtLift == o.keyAtLift && dwellMs == o.dwellMs && dwellRepeat == o.dwellRepeat;
  }
  bool operator!=(const PointerOptions& o) const { return !(*this == o); }
};

class IShell {
 public:
  virtual ~IShell() = default;
  // Gives the keyboard focus to one of the program's own controls.
  virtual void FocusControl(Control& control) = 0;
  // Puts the caret of one of the program's own edit boxes after its last character.
  virtual void MoveCaretToEnd(Control& edit) = 0;
  // How touches and a resting pointer act from now on, on every form of the program.
  virtual void SetPointerOptions(const PointerOptions& options) {}
  // Called when the pointer has rested for the dwell time on a window of another program,
  // with the point (TakeFocus picks there, when armed).
  virtual void OnPointerRestedOutside(std::function<void(Point)> rested) {}
  // Scanning: a thick frame around each of these controls (a list's row when `row` >= 0),
  // drawn over them until the next call (none: no frame).
  virtual void SetScanHighlight(const std::vector<std::pair<Control*, int>>& items) {}
  // A control (a list's row when `row` >= 0) chosen with no finger on it: its press and its
  // release, as a finger's would run them, in the touches' turn; a Shift stays pressed until
  // the next key has acted (forms/Activation).
  virtual void PressControl(Control& control, int row) {}
  // The switches of scanning: while `options.on`, the keys options.chooseVk and (two switches)
  // options.stepVk are taken wherever the focus is and never reach the focused program, and a
  // left press on one of the `surfaces` is the choosing switch; each press calls `pressed`
  // (true: choose, false: step) with the moment it was made (IMessagePump::TickCount's clock;
  // a busy program handles it later). Off: keys and presses are as they always were.
  virtual void SetSwitches(const ScanOptions& options, std::vector<Control*> surfaces,
                           std::function<void(bool choose, std::uint64_t at)> pressed) {}
};

}  // namespace tastiera::forms
