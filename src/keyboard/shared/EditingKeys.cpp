// The extended keyboard's editing and navigation keys, chosen by the class of the picked
// editor, and its function keys: dictionary, desktop writing, Exit.
#include "app/Application.h"
#include "base/ProgramFolder.h"
#include "desktop/FormDesktop.h"
#include "dictionary/FormPred.h"
#include "dictionary/FrmGuidaDiz.h"
#include "keyboard/core/ClassRecord.h"
#include "keyboard/core/Feedback.h"
#include "app/FormHndl.h"
#include "keyboard/core/KeyDelivery.h"
#include "keyboard/extended/FormKeybHelp.h"
#include "keyboard/extended/FormTst1.h"
#include "keyboard/shared/KeyboardForm.h"

namespace tastiera {

using forms::MouseEvent;

namespace {

void SendKeyDownUp(Application& app, unsigned code) {
  IWindowSystem& w = app.GetPlatform().windows;
  const WindowHandle t = app.State().kb.TargetWnd;
  w.SendMessage(t, wm::kKeyDown, code, 0);
  w.SendMessage(t, wm::kKeyUp, code, 0);
}

// Rich edits do not agree on where they take Backspace and Enter: some only as key messages
// (Wine's, whatever their version, ignore a posted character 8 or 13), others as the
// character. The key messages go first; when the editor's text length did not change, the
// character is left in PendingChar for DeliverKey to post. Where the keys did their work no
// character follows, so nothing is done twice.
void SendKeysOrCharacter(Application& app, unsigned code) {
  IWindowSystem& w = app.GetPlatform().windows;
  const WindowHandle t = app.State().kb.TargetWnd;
  const std::intptr_t before = w.SendMessage(t, wm::kGetTextLength, 0, 0);
  SendKeyDownUp(app, code);
  const std::intptr_t after = w.SendMessage(t, wm::kGetTextLength, 0, 0);
  app.State().kb.PendingChar = static_cast<unsigned char>(before == after ? code : 0);
}

void PostToTarget(Application& app, unsigned msg, unsigned code) {
  app.GetPlatform().windows.PostMessage(app.State().kb.TargetWnd, msg, code, 0);
}

}  // namespace


void KeyboardForm::BackspaceMouseDown(const std::string& key, const MouseEvent& ev) {
  KeyboardState& k = kb();
  SendKeyDesktop(app_, vk::kBack);
  const EditorFamily f = TargetFamily(app_);
  switch (f) {
    case EditorFamily::kRichEditVcl:
    case EditorFamily::kPlusMemo:
    case EditorFamily::kSystemRichEdit:
      SendKeysOrCharacter(app_, vk::kBack);
      break;
    case EditorFamily::kMemo:
    case EditorFamily::kPlainEdit:
      k.PendingChar = vk::kBack;
      break;
    case EditorFamily::kWordProcessor:
      k.PendingChar = vk::kBack;
      SendModifiedKey(app_, st().dict.SpaceKeyCode, ev.shift, false);
      break;
    case EditorFamily::kFileList:
    case EditorFamily::kUnknown:
      // Any other editor gets the backspace character that edit controls understand, never
      // the character of an earlier key.
      k.PendingChar = vk::kBack;
      break;
  }
  EditingKeyFeedback(key);
  DeliverKey(app_);
  FormPred& pred = app_.Pred();
  if (pred.Visible() && !pred.EdCercaParola().Text().empty()) {
    std::string s = pred.EdCercaParola().Text();
    s.pop_back();
    pred.EdCercaParola().SetText(s);
  }
}

void KeyboardForm::BackspaceMouseUp(const std::string& key, bool enterUp, bool postMove) {
  if (enterUp) SendEnterKeyUp(app_);
  OwnMirrorUp(key);
  StripUp(key);
  CaptureTextBeforeWord();
  if (postMove) PostToTarget(app_, wm::kMove, 0);
}

void KeyboardForm::DelMouseDown(const std::string& key, const MouseEvent& ev) {
  KeyboardState& k = kb();
  SendKeyDesktop(app_, vk::kDelete);
  switch (TargetFamily(app_)) {
    case EditorFamily::kRichEditVcl:
    case EditorFamily::kPlusMemo:
    case EditorFamily::kMemo:
    case EditorFamily::kSystemRichEdit:
    case EditorFamily::kPlainEdit:
      // Every edit control erases the character after the caret on the Delete key itself (a
      // step right and a backspace would erase the one before it at the end of the text).
      k.PendingChar = 0;
      SendKeyDownUp(app_, vk::kDelete);
      break;
    case EditorFamily::kWordProcessor:
      PostToTarget(app_, wm::kKeyDown, vk::kRight);
      k.PendingChar = vk::kBack;
      SendModifiedKey(app_, st().dict.SpaceKeyCode, ev.shift, false);
      break;
    case EditorFamily::kFileList:
    case EditorFamily::kUnknown:
      // The delete key as key messages, and no character.
      k.PendingChar = 0;
      SendKeyDownUp(app_, vk::kDelete);
      break;
  }
  EditingKeyFeedback(key);
  DeliverKey(app_);
  if (app_.Pred().Visible()) app_.Pred().EdCercaParola().SetText("");
}

void KeyboardForm::DelMouseUp(const std::string& key) {
  SendEnterKeyUp(app_);
  OwnMirrorUp(key);
  StripUp(key);
  CaptureTextBeforeWord();
}

void KeyboardForm::EnterMouseDown(const std::string& key, const MouseEvent& ev, bool enterUp) {
  KeyboardState& k = kb();
  switch (TargetFamily(app_)) {
    case EditorFamily::kPlainEdit:
      if (ClassRecordIs(app_, "ThunderTextBox")) {
        // A single-line box of this kind takes no line break.
        k.PendingChar = 0;
        break;
      }
      [[fallthrough]];
    case EditorFamily::kPlusMemo:
    case EditorFamily::kMemo:
    case EditorFamily::kWordProcessor:
      k.PendingChar = vk::kReturn;
      SendModifiedKey(app_, st().dict.SpaceKeyCode, ev.shift, false);
      break;
    case EditorFamily::kRichEditVcl:
      // A rich edit underneath: the line break as for the system rich edit.
      SendKeysOrCharacter(app_, vk::kReturn);
      SendModifiedKey(app_, st().dict.SpaceKeyCode, ev.shift, false);
      break;
    case EditorFamily::kSystemRichEdit:
      SendKeysOrCharacter(app_, vk::kReturn);
      break;
    case EditorFamily::kFileList:
    case EditorFamily::kUnknown:
      k.PendingChar = vk::kReturn;
      break;
  }
  EditingKeyFeedback(key);
  if (enterUp) SendEnterKeyUp(app_);
  DeliverKey(app_);
  app_.Pred().EdCercaParola().SetText("");
}

void KeyboardForm::EnterMouseUp(const std::string& key) {
  OwnMirrorUp(key);
  StripUp(key);
  CaptureTextBeforeWord();
}

void KeyboardForm::ArrowMouseDown(const std::string& key, unsigned code) {
  KeyboardState& k = kb();
  switch (TargetFamily(app_)) {
    case EditorFamily::kMemo:
    case EditorFamily::kPlusMemo:
    case EditorFamily::kRichEditVcl:
    case EditorFamily::kSystemRichEdit:
    case EditorFamily::kWordProcessor:
      PostToTarget(app_, wm::kKeyDown, code);
      break;
    case EditorFamily::kPlainEdit:
    case EditorFamily::kFileList:
      k.PendingChar = static_cast<unsigned char>(code);
      DeliverNavKey(app_);
      break;
    case EditorFamily::kUnknown:
      break;
  }
  if ((code == vk::kLeft || code == vk::kRight) && k.DesktopMode == 1) SendKeyDesktop(app_, code);
  StripDown(key);
  PlayTick(app_);
}

void KeyboardForm::ArrowMouseUp(const std::string& key, unsigned code) {
  IWindowSystem& w = app_.GetPlatform().windows;
  const WindowHandle t = kb().TargetWnd;
  w.PostMessage(t, wm::kKeyUp, code, 0);
  w.SendMessage(t, wm::kActivate, 1, 0);
  w.SendMessage(t, wm::kBmClick, 0, 0);
  StripUp(key);
}

void FormTst1::ImWinMouseDown() {
  KeyboardState& k = kb();
  IWindowSystem& w = app_.GetPlatform().windows;
  FormPred& pred = app_.Pred();
  if (k.DictionaryOpen == 0) {
    Key("Win").face->SetPicture(k.AppDir + "LibrAp2.jpg");
    k.DictionaryOpen = 1;
    SetWidth(C("Splitter3").FormLeft() + C("Splitter3").Width() + 10);
    StripDown("Win");
    pred.Show();
    k.PredictionOn = 1;
    if (w.ScreenWidth() <= 1024) SetLeft(0);
    const int height = pred.ListBoxPred().Height() + pred.DelParDiz().Height() +
                       pred.MemoParole().Height() + 60;
    // Beside the keyboard, as far as the screen allows (on a 1024-pixel screen it would
    // pass the right edge by a few pixels, its close box with them).
    const int width = pred.MemoParole().Right() + 23;
    pred.SetBounds(LeftOnScreen(Right(), width, w.ScreenWidth()),
                   w.ScreenHeight() - height - k.TaskbarMargin, width, height);
    CaptureTextBeforeWord();
    pred.EdCercaParola().SetText("");
    pred.DelParDiz().SetEnabled(false);
  } else {
    k.DictionaryOpen = 0;
    k.PredictionOn = 0;
    StripDown("Win");
    pred.Close();
    Key("Win").face->SetPicture(k.AppDir + "LibrCh5.jpg");
    PlaceFullSize();
  }
}

void KeyboardForm::DesktopKeyMouseDown(const std::string& key) {
  app_.Desktop().ToggleByKey(*this, [this, key] { StripDown(key); });
}

void FormTst1::PnlEsciClick() {
  app_.Hndl().Timer1Hndl().SetEnabled(false);
  app_.Desktop().TimerDskFocus().SetEnabled(false);
  // Closing desktop writing puts the user's clipboard back before the program ends.
  if (kb().DesktopMode == 1) app_.Desktop().Close();
  app_.GuidaDiz().Close();
  app_.Pred().Close();
  app_.KeybHelp().Close();
  Close();
}

}  // namespace tastiera
