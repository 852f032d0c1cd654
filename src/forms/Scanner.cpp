#include "forms/Scanner.h"

#include <algorithm>

namespace tastiera::forms {

// Choose runs a control's handlers, which may let the message loop run and bring a switch
// press or a tick back in here: the scanner's state is set before each action.

void Scanner::SetOptions(const ScanOptions& options, std::uint64_t now) {
  options_ = options;
  if (!options_.on) {
    groups_.clear();
    onKeys_ = false;
    actions_.Highlight({});
    return;
  }
  Restart(now);
}

void Scanner::Restart(std::uint64_t now) {
  if (!options_.on) return;
  groups_ = actions_.ScanGroups();
  haveBefore_ = false;
  groups_.erase(std::remove_if(groups_.begin(), groups_.end(),
                               [](const ScanGroup& g) { return g.empty(); }),
                groups_.end());
  onKeys_ = false;
  group_ = 0;
  key_ = 0;
  passes_ = 0;
  nextStep_ = now + options_.stepMs;
  lastStep_ = now;
  Show();
}

void Scanner::Show() {
  if (groups_.empty()) {
    actions_.Highlight({});
    return;
  }
  if (onKeys_) {
    const ScanItem item = groups_[group_][key_];
    actions_.Highlight({item});
    actions_.Announce(item);
  } else {
    actions_.Highlight(groups_[group_]);
  }
}

void Scanner::Step(std::uint64_t now) {
  before_ = Place{onKeys_, group_, key_, passes_};
  haveBefore_ = true;
  ++steps_;
  lastStep_ = now;
  if (groups_.empty()) {
    Restart(now);
    return;
  }
  if (!onKeys_) {
    group_ = (group_ + 1) % groups_.size();
  } else if (++key_ >= groups_[group_].size()) {
    key_ = 0;
    // Twice through the group with no choice: back to the groups, from the first.
    if (++passes_ >= 2) {
      onKeys_ = false;
      group_ = 0;
      passes_ = 0;
    }
  }
  Show();
}

void Scanner::Tick(std::uint64_t now) {
  if (!options_.on || options_.twoSwitches) return;
  if (now < nextStep_) return;
  const std::uint64_t due = nextStep_;
  // Steps keep to their schedule; a clock that fell behind by more than a step starts anew.
  nextStep_ = now - due >= options_.stepMs ? now + options_.stepMs : due + options_.stepMs;
  Step(due);
}

void Scanner::Switch(bool choose, std::uint64_t now, std::uint64_t pressedAt) {
  if (!options_.on) return;
  if (groups_.empty()) {
    Restart(now);
    return;
  }
  if (choose && !options_.twoSwitches && haveBefore_ && pressedAt < lastStep_) {
    // The highlight moved on between the press and its handling: the press meant the place
    // shown when it was made.
    onKeys_ = before_.onKeys;
    group_ = before_.group;
    key_ = before_.key;
    passes_ = before_.passes;
  }
  haveBefore_ = false;
  if (!choose) {
    if (!options_.twoSwitches) return;
    Step(now);
    return;
  }
  nextStep_ = now + options_.stepMs;
  lastStep_ = now;
  if (!onKeys_ && groups_[group_].size() > 1) {
    onKeys_ = true;
    key_ = 0;
    passes_ = 0;
    Show();
    return;
  }
  // A key chosen (or a group of one key): it acts, and scanning starts again from the first
  // group, with the groups as they stand after it.
  const ScanItem item = onKeys_ ? groups_[group_][key_] : groups_[group_].front();
  onKeys_ = false;
  group_ = 0;
  actions_.Highlight({});
  actions_.Choose(item);
  Restart(actions_.Now());
}

}  // namespace tastiera::forms
