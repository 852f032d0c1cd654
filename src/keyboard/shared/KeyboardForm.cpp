// Key behaviour shared by both keyboards.
//
// [SECTION] Building the rows from the layout, the pictures
// [SECTION] Key lookup, binding, feedback
// [SECTION] Character keys (table driven), space bar, Shift and Caps
// [SECTION] The dictionary key and the switches
// [SECTION] Zoom arithmetic
// (the editing, arrow and desktop-writing keys are in EditingKeys.cpp)
#include "keyboard/shared/KeyboardForm.h"

#include <cassert>
#include <stdexcept>

#include "base/Program.h"
#include "base/ProgramFolder.h"
#include "keyboard/shared/Feedback.h"
#include "keyboard/core/KeyDelivery.h"
#include "keyboard/shared/Pictures.h"
#include "speech/frontend/Reader.h"

namespace tastiera {

using forms::Control;
using forms::MouseEvent;

const char kStartCaption[] =
    "  Premi TakeFocus, poi seleziona un editor sullo schermo per scrivere";

int FontSizeForWidth(const std::vector<FontBand>& table, int width, int current) {
  int size = current;
  for (const FontBand& b : table) {
    if (width >= b.from && width <= b.to) size = b.size;
  }
  // The tables' smallest sizes (3 to 7 points) cannot be read: a caption that does not fit
  // at the legible size is cut at its panel's edge instead.
  return std::max(size, std::min(current, forms::kMinLegibleFontSize));
}

void FitCaption(Control& panel, const std::vector<FontBand>& table) {
  panel.SetFontSize(FontSizeForWidth(table, panel.Width(), panel.GetFont().size));
}

KeyboardForm::KeyboardForm(Program& app, std::string name, KeyboardId id,
                           const KeyboardLayout& layout)
    : AppForm(app, std::move(name)),
      id_(id),
      layout_(layout),
      capsKey_(layout.keyPrefix + "Caps"),
      bookKey_(layout.keyPrefix + "Win") {}

// [SECTION] Building the rows from the layout, the pictures ----------------------------------

int KeyboardForm::BuildRows() {
  using forms::Kind;
  const auto& rows = layout_.rows;
  const int edge = layout_.edgeWidth;
  int y = 0;
  // Key panels by row, to find the key above a key for its mirror.
  std::vector<std::vector<Control*>> rowPanels(rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int keyHeight = rows[r].keyHeight;
    Control& row = Place(*this, Kind::kPanel, rows[r].name, 0, y, 0, keyHeight + 2);
    row.SetBorderWidth(1);
    int x = 0;
    Place(row, Kind::kSplitter, rows[r].leftEdge, x, 0, edge, keyHeight);
    x += edge;
    for (const LayoutSlot& slot : rows[r].slots) {
      if (slot.kind == SlotKind::kSplitter) {
        Place(row, Kind::kSplitter, slot.name, x, 0, 2, keyHeight).SetColor(clr::kInfoBk);
        x += 2;
        continue;
      }
      const int w = slot.units * layout_.keyWidth;
      if (slot.kind == SlotKind::kCaptioned) {
        Control& p = Place(row, Kind::kPanel, slot.name, x, 0, w, keyHeight);
        p.SetBorderWidth(1);
        p.SetCaption(slot.label);
        p.SetFont(slot.font);
        p.SetAccessibleName(SlotName(slot));
        rowPanels[r].push_back(&p);
        x += w;
        continue;
      }
      KeyControls& k = PlaceKey(row, slot, x, w, keyHeight);
      rowPanels[r].push_back(k.panel);
      x += w;
    }
    Place(row, Kind::kSplitter, rows[r].rightEdge, x, 0, edge, keyHeight);
    x += edge;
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
      const CharKeyRow* ck = layout_.FindCharKey(slot.name);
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
  return y;
}

KeyControls& KeyboardForm::PlaceKey(forms::Control& row, const LayoutSlot& slot, int x, int width,
                                    int height) {
  using forms::Kind;
  const CharKeyRow* charKey = layout_.FindCharKey(slot.name);
  const std::string plainName = layout_.PlainName(slot.name);
  KeyControls k;
  const std::string panelName = slot.panel.empty() ? "Pnl" + slot.name : slot.panel;
  k.panel = &Place(row, Kind::kPanel, panelName, x, 0, width, height);
  k.panel->SetBorderWidth(1);
  // The panel is the key for assistive technology: its face and strip are parts of it.
  k.panel->SetAccessibleName(SlotName(slot));
  k.strip = &k.panel->Add(Kind::kImage, "Mov" + slot.name);
  k.strip->SetBounds(0, 0, k.panel->ClientWidth(), kStripHeight);
  k.strip->SetColor(0x505050);
  k.strip->SetAlign(forms::Align::kBottom);
  k.face = &k.panel->Add(Kind::kImage, "Im" + slot.name);
  k.face->SetBounds(0, 0, k.panel->ClientWidth(), k.panel->ClientHeight() - kStripHeight);
  k.face->SetAlign(forms::Align::kBottom);
  k.face->SetLabel(slot.label);
  if (!slot.ownMirror.empty()) {
    k.mirror = &k.panel->Add(Kind::kImage, slot.ownMirror);
    k.mirror->SetBounds(0, k.panel->ClientHeight(), k.panel->ClientWidth(), 0);
    k.mirror->SetAnchorBottom(true);
  }
  if (charKey && charKey->press == PressPicture::kClearFace) {
    k.clear = &k.panel->Add(Kind::kImage, "Im" + slot.name + "cl");
    k.clear->SetBounds(0, k.panel->ClientHeight(), k.panel->ClientWidth(), 0);
    k.clear->SetAnchorBottom(true);
  }
  if (plainName == "Caps") {
    forms::Control& evid = k.panel->Add(Kind::kImage, "ImEvid");
    evid.SetBounds(0, 0, k.panel->ClientWidth(), 2);
    evid.SetColor(clr::kRed);
    evid.SetVisible(false);
  }
  if (plainName.rfind("Fr", 0) == 0) k.panel->SetColor(clr::kSilver);
  if (plainName == "ZoomM" || plainName == "ZoomP") k.panel->SetColor(clr::kMenu);
  return keys_[slot.name] = k;
}

void KeyboardForm::LoadPictures() {
  const std::string& dir = kb().AppDir;
  for (auto& [name, key] : keys_) {
    key.face->SetPicture(dir + FacePictureFile(layout_.PlainName(name), name));
    if (key.clear) key.clear->SetPicture(dir + ClearPictureFile(name));
    // A mirror that receives a copy of the face at every press has no picture of its own.
    const CharKeyRow* ck = layout_.FindCharKey(name);
    const bool copied = ck && ck->press == PressPicture::kMirrorCopied;
    if (key.mirror && !copied) key.mirror->SetPicture(dir + MirrorPictureFile(name));
  }
}

// [SECTION] Key lookup, binding, feedback -------------------------------------------------------

const KeyControls& KeyboardForm::Key(const std::string& name) const {
  auto it = keys_.find(name);
  if (it == keys_.end()) throw std::logic_error("Key(): " + Name() + " has no key named " + name);
  return it->second;
}

void KeyboardForm::BindKey(const std::string& name, std::function<void(const MouseEvent&)> down,
                           std::function<void(const MouseEvent&)> up) {
  KeyControls& k = keys_.at(name);
  // The whole key panel answers the touch, not only its face.
  for (Control* c : {k.face, k.panel}) {
    c->onMouseDown = down;
    c->onMouseUp = up;
  }
}

void KeyboardForm::BindClick(const std::string& name, std::function<void()> click) {
  KeyControls& k = keys_.at(name);
  k.face->onClick = click;
  k.panel->onClick = click;
}

void KeyboardForm::BindSharedKeys() {
  for (const CharKeyRow& row : *layout_.charKeys) {
    BindKey(
        row.name, [this, &row](const MouseEvent& ev) { CharKeyDown(row, ev); },
        [this, &row](const MouseEvent& ev) { CharKeyUp(row, ev); });
  }
  BindClick(capsKey_, [this] { CapsClick(); });
  const std::string desk = layout_.keyPrefix + "FnzS";
  BindKey(
      desk, [this, desk](const MouseEvent&) { DesktopKeyMouseDown(desk); },
      [this, desk](const MouseEvent&) { StripUp(desk); });
  const std::string spelling = layout_.keyPrefix + "QMB";
  BindKey(
      spelling, [this, spelling](const MouseEvent&) { StripDown(spelling); },
      [this, spelling](const MouseEvent&) { StripUp(spelling); });
  BindClick(spelling, [this, spelling] { SpellingKeyClick(app_, *Key(spelling).face, Look()); });
  TakeFocusPanel().onClick = [this] { app_.Picker().Arm(id_); };
  MirrorSwitch().onClick = [this] { MirrorClick(app_, Look(), MirrorSwitch()); };
  SoundPanel().onClick = [this] { SoundKClick(app_, Look(), SoundPanel()); };

  TakeFocusPanel().SetHint("Premi TakeFocus e poi un editor di scrittura sullo schermo");
  MirrorSwitch().SetHint("Evidenzia tasti");
  SoundPanel().SetHint("Click tastiera");
  Key(spelling).face->SetHint("Spelling");
  Key(bookKey_).face->SetHint("Dizionario Predittivo");
  Key(desk).face->SetHint("Per scrivere/modificare i nomi di icone, cartelle, files, ecc.");
}

void KeyboardForm::StripDown(const std::string& key) { Key(key).strip->SetHeight(0); }

void KeyboardForm::StripUp(const std::string& key) { Key(key).strip->SetHeight(kStripHeight); }

void KeyboardForm::OwnMirrorDown(const std::string& key) {
  const KeyControls& k = Key(key);
  if (kb().MirrorOn == 1) k.mirror->SetHeight(k.face->Height());
}

void KeyboardForm::OwnMirrorUp(const std::string& key) { Key(key).mirror->SetHeight(0); }

void KeyboardForm::EditingKeyFeedback(const std::string& key) {
  StripDown(key);
  OwnMirrorDown(key);
  PlayTick(app_);
}

// [SECTION] Character keys ---------------------------------------------------------------------

void KeyboardForm::CharKeyDown(const CharKeyRow& row, const MouseEvent&) {
  KeyboardState& k = kb();
  const KeyControls& key = Key(row.name);
  // 1. What to type, the direct keystrokes, the dictionary.
  const int s = k.ShiftOn == 0 ? 0 : 1;
  TypedKey typed;
  typed.ch = row.ch[s];
  if (row.vk[s] >= 0) typed.vk = static_cast<unsigned char>(row.vk[s]);
  for (const Keystroke& ks : row.strokes[s]) {
    switch (ks.kind) {
      case Keystroke::kDesktop: SendKeyDesktop(app_, ks.vk); break;
      case Keystroke::kShifted: SendShiftedKey(app_, ks.vk); break;
      case Keystroke::kAltGr: SendAltGrKey(app_, ks.vk); break;
      case Keystroke::kMark: typed.shifted = true; break;
      case Keystroke::kDesktopVk:
      case Keystroke::kDesktopShiftedVk:
        // Handed to the delivery, which types it into the desktop edit box.
        if (k.DesktopMode == 1) {
          typed.vk = static_cast<unsigned char>(ks.vk);
          if (ks.kind == Keystroke::kDesktopShiftedVk) typed.shifted = true;
        }
        break;
    }
  }
  if (row.dictionary && k.PredictionOn == 1) app_.Dictionary().AppendSearchText(row.ch[s]);
  // 2.-4. Feedback.
  key.strip->SetHeight(0);
  if (k.MirrorOn == 1) {
    if (row.press == PressPicture::kClearFace) {
      key.clear->SetHeight(key.face->Height());
    } else {
      if (row.press == PressPicture::kMirrorCopied) key.mirror->SetPicture(key.face->Picture());
      key.mirror->SetHeight(MirrorHeightFor(key.face->Height()));
    }
  }
  PlayTick(app_);
  // 5. Delivery. It lets the message loop run: a key touched meanwhile is delivered and spoken
  // from inside it.
  const std::uint64_t spokenBefore = SpeechRequests(app_);
  DeliverKey(app_, typed);
  // 6. Spelling, by the shift state as it stands now; not when a newer key has been spoken
  // meanwhile, which would leave this older name as the last one heard.
  const std::string& spoken = row.spoken[k.ShiftOn == 0 ? 0 : 1];
  if (SpeechRequests(app_) == spokenBefore) ReadText(app_, spoken);
}

void KeyboardForm::CharKeyUp(const CharKeyRow& row, const MouseEvent&) {
  const KeyControls& key = Key(row.name);
  if (row.enterUp) SendEnterKeyUp(app_);
  if (row.press == PressPicture::kClearFace) {
    key.clear->SetHeight(0);
  } else if (kb().MirrorOn == 1) {
    if (row.press == PressPicture::kMirrorCopied) key.mirror->SetPicture("");
    key.mirror->SetHeight(0);
  }
  key.strip->SetHeight(kStripHeight);
}

void KeyboardForm::SpaceMouseDown(const std::string& key) {
  st().dict.SpaceKeyCode = vk::kSpace;
  StripDown(key);
  OwnMirrorDown(key);
  PlayTick(app_);
  TypedKey space;
  space.ch = ' ';
  space.vk = vk::kSpace;
  DeliverKey(app_, space);
}

void KeyboardForm::SpaceMouseUp(const std::string& key, const MouseEvent& ev) {
  SendEnterKeyUp(app_);
  OwnMirrorUp(key);
  StripUp(key);
  app_.Dictionary().WordBoundary(' ', ev.shift);
}

void KeyboardForm::SetCapsLook(bool lit) {
  Control& panel = CapsPanel();
  const KeyControls& caps = Key(capsKey_);
  Control& evid = C("ImEvid");
  Look().CapsShownOff = lit ? 0 : 1;
  // Caps and the Shift keys are reported pressed while upper case is shown on.
  panel.SetChecked(lit);
  for (auto& [name, key] : keys_) {
    if (key.panel->Modifier()) key.panel->SetChecked(lit);
  }
  if (lit) {
    panel.SetColor(clr::kBtnFace);
    evid.SetVisible(true);
    caps.face->SetHeight(panel.Height() / 2 + panel.Height() / 4);
  } else {
    panel.SetColor(clr::kInfoBk);
    evid.SetVisible(false);
    caps.face->SetHeight(panel.ClientHeight() - caps.strip->Height());
  }
}

void KeyboardForm::ShiftMouseDown(const std::string& key) {
  StripDown(key);
  if (kb().ShiftOn != 0) return;
  kb().ShiftOn = 1;
  SetCapsLook(true);
  PlayTick(app_);
}

void KeyboardForm::ShiftMouseUp(const std::string& key) {
  kb().ShiftOn = 0;
  SetCapsLook(false);
  StripUp(key);
}

void KeyboardForm::BindShiftKey(const std::string& key) {
  BindKey(
      key, [this, key](const MouseEvent&) { ShiftMouseDown(key); },
      [this, key](const MouseEvent&) { ShiftMouseUp(key); });
  Key(key).face->SetModifier(true);
  Key(key).panel->SetModifier(true);
}

void KeyboardForm::CapsClick() {
  if (kb().ShiftOn == 0) {
    kb().ShiftOn = 1;
    SetCapsLook(true);
    PlayTick(app_);
  } else if (Look().CapsShownOff == 0) {
    // Upper case chosen on the other keyboard does not light this one: then nothing happens.
    kb().ShiftOn = 0;
    SetCapsLook(false);
    PlayTick(app_);
  }
}

// [SECTION] The dictionary key and the switches ------------------------------------------------

void KeyboardForm::ShowBook(bool open) {
  Key(bookKey_).face->SetPicture(kb().AppDir + (open ? kOpenBookPicture : kClosedBookPicture));
}

void KeyboardForm::DictionaryKeyDown(const std::function<void()>& opening,
                                     const std::function<int(int width)>& leftFor,
                                     const std::function<void()>& closed) {
  KeyboardState& k = kb();
  if (k.DictionaryOpen == 0) {
    ShowBook(true);
    k.DictionaryOpen = 1;
    opening();
    StripDown(bookKey_);
    app_.Dictionary().OpenAt(leftFor);
  } else {
    k.DictionaryOpen = 0;
    k.PredictionOn = 0;
    StripDown(bookKey_);
    app_.Dictionary().Window().Close();
    ShowBook(false);
    closed();
  }
}

void KeyboardForm::ShowSwitches() {
  SoundPanel().SetColor(Look().SoundLit == 1 ? clr::kInfoBk : clr::kBtnFace);
  MirrorSwitch().SetColor(Look().MirrorLit == 1 ? clr::kInfoBk : clr::kBtnFace);
  SoundPanel().SetChecked(Look().SoundLit == 1);
  MirrorSwitch().SetChecked(Look().MirrorLit == 1);
}

void KeyboardForm::LightSwitches() {
  Look().SoundLit = 1;
  Look().MirrorLit = 1;
  ShowSwitches();
}

// [SECTION] Zoom arithmetic --------------------------------------------------------------------

void KeyboardForm::ScaleRows(const std::vector<std::string>& rows, int m, int d) {
  int top = 0;
  for (const std::string& name : rows) {
    Control& row = C(name);
    row.ScaleBy(m, d);
    // Rows stack from the top without gaps, whatever the rounding of each did.
    row.SetTop(top);
    top += row.Height();
  }
}

int KeyboardForm::RowsHeight(const std::vector<std::string>& rows) {
  int h = 0;
  for (const std::string& name : rows) h += C(name).Height();
  return h;
}

void KeyboardForm::CarryDesktopWindow() {
  forms::Form& desk = app_.DesktopWriting().Window();
  if (!desk.Visible()) return;
  desk.SetLeft(Left());
  desk.SetTop(Top() - desk.Height());
}

}  // namespace tastiera
