// The editing and navigation keys of both keyboards, chosen by the class of the picked
// editor, and the desktop-writing key.
#include "base/Program.h"
#include "keyboard/core/ClassRecord.h"
#include "keyboard/shared/Feedback.h"
#include "keyboard/core/KeyDelivery.h"
#include "keyboard/shared/KeyboardForm.h"

namespace tastiera {

using forms::MouseEvent;

namespace {

void SendKeyDownUp(Program& app, unsigned code) {
  IWindowSystem& w = app.GetPlatform().windows;
  const WindowHandle t = app.State().kb.TargetWnd;
  w.SendMessage(t, wm::kKeyDown, code, 0);
  w.SendMessage(t, wm::kKeyUp, code, 0);
}

// Rich edits do not agree on where they take Backspace and Enter: some only as key messages
// (Wine's, whatever their version, ignore a posted character 8 or 13), others as the
// character. The key messages go first; when the editor's text length did not change, the
// character is returned for DeliverKey to post (0 otherwise). Where the keys did their work no
// character follows, so nothing is done twice.
unsigned char SendKeysOrCharacter(Program& app, unsigned code) {
  IWindowSystem& w = app.GetPlatform().windows;
  const WindowHandle t = app.State().kb.TargetWnd;
  const std::intptr_t before = w.SendMessage(t, wm::kGetTextLength, 0, 0);
  SendKeyDownUp(app, code);
  const std::intptr_t after = w.SendMessage(t, wm::kGetTextLength, 0, 0);
  return static_cast<unsigned char>(before == after ? code : 0);
}

void PostToTarget(Program& app, unsigned msg, unsigned code) {
  app.GetPlatform().windows.PostMessage(app.State().kb.TargetWnd, msg, code, 0);
}

}  // namespace


void KeyboardForm::BackspaceMouseDown(const std::string& key, const MouseEvent& ev) {
  TypedKey typed;
  SendKeyDesktop(app_, vk::kBack);
  const EditorFamily f = TargetFamily(app_);
  switch (f) {
    case EditorFamily::kRichEditVcl:
    case EditorFamily::kPlusMemo:
    case EditorFamily::kSystemRichEdit:
      typed.ch = SendKeysOrCharacter(app_, vk::kBack);
      break;
    case EditorFamily::kMemo:
    case EditorFamily::kPlainEdit:
      typed.ch = vk::kBack;
      break;
    case EditorFamily::kWordProcessor:
      typed.ch = vk::kBack;
      SendModifiedKey(app_, st().dict.SpaceKeyCode, ev.shift, false);
      break;
    case EditorFamily::kFileList:
    case EditorFamily::kUnknown:
      // Any other editor gets the backspace character that edit controls understand, never
      // the character of an earlier key.
      typed.ch = vk::kBack;
      break;
  }
  EditingKeyFeedback(key);
  DeliverKey(app_, typed);
  app_.Dictionary().DropLastSearchLetter();
}

void KeyboardForm::BackspaceMouseUp(const std::string& key, bool enterUp, bool postMove) {
  if (enterUp) SendEnterKeyUp(app_);
  OwnMirrorUp(key);
  StripUp(key);
  app_.Dictionary().CaptureTextBeforeWord();
  if (postMove) PostToTarget(app_, wm::kMove, 0);
}

void KeyboardForm::DelMouseDown(const std::string& key, const MouseEvent& ev) {
  TypedKey typed;
  SendKeyDesktop(app_, vk::kDelete);
  switch (TargetFamily(app_)) {
    case EditorFamily::kRichEditVcl:
    case EditorFamily::kPlusMemo:
    case EditorFamily::kMemo:
    case EditorFamily::kSystemRichEdit:
    case EditorFamily::kPlainEdit:
      // Every edit control erases the character after the caret on the Delete key itself (a
      // step right and a backspace would erase the one before it at the end of the text).
      typed.ch = 0;
      SendKeyDownUp(app_, vk::kDelete);
      break;
    case EditorFamily::kWordProcessor:
      PostToTarget(app_, wm::kKeyDown, vk::kRight);
      typed.ch = vk::kBack;
      SendModifiedKey(app_, st().dict.SpaceKeyCode, ev.shift, false);
      break;
    case EditorFamily::kFileList:
    case EditorFamily::kUnknown:
      // The delete key as key messages, and no character.
      typed.ch = 0;
      SendKeyDownUp(app_, vk::kDelete);
      break;
  }
  EditingKeyFeedback(key);
  DeliverKey(app_, typed);
  if (app_.Dictionary().Window().Visible()) app_.Dictionary().ClearSearch();
}

void KeyboardForm::DelMouseUp(const std::string& key) {
  SendEnterKeyUp(app_);
  OwnMirrorUp(key);
  StripUp(key);
  app_.Dictionary().CaptureTextBeforeWord();
}

void KeyboardForm::EnterMouseDown(const std::string& key, const MouseEvent& /*ev*/, bool enterUp) {
  TypedKey typed;
  switch (TargetFamily(app_)) {
    case EditorFamily::kPlainEdit:
      if (ClassRecordIs(app_, "ThunderTextBox")) {
        // A single-line box of this kind takes no line break.
        typed.ch = 0;
        break;
      }
      [[fallthrough]];
    case EditorFamily::kPlusMemo:
    case EditorFamily::kMemo:
    case EditorFamily::kWordProcessor:
      // The line break only. No keystroke goes with it: a synthesised key reaches whichever
      // window holds the keyboard focus (the editor itself, when it is picked by scanning or
      // by assistive technology), and the space bar's key code sent there typed a blank
      // after the line break.
      typed.ch = vk::kReturn;
      break;
    case EditorFamily::kRichEditVcl:
      // A rich edit underneath: the line break as for the system rich edit.
      typed.ch = SendKeysOrCharacter(app_, vk::kReturn);
      break;
    case EditorFamily::kSystemRichEdit:
      typed.ch = SendKeysOrCharacter(app_, vk::kReturn);
      break;
    case EditorFamily::kFileList:
    case EditorFamily::kUnknown:
      typed.ch = vk::kReturn;
      break;
  }
  EditingKeyFeedback(key);
  if (enterUp) SendEnterKeyUp(app_);
  DeliverKey(app_, typed);
  app_.Dictionary().ClearSearch();
}

void KeyboardForm::EnterMouseUp(const std::string& key) {
  OwnMirrorUp(key);
  StripUp(key);
  app_.Dictionary().CaptureTextBeforeWord();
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
      DeliverNavKey(app_, static_cast<unsigned char>(code));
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
  WakeTarget(app_, t, false);
  StripUp(key);
}

void KeyboardForm::DesktopKeyMouseDown(const std::string& key) {
  app_.DesktopWriting().ToggleByKey(*this, [this, key] { StripDown(key); });
}

}  // namespace tastiera
