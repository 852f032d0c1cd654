#include <gtest/gtest.h>

#include "base/ProgramFolder.h"
#include "fake/AppFixture.h"

namespace tastiera::testing {
namespace {

TEST(TaskbarMargin, FollowsTheScreenHeightBands) {
  const struct {
    int height;
    int margin;
  } cases[] = {{719, 35}, {720, 30}, {864, 30}, {865, 48}, {1100, 48}, {1101, 35}, {600, 35}};
  for (const auto& c : cases) EXPECT_EQ(TaskbarMarginFor(c.height, 0), c.margin) << c.height;
}

TEST(TaskbarMargin, TakesTheNewBandWhenTheScreenChanges) {
  EXPECT_EQ(TaskbarMarginFor(1000, 30), 48);
  EXPECT_EQ(TaskbarMarginFor(800, 48), 30);
  EXPECT_EQ(TaskbarMarginFor(1200, 48), 35);
}

TEST(AppDir, KeepsThePathUpToTheLastBackslash) {
  EXPECT_EQ(ComputeAppDir("C:\\Programmi\\Tastiera\\tastiera.exe"), "C:\\Programmi\\Tastiera\\");
  EXPECT_EQ(ComputeAppDir("tastiera.exe"), "");
  EXPECT_EQ(ComputeAppDir("C:\\"), "C:\\");
  EXPECT_EQ(ComputeAppDir(""), "");
}

using Startup = AppFixture;

TEST_F(Startup, CreatesTenFormsInOrderAndShowsOnlyTheMainOne) {
  const std::vector<std::string> expected = {
      "TFormTst1",    "TFormHndl", "TFormKeybHelp", "TFormPred", "TFrmGuidaDiz",
      "TFormDesktop", "TForm1",    "TFormGDesk",    "TFormTst2", "TFormImpostazioni"};
  auto forms = app->Forms();
  ASSERT_EQ(forms.size(), expected.size());
  for (std::size_t i = 0; i < forms.size(); ++i) {
    EXPECT_EQ(forms[i]->Name(), expected[i]);
    EXPECT_EQ(forms[i]->Visible(), i == 0) << expected[i];
  }
  EXPECT_TRUE(tst1().TopMost());
  EXPECT_TRUE(tst1().IsMain());
}

// Right after start a key ticks and lights its mirror, but is not spoken, although nothing
// was touched to choose that.
TEST_F(Startup, AKeyTicksAndLightsItsMirrorButIsNotSpoken) {
  PickEditor("Edit");
  fake.ClearCalls();
  Down("ImQ");
  EXPECT_EQ(fake.CallsOf("play"), (std::vector<Call>{{"play", 0, 0, 0, 0, "C:\\Prog\\Click1Tst.wav"}}));
  EXPECT_GT(tst1().C("MirQ").Height(), 0) << "the mirror lights in the key above";
  Up("ImQ");
  EXPECT_TRUE(fake.CallsOf("mciplay").empty()) << "spelling starts off";
}

TEST_F(Startup, StateAfterStart) {
  EXPECT_EQ(kb().AppDir, "C:\\Prog\\");
  EXPECT_EQ(tst1().Caption(),
            "  Premi TakeFocus, poi seleziona un editor sullo schermo per scrivere");
  EXPECT_EQ(tst1().Key("Win").face->Picture(), "C:\\Prog\\LibrCh5.jpg");
  EXPECT_TRUE(app->State().picker.TargetClass.empty()) << "no editor picked, no class recorded";
}

TEST_F(Startup, PlacesTheKeyboardAtTheBottomCentreAboveTheTaskbar) {
  // Splitter7 ends row 1 at 998: the window is 1018 wide.
  EXPECT_EQ(tst1().C("Splitter7").FormLeft(), 998);
  EXPECT_EQ(tst1().Width(), 1018);
  int rows = 0;
  for (int r = 1; r <= 5; ++r) rows += tst1().C("Panel" + std::to_string(r)).Height();
  EXPECT_EQ(tst1().Height(), rows + 55);
  EXPECT_EQ(kb().TaskbarMargin, 30);  // an 800-pixel screen
  EXPECT_EQ(tst1().Top(), 800 - tst1().Height() - 30);
  EXPECT_EQ(tst1().Left(), (1280 - 1018) / 2);
}

TEST_F(Startup, AProgramPathWithoutBackslashOpensFilesByBareName) {
  StartApp("tastiera.exe");
  EXPECT_EQ(kb().AppDir, "");
  EXPECT_EQ(tst1().Key("Win").face->Picture(), "LibrCh5.jpg");
}

TEST_F(Startup, AuxiliaryWindowsExistWithTheControlsOthersUse) {
  const std::pair<const char*, const char*> controls[] = {
      {"TFormHndl", "Timer1Hndl"},   {"TFormHndl", "RichFunzSp"},  {"TFormHndl", "EdHndl2"},
      {"TFormHndl", "Label2"},       {"TFormPred", "BitCorrDiz"},  {"TFormPred", "EdCercaParola"},
      {"TFormPred", "RichEdPred"},   {"TFormDesktop", "EditDsk"},  {"TFormTst2", "Pnl2TakeF"},
  };
  for (auto [form, control] : controls) {
    forms::Form* f = app->FindForm(form);
    ASSERT_NE(f, nullptr) << form;
    EXPECT_NE(f->Find(control), nullptr) << form << "." << control;
  }
  EXPECT_EQ(app->Pred().BitCorrDiz().GetFont().color, clr::kRed);
  EXPECT_FALSE(app->Hndl().Timer1Hndl().Enabled());
  EXPECT_EQ(app->Hndl().Timer1Hndl().Interval(), 20u);
}

}  // namespace
}  // namespace tastiera::testing
