// The compact keyboard window.
//
// [SECTION] Layout: rows, key panels, faces, strips, mirrors and clear faces
// [SECTION] Creation and handlers
// [SECTION] Dictionary key
// [SECTION] Zoom, numeric block, "Sin/Dest", back to the extended keyboard, closing
#include "keyboard/compact/FormTst2.h"

#include <cassert>

#include "app/Application.h"
#include "base/ProgramFolder.h"
#include "app/TargetPicker.h"
#include "dictionary/FormPred.h"
#include "keyboard/compact/CompactKeyTable.h"
#include "keyboard/core/Feedback.h"
#include "keyboard/extended/FormTst1.h"

namespace tastiera {

using forms::Control;
using forms::Kind;
using forms::MouseEvent;

namespace {

const char kStartCaption[] = "  Premi TakeFocus, poi seleziona un editor sullo schermo per scrivere";

// Keys whose highlight lies in their own panel at the face's full height, and its name.
std::string OwnMirrorName(const std::string& key) {
  if (key == "2BarraSp") return "MirBarraSp2";
  if (key == "2Canc" || key == "2Del" || key == "2Enter") return "Mir" + key;
  return {};
}

std::string FacePicture(const std::string& name) {
  if (name == "2Win") return "LibrCh5.jpg";
  if (name == "2QMB") return "GRIFF2.JPG";
  return "tasti\\Im" + name + ".bmp";
}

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

void Fit(Control& panel, const std::vector<FontBand>& table) {
  panel.SetFontSize(FontSizeForWidth(table, panel.Width(), panel.GetFont().size));
}

}  // namespace

// [SECTION] Layout -----------------------------------------------------------------------------

FormTst2::FormTst2(Application& app) : KeyboardForm(app, "TFormTst2", "2Caps") {
  // Hidden until the user switches to it: its 250-odd windows are made then, not at start.
  SetRealiseWhenShown(true);
  BuildLayout();
  BindHandlers();
}

const std::vector<std::string>& FormTst2::RowNames() {
  static const std::vector<std::string> rows = {"Panel21", "Panel22", "Panel23",
                                                "Panel24", "Panel25", "Panel26"};
  return rows;
}

void FormTst2::BuildLayout() {
  const auto& rows = CompactLayout();
  const int keyHeight = kRowHeight - 2;
  int y = 0;
  std::vector<std::vector<Control*>> rowPanels(rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::string rowNo = std::to_string(r + 21);
    Control& row = Place(*this, Kind::kPanel, "Panel" + rowNo, 0, y, 0, kRowHeight);
    row.SetBorderWidth(1);
    int x = 0;
    Place(row, Kind::kSplitter, "Split" + rowNo + "A", x, 0, 2, keyHeight);
    x += 2;
    for (const LayoutSlot& slot : rows[r].slots) {
      if (slot.kind == SlotKind::kSplitter) {
        Place(row, Kind::kSplitter, slot.name, x, 0, 2, keyHeight).SetColor(clr::kInfoBk);
        x += 2;
        continue;
      }
      const int w = slot.units * kKeyWidth;
      if (slot.kind == SlotKind::kCaptioned) {
        Control& p = Place(row, Kind::kPanel, slot.name, x, 0, w, keyHeight);
        p.SetBorderWidth(1);
        p.SetCaption(slot.label);
        if (slot.name == "Pnl2TakeF") {
          p.SetFont({"Verdana", 9, clr::kNavy, true});
        } else if (slot.name == "ScrolTast2") {
          p.SetFont({"Tahoma", 7, clr::kNavy, false});
        } else {
          p.SetFont({"Tahoma", 9, clr::kNavy, false});
        }
        rowPanels[r].push_back(&p);
        x += w;
        continue;
      }
      KeyControls& k = PlaceKey(row, slot, x, w, keyHeight, OwnMirrorName(slot.name),
                                FindCompactCharKey(slot.name), slot.name.substr(1));
      rowPanels[r].push_back(k.panel);
      x += w;
    }
    // The right end: Splitter30left on the first row, Splitter22 on the second (the widths of
    // the window are measured from them).
    const std::string endName = r == 0 ? "Splitter30left" : r == 1 ? "Splitter22" : "Split" + rowNo + "F";
    Place(row, Kind::kSplitter, endName, x, 0, 2, keyHeight);
    x += 2;
    // The row's window draws its keys and splitters: a window each would cost the start-up
    // most of its time.
    for (const auto& part : row.Children()) part->SetWindowless(true);
    row.SetWidth(x + 2);
    y += row.Height();
  }
  // A letter's mirror lies in the key directly above it.
  for (std::size_t r = 1; r < rows.size(); ++r) {
    for (const LayoutSlot& slot : rows[r].slots) {
      const CharKeyRow* ck = FindCompactCharKey(slot.name);
      if (!ck || ck->press != PressPicture::kMirror) continue;
      KeyControls& k = keys_[slot.name];
      const int keyLeft = k.panel->FormLeft();
      Control* above = nullptr;
      for (Control* p : rowPanels[r - 1]) {
        if (p->FormLeft() <= keyLeft && keyLeft < p->FormLeft() + p->Width()) above = p;
      }
      assert(above && "every letter of the compact keyboard has a key above it");
      k.mirror = &above->Add(Kind::kImage, "Mir" + slot.name);
      k.mirror->SetBounds(keyLeft - above->FormLeft(), above->ClientHeight(),
                          k.panel->ClientWidth(), 0);
      k.mirror->SetAnchorBottom(true);
    }
  }
  SetBounds(0, 0, C("Splitter30left").FormLeft() + 23, y + 56);
}

// [SECTION] Creation and handlers --------------------------------------------------------------

void FormTst2::FormCreate() {
  const KeyboardState& k = kb();
  SetTopMost(true);
  for (auto& [name, key] : keys_) {
    key.face->SetPicture(k.AppDir + FacePicture(name));
    if (key.clear) key.clear->SetPicture(k.AppDir + "tasti\\Im" + name + "cl.bmp");
    // The space bar's highlight keeps its historical control name; its picture is its own.
    if (key.mirror) key.mirror->SetPicture(k.AppDir + "tasti\\Mir" + name + ".bmp");
  }
  SetCaption(kStartCaption);
  // The switches show the state they switch: tick and highlight are on from the start.
  SoundK2().SetColor(k.SoundOn == 1 ? clr::kInfoBk : clr::kBtnFace);
  Mirror2().SetColor(k.MirrorOn == 1 ? clr::kInfoBk : clr::kBtnFace);
}

void FormTst2::BindHandlers() {
  for (const CharKeyRow& row : CompactCharKeyTable()) {
    BindKey(row.name, [this, &row](const MouseEvent& ev) { CharKeyDown(row, ev); },
            [this, &row](const MouseEvent& ev) { CharKeyUp(row, ev); });
  }
  BindKey("2BarraSp", [this](const MouseEvent&) { SpaceMouseDown("2BarraSp"); },
          [this](const MouseEvent& ev) { SpaceMouseUp("2BarraSp", ev); });
  BindKey("2SchiftS", [this](const MouseEvent&) { ShiftMouseDown("2SchiftS"); },
          [this](const MouseEvent&) { ShiftMouseUp("2SchiftS"); });
  BindClick("2Caps", [this] { CapsClick(); });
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
  BindKey("2Win", [this](const MouseEvent&) { Im2WinMouseDown(); }, stripUp("2Win"));
  BindKey("2FnzS", [this](const MouseEvent&) { DesktopKeyMouseDown("2FnzS"); }, stripUp("2FnzS"));
  BindKey("2ZoomP", [this](const MouseEvent&) { Im2ZoomPMouseDown(); }, stripUp("2ZoomP"));
  BindKey("2ZoomM", [this](const MouseEvent&) { Im2ZoomMMouseDown(); }, stripUp("2ZoomM"));
  BindKey("2GranPicc", [this](const MouseEvent&) { Im2GranPiccMouseDown(); },
          stripUp("2GranPicc"));
  for (std::string s : {"2Gran", "2QMB"}) {
    BindKey(s, [this, s](const MouseEvent&) { StripDown(s); }, stripUp(s));
  }
  BindClick("2Gran", [this] { Im2GranClick(); });
  BindClick("2QMB", [this] { SpellingKeyClick(app_, *Key("2QMB").face, SoundK2()); });
  Pnl2TakeF().onClick = [this] { Pnl2TakeFClick(app_); };
  ScrolTast2().onClick = [this] { ScrolTast2Click(); };
  Mirror2().onClick = [this] { MirrorClick(app_, Mirror2()); };
  SoundK2().onClick = [this] { SoundKClick(app_, SoundK2()); };
  onHide = [this] { FormHide(); };
  onClose = [this] { FormClose(); };

  Pnl2TakeF().SetHint("Premi TakeFocus e poi un editor di scrittura sullo schermo");
  ScrolTast2().SetHint("Scosta la tastiera a destra o sinistra");
  Mirror2().SetHint("Evidenzia tasti");
  SoundK2().SetHint("Click tastiera");
  Key("2GranPicc").face->SetHint("Con/senza tast. numerico");
  Key("2Gran").face->SetHint("Torna alla tastiera grande");
  Key("2FnzS").face->SetHint("Per scrivere/modificare i nomi di icone, cartelle, files, ecc.");
  Key("2Win").face->SetHint("Dizionario Predittivo");
  Key("2QMB").face->SetHint("Spelling");
}

// [SECTION] Dictionary key ---------------------------------------------------------------------

void FormTst2::Im2WinMouseDown() {
  KeyboardState& k = kb();
  IWindowSystem& w = app_.GetPlatform().windows;
  FormPred& pred = app_.Pred();
  if (k.DictionaryOpen == 1) {
    k.DictionaryOpen = 0;
    k.PredictionOn = 0;
    StripDown("2Win");
    pred.Close();
    Key("2Win").face->SetPicture(k.AppDir + "LibrCh5.jpg");
    return;
  }
  Key("2Win").face->SetPicture(k.AppDir + "LibrAp2.jpg");
  k.DictionaryOpen = 1;
  StripDown("2Win");
  pred.Show();
  k.PredictionOn = 1;
  const int height =
      pred.ListBoxPred().Height() + pred.DelParDiz().Height() + pred.MemoParole().Height() + 60;
  pred.SetWidth(pred.MemoParole().Right() + 23);
  pred.SetHeight(height);
  pred.SetTop(w.ScreenHeight() - pred.Height() - k.TaskbarMargin);
  CaptureTextBeforeWord();
  pred.EdCercaParola().SetText("");
  pred.DelParDiz().SetEnabled(false);
  // The dictionary stands at the edge opposite the keyboard.
  pred.SetLeft(st().compact.KeyboardAtLeft == 1 ? w.ScreenWidth() - pred.Width() : 0);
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
  if (st().compact.KeyboardAtLeft == 1) app_.Pred().SetLeft(0);
  if (Top() <= 50) SetTop(5);
  const int edge = st().compact.NumericBlockHidden == 1 ? C("Splitter23Diz").FormLeft() : s30;
  SetWidth(edge + 23);
  if (w.ScreenWidth() < Left() + edge + 11) SetLeft(0);
}

void FormTst2::Im2ZoomMMouseDown() {
  KeyboardState& k = kb();
  IWindowSystem& w = app_.GetPlatform().windows;
  FormPred& pred = app_.Pred();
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
  FormPred& pred = app_.Pred();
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

void FormTst2::Im2GranClick() {
  KeyboardState& k = kb();
  FormTst1& ext = app_.Tst1();
  Hide();
  ext.Show();
  ext.SetTopMost(true);
  ext.SetLeft(0);
  k.SoundOn = 1;
  k.MirrorOn = 1;
  ext.SoundK().SetColor(clr::kInfoBk);
  ext.MirrorPanel().SetColor(clr::kInfoBk);
  // The speech engine's configuration file is rewritten here (StoreEngineConfig) once the
  // engine is part of the program.
  ext.Key("Win").face->SetPicture(k.AppDir + "LibrCh5.jpg");
  ext.SetCaption(kStartCaption);
  ext.PlaceFullSize();
}

void FormTst2::FormHide() {
  app_.Tst1().Show();
}

void FormTst2::FormClose() {
  FormTst1& ext = app_.Tst1();
  ext.Show();
  Hide();
  ext.PlaceFullSize();
}

}  // namespace tastiera
