// Zoom, placement, "Lateral", the switch between the keyboards and the help key.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "desktop/FormDesktop.h"
#include "fake/AppFixture.h"
#include "keyboard/extended/FormKeybHelp.h"
#include "keyboard/shared/Feedback.h"
#include "keyboard/shared/KeyboardForm.h"

namespace tastiera::testing {
namespace {

using Zoom = AppFixture;

// A window's place and size on the screen.
struct Rect {
  int left, top, width, height;
  bool operator==(const Rect& o) const {
    return left == o.left && top == o.top && width == o.width && height == o.height;
  }
};
std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "{" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << "}";
}
Rect RectOf(const forms::Form& f) { return {f.Left(), f.Top(), f.Width(), f.Height()}; }

// Every row starts where the one above ends, and inside a row every control starts where the
// one before it ends: nothing overlaps and nothing leaves a gap, whatever the scale.
void ExpectRowsTight(FormTst1& f) {
  int top = 0;
  for (const std::string& name : FormTst1::RowNames()) {
    forms::Control& row = f.C(name);
    EXPECT_EQ(row.Top(), top) << name;
    top = row.Bottom();
    int x = row.Children().front()->Left();
    for (auto& c : row.Children()) {
      if (c->Left() != x) ADD_FAILURE() << name << ": " << c->Name() << " at " << c->Left() << ", expected " << x;
      x = c->Right();
    }
  }
}

TEST(FontBands, ALaterBandOverridesAnEarlierOneAndNoBandKeepsTheSize) {
  const std::vector<FontBand> takeFocus = {{109, 120, 12}, {119, 135, 13}};
  EXPECT_EQ(FontSizeForWidth(takeFocus, 120, 9), 13);
  EXPECT_EQ(FontSizeForWidth(takeFocus, 118, 9), 12);
  EXPECT_EQ(FontSizeForWidth(takeFocus, 136, 9), 9);
  EXPECT_EQ(FontSizeForWidth(takeFocus, 108, 9), 9);
}

// The fit on a narrow screen scales the designed keyboard once: every row and key lies within
// a pixel of its exact place and size at the scale the keyboard's width gives, and the window
// had its final size before it was first shown.
TEST_F(Zoom, OnANarrowScreenEveryKeyLiesWithinAPixelOfExactScaling) {
  struct Box {
    std::string name;
    int left, top, width, height;
  };
  auto boxes = [](FormTst1& f) {
    std::vector<Box> all;
    for (const std::string& row : FormTst1::RowNames()) {
      forms::Control& r = f.C(row);
      all.push_back({row, r.FormLeft(), r.FormTop(), r.Width(), r.Height()});
      for (auto& c : r.Children()) {
        all.push_back({c->Name(), c->FormLeft(), c->FormTop(), c->Width(), c->Height()});
      }
    }
    return all;
  };
  const std::vector<Box> design = boxes(tst1());
  const int designLast = tst1().Key("BMen").panel->FormLeft();
  for (int width : {800, 640, 1000}) {
    SCOPED_TRACE(width);
    RestartOnScreen(width, 600);
    FormTst1& f = tst1();
    const double scale = static_cast<double>(f.Key("BMen").panel->FormLeft()) / designLast;
    const std::vector<Box> fitted = boxes(f);
    ASSERT_EQ(fitted.size(), design.size());
    for (std::size_t i = 0; i < design.size(); ++i) {
      const Box& d = design[i];
      const Box& g = fitted[i];
      EXPECT_NEAR(g.left, d.left * scale, 1.5) << g.name;
      EXPECT_NEAR(g.top, d.top * scale, 1.5) << g.name;
      EXPECT_NEAR(g.width, d.width * scale, 1.5) << g.name;
      EXPECT_NEAR(g.height, d.height * scale, 1.5) << g.name;
    }
    ExpectRowsTight(f);
    EXPECT_LE(f.Width(), width);
    EXPECT_GE(f.Left(), 0);
  }
}

// No window of the program passes the screen's edges: a keyboard wider than the screen keeps
// its left edge at 0 after any zoom step, and the dictionary opens within the screen.
TEST_F(Zoom, WindowsStayWithinTheScreen) {
  const struct {
    int w, h, zoomIn, zoomOut;
  } cases[] = {{1024, 768, 4, 1}, {1024, 768, 6, 2}, {800, 600, 3, 1}, {1280, 800, 5, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " +" + std::to_string(c.zoomIn) + " -" + std::to_string(c.zoomOut));
    RestartOnScreen(c.w, c.h);
    FormTst1& f = tst1();
    for (int i = 0; i < c.zoomIn; ++i) Tap("ImZoomP");
    for (int i = 0; i < c.zoomOut; ++i) Tap("ImZoomM");
    EXPECT_GE(f.Left(), 0);
    if (f.Width() < c.w) {
      EXPECT_LE(f.Right(), c.w);
    } else {
      EXPECT_EQ(f.Left(), 0);
    }
  }
  for (int width : {800, 1024, 1280}) {
    SCOPED_TRACE(width);
    RestartOnScreen(width, 768);
    Tap("ImWin");
    ASSERT_TRUE(app->Pred().Visible());
    EXPECT_GE(app->Pred().Left(), 0);
    EXPECT_LE(app->Pred().Right(), width) << "the close box stays on the screen";
  }
}

// However far either keyboard is zoomed out, no caption is drawn smaller than a legible size
// (a font designed smaller keeps its own).
TEST_F(Zoom, CaptionsNeverShrinkBelowALegibleSize) {
  std::map<const forms::Control*, int> designed;
  std::function<void(const forms::Control&)> collect = [&](const forms::Control& c) {
    if (!c.Caption().empty()) designed[&c] = c.GetFont().size;
    for (const auto& child : c.Children()) collect(*child);
  };
  for (bool compact : {false, true}) {
    SCOPED_TRACE(compact ? "compact" : "extended");
    RestartOnScreen(1280, 800);
    if (compact) SwitchToCompact();
    forms::Form& f = compact ? static_cast<forms::Form&>(app->Tst2()) : tst1();
    designed.clear();
    collect(f);
    ASSERT_FALSE(designed.empty());
    for (int i = 0; i < 5; ++i) {
      if (compact) {
        Tap2("Im2ZoomM");
      } else {
        Tap("ImZoomM");
      }
    }
    for (const auto& [control, size] : designed) {
      EXPECT_GE(control->GetFont().size, std::min(size, forms::kMinLegibleFontSize))
          << control->Name() << " \"" << control->Caption() << "\"";
    }
  }
}

// The first showing shrinks the keyboard (in 1 % steps) only on a screen narrower than its
// 1018 pixels; it is centred and sits above the taskbar's margin for the screen's height.
TEST_F(Zoom, FirstShowingShrinksOnlyWhenTheScreenIsNarrower) {
  const struct {
    int w, h;
    Rect shown;
  } cases[] = {
      {800, 600, {3, 323, 794, 242}},
      {1024, 768, {3, 440, 1018, 298}},
      {1366, 768, {174, 440, 1018, 298}},
      {1920, 1080, {451, 734, 1018, 298}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.w);
    RestartOnScreen(c.w, c.h);
    FormTst1& f = tst1();
    EXPECT_EQ(RectOf(f), c.shown);
    EXPECT_EQ(f.Key("ZoomM").strip->Height(), c.w < 1018 ? 0 : kStripHeight)
        << "the Zoom- key stays down after shrinking";
    ExpectRowsTight(f);
  }
}

// Each Zoom+ step grows the keyboard by about 10 %; it stays centred until it is as wide as
// the screen (then at the left edge) and rises until its top would pass 50 (then at 5).
TEST_F(Zoom, ZoomPlusStepsOnEveryScreen) {
  // clang-format off
  const struct {
    int w, h;
    Rect steps[8];
  } cases[] = {
      {800, 600, {{0, 297, 877, 268}, {0, 276, 962, 289}, {0, 253, 1055, 312}, {0, 228, 1157, 337},
                  {0, 200, 1270, 365}, {0, 170, 1394, 395}, {0, 137, 1530, 428}, {0, 100, 1680, 465}}},
      {1024, 768, {{0, 409, 1129, 329}, {0, 382, 1239, 356}, {0, 353, 1360, 385}, {0, 321, 1493, 417},
                   {0, 285, 1639, 453}, {0, 246, 1800, 492}, {0, 203, 1977, 535}, {0, 156, 2172, 582}}},
      {1366, 768, {{118, 409, 1129, 329}, {63, 382, 1239, 356}, {3, 353, 1360, 385}, {0, 321, 1493, 417},
                   {0, 285, 1639, 453}, {0, 246, 1800, 492}, {0, 203, 1977, 535}, {0, 156, 2172, 582}}},
      {1920, 1080, {{395, 703, 1129, 329}, {340, 676, 1239, 356}, {280, 647, 1360, 385}, {213, 615, 1493, 417},
                    {140, 579, 1639, 453}, {60, 540, 1800, 492}, {0, 497, 1977, 535}, {0, 450, 2172, 582}}},
  };
  // clang-format on
  for (const auto& c : cases) {
    RestartOnScreen(c.w, c.h);
    FormTst1& f = tst1();
    for (int n = 0; n < 8; ++n) {
      SCOPED_TRACE(std::to_string(c.w) + " step " + std::to_string(n + 1));
      Tap("ImZoomP");
      EXPECT_EQ(RectOf(f), c.steps[n]);
      EXPECT_EQ(f.Key("ZoomP").strip->Height(), kStripHeight) << "released";
      ExpectRowsTight(f);
    }
  }
}

// Zoom- shrinks by about 10 % a step, always centred, the bottom kept at the taskbar's margin.
TEST_F(Zoom, ZoomMinusAlwaysCentresAndHasNoTopClamp) {
  // clang-format off
  const struct {
    int w, h;
    Rect steps[5];
  } cases[] = {
      {1024, 768, {{47, 457, 929, 281}, {92, 479, 839, 259}, {133, 499, 758, 239}, {169, 517, 685, 221},
                   {202, 533, 620, 205}}},
      {800, 600, {{38, 335, 723, 230}, {73, 352, 654, 213}, {104, 367, 592, 198}, {132, 381, 536, 184},
                  {157, 393, 486, 172}}},
  };
  // clang-format on
  for (const auto& c : cases) {
    RestartOnScreen(c.w, c.h);
    FormTst1& f = tst1();
    for (int n = 0; n < 5; ++n) {
      SCOPED_TRACE(std::to_string(c.w) + " step " + std::to_string(n + 1));
      Tap("ImZoomM");
      EXPECT_EQ(RectOf(f), c.steps[n]);
      ExpectRowsTight(f);
    }
  }
}

TEST_F(Zoom, TakeFocusCaptionFollowsTheZoomPlusTable) {
  FormTst1& f = tst1();
  for (int n = 0; n < 3; ++n) Tap("ImZoomP");
  // 90 pixels grown three times by 10 % is 120: the 119-135 band comes after 109-120.
  ASSERT_EQ(f.PnlTakeF().Width(), 120);
  EXPECT_EQ(f.PnlTakeF().GetFont().size, 13);
  Tap("ImZoomM");
  EXPECT_EQ(f.PnlTakeF().Width(), 108);
  // 108 is in no band of the Zoom- table: the scaled size stays.
  EXPECT_EQ(f.PnlTakeF().GetFont().size, 12);
}

TEST_F(Zoom, WithTheDictionaryOpenTheKeyboardStaysCutAfterTheMainBlock) {
  FormTst1& f = tst1();
  Down("ImWin");
  Up("ImWin");
  ASSERT_EQ(kb().DictionaryOpen, 1);
  Tap("ImZoomM");
  EXPECT_EQ(f.Width(), f.C("Splitter3").FormLeft() + 18);
  Tap("ImZoomP");
  EXPECT_EQ(f.Width(), f.C("Splitter3").FormLeft() + 18);
}

TEST_F(Zoom, TheDesktopWritingWindowRidesOnTheKeyboard) {
  FormTst1& f = tst1();
  Down("ImFnzS");
  Up("ImFnzS");
  FormDesktop& desk = app->Desktop();
  ASSERT_TRUE(desk.Visible());
  for (const char* key : {"ImZoomP", "ImZoomM", "ImZoomM"}) {
    Tap(key);
    EXPECT_EQ(desk.Top() + desk.Height(), f.Top()) << key;
    EXPECT_EQ(desk.Left(), f.Left()) << key;
  }
}

TEST_F(Zoom, LateralStaggersRowsThreeAndFourOnceThenDisablesItself) {
  FormTst1& f = tst1();
  forms::Control& lateral = f.C("ScrolTast");
  const int rowWidth3 = f.C("Panel3").Width();
  const int enterRight = f.Key("Enter").panel->Right();
  const int shiftDRight = f.C("PnlShiftD").Right();
  Click(lateral);
  EXPECT_EQ(lateral.GetColor(), clr::kInfoBk);
  const int a = f.Key("A").panel->Width() / 2;
  EXPECT_EQ(f.Key("A").panel->FormLeft(), f.Key("Q").panel->FormLeft() + a - 10);
  EXPECT_EQ(f.Key("Z").panel->FormLeft(), f.Key("Q").panel->FormLeft() + a + 15);
  EXPECT_EQ(f.PnlCaps().Width(), 90 + a - 10);
  EXPECT_EQ(f.Key("Enter").panel->Right(), enterRight) << "row 3 keeps its width";
  EXPECT_EQ(f.C("PnlShiftD").Right(), shiftDRight) << "row 4 keeps its width";
  EXPECT_EQ(f.C("Panel3").Width(), rowWidth3);
  EXPECT_TRUE(lateral.Enabled());
  Click(lateral);
  EXPECT_FALSE(lateral.Enabled()) << "the offset is given at start only";
  EXPECT_EQ(f.PnlCaps().Width(), 90 + a - 10);
}

TEST_F(Zoom, LateralPressPutsTheDictionaryAtTheCompactKeyboardsRightEdge) {
  Down("ScrolTast");
  EXPECT_EQ(app->Pred().Left(), tst2().Right());
}

TEST_F(Zoom, SwitchToTheCompactKeyboardAndBack) {
  RestartOnScreen(1024, 768);
  kb().SoundOn = 0;
  kb().MirrorOn = 0;
  SwitchToCompact();
  FormTst2& c = tst2();
  EXPECT_TRUE(c.Visible());
  EXPECT_FALSE(tst1().Visible());
  EXPECT_TRUE(c.TopMost());
  EXPECT_EQ(tst1().Left(), 0);
  EXPECT_EQ(kb().SoundOn, 1);
  EXPECT_EQ(kb().MirrorOn, 1);
  EXPECT_EQ(c.Key("2Win").face->Picture(), "C:\\Prog\\LibrCh5.jpg");
  EXPECT_EQ(c.Caption(), "  Premi TakeFocus, poi seleziona un editor sullo schermo per scrivere");
  EXPECT_EQ(c.Width(), c.C("Splitter22").FormLeft() + 18);
  int rows = 0;
  for (const std::string& r : FormTst2::RowNames()) rows += c.C(r).Height();
  EXPECT_EQ(c.Height(), rows + 56);
  EXPECT_EQ(c.Top() + c.Height(), 768 - 30);
  EXPECT_EQ(c.Left(), (1024 - c.Width()) / 2);

  kb().SoundOn = 0;
  Click(*c.Key("2Gran").face);
  EXPECT_FALSE(c.Visible());
  EXPECT_TRUE(tst1().Visible());
  EXPECT_EQ(kb().SoundOn, 1);
  EXPECT_EQ(tst1().Width(), 1018);
  EXPECT_EQ(tst1().Left(), (1024 - 1018) / 2);
  EXPECT_EQ(tst1().Top() + tst1().Height(), 768 - 30);
}

TEST_F(Zoom, ClosingTheCompactKeyboardBringsBackTheExtendedOnePlacedAsAtStart) {
  SwitchToCompact();
  Tap("ImZoomP");  // a key of the hidden keyboard: its size changes but it stays hidden
  tst2().Close();
  EXPECT_FALSE(tst2().Visible());
  EXPECT_TRUE(tst1().Visible());
  EXPECT_EQ(tst1().Width(), tst1().C("Splitter7").FormLeft() + 20);
  EXPECT_EQ(tst1().Left(), (1280 - tst1().Width()) / 2);
}

// A tablet's screen at 200 % is small in model pixels: a portrait 800 x 1280 is 400 x 640, a
// landscape 1280 x 800 is 640 x 400. Each keyboard, as it first shows there, lies whole on the
// screen above the taskbar's margin, and so does every key of it (the compact keyboard is
// 435 pixels wide as designed, the extended one 1018).
TEST_F(Zoom, BothKeyboardsLieWholeOnATabletScreenAtTwiceTheResolution) {
  const struct {
    int w, h;
  } screens[] = {{400, 640}, {640, 400}};
  for (const auto& screen : screens) {
    for (bool compact : {false, true}) {
      SCOPED_TRACE(std::to_string(screen.w) + "x" + std::to_string(screen.h) +
                   (compact ? " compact" : " extended"));
      RestartOnScreen(screen.w, screen.h);
      if (compact) SwitchToCompact();
      KeyboardForm& f = compact ? static_cast<KeyboardForm&>(tst2()) : tst1();
      ASSERT_TRUE(f.Visible());
      EXPECT_GE(f.Left(), 0);
      EXPECT_GE(f.Top(), 0);
      EXPECT_LE(f.Right(), screen.w);
      EXPECT_LE(f.Bottom(), screen.h - kb().TaskbarMargin);
      for (const auto& [name, key] : f.Keys()) {
        const forms::Control& panel = *key.panel;
        if (!panel.Visible()) continue;
        // The client area lies inside the window's frame: a key within it is on the screen.
        EXPECT_GE(panel.FormLeft(), 0) << name;
        EXPECT_GE(panel.FormTop(), 0) << name;
        EXPECT_LE(panel.FormLeft() + panel.Width(), f.Width()) << name;
        EXPECT_LE(panel.FormTop() + panel.Height(), f.Height()) << name;
        EXPECT_GT(panel.Width(), 0) << name;
      }
    }
  }
}

class CompactZoom : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    SwitchToCompact();
  }
  int S30() { return tst2().C("Splitter30left").FormLeft(); }
  int S23() { return tst2().C("Splitter23Diz").FormLeft(); }
};

