#pragma once
// "Activate this control": the one step every way of choosing a control ends in. A finger's
// press and release, a press held for its time, a key under the lifting finger, a pointer
// resting on a control, a scanning choice and an assistive tool's default action are sources;
// each hands its control to the Activation, which
//  - decides whether the control may act at all (MayAct: shown, enabled, answering a touch);
//  - runs its press and release through the window system's own runner (the shell: its guard
//    against the handlers' exceptions, the window changes held back while a press runs, the
//    touch probe), so every source gets the same;
//  - keeps the one modifier latch: a Shift chosen with no finger to hold it stays pressed until
//    the next key has acted, whatever way that key is chosen, or until it is chosen again;
//  - lets the sources take turns in one queue (forms/TouchQueue), so that activations run one
//    at a time, in the order they came.
// The pointer accommodations (forms/PointerGate) sit between the finger and this step: they
// decide when and which control acts, and ask this step to act.
//
// Portable: the shell runs it with its windows, the tests with the recording fake.
#include <functional>

#include "forms/Control.h"
#include "forms/TouchQueue.h"

namespace tastiera::forms {

// Shown and enabled all the way up its tree, and answering a touch.
bool MayAct(const Control& c);

// How the window system runs a control's press and its release, exactly as a finger's.
class IControlRunner {
 public:
  virtual ~IControlRunner() = default;
  virtual void RunPress(Control& c, const MouseEvent& ev) = 0;
  // At a point inside the control the release is a click.
  virtual void RunRelease(Control& c, const MouseEvent& ev) = 0;
};

class Activation {
 public:
  Activation(IControlRunner& runner, TouchQueue& queue) : runner_(runner), queue_(queue) {}

  // A source's work in its turn (forms/TouchQueue): at once, or after those that came before.
  void InTurn(std::function<void()> work) { queue_.Submit(std::move(work)); }
  bool WouldWait() const { return queue_.WouldWait(); }

  // A finger's own press and release: the finger holds a modifier itself. A key's release
  // lets go of a modifier held for it.
  void Press(Control& c, const MouseEvent& ev);
  void Release(Control& c, const MouseEvent& ev);
  // Chosen with no finger on it: the control acts whole (press, then release). A modifier is
  // pressed and stays pressed until the next key has acted, or until it is chosen again; one
  // chosen while another is held lets that one go first.
  void Choose(Control& c, const MouseEvent& ev);
  // A modifier a finger pressed, left pressed for the next key (the finger slid off it).
  void HoldForNextKey(Control& modifier);
  // A key acted through another way than these: a held modifier is let go after it.
  void KeyActed(const Control& c);
  // Lets go of the held modifier, if any.
  void ReleaseHeld();
  // The modifier pressed for the next key, or null.
  Control* Held() const { return held_; }
  // A modifier, or a part of one (a key's face, the panel marked).
  static bool IsModifierKey(const Control& c);
  // A key's face and its panel are one key.
  static bool SameKey(const Control& a, const Control& b);

 private:
  IControlRunner& runner_;
  TouchQueue& queue_;
  Control* held_ = nullptr;
};

}  // namespace tastiera::forms
