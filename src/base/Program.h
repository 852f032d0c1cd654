#pragma once
// What a form reaches beyond itself: the platform, the state of the run, the program's path,
// and the other parts of the program through the narrow interfaces below. The program object
// (app/Application, the one place that knows every form) implements Program and wires the
// interfaces at start; no form names another folder's form.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/AppState.h"
#include "base/Speaker.h"
#include "forms/Control.h"
#include "forms/Shell.h"
#include "platform/Platform.h"

namespace tastiera {

// The keyboards as the dictionary and the other keyboard see them.
class IKeyboards {
 public:
  virtual ~IKeyboards() = default;
  // The keyboard the user writes with: the compact one while it is shown, else the extended.
  virtual KeyboardId InUse() = 0;
  // Shows one keyboard; hides both (the compact one first: its hiding shows the extended).
  virtual void Show(KeyboardId id) = 0;
  virtual void HideAll() = 0;
  // The switch key of the other keyboard: `id` takes its place.
  virtual void SwitchTo(KeyboardId id) = 0;
  // The compact keyboard's window was closed: the extended one comes back at full size.
  virtual void BackToExtended() = 0;
  // A keyboard's window, to place another window beside it.
  virtual forms::Form& Window(KeyboardId id) = 0;
  // The dictionary was closed by its own close box: every dictionary key shows the closed book.
  virtual void ShowDictionaryClosed() = 0;
};

// The predictive dictionary as the keys see it.
class IDictionary {
 public:
  virtual ~IDictionary() = default;
  // Its window, to place it beside a keyboard.
  virtual forms::Form& Window() = 0;
  // Opens the window at the bottom of the screen, its left edge `leftFor(width)`, with an
  // empty search and "Undo parola" off, ready for the word being typed.
  virtual void OpenAt(const std::function<int(int width)>& leftFor) = 0;
  // A typed character joins the search text.
  virtual void AppendSearchText(unsigned char c) = 0;
  // Backspace: the search text loses its last character (only while the window is shown).
  virtual void DropLastSearchLetter() = 0;
  virtual void ClearSearch() = 0;
  // The target's text as it stands becomes the text before the next word.
  virtual void CaptureTextBeforeWord() = 0;
  // The character of the key being delivered (0: none, or delivered), kept until the next
  // key: the mirror of the target's text rebuilds the word being typed unless it was a space.
  virtual void DeliveringKey(unsigned char c) = 0;
  // The space bar's release: the word boundary of `key` (' '; the word typed is learned).
  virtual void WordBoundary(unsigned char key, ShiftState shift) = 0;
  // A key reached delivery in normal mode: from now on the word list can no longer be
  // corrected in this run.
  virtual void KeyReachedDelivery() = 0;
  // A key found that the editor it was for has been closed: the letters typed since the last
  // word boundary went nowhere, so the dictionary forgets them and learns nothing from them.
  virtual void KeyReachedClosedEditor() = 0;
};

// Desktop writing as the keys see it.
class IDesktopWriting {
 public:
  virtual ~IDesktopWriting() = default;
  // Its window, carried along when a keyboard moves.
  virtual forms::Form& Window() = 0;
  // The desktop-writing key of a keyboard: opens the window above `keyboard` when desktop
  // writing is off, closes it when it is on. `lowerStrip` lowers the key's press strip.
  virtual void ToggleByKey(forms::Form& keyboard, const std::function<void()>& lowerStrip) = 0;
  // The keyboard focus to its edit box (keys synthesised in desktop-writing mode go there).
  virtual void FocusEditBox() = 0;
};

// Picking the editor to write in ("TakeFocus") and following its text.
class ITargetPicker {
 public:
  virtual ~ITargetPicker() = default;
  // TakeFocus touched on keyboard `id`: the next touch on another program's window picks it.
  virtual void Arm(KeyboardId id) = 0;
  // True while a picked editor still exists; when it has been closed the keyboards forget it.
  virtual bool TargetAlive() = 0;
  // Copies a window's whole text into the picker's mirror and the dictionary's text box. With
  // `keyPosted`, a character was just posted to it: an editor that has not taken it yet (a
  // loaded machine) still shows the text read before the post (PickerState::targetTextRead),
  // so the read is repeated, yielding the processor, until the text changes or half a second
  // passes (and not again while an editor that takes no characters stays so).
  virtual void MirrorTargetText(WindowHandle wnd, bool keyPosted = false) = 0;
  // Caret to the end of the target.
  virtual void MoveTargetCaretToEnd() = 0;
};

class Program {
 public:
  Program(Platform& platform, forms::IShell& shell, std::string programPath);
  virtual ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  AppState& State() { return *state_; }
  Platform& GetPlatform() { return platform_; }
  // The shell that shows the forms: focus, caret, how touches act, scanning's frames and switches.
  forms::IShell& Shell() { return shell_; }
  const std::string& ProgramPath() const { return programPath_; }

  virtual IKeyboards& Keyboards() = 0;
  virtual IDictionary& Dictionary() = 0;
  virtual IDesktopWriting& DesktopWriting() = 0;
  virtual ITargetPicker& Picker() = 0;
  // Null until a speech engine is attached.
  virtual ISpeaker* Speaker() = 0;
  // Opens the settings window ("Impostazioni") above the keyboards.
  virtual void ShowSettings() = 0;
  // The scanning settings (State().settings.current.scan) were loaded or changed: scanning
  // starts, stops or takes them at once.
  virtual void ScanOptionsChanged() {}
  // The dictionary's settings (State().settings.current.prediction) changed: it suggests the
  // new way at once.
  virtual void PredictionOptionsChanged() {}
  // The Exit key: every window closes (desktop writing first, so the clipboard is put back)
  // and the program ends.
  virtual void Exit() = 0;

 protected:
  Platform& platform_;
  forms::IShell& shell_;
  std::string programPath_;
  std::unique_ptr<AppState> state_;
};

}  // namespace tastiera
