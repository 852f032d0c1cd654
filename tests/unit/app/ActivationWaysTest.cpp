// Every way of choosing a key ends in one activation step: Shift, Caps and the characters typed
// through AltGr behave the same whichever way the keys are chosen (a finger, a press held for
// its time, a finger after the ignored repeats, the key under the lifting finger, a resting
// pointer, switch scanning, an assistive tool's default action), and a Shift chosen one way
// is let go after the next key whichever way that key is chosen. On the fake, routed as the
// shell routes them.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "fake/AppFixture.h"

namespace tastiera::testing {
namespace {

enum class Way { kTouch, kHold, kIgnoreRepeats, kKeyAtLift, kDwell, kScanning, kAccessible };

const char* NameOf(Way w) {
  switch (w) {
    case Way::kTouch: return "touch";
    case Way::kHold: return "hold";
    case Way::kIgnoreRepeats: return "ignore repeats";
    case Way::kKeyAtLift: return "key at lift";
    case Way::kDwell: return "dwell";
    case Way::kScanning: return "scanning";
    case Way::kAccessible: return "default action";
  }
  return "?";
}

const Way kAllWays[] = {Way::kTouch,     Way::kHold,     Way::kIgnoreRepeats, Way::kKeyAtLift,
                        Way::kDwell,     Way::kScanning, Way::kAccessible};

constexpr unsigned kHoldMs = 300;
constexpr unsigned kIgnoreMs = 300;
constexpr unsigned kDwellMs = 500;

class ActivationWays : public AppFixture {
 protected:
  // The options of these ways, all at once (they stay the same from the first key to the
  // last: a change of options lets a held Shift go).
  void Use(std::initializer_list<Way> ways) {
    forms::PointerOptions o;
    bool scan = false;
    for (Way w : ways) {
      if (w == Way::kHold) o.holdMs = kHoldMs;
      if (w == Way::kIgnoreRepeats) o.ignoreRepeatsMs = kIgnoreMs;
      if (w == Way::kKeyAtLift) o.keyAtLift = true;
      if (w == Way::kDwell) o.dwellMs = kDwellMs;
      if (w == Way::kScanning) scan = true;
    }
    fake.SetPointerOptions(o);
    if (scan) {
      forms::ScanOptions& s = app->State().settings.current.scan;
      s.on = true;
      s.twoSwitches = true;
      app->ScanOptionsChanged();
    }
  }
  forms::Control& Panel(const std::string& key) { return *tst1().Key(key).panel; }

  // The key acts once, chosen `way`.
  void Act(Way way, const std::string& name) {
    forms::Control& key = Panel(name);
    switch (way) {
      case Way::kTouch:
        fake.FingerDown(key);
        fake.FingerUp(key);
        break;
      case Way::kIgnoreRepeats:
        fake.clockMs += kIgnoreMs + 50;  // past the time in which a press is a repeat
        fake.FingerDown(key);
        fake.FingerUp(key);
        break;
      case Way::kHold:
        fake.FingerDown(key);
        fake.PointerTicksFor(kHoldMs + 50, &key);
        fake.FingerUp(key);
        break;
      case Way::kKeyAtLift:
        fake.FingerDown(key);
        fake.FingerUp(key, &key);
        break;
      case Way::kDwell:
        // The pointer comes from elsewhere and rests on the key.
        fake.PointerTick(nullptr);
        fake.PointerTicksFor(kDwellMs + 50, &key);
        fake.PointerTick(nullptr);
        break;
      case Way::kScanning:
        ScanChoose(key);
        break;
      case Way::kAccessible:
        // The default action ends, in the key's turn, in the activation step with the part a
        // touch at the key's middle reaches: its face.
        fake.touches.Submit([this, name] {
          fake.activation.Choose(*tst1().Key(name).face, forms::MouseEvent{});
        });
        break;
    }
  }

  // Shift pressed `way` for the next key, which `keyWay` chooses.
  void ShiftThen(Way way, Way keyWay, const std::string& key) {
    forms::Control& shift = Panel("SchiftS");
    switch (way) {
      case Way::kTouch:
      case Way::kIgnoreRepeats:
      case Way::kHold:
        // A finger holds Shift while another acts on the key.
        fake.FingerDown(shift);
        if (way == Way::kHold) fake.PointerTicksFor(kHoldMs + 50, &shift);
        Act(keyWay, key);
        fake.FingerUp(shift);
        break;
      case Way::kKeyAtLift:
        // The finger landed on Shift and lifts over the key.
        fake.FingerDown(shift);
        fake.FingerUp(shift, &Panel(key));
        break;
      default:
        Act(way, "SchiftS");
        Act(keyWay, key);
        break;
    }
  }

  // Steps the scanning (two switches) to the key and chooses it.
  void ScanChoose(forms::Control& key) {
    for (int step = 0; step < 400; ++step) {
      bool framed = false;
      for (const auto& [c, row] : fake.scanHighlight) framed = framed || c == &key;
      if (framed && fake.scanHighlight.size() == 1) {
        fake.SwitchPress(true);
        return;
      }
      // Into the group that holds it, else on.
      fake.SwitchPress(framed);
    }
    FAIL() << "scanning never framed " << key.Name();
  }

