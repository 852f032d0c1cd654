// The extended keyboard window.
//
// [SECTION] Layout: rows, key panels, faces, strips, mirrors and clear faces
// [SECTION] Creation and placement
// [SECTION] Handlers: character keys and the editing keys come from KeyboardForm
// (the editing keys, dictionary, desktop writing and Exit are in EditingKeys.cpp; zoom,
// "Lateral" and the switch to the compact keyboard in Zoom.cpp)
#include "keyboard/extended/FormTst1.h"

#include <cassert>
#include <stdexcept>

#include "app/Application.h"
#include "base/ProgramFolder.h"
#include "app/TargetPicker.h"
#include "desktop/FormDesktop.h"
#include "dictionary/FormPred.h"
#include "dictionary/FrmGuidaDiz.h"
#include "keyboard/core/Feedback.h"
#include "app/FormHndl.h"
#include "keyboard/core/KeyDelivery.h"
#include "keyboard/extended/FormKeybHelp.h"
#include "speech/frontend/Reader.h"

namespace tastiera {

using forms::Control;
using forms::Kind;
using forms::MouseEvent;

namespace {

const char kStartCaption[] = "  Premi TakeFocus, poi seleziona un editor sullo schermo per scrivere";

// Keys whose mirror lies in their own panel and takes the face's full height.
bool HasOwnMirror(const std::string& name) {
  return name == "BarraSp2" || name == "Enter" || name == "BEnter" || name == "BCanc" ||
         name == "BnCanc" || name == "Del";
}

std::string FacePicture(const std::string& name) {
  if (name == "Win") return "LibrCh5.jpg";
  if (name == "QMB") return "GRIFF2.JPG";
  return "tasti\\Im" + name + ".bmp";
}

}  // namespace

// [SECTION] Layout -----------------------------------------------------------------------------

FormTst1::FormTst1(Application& app) : KeyboardForm(app, "TFormTst1", "Caps") {
  SetMain(true);
  BuildLayout();
  BindHandlers();
}

void FormTst1::BuildLayout() {
  const auto& rows = ExtendedLayout();
  int y = 0;
  // Key panels by row, to find the key above a key for its mirror.
  std::vector<std::vector<Control*>> rowPanels(rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int keyHeight = r == 0 ? kRow1Height : kRowHeight;
    const std::string rowName = "Panel" + std::to_string(r + 1);
    Control& row = Place(*this, Kind::kPanel, rowName, 0, y, 0, keyHeight + 2);
    row.SetBorderWidth(1);
    int x = 0;
    const std::string rowTag = "SplitR" + std::to_string(r + 1);
    Place(row, Kind::kSplitter, r == 0 ? "Splitter1" : rowTag + "A", x, 0, 3, keyHeight);
    x += 3;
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
        p.SetFont({"Tahoma", 9, clr::kNavy, slot.name == "PnlEsci"});
        rowPanels[r].push_back(&p);
        if (slot.name == "PnlTakeF") {
          pnlTakeF_ = &p;
          p.SetFont({"Verdana", 9, clr::kNavy, true});
        }
        x += w;
        continue;
      }
      KeyControls& k = PlaceKey(row, slot, x, w, keyHeight,
                                HasOwnMirror(slot.name) ? "Mir" + slot.name : std::string(),
                                FindCharKey(slot.name), slot.name);
      rowPanels[r].push_back(k.panel);
      x += w;
    }
    Place(row, Kind::kSplitter, r == 0 ? "Splitter7" : rowTag + "D", x, 0, 3, keyHeight);
    x += 3;
    // The row's window draws its keys and splitters: a window each would cost the start-up
    // most of its time.
    for (const auto& part : row.Children()) part->SetWindowless(true);
    row.SetWidth(x + 2);
    y += row.Height();
  }
  // Mirrors that lie in the key above: the key panel of the previous row covering the key's
  // left edge.
  for (std::size_t r = 1; r < rows.size(); ++r) {
    for (const LayoutSlot& slot : rows[r].slots) {
      const CharKeyRow* ck = FindCharKey(slot.name);
      if (!ck || ck->press == PressPicture::kClearFace) continue;
      KeyControls& k = keys_[slot.name];
      const int keyLeft = k.panel->FormLeft();
      Control* above = nullptr;
      for (Control* p : rowPanels[r - 1]) {
        if (p->FormLeft() <= keyLeft && keyLeft < p->FormLeft() + p->Width()) above = p;
      }
      assert(above && "every mirrored key has a key above it");
      k.mirror = &above->Add(Kind::kImage, "Mir" + slot.name);
      k.mirror->SetBounds(keyLeft - above->FormLeft(), above->ClientHeight(),
                          k.panel->ClientWidth(), 0);
      k.mirror->SetAnchorBottom(true);
    }
  }
}

