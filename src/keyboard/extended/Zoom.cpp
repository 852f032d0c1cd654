// Vector zoom and placement of the extended keyboard, the shrink to fit at its showing, the
// "Lateral" row offset, the switch to the compact keyboard and the help key.
#include <algorithm>

#include "base/Program.h"
#include "base/ProgramFolder.h"
#include "keyboard/extended/FormKeybHelp.h"
#include "keyboard/extended/FormTst1.h"

namespace tastiera {

using forms::Control;

namespace {

// Caption font tables: width band (inclusive) -> font size, applied in order.
const std::vector<FontBand> kTakeFocusZoomIn = {{61, 70, 6},   {71, 80, 7},   {81, 95, 8},
                                                {96, 108, 11}, {109, 120, 12}, {119, 135, 13},
                                                {134, 160, 14}, {159, 200, 16}};
const std::vector<FontBand> kLateralZoomIn = {{11, 22, 3}, {22, 32, 4}, {34, 38, 5},
                                              {40, 43, 6}, {43, 49, 7}, {50, 55, 8},
                                              {56, 62, 9}, {61, 70, 10}, {71, 80, 12}};
const std::vector<FontBand> kMirrorZoomIn = {{11, 22, 4}, {22, 32, 5}, {34, 38, 6},
                                             {40, 43, 7}, {43, 59, 8}, {50, 55, 9},
                                             {56, 62, 10}, {61, 70, 11}, {71, 80, 12}};
const std::vector<FontBand> kSoundZoomIn = {{11, 22, 4}, {22, 32, 5}, {34, 38, 6},
                                            {40, 43, 7}, {43, 49, 8}, {50, 55, 9},
                                            {56, 62, 10}, {61, 70, 11}, {71, 80, 12}};
const std::vector<FontBand> kExitZoomIn = {{11, 22, 3}, {22, 32, 5}, {34, 38, 6},
                                           {40, 43, 7}, {43, 49, 8}, {50, 55, 9},
                                           {56, 62, 10}, {61, 70, 11}, {71, 80, 12}};
const std::vector<FontBand> kTakeFocusZoomOut = {{81, 90, 8}, {71, 80, 7}, {61, 70, 6}};
const std::vector<FontBand> kSmallPanelZoomOut = {{39, 44, 7}, {31, 38, 6}};

void Fit(Control& panel, const std::vector<FontBand>& table) { FitCaption(panel, table); }

// Widens `first` by `delta` and narrows `last` by as much; the keys between them move along,
// so the row keeps its total width. Mirrors lying in the moved keys' panels stay where they
// were on screen, within their panel.
void StretchRowSegment(Control& first, Control& last, int delta) {
  Control& row = *first.Parent();
  const int from = first.Left();
  const int to = last.Left();
  for (auto& c : row.Children()) {
    Control& k = *c;
    if (&k == &first) {
      k.SetWidth(k.Width() + delta);
    } else if (&k == &last) {
      k.SetBounds(k.Left() + delta, k.Top(), k.Width() - delta, k.Height());
    } else if (k.Left() > from && k.Left() < to) {
      k.SetLeft(k.Left() + delta);
    }
  }
}

}  // namespace

const std::vector<std::string>& FormTst1::RowNames() {
  static const std::vector<std::string> rows = {"Panel1", "Panel2", "Panel3", "Panel4", "Panel5"};
  return rows;
}

void FormTst1::FitCaptions(bool zoomIn) {
  if (zoomIn) {
    Fit(PnlTakeF(), kTakeFocusZoomIn);
    Fit(C("ScrolTast"), kLateralZoomIn);
    Fit(C("Mirror"), kMirrorZoomIn);
    Fit(C("SoundK"), kSoundZoomIn);
    Fit(C("PnlEsci"), kExitZoomIn);
  } else {
    Fit(PnlTakeF(), kTakeFocusZoomOut);
    for (const char* name : {"ScrolTast", "Mirror", "SoundK", "PnlEsci"}) {
      Fit(C(name), kSmallPanelZoomOut);
    }
  }
}

void FormTst1::ImZoomPMouseDown() {
  KeyboardState& k = kb();
  IWindowSystem& w = app_.GetPlatform().windows;
  StripDown("ZoomP");
  ScaleRows(RowNames(), 110, 100);
  FitCaptions(true);
  k.TaskbarMargin = TaskbarMarginFor(w.ScreenHeight(), k.TaskbarMargin);
  SetWidth(C("Splitter7").FormLeft() + 31);
  SetHeight(RowsHeight(RowNames()) + 62);
  SetTop(w.ScreenHeight() - Height() - k.TaskbarMargin);
  // Past the screen's width the keyboard is pinned to the left edge.
  SetLeft(Width() < w.ScreenWidth() ? (w.ScreenWidth() - Width()) / 2 : 0);
  CarryDesktopWindow();
  if (k.DictionaryOpen == 1) SetWidth(C("Splitter3").FormLeft() + 18);
  // Taller than the screen: the title bar stays reachable.
  if (Top() <= 50) SetTop(5);
}

void FormTst1::ImZoomMMouseDown() {
  KeyboardState& k = kb();
  IWindowSystem& w = app_.GetPlatform().windows;
  StripDown("ZoomM");
  ScaleRows(RowNames(), 90, 100);
  FitCaptions(false);
  k.TaskbarMargin = TaskbarMarginFor(w.ScreenHeight(), k.TaskbarMargin);
  SetWidth(C("Splitter7").FormLeft() + 31);
  SetHeight(RowsHeight(RowNames()) + 62);
  SetTop(w.ScreenHeight() - Height() - k.TaskbarMargin);
  // Centred, or at the left edge while still wider than the screen.
  SetLeft(LeftOnScreen((w.ScreenWidth() - Width()) / 2, Width(), w.ScreenWidth()));
  CarryDesktopWindow();
  if (k.DictionaryOpen == 1) SetWidth(C("Splitter3").FormLeft() + 18);
}

void FormTst1::FormShow() { ShrinkToFit(); }

int FormTst1::WidthAtScale(int percent) {
  // The last key's left edge as ScaleBy would scale each level of it, plus the margin.
  int left = 0;
  for (const Control* c = Key("BMen").panel; c && c != this; c = c->Parent()) {
    left += forms::ScaleValue(c->Left(), percent, 100);
  }
  return left + 60;
}

void FormTst1::ShrinkToFit() {
  KeyboardState& k = kb();
  IWindowSystem& w = app_.GetPlatform().windows;
  const int screen = w.ScreenWidth();
  if (screen >= Width()) return;
  // The largest scale, to the percent, at which the keyboard fits, applied in one step: every
  // edge is then within a pixel of exact scaling (shrinking 1 % at a time rounded rounded
  // edges again and again, and edges of 50 pixels or less never moved).
  int percent = 99;
  while (percent > 1 && WidthAtScale(percent) > screen) --percent;
  Key("ZoomM").strip->SetHeight(0);
  ScaleRows(RowNames(), percent, 100);
  SetHeight(C("Panel5").FormTop() + C("Panel5").Height() + 55);
  SetWidth(Key("BMen").panel->FormLeft() + 60);
  FitCaptions(false);
  k.TaskbarMargin = TaskbarMarginFor(w.ScreenHeight(), k.TaskbarMargin);
  SetTop(w.ScreenHeight() - Height() - k.TaskbarMargin);
  SetLeft(std::max(0, (screen - Width()) / 2));
}

void FormTst1::ImGranPiccClick() { app_.Keyboards().SwitchTo(KeyboardId::kCompact); }

void FormTst1::ScrolTastMouseDown() {
  app_.Dictionary().Window().SetLeft(app_.Keyboards().Window(KeyboardId::kCompact).Right());
}

void FormTst1::ScrolTastClick() {
  Control& lateral = C("ScrolTast");
  LateralState& state = st().lateral;
  if (state == LateralState::kLocked) return;
  if (Key("Q").panel->FormLeft() != Key("A").panel->FormLeft()) {
    // The rows were staggered once already: the offset is given at start only.
    state = LateralState::kLocked;
    lateral.SetEnabled(false);
    return;
  }
  Control& caps = PnlCaps();
  Control& enter = *Key("Enter").panel;
  Control& shiftS = C("PnlShiftS");
  Control& shiftD = C("PnlShiftD");
  if (state == LateralState::kAligned) {
    state = LateralState::kStaggered;
    lateral.SetColor(clr::kInfoBk);
    const int a = Key("A").panel->Width() / 2;
    StretchRowSegment(caps, enter, a - 10);
    StretchRowSegment(shiftS, shiftD, a + 15);
  } else {
    state = LateralState::kAligned;
    lateral.SetColor(clr::kBtnFace);
    // The wide keys go back to the width of two keys.
    const int wide = 2 * Key("Q").panel->Width();
    StretchRowSegment(caps, enter, wide - caps.Width());
    StretchRowSegment(shiftS, shiftD, wide - shiftS.Width());
  }
}

void FormTst1::ImInfoMouseDown() {
  FormKeybHelp& help = *help_;
  help.Show();
  help.SetTop(1);
  StripDown("Info");
  help.SetHeight(help.GroupBox1().Height() + 40);
  help.SetWidth(help.GroupBox1().Width() + 20);
}

}  // namespace tastiera
