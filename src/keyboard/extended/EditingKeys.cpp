// The extended keyboard's editing and navigation keys, chosen by the class of the picked
// editor, and its function keys: dictionary, desktop writing, Exit.
#include "app/Application.h"
#include "desktop/FormDesktop.h"
#include "dictionary/FormPred.h"
#include "dictionary/FrmGuidaDiz.h"
#include "keyboard/core/ClassRecord.h"
#include "keyboard/core/Feedback.h"
#include "keyboard/core/FormHndl.h"
#include "keyboard/core/KeyDelivery.h"
#include "keyboard/extended/FormKeybHelp.h"
#include "keyboard/extended/FormTst1.h"

namespace tastiera {

using forms::MouseEvent;

namespace {

void SendKeyDownUp(Application& app, unsigned code) {
  IWindowSystem& w = app.GetPlatform().windows;
  const WindowHandle t = app.State().kb.TargetWnd;
  w.SendMessage(t, wm::kKeyDown, code, 0);
  w.SendMessage(t, wm::kKeyUp, code, 0);
}

void PostToTarget(Application& app, unsigned msg, unsigned code) {
  app.GetPlatform().windows.PostMessage(app.State().kb.TargetWnd, msg, code, 0);
}

}  // namespace


// The press feedback of the keys whose mirror lies in their own panel.
void FormTst1::EditingKeyFeedback(const std::string& key) {
  StripDown(key);
  OwnMirrorDown(key);
  PlayTick(app_);
}

void FormTst1::BackspaceMouseDown(const std::string& key, const MouseEvent& ev) {
  KeyboardState& k = kb();
  SendKeyDesktop(app_, vk::kBack);
  const EditorFamily f = TargetFamily(app_);
  switch (f) {
    case EditorFamily::kRichEditVcl:
    case EditorFamily::kPlusMemo:
    case EditorFamily::kSystemRichEdit:
      k.PendingChar = 0;
      SendKeyDownUp(app_, vk::kBack);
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

void FormTst1::BackspaceMouseUp(const std::string& key) {
  if (key == "BnCanc") SendEnterKeyUp(app_);
  OwnMirrorUp(key);
  StripUp(key);
  CaptureTextBeforeWord();
  if (key == "BCanc") PostToTarget(app_, wm::kMove, 0);
}

void FormTst1::ImDelMouseDown(const MouseEvent& ev) {
  KeyboardState& k = kb();
  SendKeyDesktop(app_, vk::kDelete);
  switch (TargetFamily(app_)) {
    case EditorFamily::kRichEditVcl:
    case EditorFamily::kPlusMemo:
    case EditorFamily::kMemo:
    case EditorFamily::kSystemRichEdit:
      k.PendingChar = 0;
      SendKeyDownUp(app_, vk::kDelete);
      break;
    case EditorFamily::kPlainEdit:
      // Plain edit boxes take no delete key: step right, then erase backwards.
      k.PendingChar = vk::kRight;
      DeliverNavKey(app_);
      k.PendingChar = vk::kBack;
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
  EditingKeyFeedback("Del");
  DeliverKey(app_);
  if (app_.Pred().Visible()) app_.Pred().EdCercaParola().SetText("");
}

void FormTst1::ImDelMouseUp() {
  SendEnterKeyUp(app_);
  OwnMirrorUp("Del");
  StripUp("Del");
  CaptureTextBeforeWord();
}

void FormTst1::EnterMouseDown(const std::string& key, const MouseEvent& ev) {
  KeyboardState& k = kb();
  switch (TargetFamily(app_)) {
    case EditorFamily::kPlainEdit:
      if (ClassRecordIs(app_, "ThunderTextBox")) {
        // A single-line box of this kind takes no line break.
        k.PendingChar = 0;
        break;
      }
      [[fallthrough]];
    case EditorFamily::kRichEditVcl:
    case EditorFamily::kPlusMemo:
    case EditorFamily::kMemo:
    case EditorFamily::kWordProcessor:
      k.PendingChar = vk::kReturn;
      SendModifiedKey(app_, st().dict.SpaceKeyCode, ev.shift, false);
      break;
    case EditorFamily::kSystemRichEdit:
      k.PendingChar = 0;
      SendKeyDownUp(app_, vk::kReturn);
      break;
    case EditorFamily::kFileList:
    case EditorFamily::kUnknown:
      k.PendingChar = vk::kReturn;
      break;
  }
  EditingKeyFeedback(key);
  if (key == "BEnter") SendEnterKeyUp(app_);
  DeliverKey(app_);
  app_.Pred().EdCercaParola().SetText("");
}

void FormTst1::EnterMouseUp(const std::string& key) {
  OwnMirrorUp(key);
  StripUp(key);
  CaptureTextBeforeWord();
}

void FormTst1::ArrowMouseDown(const std::string& key, unsigned code) {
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

void FormTst1::ArrowMouseUp(const std::string& key, unsigned code) {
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
    pred.SetBounds(Right(), w.ScreenHeight() - height - k.TaskbarMargin,
                   pred.MemoParole().Right() + 23, height);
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

void FormTst1::ImFnzSMouseDown() {
  KeyboardState& k = kb();
  FormDesktop& desk = app_.Desktop();
  if (k.DesktopMode == 0) {
    app_.GetPlatform().ui.SetCursor(CursorShape::kAppStarting);
    k.PendingVk = 0;
    StripDown("FnzS");
    desk.Show();
    desk.EditDsk().SetColor(clr::kInfoBk);
    desk.SetCaption("Evidenzia sul desktop il testo da modificare, oppure scrivi qui");
    desk.SetHeight(desk.PanelDsk().Height() + 49);
    desk.SetWidth(desk.PanelDsk().Width() + 22);
    desk.SetTop(Top() - desk.Height());
    desk.SetLeft(Left());
  } else {
    desk.Close();
    StripDown("FnzS");
    app_.GetPlatform().ui.SetCursor(CursorShape::kDefault);
  }
}

void FormTst1::PnlEsciClick() {
  app_.Hndl().Timer1Hndl().SetEnabled(false);
  app_.Desktop().TimerDskFocus().SetEnabled(false);
  app_.GuidaDiz().Close();
  app_.Pred().Close();
  app_.KeybHelp().Close();
  Close();
}

}  // namespace tastiera
