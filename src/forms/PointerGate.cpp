#include "forms/PointerGate.h"

#include <cstdlib>

namespace tastiera::forms {

// The handlers the actions run may let the message loop run, and a touch or a tick handled
// in there comes back into the gate: every change of the gate's own state is made before an
// action is called, and nothing found before a call is used after it.

void PointerGate::SetOptions(const PointerOptions& options) {
  if (options == options_) return;
  options_ = options;
  // A control pressed by the gate keeps its press until its release comes: that one is passed
  // on (TouchUp on an unknown touch). Waits and rests start again under the new options. A
  // touch that has acted or was ignored, and a rest that has acted, stay known: the settings
  // window's buttons change the options in their own action, and would otherwise act again at
  // the lift, or again and again under a pointer resting on.
  std::vector<Touch> settled;
  if (RoutesTouches()) {
    for (const Touch& t : touches_) {
      if (t.done || t.ignored) settled.push_back(t);
    }
  }
  const Rest rest = rest_;
  if (!Dwells()) {
    // No ticks come while dwell is off: where the pointer was then says nothing later.
    seen_ = Seen{};
    layoutMoved_ = false;
    still_ = false;
  }
  Reset();
  touches_ = std::move(settled);
  if (Dwells() && rest.acted) rest_ = rest;
}

void PointerGate::Reset() {
  touches_.clear();
  rest_ = Rest{};
  Progress(nullptr, 0);
  activation_.ReleaseHeld();
}

PointerGate::Touch* PointerGate::FindTouch(const Control& c) {
  for (Touch& t : touches_) {
    if (t.control == &c) return &t;
  }
  // A key's face and its panel are one key: the press may have gone to one, the release to
  // the other.
  for (Touch& t : touches_) {
    if (Activation::SameKey(*t.control, c)) return &t;
  }
  return nullptr;
}

void PointerGate::TouchDown(Control& c, const MouseEvent& ev, std::uint64_t now) {
  rest_ = Rest{};
  if (options_.ignoreRepeatsMs != 0 && anyActed_ && now - lastActed_ < options_.ignoreRepeatsMs) {
    touches_.push_back(Touch{&c, ev, now, true});
    return;
  }
  const bool modifier = c.Modifier();
  touches_.push_back(Touch{&c, ev, now});
  // Shift is held while another key is touched: it never waits for the lift.
  if (options_.holdMs == 0 && (!options_.keyAtLift || modifier)) {
    touches_.back().pressed = true;
    if (!modifier) {
      lastActed_ = now;
      anyActed_ = true;
    }
    activation_.Press(c, ev);
  }
}

void PointerGate::TouchUp(Control& pressed, const MouseEvent& atPressed, Control* under,
                          const MouseEvent& atUnder, std::uint64_t now) {
  Touch* found = FindTouch(pressed);
  if (!found) {
    // A press made before the options changed: its release is its own.
    activation_.Release(pressed, atPressed);
    return;
  }
  const Touch t = *found;
  touches_.erase(touches_.begin() + (found - touches_.data()));
  touched_ = true;
  if (progressOn_ == t.control) Progress(nullptr, 0);
  if (t.ignored || t.done) return;
  // With "key at lift", a finger that landed on Shift and lifts over another key meant that
  // key, as a capital: it acts there under Shift, which is let go after it.
  const bool shiftSlid = options_.keyAtLift && t.control->Modifier() && under &&
                         !under->Modifier() && !Activation::SameKey(*t.control, *under);
  if (t.pressed) {
    if (shiftSlid) {
      activation_.HoldForNextKey(*t.control);
      ActWhole(*under, atUnder, now);
      return;
    }
    activation_.Release(*t.control, atPressed);
    return;
  }
  // Not acted yet: with "key at lift" the key under the finger acts now, once the press was
  // held long enough. Without it, a press held long enough whose tick has not come yet (a
  // busy program handles the lift before its timer) acts now; a shorter one does nothing.
  const bool heldLongEnough = options_.holdMs == 0 || now - t.start >= options_.holdMs;
  if (!heldLongEnough) return;
  if (shiftSlid) {
    // Held long enough, its tick has not come yet: pressed now, for the key under the finger.
    activation_.HoldForNextKey(*t.control);
    activation_.Press(*t.control, t.event);
    ActWhole(*under, atUnder, now);
    return;
  }
  if (!options_.keyAtLift || t.control->Modifier()) {
    if (options_.holdMs != 0) ActWhole(*t.control, t.event, now);
    return;
  }
  if (under) ActWhole(*under, atUnder, now);
}

void PointerGate::ActWhole(Control& c, const MouseEvent& ev, std::uint64_t now) {
  // Only a key's action starts the time in which repeats are ignored; a Shift chosen without a
  // finger to hold it is held by the activation step for the next key.
  if (!c.Modifier()) {
    lastActed_ = now;
    anyActed_ = true;
  }
  activation_.Choose(c, ev);
}

void PointerGate::Progress(Control* c, int permille) {
  if (c == progressOn_ && (c == nullptr || permille == progressShown_)) return;
  progressOn_ = c;
  progressShown_ = c ? permille : -1;
  actions_.ShowProgress(c, permille);
}

bool PointerGate::NeedsTicks() const {
  if (Dwells() || progressOn_) return true;
  if (options_.holdMs == 0) return false;
  for (const Touch& t : touches_) {
    if (!t.ignored && !t.pressed && !t.done) return true;
  }
  return false;
}

void PointerGate::Tick(const PointerSpot& spot, bool buttonDown, std::uint64_t now) {
  // Presses held long enough act now, without waiting for the lift.
  if (options_.holdMs != 0) {
    bool acted = true;
    while (acted) {
      acted = false;
      for (Touch& t : touches_) {
        if (t.ignored || t.pressed || t.done || now - t.start < options_.holdMs) continue;
        if (options_.keyAtLift && !t.control->Modifier()) continue;  // acts at the lift
        Control& c = *t.control;
        const MouseEvent ev = t.event;
        if (progressOn_ == &c) Progress(nullptr, 0);
        if (c.Modifier()) {
          t.pressed = true;
          activation_.Press(c, ev);
        } else {
          t.done = true;
          ActWhole(c, ev, now);
        }
        acted = true;
        break;  // the actions may have changed the touches: look again
      }
    }
    // The newest press still waiting shows its time running.
    for (auto it = touches_.rbegin(); it != touches_.rend(); ++it) {
      if (it->ignored || it->pressed || it->done) continue;
      const std::uint64_t held = now - it->start;
      Control* on = options_.keyAtLift && spot.control ? spot.control : it->control;
      Progress(on,
               held >= options_.holdMs ? 1000 : static_cast<int>(held * 1000 / options_.holdMs));
      return;
    }
  }
  if (Dwells()) {
    DwellTick(spot, buttonDown, now);
  } else if (progressOn_) {
    Progress(nullptr, 0);
  }
}

namespace {

bool Beyond(Point p, Point anchor) {
  return std::abs(p.x - anchor.x) > PointerGate::kDwellTolerance ||
         std::abs(p.y - anchor.y) > PointerGate::kDwellTolerance;
}

}  // namespace

void PointerGate::LayoutChanged() {
  // Several changes of one step (a form and its rows) keep the point where the first found it.
  if (!seen_.known || layoutMoved_) return;
  layoutMoved_ = true;
  layoutAnchor_ = seen_.screen;
}

bool PointerGate::CameByItself(const PointerSpot& spot) {
  if (layoutMoved_ && Beyond(spot.screen, layoutAnchor_)) layoutMoved_ = false;
  const bool changed = seen_.known && (seen_.control != spot.control || seen_.part != spot.part ||
                                       seen_.outside != spot.outside);
  // The same point at two ticks: only the windows can have changed what lies under it.
  const bool unmoved =
      seen_.known && ((spot.screen.x == seen_.screen.x && spot.screen.y == seen_.screen.y) ||
                      layoutMoved_);
  if (changed && unmoved) {
    still_ = true;
    stillAnchor_ = spot.screen;
  } else if (still_ && Beyond(spot.screen, stillAnchor_)) {
    still_ = false;
  }
  seen_ = Seen{true, spot.control, spot.part, spot.outside, spot.screen};
  return still_;
}

void PointerGate::DwellTick(const PointerSpot& spot, bool buttonDown, std::uint64_t now) {
  const bool cameByItself = CameByItself(spot);
  // A pointer whose button is down is touching, not resting.
  if (buttonDown || !touches_.empty() || (!spot.control && !spot.outside)) {
    if (buttonDown) touched_ = true;
    rest_ = Rest{};
    Progress(nullptr, 0);
    return;
  }
  if (cameByItself) {
    // The pointer did not come to what is under it: no rest runs until it moves. That move
    // is the next choice, whatever touch came before.
    rest_ = Rest{};
    touched_ = false;
    Progress(nullptr, 0);
    return;
  }
  const bool sameElement =
      rest_.active && rest_.control == spot.control && rest_.part == spot.part &&
      rest_.outside == spot.outside;
  const bool wandered = std::abs(spot.screen.x - rest_.anchor.x) > kDwellTolerance ||
                        std::abs(spot.screen.y - rest_.anchor.y) > kDwellTolerance;
  if (!sameElement || (wandered && spot.outside)) {
    // A new element (outside the program, a point far enough from the last rest is one).
    // The finger that just touched the element rests on it: that is not a second choice.
    rest_ = Rest{true, spot.control, spot.part, spot.outside, spot.screen, now, touched_};
  } else if (wandered) {
    // Still moving over the element: the time starts again where the pointer stops. After a
    // dwell has acted the pointer must leave the element first.
    rest_.anchor = spot.screen;
    rest_.start = now;
  }
  touched_ = false;
  if (rest_.acted) {
    Progress(nullptr, 0);
    return;
  }
  const std::uint64_t rested = now - rest_.start;
  if (rested < options_.dwellMs) {
    if (spot.control) Progress(spot.control, static_cast<int>(rested * 1000 / options_.dwellMs));
    return;
  }
  Progress(nullptr, 0);
  if (options_.dwellRepeat) {
    rest_.start = now;  // resting on acts again after another dwell time
  } else {
    rest_.acted = true;
  }
  if (spot.outside) {
    actions_.RestedOutside(spot.screen);
  } else {
    ActWhole(*spot.control, spot.event, now);
  }
}

}  // namespace tastiera::forms