// Zoom+ on the compact keyboard: it keeps its left edge until it would run off the screen's
// right one (then at 0), takes a taller frame once it is about as wide as the screen, and
// rises until its top would pass 50 (then at 5).
TEST_F(CompactZoom, ZoomPlusFramesByTheScreenWidthAndHoldsTheTopAtFive) {
  // clang-format off
  const struct {
    int w, h;
    Rect shown;
    Rect steps[8];
  } cases[] = {
      {1024, 768, {211, 370, 601, 368}, {{211, 334, 664, 404}, {211, 300, 728, 438}, {211, 262, 798, 476}, {0, 220, 875, 518},
                   {0, 174, 960, 564}, {0, 110, 1054, 628}, {0, 55, 1157, 683}, {0, 5, 1270, 744}}},
      {1920, 1080, {659, 664, 601, 368}, {{659, 628, 664, 404}, {659, 594, 728, 438}, {659, 556, 798, 476}, {659, 514, 875, 518},
                    {659, 468, 960, 564}, {659, 418, 1054, 614}, {659, 363, 1157, 669}, {659, 302, 1270, 730}}},
  };
  // clang-format on
  for (const auto& c : cases) {
    RestartOnScreen(c.w, c.h);
    SwitchToCompact();
    ASSERT_EQ(RectOf(tst2()), c.shown);
    for (int n = 0; n < 8; ++n) {
      SCOPED_TRACE(std::to_string(c.w) + " step " + std::to_string(n + 1));
      Tap2("Im2ZoomP");
      EXPECT_EQ(RectOf(tst2()), c.steps[n]);
    }
  }
}

