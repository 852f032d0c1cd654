// The compact keyboard window.
//
// [SECTION] Layout: the rows come from the key tables (KeyboardForm::BuildRows)
// [SECTION] Creation and handlers
// [SECTION] Dictionary key
// [SECTION] Zoom, numeric block, "Sin/Dest", back to the extended keyboard, closing
#include "keyboard/compact/FormTst2.h"

#include <algorithm>

#include "base/Program.h"
#include "base/ProgramFolder.h"

namespace tastiera {

using forms::Control;
using forms::MouseEvent;

namespace {

// Caption font tables after Zoom+ (width band -> size, applied in order) and Zoom-.
const std::vector<FontBand> kTakeFocusZoomIn = {{61, 70, 6},   {71, 80, 7},    {81, 95, 8},
                                                {96, 108, 11}, {109, 118, 12}, {119, 133, 13},
                                                {134, 158, 14}, {159, 200, 16}};
const std::vector<FontBand> kSinDestZoomIn = {{11, 21, 3}, {22, 32, 4}, {34, 38, 5},
                                              {40, 42, 6}, {43, 49, 7}, {50, 55, 8},
                                              {56, 60, 9}, {61, 70, 10}, {71, 80, 12}};
const std::vector<FontBand> kSwitchZoomIn = {{11, 21, 4}, {22, 32, 5}, {34, 38, 6},
                                             {40, 42, 7}, {43, 49, 8}, {50, 55, 9},
                                             {56, 60, 10}, {61, 70, 11}, {71, 80, 12}};
const std::vector<FontBand> kBackZoomIn = {{11, 21, 3}, {22, 32, 5}, {34, 38, 6},
                                           {40, 42, 7}, {43, 49, 8}, {50, 55, 9},
                                           {56, 60, 10}, {61, 70, 11}, {71, 80, 12}};
const std::vector<FontBand> kTakeFocusZoomOut = {{81, 90, 8}, {71, 80, 7}, {61, 70, 6}};
const std::vector<FontBand> kSmallPanelZoomOut = {{39, 44, 7}, {31, 38, 6}};

void Fit(Control& panel, const std::vector<FontBand>& table) { FitCaption(panel, table); }

}  // namespace

// [SECTION] Layout -----------------------------------------------------------------------------

FormTst2::FormTst2(Program& app)
    : KeyboardForm(app, "TFormTst2", KeyboardId::kCompact, CompactKeyboard()) {
  // Hidden until the user switches to it: its windows are made then, not at start.
  SetRealiseWhenShown(true);
  const int rowsHeight = BuildRows();
  SetBounds(0, 0, C("Splitter30left").FormLeft() + 23, rowsHeight + 56);
  BindHandlers();
}

const std::vector<std::string>& FormTst2::RowNames() {
  static const std::vector<std::string> rows = {"Panel21", "Panel22", "Panel23",
                                                "Panel24", "Panel25", "Panel26"};
  return rows;
}

// [SECTION] Creation and handlers --------------------------------------------------------------

void FormTst2::FormCreate() {
  const KeyboardState& k = kb();
  SetTopMost(true);
  LoadPictures();
  SetCaption(kStartCaption);
  // The switches show the state they switch: tick and highlight are on from the start.
  Look().SoundLit = k.SoundOn == 1 ? 1 : 0;
  Look().MirrorLit = k.MirrorOn == 1 ? 1 : 0;
  ShowSwitches();
}

void FormTst2::BindHandlers() {
  BindSharedKeys();
  BindKey("2BarraSp", [this](const MouseEvent&) { SpaceMouseDown("2BarraSp"); },
          [this](const MouseEvent& ev) { SpaceMouseUp("2BarraSp", ev); });
  BindShiftKey("2SchiftS");
  BindKey("2Canc", [this](const MouseEvent& ev) { BackspaceMouseDown("2Canc", ev); },
          [this](const MouseEvent&) { BackspaceMouseUp("2Canc", false, true); });
  BindKey("2Del", [this](const MouseEvent& ev) { DelMouseDown("2Del", ev); },
          [this](const MouseEvent&) { DelMouseUp("2Del"); });
  BindKey("2Enter", [this](const MouseEvent& ev) { EnterMouseDown("2Enter", ev, false); },
          [this](const MouseEvent&) { EnterMouseUp("2Enter"); });
  const std::pair<const char*, unsigned> arrows[] = {
      {"2FrSin", vk::kLeft}, {"2FrDs", vk::kRight}, {"2FrSu", vk::kUp}, {"2FrGiu", vk::kDown}};
  for (auto [name, code] : arrows) {
    std::string s = name;
    unsigned v = code;
    BindKey(s, [this, s, v](const MouseEvent&) { ArrowMouseDown(s, v); },
            [this, s, v](const MouseEvent&) { ArrowMouseUp(s, v); });
  }
  auto stripUp = [this](std::string s) {
    return [this, s](const MouseEvent&) { StripUp(s); };
  };
  BindKey(
      "2Win", [this](const MouseEvent&) { Im2WinMouseDown(); }, stripUp("2Win"));
  BindKey("2ZoomP", [this](const MouseEvent&) { Im2ZoomPMouseDown(); }, stripUp("2ZoomP"));
  BindKey("2ZoomM", [this](const MouseEvent&) { Im2ZoomMMouseDown(); }, stripUp("2ZoomM"));
  BindKey("2GranPicc", [this](const MouseEvent&) { Im2GranPiccMouseDown(); },
          stripUp("2GranPicc"));
  BindKey(
      "2Gran", [this](const MouseEvent&) { StripDown("2Gran"); }, stripUp("2Gran"));
  BindClick("2Gran", [this] { Im2GranClick(); });
  ScrolTast2().onClick = [this] { ScrolTast2Click(); };
  onHide = [this] { FormHide(); };
  onClose = [this] { FormClose(); };

  ScrolTast2().SetHint("Scosta la tastiera a destra o sinistra");
  Key("2GranPicc").face->SetHint("Con/senza tast. numerico");
  Key("2Gran").face->SetHint("Torna alla tastiera grande");
}

// [SECTION] Dictionary key ---------------------------------------------------------------------

void FormTst2::Im2WinMouseDown() {
  IWindowSystem& w = app_.GetPlatform().windows;
  DictionaryKeyDown([] {},
                    // The dictionary stands at the edge opposite the keyboard.
                    [this, &w](int width) {
                      return st().compact.KeyboardAtLeft == 1 ? w.ScreenWidth() - width : 0;
                    },
                    [] {});
}

// [SECTION] Zoom, numeric block, "Sin/Dest", back, closing -------------------------------------

void FormTst2::FitCaptions(bool zoomIn) {
  if (zoomIn) {
    Fit(Pnl2TakeF(), kTakeFocusZoomIn);
    Fit(ScrolTast2(), kSinDestZoomIn);
    Fit(Mirror2(), kSwitchZoomIn);
    Fit(SoundK2(), kSwitchZoomIn);
    Fit(C("PnlEsci2"), kBackZoomIn);
  } else {
    Fit(Pnl2TakeF(), kTakeFocusZoomOut);
    for (const char* name : {"ScrolTast2", "Mirror2", "SoundK2", "PnlEsci2"}) {
      Fit(C(name), kSmallPanelZoomOut);
    }
  }
}

int FormTst2::CutWidth(int extra) {
  const char* edge = st().compact.NumericBlockHidden == 1 ? "Splitter23Diz" : "Splitter30left";
  return C(edge).FormLeft() + extra;
}

void FormTst2::Im2ZoomPMouseDown() {
  KeyboardState& k = kb();
  IWindowSystem& w = app_.GetPlatform().windows;
  StripDown("2ZoomP");
  ScaleRows(RowNames(), 110, 100);
  FitCaptions(true);
  k.TaskbarMargin = TaskbarMarginFor(w.ScreenHeight(), k.TaskbarMargin);
  const int s30 = C("Splitter30left").FormLeft();
  SetWidth(s30 + 31);
  SetHeight(RowsHeightAll() + 75);
  SetTop(w.ScreenHeight() - Height() - k.TaskbarMargin);
  if (Width() < w.ScreenWidth()) {
    SetWidth(s30 + 23);
    SetHeight(RowsHeightAll() + 61);
    SetTop(w.ScreenHeight() - Height() - k.TaskbarMargin);
  }
  if (st().compact.KeyboardAtLeft == 1) app_.Dictionary().Window().SetLeft(0);
  if (Top() <= 50) SetTop(5);
  const int edge = st().compact.NumericBlockHidden == 1 ? C("Splitter23Diz").FormLeft() : s30;
  SetWidth(edge + 23);
  if (w.ScreenWidth() < Left() + edge + 11) SetLeft(0);
}

void FormTst2::Im2ZoomMMouseDown() {
  KeyboardState& k = kb();
  IWindowSystem& w = app_.GetPlatform().windows;
  forms::Form& pred = app_.Dictionary().Window();
  StripDown("2ZoomM");
  ScaleRows(RowNames(), 90, 100);
  FitCaptions(false);
  k.TaskbarMargin = TaskbarMarginFor(w.ScreenHeight(), k.TaskbarMargin);
  SetWidth(C("Splitter30left").FormLeft() + 23);
  SetHeight(RowsHeightAll() + 52);
  SetTop(w.ScreenHeight() - Height() - k.TaskbarMargin);
  SetLeft(Width() < w.ScreenWidth() ? (w.ScreenWidth() - Width()) / 2 : 0);
  CarryDesktopWindow();
  if (k.DictionaryOpen == 1 &&
      w.ScreenWidth() < Left() + C("Splitter23Diz").FormLeft() + 23 + pred.Width()) {
    pred.SetLeft(w.ScreenWidth() - pred.Width());
  }
  SetWidth(CutWidth(23));
}

void FormTst2::Im2GranPiccMouseDown() {
  CompactState& c = st().compact;
  StripDown("2GranPicc");
  if (c.NumericBlockHidden == 1) {
    SetWidth(C("Splitter30left").FormLeft() + 23);
    c.NumericBlockHidden = 0;
  } else {
    // The toggle itself, at the end of the middle column, stays in view.
    SetWidth(C("Splitter23Diz").FormLeft() + 12);
    c.NumericBlockHidden = 1;
  }
  if (c.KeyboardAtLeft == 1) SetLeft(0);
}

void FormTst2::ScrolTast2Click() {
  CompactState& c = st().compact;
  IWindowSystem& w = app_.GetPlatform().windows;
  forms::Form& pred = app_.Dictionary().Window();
  const bool dictionary = kb().DictionaryOpen == 1;
  if (c.KeyboardAtLeft == 1) {
    c.KeyboardAtLeft = 0;
    SetLeft(w.ScreenWidth() - Width());
    if (dictionary) pred.SetLeft(0);
  } else {
    c.KeyboardAtLeft = 1;
    SetLeft(0);
    if (dictionary) pred.SetLeft(w.ScreenWidth() - pred.Width());
  }
}

void FormTst2::Im2GranClick() { app_.Keyboards().SwitchTo(KeyboardId::kExtended); }

void FormTst2::TakeOver() {
  KeyboardState& k = kb();
  IWindowSystem& w = app_.GetPlatform().windows;
  SetTopMost(true);
  k.SoundOn = 1;
  k.MirrorOn = 1;
  // The switches show what is on.
  LightSwitches();
  ShowBook(false);
  SetCaption(kStartCaption);
  k.TaskbarMargin = TaskbarMarginFor(w.ScreenHeight(), k.TaskbarMargin);
  ShrinkToFit(w.ScreenWidth(), w.ScreenHeight() - k.TaskbarMargin);
  SetWidth(C("Splitter22").FormLeft() + 18);
  SetHeight(RowsHeightAll() + 56);
  SetTop(std::max(0, w.ScreenHeight() - Height() - k.TaskbarMargin));
  SetLeft(std::max(0, (w.ScreenWidth() - Width()) / 2));
}

int FormTst2::SizeAtScale(int percent, bool height) {
  // As ScaleRows would leave it: each edge scaled on its own, the rows stacked from the top.
  if (height) {
    int rows = 0;
    for (const std::string& name : RowNames()) {
      const Control& row = C(name);
      rows += forms::ScaleValue(row.Top() + row.Height(), percent, 100) -
              forms::ScaleValue(row.Top(), percent, 100);
    }
    return rows + 56;
  }
  int left = 0;
  for (const Control* c = &C("Splitter22"); c && c != this; c = c->Parent()) {
    left += forms::ScaleValue(c->Left(), percent, 100);
  }
  return left + 18;
}

void FormTst2::ShrinkToFit(int screenWidth, int screenHeight) {
  if (SizeAtScale(100, false) <= screenWidth && SizeAtScale(100, true) <= screenHeight) return;
  // As the extended keyboard's fit: the largest scale, to the percent, at which the whole
  // keyboard (numeric block included) lies on the screen above the taskbar, in one step.
  int percent = 99;
  while (percent > 1 &&
         (SizeAtScale(percent, false) > screenWidth || SizeAtScale(percent, true) > screenHeight))
    --percent;
  ScaleRows(RowNames(), percent, 100);
  FitCaptions(false);
}

void FormTst2::FormHide() { app_.Keyboards().Show(KeyboardId::kExtended); }

void FormTst2::FormClose() { app_.Keyboards().BackToExtended(); }

}  // namespace tastiera
