#pragma once
// Row-column switch scanning: a highlight steps over groups of controls (a keyboard's rows, its
// control column, its numeric block, the rows of a list), and over the controls of the group
// chosen; a switch press chooses. With one switch the highlight steps by itself every step
// time; with two, the second switch steps it. A group stepped through twice with no choice goes
// back to the groups; after a control is chosen, scanning starts again from the first group.
//
// Portable and driven by the caller's clock: the caller asks for the groups as they stand (a
// dictionary opened, the other keyboard shown), reports switch presses and, every few
// milliseconds, the time; the scanner says what to highlight, what to announce and what to
// press.
#include <cstdint>
#include <string>
#include <vector>

#include "forms/Control.h"
#include "forms/Shell.h"
#include "platform/Platform.h"

namespace tastiera::forms {

// One element the highlight can rest on: a control, or one row of a list.
struct ScanItem {
  Control* control = nullptr;
  int row = -1;  // a list's row, -1 for the whole control
  bool operator==(const ScanItem& o) const { return control == o.control && row == o.row; }
};
using ScanGroup = std::vector<ScanItem>;

class IScanActions {
 public:
  virtual ~IScanActions() = default;
  // The groups as they stand now, in scanning order (empty groups are skipped).
  virtual std::vector<ScanGroup> ScanGroups() = 0;
  // Shows the highlight on these items (none: no highlight).
  virtual void Highlight(const std::vector<ScanItem>& items) = 0;
  // The highlight came to rest on one item (it may be spoken).
  virtual void Announce(const ScanItem& item) = 0;
  // The switch chose an item: it acts as a touch on it would.
  virtual void Choose(const ScanItem& item) = 0;
  // The clock (a chosen key may take a while: scanning goes on from when it is done).
  virtual std::uint64_t Now() = 0;
};

class Scanner {
 public:
  explicit Scanner(IScanActions& actions) : actions_(actions) {}

  // Starts (or restarts) at the first group with these options; off stops. The step time is
  // taken as it comes: the settings' table bounds it, and the settings hold only values it
  // allows.
  void SetOptions(const ScanOptions& options, std::uint64_t now);
  const ScanOptions& Options() const { return options_; }
  bool Running() const { return options_.on; }
  // A press of a switch: the one that chooses, or (two switches) the one that steps. `pressedAt`
  // is when it was pressed: a press made before the last step (a busy program handles it
  // late) chooses what was highlighted when the switch went down.
  void Switch(bool choose, std::uint64_t now, std::uint64_t pressedAt);
  void Switch(bool choose, std::uint64_t now) { Switch(choose, now, now); }
  // The clock: with one switch the highlight steps when its time has come.
  void Tick(std::uint64_t now);
  // Back to the first group (the groups changed under the highlight).
  void Restart(std::uint64_t now);

  // Where the highlight is, for the tests and the robot's probe.
  bool OnKeys() const { return onKeys_; }
  std::size_t GroupIndex() const { return group_; }
  std::size_t KeyIndex() const { return key_; }
  // The moment of the last step (its scheduled time), and how many steps so far.
  std::uint64_t LastStep() const { return lastStep_; }
  std::uint64_t Steps() const { return steps_; }

 private:
  void Show();
  void Step(std::uint64_t now);
  struct Place {
    bool onKeys = false;
    std::size_t group = 0, key = 0;
    int passes = 0;
  };

  IScanActions& actions_;
  ScanOptions options_;
  std::vector<ScanGroup> groups_;
  bool onKeys_ = false;
  std::size_t group_ = 0;
  std::size_t key_ = 0;
  int passes_ = 0;  // complete passes through the chosen group's keys
  // Where the highlight was before the last step made by the clock.
  Place before_;
  bool haveBefore_ = false;
  std::uint64_t nextStep_ = 0;
  std::uint64_t lastStep_ = 0;
  std::uint64_t steps_ = 0;
};

}  // namespace tastiera::forms