TEST_F(CompactZoom, ZoomMinusCentresAndMovesTheDesktopWindowAlong) {
  FormTst2& c = tst2();
  Down2("Im2FnzS");
  Up2("Im2FnzS");
  FormDesktop& desk = app->Desktop();
  ASSERT_TRUE(desk.Visible());
  EXPECT_EQ(desk.Top() + desk.Height(), c.Top());
  const Rect steps[] = {{366, 437, 548, 333}, {392, 465, 496, 305}, {415, 490, 449, 280}};
  for (const Rect& step : steps) {
    Tap2("Im2ZoomM");
    EXPECT_EQ(RectOf(c), step);
    EXPECT_EQ(desk.Top() + desk.Height(), c.Top());
    EXPECT_EQ(desk.Left(), c.Left());
  }
  // Zoom+ does not move it.
  const int deskTop = desk.Top();
  Tap2("Im2ZoomP");
  EXPECT_EQ(desk.Top(), deskTop);
}

TEST_F(CompactZoom, TheNumericBlockStaysHiddenThroughZoomSteps) {
  FormTst2& c = tst2();
  Tap2("Im2GranPicc");
  EXPECT_EQ(app->State().compact.NumericBlockHidden, 1);
  EXPECT_EQ(c.Width(), S23() + 12);
  Tap2("Im2ZoomP");
  EXPECT_EQ(c.Width(), S23() + 23);
  Tap2("Im2ZoomM");
  Tap2("Im2ZoomM");
  EXPECT_EQ(c.Width(), S23() + 23);
  Tap2("Im2GranPicc");
  EXPECT_EQ(app->State().compact.NumericBlockHidden, 0);
  EXPECT_EQ(c.Width(), S30() + 23);
}

