// The switches as the window system routes them (forms::SwitchRouting: the Win32 shell and the
// recording fake hand their switch keys and left presses to it), given what the program hands
// the window system when scanning is on: a left press on a keyboard or the dictionary is the
// choosing switch and keeps its release, a press elsewhere is a touch as ever, every press
// handed on is counted.
#include <gtest/gtest.h>

#include "desktop/FormDesktop.h"
#include "dictionary/DictionaryFixture.h"
#include "forms/SwitchRouting.h"

namespace tastiera::testing {
namespace {

class SwitchRoutingTest : public DictionaryFixture {
 protected:
  void ScanWith(bool on) {
    forms::ScanOptions& o = app->State().settings.current.scan;
    o.on = on;
    o.twoSwitches = true;
    o.stepMs = 500;
    app->ScanOptionsChanged();
  }
  // A finger's left press and lift on `c`, routed as the shell routes them.
  void PressOn(forms::Control& c) { fake.FingerDown(c); }
  void ReleaseOn(forms::Control& c) { fake.FingerUp(c); }
  forms::Control& Face(const char* name) { return *tst1().Find(name); }
  std::string Framed() {
    return fake.scanHighlight.empty() ? "" : fake.scanHighlight.front().first->Name();
  }

  forms::SwitchRouting& routing = fake.switches;
};

TEST_F(SwitchRoutingTest, APressOnTheKeyboardChoosesWhatIsFramedNotTheKeyUnderTheFinger) {
  StartWithoutWordFile();
  const WindowHandle ed = PickEditor("Edit", "");
  ScanWith(true);
  ASSERT_EQ(Framed(), "PnlInfo");
  routing.Press(false, fake.clockMs);  // the stepping switch: the second row
  PressOn(Face("ImA"));
  ReleaseOn(Face("ImA"));
  EXPECT_EQ(Framed(), "PnlTakeF");
  routing.Press(false, fake.clockMs);
  routing.Press(false, fake.clockMs);
  ASSERT_EQ(Framed(), "PnlW");
  PressOn(Face("ImA"));
  ReleaseOn(Face("ImA"));
  EXPECT_EQ(fake.Editor(ed).text, "w") << "the framed key, not the one touched";
  EXPECT_EQ(routing.Presses(), 5u);
  // The release belongs to the switch's press, once.
  EXPECT_FALSE(routing.TakeRelease());
}

TEST_F(SwitchRoutingTest, OnlyTheKeyboardsAndTheDictionaryAreSwitchSurfaces) {
  StartWithoutWordFile();
  ScanWith(true);
  EXPECT_TRUE(routing.TakePress(Face("ImQ")));
  EXPECT_TRUE(routing.TakeRelease());
  EXPECT_TRUE(routing.TakePress(app->Pred().ListBoxPred()));
  EXPECT_TRUE(routing.TakeRelease());
  EXPECT_FALSE(routing.TakePress(app->Desktop().EditDsk()));
  EXPECT_FALSE(routing.TakeRelease()) << "nothing was taken";
  EXPECT_EQ(routing.Presses(), 0u) << "taking a press hands nothing on by itself";
}

TEST_F(SwitchRoutingTest, ScanningOffTakesNoPressAndCountsNone) {
  StartWithoutWordFile();
  const WindowHandle ed = PickEditor("Edit", "");
  ScanWith(true);
  routing.Press(false, fake.clockMs);
  ScanWith(false);
  EXPECT_FALSE(routing.On());
  EXPECT_FALSE(routing.Press(true, fake.clockMs));
  EXPECT_EQ(routing.Presses(), 1u);
  // A touch is a touch again.
  PressOn(Face("ImA"));
  ReleaseOn(Face("ImA"));
  EXPECT_EQ(fake.Editor(ed).text, "a");
}

}  // namespace
}  // namespace tastiera::testing
