// Key behaviour shared by both keyboards.
//
// [SECTION] Key lookup, binding, feedback
// [SECTION] Character keys (table driven), space bar, Shift and Caps
// [SECTION] Zoom arithmetic
// (the editing, arrow and desktop-writing keys are in EditingKeys.cpp)
#include "keyboard/shared/KeyboardForm.h"

#include <stdexcept>

#include "app/Application.h"
#include "desktop/FormDesktop.h"
#include "dictionary/FormPred.h"
#include "keyboard/core/Feedback.h"
#include "keyboard/core/KeyDelivery.h"
#include "speech/frontend/Reader.h"

namespace tastiera {

using forms::Control;
using forms::MouseEvent;

int FontSizeForWidth(const std::vector<FontBand>& table, int width, int current) {
  int size = current;
  for (const FontBand& b : table) {
    if (width >= b.from && width <= b.to) size = b.size;
  }
  // The tables' smallest sizes (3 to 7 points) cannot be read: a caption that does not fit
  // at the legible size is cut at its panel's edge instead.
  return std::max(size, std::min(current, forms::kMinLegibleFontSize));
}

// [SECTION] Key lookup, binding, feedback -------------------------------------------------------

KeyboardForm::KeyboardForm(Application& app, std::string name, std::string capsKey)
    : AppForm(app, std::move(name)), capsKey_(std::move(capsKey)) {}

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

void KeyboardForm::StripDown(const std::string& key) { Key(key).strip->SetHeight(0); }
KeyControls& KeyboardForm::PlaceKey(forms::Control& row, const LayoutSlot& slot, int x,
                                    int width, int height, const std::string& ownMirror,
                                    const CharKeyRow* charKey, const std::string& plainName) {
  using forms::Kind;
  KeyControls k;
  const std::string panelName = slot.panel.empty() ? "Pnl" + slot.name : slot.panel;
  k.panel = &Place(row, Kind::kPanel, panelName, x, 0, width, height);
  k.panel->SetBorderWidth(1);
  k.strip = &k.panel->Add(Kind::kImage, "Mov" + slot.name);
  k.strip->SetBounds(0, 0, k.panel->ClientWidth(), kStripHeight);
  k.strip->SetColor(0x505050);
  k.strip->SetAlign(forms::Align::kBottom);
  k.face = &k.panel->Add(Kind::kImage, "Im" + slot.name);
  k.face->SetBounds(0, 0, k.panel->ClientWidth(), k.panel->ClientHeight() - kStripHeight);
  k.face->SetAlign(forms::Align::kBottom);
  k.face->SetLabel(slot.label);
  if (!ownMirror.empty()) {
    k.mirror = &k.panel->Add(Kind::kImage, ownMirror);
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

void KeyboardForm::CaptureTextBeforeWord() {
  FormPred& pred = app_.Pred();
  st().dict.TextBeforeWord = TextWithOneTrailingBlank(pred.RichEdPred().Text());
  pred.RichEdMemo().SetText(st().dict.TextBeforeWord);
}

// [SECTION] Character keys ---------------------------------------------------------------------

void KeyboardForm::CharKeyDown(const CharKeyRow& row, const MouseEvent&) {
  KeyboardState& k = kb();
  const KeyControls& key = Key(row.name);
  // 1. What to type, the direct keystrokes, the dictionary.
  const int s = k.ShiftOn == 0 ? 0 : 1;
  k.PendingChar = row.ch[s];
  if (row.vk[s] >= 0) k.PendingVk = static_cast<unsigned char>(row.vk[s]);
  for (const Keystroke& ks : row.strokes[s]) {
    switch (ks.kind) {
      case Keystroke::kDesktop: SendKeyDesktop(app_, ks.vk); break;
      case Keystroke::kShifted: SendShiftedKey(app_, ks.vk); break;
      case Keystroke::kAltGr: SendAltGrKey(app_, ks.vk); break;
      case Keystroke::kMark: k.PendingShifted = 1; break;
      case Keystroke::kDesktopVk:
      case Keystroke::kDesktopShiftedVk:
        // Handed to the delivery, which types it into the desktop edit box.
        if (k.DesktopMode == 1) {
          k.PendingVk = static_cast<unsigned char>(ks.vk);
          if (ks.kind == Keystroke::kDesktopShiftedVk) k.PendingShifted = 1;
        }
        break;
    }
  }
  if (row.dictionary && k.PredictionOn == 1) app_.Pred().AppendSearchText(row.ch[s]);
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
  DeliverKey(app_);
  // 6. Spelling, by the shift state as it stands now; not when a newer key has been spoken
  // meanwhile, which would leave this older name as the last one heard.
  k.SpeakText = row.spoken[k.ShiftOn == 0 ? 0 : 1];
  if (SpeechRequests(app_) == spokenBefore) ReadText(app_, k.SpeakText);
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
  KeyboardState& k = kb();
  k.PendingChar = ' ';
  k.PendingVk = vk::kSpace;
  st().dict.SpaceKeyCode = vk::kSpace;
  StripDown(key);
  OwnMirrorDown(key);
  PlayTick(app_);
  DeliverKey(app_);
}

void KeyboardForm::SpaceMouseUp(const std::string& key, const MouseEvent& ev) {
  SendEnterKeyUp(app_);
  OwnMirrorUp(key);
  StripUp(key);
  // The word boundary of the dictionary.
  FormPred& pred = app_.Pred();
  st().dict.MirrorWordOff = 0;
  CaptureTextBeforeWord();
  kb().PendingChar = ' ';
  pred.RichEdPredKeyDown(st().dict.SpaceKeyCode, ev.shift);
  // The word could not be saved (the user was told; it stays in the list for the next save):
  // the rest of this key is skipped.
  if (!pred.LastSaveSucceeded()) return;
  if (!pred.DelParDiz().Enabled() && CorrectionGateOpen(app_)) pred.DelParDiz().SetEnabled(true);
  // The word boundary emptied the search box when it took the word; what it holds now was
  // typed during the save and belongs to the next word.
}

void KeyboardForm::SetCapsLook(bool lit) {
  Control& panel = CapsPanel();
  const KeyControls& caps = Key(capsKey_);
  Control& evid = C("ImEvid");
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

void KeyboardForm::CapsClick() {
  if (kb().ShiftOn == 0) {
    kb().ShiftOn = 1;
    SetCapsLook(true);
    PlayTick(app_);
  } else if (CapsPanel().GetColor() == clr::kBtnFace) {
    // Upper case chosen on the other keyboard does not light this one: then nothing happens.
    kb().ShiftOn = 0;
    SetCapsLook(false);
    PlayTick(app_);
  }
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
  FormDesktop& desk = app_.Desktop();
  if (!desk.Visible()) return;
  desk.SetLeft(Left());
  desk.SetTop(Top() - desk.Height());
}

}  // namespace tastiera
