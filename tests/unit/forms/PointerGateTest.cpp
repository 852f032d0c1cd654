// The pointer accommodations' timing, on a clock the tests move by hand.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/PointerGate.h"

namespace tastiera::forms {
namespace {

struct Recorder : IPointerActions, IControlRunner {
  void RunPress(Control& c, const MouseEvent& ev) override {
    log.push_back("press " + c.Name());
    if (onPress) onPress(c);
  }
  void RunRelease(Control& c, const MouseEvent&) override {
    log.push_back("release " + c.Name());
    if (onRelease) onRelease(c);
  }
  void ShowProgress(Control* c, int permille) override {
    progress.push_back(c ? c->Name() + " " + std::to_string(permille) : "none");
  }
  void RestedOutside(Point p) override {
    log.push_back("outside " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  std::vector<std::string> log;
  std::vector<std::string> progress;
  std::function<void(Control&)> onPress;
  // A click's own action (the settings window's buttons change the options there).
  std::function<void(Control&)> onRelease;
};

using Log = std::vector<std::string>;

class PointerGateTest : public ::testing::Test {
 protected:
  PointerGateTest() {
    a_ = &form_.Add(Kind::kPanel, "A");
    b_ = &form_.Add(Kind::kPanel, "B");
    aFace_ = &a_->Add(Kind::kImage, "ImA");
    shift_ = &form_.Add(Kind::kPanel, "Shift");
    shift_->SetModifier(true);
    // Shown, and answering a touch: controls that may act.
    form_.SetVisible(true);
    for (Control* c : {a_, b_, aFace_, shift_}) c->onClick = [] {};
  }
  void Options(forms::PointerOptions o) { gate_.SetOptions(o); }
  void Down(Control& c) { gate_.TouchDown(c, {}, now_); }
  // The finger lifts over `under` (null: over nothing of ours).
  void Up(Control& pressed, Control* under) { gate_.TouchUp(pressed, {}, under, {}, now_); }
  void Up(Control& c) { Up(c, &c); }
  // The clock runs to `until` in ticks of 10 ms, the pointer at `spot`.
  void RunTo(std::uint64_t until, PointerSpot spot = {}, bool button = false) {
    gate_.Tick(spot, button, now_);
    while (now_ < until) {
      now_ = std::min(until, now_ + 10);
      gate_.Tick(spot, button, now_);
    }
  }
  // The pointer over `c`; by default at a point of that control's own (no two controls lie
  // under one point at once).
  PointerSpot Over(Control& c, int x = -1, int y = 100) {
    if (x < 0) x = &c == b_ ? 300 : &c == shift_ ? 500 : 100;
    PointerSpot s;
    s.control = &c;
    s.screen = {x, y};
    return s;
  }

  Form form_{"F"};
  Control* a_;
  Control* b_;
  Control* aFace_;
  Control* shift_;
  Recorder rec_;
  TouchQueue queue_;
  Activation activation_{rec_, queue_};
  PointerGate gate_{rec_, activation_};
  std::uint64_t now_ = 1000;
};

// --- hold time

TEST_F(PointerGateTest, AHeldKeyActsWhenItsTimeIsReachedWithoutWaitingForTheLift) {
  Options({.holdMs = 500});
  Down(*a_);
  RunTo(1490, {}, true);
  EXPECT_EQ(rec_.log, Log{});
  RunTo(1500, {}, true);
  EXPECT_EQ(rec_.log, (Log{"press A", "release A"}));
  Up(*a_);
  RunTo(2000);
  EXPECT_EQ(rec_.log, (Log{"press A", "release A"}));
  // The time ran on the key, growing, and went when the key acted.
  ASSERT_GE(rec_.progress.size(), 3u);
  EXPECT_EQ(rec_.progress.front(), "A 0");
  EXPECT_EQ(rec_.progress[rec_.progress.size() - 2], "A 980");
  EXPECT_EQ(rec_.progress.back(), "none");
}

TEST_F(PointerGateTest, AKeyLetGoBeforeItsHoldTimeDoesNothing) {
  Options({.holdMs = 500});
  Down(*a_);
  RunTo(1400, {}, true);
  Up(*a_);
  RunTo(3000);
  EXPECT_EQ(rec_.log, Log{});
  EXPECT_EQ(rec_.progress.back(), "none");
  EXPECT_FALSE(gate_.NeedsTicks());
}

TEST_F(PointerGateTest, APressHeldLongEnoughActsAtItsLiftWhenNoTickCameInTime) {
  // A busy program handles the lift before the timer that would have acted.
  Options({.holdMs = 500});
  Down(*a_);
  now_ += 600;
  Up(*a_);
  EXPECT_EQ(rec_.log, (Log{"press A", "release A"}));
  RunTo(now_ + 1000);
  EXPECT_EQ(rec_.log.size(), 2u);
}

TEST_F(PointerGateTest, ShiftHeldByOneFingerWhileAnotherHoldsALetterWorksWithEveryOption) {
  for (forms::PointerOptions o :
       {forms::PointerOptions{.holdMs = 300}, forms::PointerOptions{.ignoreRepeatsMs = 300},
        forms::PointerOptions{.keyAtLift = true},
        forms::PointerOptions{.holdMs = 300, .ignoreRepeatsMs = 300, .keyAtLift = true}}) {
    SCOPED_TRACE(testing::Message() << "hold " << o.holdMs << " ignore " << o.ignoreRepeatsMs
                                    << " lift " << o.keyAtLift);
    rec_.log.clear();
    Options(o);
    Down(*shift_);
    RunTo(now_ + 400, {}, true);
    Down(*a_);
    RunTo(now_ + 400, {}, true);
    Up(*a_);
    RunTo(now_ + 100, {}, true);
    Up(*shift_);
    EXPECT_EQ(rec_.log, (Log{"press Shift", "press A", "release A", "release Shift"}));
    Options({});
    RunTo(now_ + 1000);
  }
}

// --- ignore repeats

TEST_F(PointerGateTest, TouchesSoonAfterAKeyActedAreIgnoredOnAnyKey) {
  struct Case {
    int gapMs;
    bool sameKey;
    bool accepted;
  };
  for (const Case& c : {Case{60, true, false}, Case{60, false, false}, Case{299, false, false},
                        Case{300, true, true}, Case{450, false, true}}) {
    SCOPED_TRACE(testing::Message() << c.gapMs << " ms, same key " << c.sameKey);
    rec_.log.clear();
    Options({.ignoreRepeatsMs = 300});
    const std::uint64_t start = now_;
    Down(*a_);
    RunTo(start + 30);
    Up(*a_);
    RunTo(start + c.gapMs);
    Control& second = c.sameKey ? *a_ : *b_;
    Down(second);
    RunTo(now_ + 20);
    Up(second);
    Log expected{"press A", "release A"};
    if (c.accepted) {
      expected.push_back("press " + second.Name());
      expected.push_back("release " + second.Name());
    }
    EXPECT_EQ(rec_.log, expected);
    Options({});
    RunTo(now_ + 3000);
  }
}

// --- key at lift

TEST_F(PointerGateTest, WithKeyAtLiftTheKeyUnderTheLiftingFingerActs) {
  Options({.keyAtLift = true});
  Down(*a_);
  RunTo(1200, {}, true);
  EXPECT_EQ(rec_.log, Log{});
  Up(*a_, b_);
  EXPECT_EQ(rec_.log, (Log{"press B", "release B"}));
  // A finger that lifts over nothing of the keyboard types nothing.
  rec_.log.clear();
  Down(*a_);
  Up(*a_, nullptr);
  EXPECT_EQ(rec_.log, Log{});
  // The press went to the key's face, the release comes to its panel: one key.
  Down(*aFace_);
  Up(*a_, a_);
  EXPECT_EQ(rec_.log, (Log{"press A", "release A"}));
}

TEST_F(PointerGateTest, KeyAtLiftWithAHoldTimeNeedsTheWholeHold) {
  Options({.holdMs = 500, .keyAtLift = true});
  Down(*a_);
  RunTo(1400, Over(*b_), true);
  Up(*a_, b_);
  EXPECT_EQ(rec_.log, Log{});
  Down(*a_);
  RunTo(now_ + 600, Over(*b_), true);
  EXPECT_EQ(rec_.log, Log{});  // held long enough, but it acts where the finger lifts
  EXPECT_EQ(rec_.progress.back(), "B 1000");
  Up(*a_, b_);
  EXPECT_EQ(rec_.log, (Log{"press B", "release B"}));
}

TEST_F(PointerGateTest, WithKeyAtLiftAFingerThatLandedOnShiftTypesTheKeyItLiftsOverShifted) {
  // The finger meant a capital: Shift, pressed where it landed, holds for the key under the
  // lifting finger and is let go after it, as a Shift chosen by a rest is.
  const Log shifted{"press Shift", "press A", "release A", "release Shift"};
  const Log shiftAlone{"press Shift", "release Shift"};
  struct Case {
    const char* name;
    forms::PointerOptions options;
    int heldMs;
    bool ticks;      // the timer ticks while the finger is down
    Control* under;  // what the finger lifts over (null: nothing of the program)
    Log expected;
  };
  const Case cases[] = {
      {"onto a letter", {.keyAtLift = true}, 200, true, a_, shifted},
      {"onto a letter's face", {.keyAtLift = true}, 200, true, aFace_,
       {"press Shift", "press ImA", "release ImA", "release Shift"}},
      {"held for its time, onto a letter", {.holdMs = 300, .keyAtLift = true}, 400, true, a_,
       shifted},
      {"held for its time, no tick came", {.holdMs = 300, .keyAtLift = true}, 400, false, a_,
       shifted},
      {"with repeats ignored", {.ignoreRepeatsMs = 300, .keyAtLift = true}, 200, true, a_,
       shifted},
      {"lifted too soon", {.holdMs = 300, .keyAtLift = true}, 200, true, a_, {}},
      {"back onto Shift", {.keyAtLift = true}, 200, true, shift_, shiftAlone},
      {"off the keyboard", {.keyAtLift = true}, 200, true, nullptr, shiftAlone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rec_.log.clear();
    gate_.SetOptions({});
    Options(c.options);
    Down(*shift_);
    if (c.ticks) {
      RunTo(now_ + c.heldMs, Over(*b_), true);
    } else {
      now_ += c.heldMs;
    }
    Up(*shift_, c.under);
    EXPECT_EQ(rec_.log, c.expected);
    // Shift holds for that key only.
    rec_.log.clear();
    RunTo(now_ + 1000);
    Down(*b_);
    RunTo(now_ + 400, Over(*b_), true);
    Up(*b_);
    EXPECT_EQ(rec_.log, (Log{"press B", "release B"}));
    RunTo(now_ + 1000);
  }
}

// --- dwell

TEST_F(PointerGateTest, APointerRestingOnAKeyActsOnceAfterTheDwellTime) {
  Options({.dwellMs = 800});
  RunTo(1790, Over(*a_));
  EXPECT_EQ(rec_.log, Log{});
  RunTo(1800, Over(*a_));
  EXPECT_EQ(rec_.log, (Log{"press A", "release A"}));
  // Resting on: nothing more until the pointer leaves the key.
  RunTo(4000, Over(*a_, 105, 96));
  EXPECT_EQ(rec_.log.size(), 2u);
  RunTo(4100, Over(*b_));
  RunTo(4200, Over(*a_));
  RunTo(5000, Over(*a_));
  EXPECT_EQ(rec_.log, (Log{"press A", "release A", "press A", "release A"}));
}

TEST_F(PointerGateTest, WithRepeatRestingOnActsAgainEveryDwellTime) {
  Options({.dwellMs = 800, .dwellRepeat = true});
  RunTo(3400, Over(*a_));
  EXPECT_EQ(rec_.log,
            (Log{"press A", "release A", "press A", "release A", "press A", "release A"}));
}

TEST_F(PointerGateTest, APointerPassingOverKeysOrWanderingTypesNothing) {
  Options({.dwellMs = 800});
  // Across thirty keys at 200 pixels a second, 40 pixels a key: 200 ms on each.
  for (int k = 0; k < 30; ++k) {
    Control& key = k % 2 ? *a_ : *b_;
    for (int step = 0; step < 20; ++step) {
      now_ += 10;
      gate_.Tick(Over(key, 40 * k + 2 * step, 100), false, now_);
    }
  }
  // Drifting over one key faster than the tolerance allows restarts its time each step.
  for (int step = 0; step < 100; ++step) {
    now_ += 10;
    gate_.Tick(Over(*a_, 100 + (step / 5) * (PointerGate::kDwellTolerance + 1), 100), false, now_);
  }
  EXPECT_EQ(rec_.log, Log{});
  // A tremor within the tolerance is still a rest.
  for (int step = 0; step < 90; ++step) {
    now_ += 10;
    const int d = (step % 2 ? 1 : -1) * PointerGate::kDwellTolerance / 2;
    gate_.Tick(Over(*a_, 500 + d, 100 - d), false, now_);
  }
  EXPECT_EQ(rec_.log, (Log{"press A", "release A"}));
}

TEST_F(PointerGateTest, EachRowOfAListIsAnElementOfItsOwn) {
  Options({.dwellMs = 800});
  PointerSpot row = Over(*a_);
  for (int step = 0; step < 100; ++step) {
    // The next suggestion every 150 ms: the pointer crosses a row's edge, moving little.
    row.part = step / 15;
    row.screen.y = 100 + step / 15 * 2;
    RunTo(now_ + 10, row);
  }
  EXPECT_EQ(rec_.log, Log{});
}

TEST_F(PointerGateTest, AKeyTouchedWithDwellOnIsNotChosenAgainByTheFingerRestingOnIt) {
  Options({.dwellMs = 800});
  RunTo(1100, Over(*b_, 300, 100));
  Down(*aFace_);
  RunTo(1150, Over(*a_), true);
  Up(*aFace_);
  RunTo(3000, Over(*a_));
  EXPECT_EQ(rec_.log, (Log{"press ImA", "release ImA"}));
}

TEST_F(PointerGateTest, NoDwellWhileAButtonIsDown) {
  Options({.dwellMs = 800});
  RunTo(3000, Over(*a_), true);
  EXPECT_EQ(rec_.log, Log{});
}

TEST_F(PointerGateTest, ShiftChosenByDwellStaysPressedUntilTheNextKeyHasActed) {
  Options({.dwellMs = 500});
  RunTo(1500, Over(*shift_));
  RunTo(1600, Over(*b_, 300, 100));
  RunTo(2200, Over(*a_));
  EXPECT_EQ(rec_.log, (Log{"press Shift", "press A", "release A", "release Shift"}));
  // Chosen twice, it is let go without a key.
  rec_.log.clear();
  RunTo(2800, Over(*shift_));
  RunTo(2900, Over(*b_, 300, 100));
  RunTo(3500, Over(*shift_));
  EXPECT_EQ(rec_.log, (Log{"press Shift", "release Shift"}));
}

TEST_F(PointerGateTest, RestingOnAnotherProgramsWindowIsReportedWithItsPoint) {
  Options({.dwellMs = 800});
  PointerSpot outside;
  outside.outside = true;
  outside.screen = {640, 300};
  RunTo(1500, outside);
  EXPECT_EQ(rec_.log, Log{});
  RunTo(1800, outside);
  EXPECT_EQ(rec_.log, Log{"outside 640,300"});
}

// --- what comes under the pointer by itself

TEST_F(PointerGateTest, AnElementThatCameUnderAStillPointerIsNotChosenUntilThePointerMoves) {
  // The pointer rests on B (Zoom+ of a keyboard that grows, a key a window opens over, ...)
  // and something else comes under it: nothing is chosen by that rest, for any time.
  const int tol = PointerGate::kDwellTolerance;
  PointerSpot outside;
  outside.outside = true;
  outside.screen = {300, 100};
  PointerSpot nothing;
  nothing.screen = {300, 100};
  struct Case {
    const char* name;
    PointerSpot first;    // where the pointer rests first
    int firstMs;          // for how long
    Log firstActs;        // what that rest chose
    bool through;         // a moment with nothing under the pointer on the way
    bool layoutChanged;   // the shell reports the windows' change
    int tremble;          // pixels the pointer trembles meanwhile (within the tolerance)
    PointerSpot second;   // what comes under it
  };
  const Case cases[] = {
      {"the key chosen made the keyboard grow", Over(*b_, 300, 100), 800, {"press B", "release B"},
       false, false, 0, Over(*a_, 300, 100)},
      {"a window opened over the key being rested on", Over(*b_, 300, 100), 300, {}, false, false,
       0, Over(*a_, 300, 100)},
      {"the window moved away through a moment over nothing", Over(*b_, 300, 100), 800,
       {"press B", "release B"}, true, false, 0, Over(*a_, 300, 100)},
      {"the keyboard hidden over another program", Over(*b_, 300, 100), 800,
       {"press B", "release B"}, false, false, 0, outside},
      {"a window shown over another program's", outside, 300, {}, false, false, 0,
       Over(*a_, 300, 100)},
      {"a trembling pointer as the keyboard grows", Over(*b_, 300, 100), 800,
       {"press B", "release B"}, false, true, tol / 2, Over(*a_, 300, 100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rec_.log.clear();
    Options({});
    RunTo(now_ + 100);
    Options({.dwellMs = 700});
    RunTo(now_ + 100, Over(*b_, 900, 600));
    RunTo(now_ + c.firstMs, c.first);
    EXPECT_EQ(rec_.log, c.firstActs);
    if (c.layoutChanged) gate_.LayoutChanged();
    if (c.through) RunTo(now_ + 30, nothing);
    // Resting on for five dwell times, trembling within the tolerance.
    for (int step = 0; step < 350; ++step) {
      PointerSpot s = c.second;
      const int d = (step % 2 ? 1 : -1) * (c.tremble ? c.tremble : step / 100);
      s.screen = {s.screen.x + d, s.screen.y - d};
      RunTo(now_ + 10, s);
    }
    EXPECT_EQ(rec_.log, c.firstActs);
    if (!c.second.outside) {
      EXPECT_EQ(rec_.progress.back(), "none");  // no time runs on it
    }
    // Moved away and resting again: chosen.
    PointerSpot moved = c.second;
    moved.screen.x += tol + 1;
    RunTo(now_ + 700, moved);
    Log expected = c.firstActs;
    if (moved.outside) {
      expected.push_back("outside " + std::to_string(moved.screen.x) + ",100");
    } else {
      expected.insert(expected.end(), {"press A", "release A"});
    }
    EXPECT_EQ(rec_.log, expected);
  }
}

TEST_F(PointerGateTest, APointerCrossingSlowlyOntoAKeyAndStoppingJustPastItsEdgeChoosesIt) {
  // Two pixels a tick, stopping four pixels past the edge: the key came under the pointer
  // because the pointer moved, even long after the keyboard's last change.
  Options({.dwellMs = 700});
  RunTo(now_ + 800, Over(*b_, 300, 100));
  gate_.LayoutChanged();
  RunTo(now_ + 100, Over(*b_, 300, 100));
  for (int x = 300; x < 340; x += 2) RunTo(now_ + 10, Over(*b_, x, 100));
  for (int x = 340; x <= 344; x += 2) RunTo(now_ + 10, Over(*a_, x, 100));
  RunTo(now_ + 700, Over(*a_, 344, 100));
  EXPECT_EQ(rec_.log, (Log{"press B", "release B", "press A", "release A"}));
}

// --- re-entrancy and changes

TEST_F(PointerGateTest, ATouchHandledInsideAKeysPressIsTakenAfterIt) {
  // A key's handler lets the message loop run; a touch that came meanwhile is handled inside.
  Options({.holdMs = 200});
  bool nested = false;
  rec_.onPress = [&](Control& c) {
    if (c.Name() != "A" || nested) return;
    nested = true;
    Down(*b_);
  };
  Down(*a_);
  RunTo(now_ + 200, {}, true);
  Up(*a_);
  RunTo(now_ + 200, {}, true);
  Up(*b_);
  EXPECT_EQ(rec_.log, (Log{"press A", "release A", "press B", "release B"}));
}

TEST_F(PointerGateTest, APressMadeBeforeTheOptionsChangedKeepsItsRelease) {
  Options({.holdMs = 300});
  Down(*shift_);
  RunTo(now_ + 300, {}, true);
  Options({.keyAtLift = true});
  Up(*shift_);
  EXPECT_EQ(rec_.log, (Log{"press Shift", "release Shift"}));
}

TEST_F(PointerGateTest, AControlWhoseActionChangesTheOptionsActsOnceForOneTouch) {
  const struct {
    const char* name;
    forms::PointerOptions before, after;
  } cases[] = {
      {"a longer hold", {.holdMs = 300}, {.holdMs = 400}},
      {"a hold and repeats ignored", {.holdMs = 300}, {.holdMs = 300, .ignoreRepeatsMs = 100}},
      {"ignoring repeats longer", {.ignoreRepeatsMs = 300}, {.ignoreRepeatsMs = 400}},
      {"key at lift, then a hold", {.keyAtLift = true}, {.holdMs = 200, .keyAtLift = true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rec_.log.clear();
    gate_.SetOptions({});
    Options(c.before);
    rec_.onRelease = [&](Control&) { Options(c.after); };
    Down(*a_);
    RunTo(now_ + 700, {}, true);
    Up(*a_);
    RunTo(now_ + 1000);
    EXPECT_EQ(rec_.log, (Log{"press A", "release A"}));
    // A touch ignored before the change is not let through by it.
    rec_.log.clear();
    rec_.onRelease = nullptr;
    Options(c.before);
    if (c.before.ignoreRepeatsMs == 0) continue;
    Down(*a_);
    Up(*a_);
    Down(*b_);
    Options(c.after);
    Up(*b_);
    EXPECT_EQ(rec_.log, (Log{"press A", "release A"}));
    RunTo(now_ + 1000);
  }
}

TEST_F(PointerGateTest, AHeldButtonThatTurnsTheTouchOptionsOffLeavesTheDwellWorking) {
  Options({.holdMs = 300});
  rec_.onRelease = [&](Control&) { Options({.dwellMs = 800}); };
  Down(*a_);
  RunTo(now_ + 300, {}, true);
  // The shell no longer hands the gate this lift: the options route no touch. The finger
  // rests where it lifted, then the pointer goes to another key and rests there.
  rec_.onRelease = nullptr;
  RunTo(now_ + 100, Over(*a_));
  RunTo(now_ + 100, Over(*b_, 300, 100));
  RunTo(now_ + 800, Over(*b_, 300, 100));
  EXPECT_EQ(rec_.log, (Log{"press A", "release A", "press B", "release B"}));
}

TEST_F(PointerGateTest, ADwellWhoseActionChangesTheOptionsActsOnceWhileThePointerRests) {
  unsigned dwell = 800;
  Options({.dwellMs = dwell});
  rec_.onRelease = [&](Control&) {
    dwell += 100;
    Options({.dwellMs = dwell});
  };
  RunTo(now_ + 5000, Over(*a_));
  EXPECT_EQ(rec_.log, (Log{"press A", "release A"}));
  // Leaving and coming back chooses it again, under the new time.
  RunTo(now_ + 100, Over(*b_, 300, 100));
  RunTo(now_ + 800, Over(*a_));
  EXPECT_EQ(rec_.log.size(), 2u);
  RunTo(now_ + 100, Over(*a_));
  EXPECT_EQ(rec_.log.size(), 4u);
}

}  // namespace
}  // namespace tastiera::forms