// [SECTION] Creation and placement -------------------------------------------------------------

void FormTst1::FormCreate() {
  KeyboardState& k = kb();
  SetTopMost(true);
  SetLeft(0);
  k.SoundOn = 1;
  k.MirrorOn = 1;
  k.AppDir = ComputeAppDir(app_.ProgramPath());
  // Pictures are opened from the program folder.
  for (auto& [name, key] : keys_) {
    key.face->SetPicture(k.AppDir + FacePicture(name));
    if (key.clear) key.clear->SetPicture(k.AppDir + "tasti\\Im" + name + "cl.bmp");
    const CharKeyRow* ck = FindCharKey(name);
    const bool copied = ck && ck->press == PressPicture::kMirrorCopied;
    if (key.mirror && !copied) key.mirror->SetPicture(k.AppDir + "tasti\\Mir" + name + ".bmp");
  }
  Key("Win").face->SetPicture(k.AppDir + "LibrCh5.jpg");
  SetCaption(kStartCaption);
  PlaceFullSize();
}

void FormTst1::PlaceFullSize() {
  IWindowSystem& w = app_.GetPlatform().windows;
  kb().TaskbarMargin = TaskbarMarginFor(w.ScreenHeight(), kb().TaskbarMargin);
  SetWidth(C("Splitter7").FormLeft() + 20);
  int rowsHeight = 0;
  for (int r = 1; r <= 5; ++r) rowsHeight += C("Panel" + std::to_string(r)).Height();
  SetHeight(rowsHeight + 55);
  SetTop(w.ScreenHeight() - Height() - kb().TaskbarMargin);
  SetLeft(LeftOnScreen((w.ScreenWidth() - Width()) / 2, Width(), w.ScreenWidth()));
}

