#include "forms/Activation.h"

namespace tastiera::forms {

// The runner's handlers may let the message loop run, and another source's activation may run
// inside them: the latch is changed before each call and nothing found before a call is used
// after it.

bool MayAct(const Control& c) {
  if (!c.onMouseDown && !c.onMouseUp && !c.onClick) return false;
  for (const Control* m = &c; m; m = m->Parent()) {
    if (!m->Visible() || !m->Enabled()) return false;
  }
  return true;
}

bool Activation::IsModifierKey(const Control& c) {
  // A key's face is the key: the modifier may be marked on its panel alone.
  return c.Modifier() || (c.Parent() && c.Parent()->Modifier());
}

bool Activation::SameKey(const Control& a, const Control& b) {
  return &a == &b || a.Parent() == &b || b.Parent() == &a;
}

void Activation::Press(Control& c, const MouseEvent& ev) { runner_.RunPress(c, ev); }

void Activation::Release(Control& c, const MouseEvent& ev) {
  runner_.RunRelease(c, ev);
  KeyActed(c);
}

void Activation::Choose(Control& c, const MouseEvent& ev) {
  // Chosen a moment ago, it may have gone, or been hidden or disabled, since.
  if (!MayAct(c)) return;
  if (IsModifierKey(c)) {
    if (held_ && SameKey(*held_, c)) {
      // Chosen again: let go.
      Control& was = *held_;
      held_ = nullptr;
      runner_.RunRelease(was, ev);
      return;
    }
    ReleaseHeld();
    held_ = &c;
    runner_.RunPress(c, ev);
    return;
  }
  runner_.RunPress(c, ev);
  runner_.RunRelease(c, ev);
  ReleaseHeld();
}

void Activation::HoldForNextKey(Control& modifier) {
  // One modifier holds for the next key: one held before is let go.
  Control* before = held_;
  held_ = &modifier;
  if (before && !SameKey(*before, modifier)) runner_.RunRelease(*before, MouseEvent{});
}

void Activation::KeyActed(const Control& c) {
  if (!IsModifierKey(c)) ReleaseHeld();
}

void Activation::ReleaseHeld() {
  if (!held_) return;
  Control& c = *held_;
  held_ = nullptr;
  runner_.RunRelease(c, MouseEvent{});
}

}  // namespace tastiera::forms