  // Typed into a multi-line editor, where a stray Enter or blank would show.
  void TypeInto() { ed_ = PickEditor("Edit", "", true); }
  std::string Typed() { return fake.Editor(ed_).text; }
  bool AltGrChordMade() {
    for (const auto& call : fake.CallsOf("keybd")) {
      if (call.a == vk::kRMenu) return true;
    }
    return false;
  }

  WindowHandle ed_ = 0;
};

struct KeyCase {
  const char* key;
  const char* plain;    // typed with no Shift
  const char* shifted;  // typed under Shift (or Caps)
  bool altGr;           // the shifted character is typed through the AltGr chord
};
const KeyCase kKeys[] = {
    {"Q", "q", "Q", false},
    {"Eact", "\xE9", "\xC9", false},
    {"1", "1", "!", false},
    {"2", "2", "@", true},
};

class WayAndKey : public ActivationWays,
                  public ::testing::WithParamInterface<std::tuple<Way, KeyCase>> {};

TEST_P(WayAndKey, ShiftHoldsForOneKey) {
  const auto [way, k] = GetParam();
  TypeInto();
  Use({way});
  ShiftThen(way, way, k.key);
  EXPECT_EQ(Typed(), k.shifted);
  EXPECT_EQ(AltGrChordMade(), k.altGr);
  EXPECT_EQ(kb().ShiftOn, 0) << "Shift let go after the key";
  EXPECT_EQ(fake.activation.Held(), nullptr);
  Act(way, k.key);
  EXPECT_EQ(Typed(), std::string(k.shifted) + k.plain);
}

TEST_P(WayAndKey, CapsLocksTheShiftedCharactersUntilChosenAgain) {
  const auto [way, k] = GetParam();
  TypeInto();
  Use({way});
  Act(way, "Caps");
  Act(way, k.key);
  Act(way, k.key);
  EXPECT_EQ(Typed(), std::string(k.shifted) + k.shifted);
  EXPECT_EQ(AltGrChordMade(), k.altGr);
  Act(way, "Caps");
  Act(way, k.key);
  EXPECT_EQ(Typed(), std::string(k.shifted) + k.shifted + k.plain) << "Caps off again";
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Way, KeyCase>>& info) {
  std::string name = std::string(NameOf(std::get<0>(info.param))) + "_" +
                     std::get<1>(info.param).key;
  for (char& c : name) {
    if (c == ' ') c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(EveryWayEveryKind, WayAndKey,
                         ::testing::Combine(::testing::ValuesIn(kAllWays),
                                            ::testing::ValuesIn(kKeys)),
                         CaseName);

// Shift chosen with no finger on it, then the key another way.
class ShiftWayThenKeyWay : public ActivationWays,
                           public ::testing::WithParamInterface<std::tuple<Way, Way>> {};

TEST_P(ShiftWayThenKeyWay, ShiftIsLetGoAfterTheKey) {
  const auto [shiftWay, keyWay] = GetParam();
  TypeInto();
  Use({shiftWay, keyWay});
  Act(shiftWay, "SchiftS");
  EXPECT_EQ(kb().ShiftOn, 1);
  Act(keyWay, "Q");
  Act(keyWay, "Q");
  EXPECT_EQ(Typed(), "Qq");
  EXPECT_EQ(kb().ShiftOn, 0);
}

TEST_P(ShiftWayThenKeyWay, ShiftChosenAgainTheOtherWayIsLetGo) {
  const auto [first, again] = GetParam();
  // Only the ways that choose Shift with no finger on it choose it again.
  if (again != Way::kDwell && again != Way::kScanning && again != Way::kAccessible) return;
  TypeInto();
  Use({first, again});
  Act(first, "SchiftS");
  Act(again, "SchiftS");
  EXPECT_EQ(kb().ShiftOn, 0);
  Act(again, "Q");
  EXPECT_EQ(Typed(), "q");
}

std::string PairName(const ::testing::TestParamInfo<std::tuple<Way, Way>>& info) {
  std::string name = std::string(NameOf(std::get<0>(info.param))) + "_then_" +
                     NameOf(std::get<1>(info.param));
  for (char& c : name) {
    if (c == ' ') c = '_';
  }
  return name;
}

// Shift chosen with no finger on it (dwell, scanning, a default action), then the key every
// way but one: while scanning is on, a finger's press on the keyboard is the choosing switch
// (forms::SwitchRouting), not a touch of the key under it, so scanning is followed by no
// finger's way.
std::vector<std::tuple<Way, Way>> LatchingPairs() {
  std::vector<std::tuple<Way, Way>> pairs;
  for (Way shift : {Way::kDwell, Way::kScanning, Way::kAccessible}) {
    for (Way key : kAllWays) {
      const bool finger = key == Way::kTouch || key == Way::kHold ||
                          key == Way::kIgnoreRepeats || key == Way::kKeyAtLift;
      if (shift == Way::kScanning && finger) continue;
      pairs.emplace_back(shift, key);
    }
  }
  return pairs;
}

INSTANTIATE_TEST_SUITE_P(LatchingWays, ShiftWayThenKeyWay, ::testing::ValuesIn(LatchingPairs()),
                         PairName);

}  // namespace
}  // namespace tastiera::testing
