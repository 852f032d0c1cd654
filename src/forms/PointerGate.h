#pragma once
// The pointer accommodations: between the touches and resting pointer the shell sees and the
// controls' handlers, it decides when a control acts and which one. A press may have to be
// held for a time, presses right after a control acted may be ignored (a tremor's second
// landing), the control under the lifting finger may be the one that acts, and a pointer
// resting on a control for a time makes it act with no button pressed at all (dwell).
//
// Portable and driven by the caller's clock: the shell reports presses, releases and, every
// few milliseconds while NeedsTicks(), where the pointer is; the gate hands the controls that
// act to the activation step (forms/Activation), which runs them and holds a Shift chosen with
// no finger on it for the next key. With every option off the shell does not consult it, so
// touches act as they always did.
#include <cstdint>
#include <vector>

#include "forms/Activation.h"
#include "forms/Control.h"
#include "forms/Shell.h"
#include "platform/Platform.h"

namespace tastiera::forms {

// What the gate shows and tells besides the controls' actions.
class IPointerActions {
 public:
  virtual ~IPointerActions() = default;
  // The wait running on a control, in thousandths (0-1000); null: no control shows one.
  virtual void ShowProgress(Control* c, int permille) = 0;
  // The pointer rested for the dwell time on another program's window, at a screen point.
  virtual void RestedOutside(Point screen) = 0;
};

// Where the pointer is, as the shell finds it at a tick.
struct PointerSpot {
  // The control of the program that would take a touch there (for a key: its panel), or null.
  Control* control = nullptr;
  // Which part of it (a list's row), -1 for the whole control: each part is an element.
  int part = -1;
  // Over a window of another program (and not over one of ours).
  bool outside = false;
  Point screen;      // in model pixels
  MouseEvent event;  // the point in the control
};

class PointerGate {
 public:
  // How far (model pixels) a resting pointer may wander and still be resting.
  static constexpr int kDwellTolerance = 12;

  PointerGate(IPointerActions& actions, Activation& activation)
      : actions_(actions), activation_(activation) {}

  void SetOptions(const PointerOptions& options);
  const PointerOptions& Options() const { return options_; }
  // Presses and releases go through the gate (otherwise the shell runs them as they come).
  bool RoutesTouches() const { return options_.TouchChanged(); }
  bool Dwells() const { return options_.dwellMs != 0; }

  // A press landed on `c` at `ev`.
  void TouchDown(Control& c, const MouseEvent& ev, std::uint64_t now);
  // The finger lifted. `pressed`: the control the press went to, `atPressed`: the lifting
  // point in it; `under`: the control under the finger now (null: none), `atUnder`: the point
  // in it.
  void TouchUp(Control& pressed, const MouseEvent& atPressed, Control* under,
               const MouseEvent& atUnder, std::uint64_t now);
  // A press the gate does not take (every option but dwell off) landed on the program: the
  // finger resting on after it has chosen already.
  void Touched() { touched_ = true; }
  // Every few milliseconds while NeedsTicks(): where the pointer is, whether a button is down.
  void Tick(const PointerSpot& spot, bool buttonDown, std::uint64_t now);
  bool NeedsTicks() const;
  // A window of the program moved, changed size, or was shown or hidden. Whatever comes under
  // the pointer while it stays within kDwellTolerance of where it was at the last tick came by
  // itself (a trembling pointer included), and is not chosen by a rest.
  void LayoutChanged();
  // Forgets every press and rest (a form going away, the options changing).
  void Reset();

 private:
  struct Touch {
    Control* control;
    MouseEvent event;
    std::uint64_t start;
    bool ignored = false;  // landed too soon after a control acted
    bool pressed = false;  // the control's press has run, its release has not
    bool done = false;     // the control acted whole: the lift does nothing more
  };
  struct Rest {
    bool active = false;  // the pointer is resting on something that can act
    Control* control = nullptr;
    int part = -1;
    bool outside = false;
    Point anchor;
    std::uint64_t start = 0;
    bool acted = false;
  };

  Touch* FindTouch(const Control& c);
  // A control acts whole (press and release); a Shift chosen by dwell stays pressed.
  void ActWhole(Control& c, const MouseEvent& ev, std::uint64_t now);
  void Progress(Control* c, int permille);
  void DwellTick(const PointerSpot& spot, bool buttonDown, std::uint64_t now);
  // Notes where the pointer is and what is under it; true while what is there came under it
  // by itself and the pointer has not moved away since.
  bool CameByItself(const PointerSpot& spot);

  IPointerActions& actions_;
  Activation& activation_;
  PointerOptions options_;
  std::vector<Touch> touches_;
  std::uint64_t lastActed_ = 0;
  bool anyActed_ = false;
  Rest rest_;
  bool touched_ = false;        // a touch ended since the pointer last rested
  // The pointer at the last dwell tick, and what was under it.
  struct Seen {
    bool known = false;
    Control* control = nullptr;
    int part = -1;
    bool outside = false;
    Point screen;
  };
  Seen seen_;
  // The program's windows changed under the pointer while it was at layoutAnchor_.
  bool layoutMoved_ = false;
  Point layoutAnchor_;
  // An element came under the pointer by itself while it was at stillAnchor_: nothing is
  // chosen by a rest until the pointer leaves its tolerance.
  bool still_ = false;
  Point stillAnchor_;
  Control* progressOn_ = nullptr;
  int progressShown_ = -1;
};

}  // namespace tastiera::forms