TEST_F(CompactZoom, SinDestTwiceWithTheDictionaryOpenSwapsSidesEachTime) {
  FormTst2& c = tst2();
  FormPred& pred = app->Pred();
  Down2("Im2Win");
  Up2("Im2Win");
  ASSERT_TRUE(pred.Visible());
  EXPECT_EQ(pred.Left(), 0) << "opened with the keyboard not at the left: dictionary at the left";
  Click(c.ScrolTast2());
  EXPECT_EQ(app->State().compact.KeyboardAtLeft, 1);
  EXPECT_EQ(c.Left(), 0);
  EXPECT_EQ(pred.Right(), 1280);
  Click(c.ScrolTast2());
  EXPECT_EQ(app->State().compact.KeyboardAtLeft, 0);
  EXPECT_EQ(c.Right(), 1280);
  EXPECT_EQ(pred.Left(), 0);
  // Closed and opened again while the keyboard is at the left: the dictionary opens right.
  Click(c.ScrolTast2());
  Down2("Im2Win");
  Down2("Im2Win");
  EXPECT_EQ(pred.Right(), 1280);
  EXPECT_EQ(c.Key("2Win").face->Picture(), "C:\\Prog\\LibrAp2.jpg");
}

// The help key shows its guide at the top of the screen, and again there when pressed while
// the guide is shown (the window itself: GuideWindowsTest).
TEST_F(Zoom, HelpKeyShowsTheGuideAtTheTop) {
  FormKeybHelp& help = app->KeybHelp();
  Down("ImInfo");
  EXPECT_TRUE(help.Visible());
  EXPECT_EQ(help.Top(), 1);
  EXPECT_EQ(tst1().Key("Info").strip->Height(), 0);
  Up("ImInfo");
  EXPECT_EQ(tst1().Key("Info").strip->Height(), kStripHeight);
  help.SetTop(300);
  Down("ImInfo");
  EXPECT_EQ(help.Top(), 1);
}

}  // namespace
}  // namespace tastiera::testing
