// A finger as the window system routes it (forms::PointerRouting, the part of the Win32 shell
// that takes a finger's left presses and lifts), on the program and the recording fake: at
// once to the activation step with every touch option off, through the gate with one on, and
// edits and forms' bodies not at all.
#include <gtest/gtest.h>

#include "fake/AppFixture.h"
#include "forms/PointerRouting.h"

namespace tastiera::testing {
namespace {

class PointerRoutingTest : public AppFixture {
 protected:
  forms::Control& Panel(const std::string& key) { return *tst1().Key(key).panel; }
  static forms::MouseEvent At() { return {forms::MouseButton::kLeft, 0, 5, 5}; }
  // The lift's question while the gate routes: the finger lifts over `under`.
  static std::function<forms::Control*(forms::MouseEvent*)> LiftsOver(forms::Control* under,
                                                                      bool* asked = nullptr) {
    return [under, asked](forms::MouseEvent* at) {
      if (asked) *asked = true;
      *at = At();
      return under;
    };
  }

  forms::PointerRouting routing{fake, fake.activation};
};

TEST_F(PointerRoutingTest, EditsAndFormsBodiesAreNoControlsTouch) {
  EXPECT_TRUE(forms::PointerRouting::IsControlTouch(Panel("Q")));
  EXPECT_TRUE(forms::PointerRouting::IsControlTouch(*tst1().Key("Q").face));
  EXPECT_FALSE(forms::PointerRouting::IsControlTouch(app->Pred().EdCercaParola()));
  EXPECT_FALSE(forms::PointerRouting::IsControlTouch(app->Pred().RichEdPred()));
  EXPECT_FALSE(forms::PointerRouting::IsControlTouch(tst1()));
}

TEST_F(PointerRoutingTest, WithEveryOptionOffThePressActsAtOnceAndOnlyAPressedControlsLiftActs) {
  const WindowHandle ed = PickEditor("Edit", "");
  routing.Press(Panel("Q"), At(), fake.clockMs);
  EXPECT_EQ(fake.Editor(ed).text, "q") << "the press types at once";
  bool asked = false;
  EXPECT_TRUE(routing.Release(Panel("Q"), true, At(), LiftsOver(nullptr, &asked), fake.clockMs));
  EXPECT_FALSE(asked) << "no gate: nobody asks where the finger lifted";
  // A finger that landed elsewhere and lifts over W pressed nothing there.
  EXPECT_FALSE(routing.Release(Panel("W"), false, At(), LiftsOver(&Panel("W")), fake.clockMs));
  EXPECT_EQ(fake.Editor(ed).text, "q");
}

TEST_F(PointerRoutingTest, WithAHoldTimeThePressWaitsForTheGateAndAShortTouchTypesNothing) {
  const WindowHandle ed = PickEditor("Edit", "");
  forms::PointerOptions o;
  o.holdMs = 300;
  routing.Gate().SetOptions(o);
  routing.Press(Panel("Q"), At(), fake.clockMs);
  EXPECT_EQ(fake.Editor(ed).text, "") << "the gate holds the press";
  fake.clockMs += 100;
  bool asked = false;
  EXPECT_TRUE(routing.Release(Panel("Q"), true, At(), LiftsOver(&Panel("Q"), &asked), fake.clockMs));
  EXPECT_TRUE(asked);
  EXPECT_EQ(fake.Editor(ed).text, "") << "lifted before the hold time";
}

TEST_F(PointerRoutingTest, WithKeyAtLiftTheKeyUnderTheLiftingFingerActs) {
  const WindowHandle ed = PickEditor("Edit", "");
  forms::PointerOptions o;
  o.keyAtLift = true;
  routing.Gate().SetOptions(o);
  routing.Press(Panel("Q"), At(), fake.clockMs);
  EXPECT_EQ(fake.Editor(ed).text, "");
  // Even a lift the plain touch would drop (the press was not here) goes to the gate.
  EXPECT_TRUE(routing.Release(Panel("Q"), false, At(), LiftsOver(&Panel("W")), fake.clockMs));
  EXPECT_EQ(fake.Editor(ed).text, "w");
}

}  // namespace
}  // namespace tastiera::testing