void FormTst1::BindHandlers() {
  auto bindKey = [this](const std::string& name, std::function<void(const MouseEvent&)> down,
                        std::function<void(const MouseEvent&)> up) {
    BindKey(name, std::move(down), std::move(up));
  };
  for (const CharKeyRow& row : CharKeyTable()) {
    bindKey(row.name, [this, &row](const MouseEvent& ev) { CharKeyDown(row, ev); },
            [this, &row](const MouseEvent& ev) { CharKeyUp(row, ev); });
  }
  bindKey("BarraSp2", [this](const MouseEvent&) { SpaceMouseDown("BarraSp2"); },
          [this](const MouseEvent& ev) { SpaceMouseUp("BarraSp2", ev); });
  for (std::string s : {"SchiftS", "SchiftD"}) {
    bindKey(s, [this, s](const MouseEvent&) { ShiftMouseDown(s); },
            [this, s](const MouseEvent&) { ShiftMouseUp(s); });
  }
  BindClick("Caps", [this] { CapsClick(); });
  for (std::string s : {"BCanc", "BnCanc"}) {
    bindKey(s, [this, s](const MouseEvent& ev) { BackspaceMouseDown(s, ev); },
            [this, s](const MouseEvent&) { BackspaceMouseUp(s, s == "BnCanc", s == "BCanc"); });
  }
  bindKey("Del", [this](const MouseEvent& ev) { DelMouseDown("Del", ev); },
          [this](const MouseEvent&) { DelMouseUp("Del"); });
  for (std::string s : {"Enter", "BEnter"}) {
    bindKey(s, [this, s](const MouseEvent& ev) { EnterMouseDown(s, ev, s == "BEnter"); },
            [this, s](const MouseEvent&) { EnterMouseUp(s); });
  }
  const std::pair<const char*, unsigned> arrows[] = {
      {"FrSin", vk::kLeft}, {"FrDs", vk::kRight}, {"FrSu", vk::kUp}, {"FrGiu", vk::kDown}};
  for (auto [name, code] : arrows) {
    std::string s = name;
    unsigned v = code;
    bindKey(s, [this, s, v](const MouseEvent&) { ArrowMouseDown(s, v); },
            [this, s, v](const MouseEvent&) { ArrowMouseUp(s, v); });
  }
  bindKey("Win", [this](const MouseEvent&) { ImWinMouseDown(); },
          [this](const MouseEvent&) { StripUp("Win"); });
  bindKey("FnzS", [this](const MouseEvent&) { DesktopKeyMouseDown("FnzS"); },
          [this](const MouseEvent&) { StripUp("FnzS"); });
  // Keys whose functions live elsewhere still sink and rise under the finger.
  bindKey("Info", [this](const MouseEvent&) { ImInfoMouseDown(); },
          [this](const MouseEvent&) { StripUp("Info"); });
  bindKey("ZoomP", [this](const MouseEvent&) { ImZoomPMouseDown(); },
          [this](const MouseEvent&) { StripUp("ZoomP"); });
  bindKey("ZoomM", [this](const MouseEvent&) { ImZoomMMouseDown(); },
          [this](const MouseEvent&) { StripUp("ZoomM"); });
  BindClick("GranPicc", [this] { ImGranPiccClick(); });
  onShow = [this] { FormShow(); };
  C("ScrolTast").onMouseDown = [this](const MouseEvent&) { ScrolTastMouseDown(); };
  C("ScrolTast").onClick = [this] { ScrolTastClick(); };
  for (std::string s : {"GranPicc", "AltD", "CntrD"}) {
    bindKey(s, [this, s](const MouseEvent&) { StripDown(s); },
            [this, s](const MouseEvent&) { StripUp(s); });
  }
  // The left Alt key only restores its strip on release.
  bindKey("AltS", {}, [this](const MouseEvent&) { StripUp("AltS"); });
  Control& qmb = *Key("QMB").face;
  bindKey("QMB", [this](const MouseEvent&) { StripDown("QMB"); },
          [this](const MouseEvent&) { StripUp("QMB"); });
  qmb.onClick = [this] { SpellingKeyClick(app_, *Key("QMB").face, SoundK()); };
  Key("QMB").panel->onClick = qmb.onClick;
  Key("QMB").face->SetHint("Spelling");
  pnlTakeF_->onClick = [this] { PnlTakeFClick(app_); };
  pnlTakeF_->SetHint("Premi TakeFocus e poi un editor di scrittura sullo schermo");
  C("Mirror").onClick = [this] { MirrorClick(app_, MirrorPanel()); };
  C("Mirror").SetHint("Evidenzia tasti");
  C("Mirror").SetColor(clr::kInfoBk);
  C("SoundK").onClick = [this] { SoundKClick(app_, SoundK()); };
  C("SoundK").SetHint("Click tastiera");
  C("SoundK").SetColor(clr::kInfoBk);
  C("ScrolTast").SetHint("Scosta/allinea tasti (solo all'avvio)");
  C("PnlEsci").onClick = [this] { PnlEsciClick(); };
  Key("Win").face->SetHint("Dizionario Predittivo");
  Key("FnzS").face->SetHint("Per scrivere/modificare i nomi di icone, cartelle, files, ecc.");
  Key("GranPicc").face->SetHint("Scrivi con una sola mano");
}

}  // namespace tastiera
