#pragma once
// Desktop writing: the window that captures the selected name of an icon, file or folder (or
// a text in a dialog box) through the clipboard, lets the keyboards edit it in its edit box
// and pastes it back into the control the user selects, on a press of the right button.
//
// The phase (DesktopState::Phase) is shown by the colour of EditDsk's text: window-text =
// capture (the timer asks the foreground program's focused control to copy its selection),
// maroon = edit (the timer does nothing), red = replace (the timer pastes on the right
// button). The clipboard as it was at opening is put back at every close.
#include <cstdint>
#include <functional>
#include <optional>

#include "base/AppForm.h"
#include "base/Program.h"
#include "platform/Platform.h"

namespace tastiera {

class FormGDesk;

class FormDesktop : public AppForm, public IDesktopWriting {
 public:
  explicit FormDesktop(Program& app);

  // How many times the clipboard is tried, kClipboardRetryMs apart, when another program
  // holds it, at opening and at closing.
  static constexpr int kClipboardTries = 10;
  static constexpr unsigned kClipboardRetryMs = 20;

  forms::Control& PanelDsk() { return C("PanelDsk"); }
  forms::Control& EditDsk() { return C("EditDsk"); }
  forms::Control& BitDsk() { return C("BitDsk"); }
  forms::Control& BitBtn1() { return C("BitBtn1"); }
  forms::Control& TimerDskFocus() { return C("TimerDskFocus"); }
  forms::Control& Lab_hOW() { return C("Lab_hOW"); }
  forms::Control& Lab_OTrId() { return C("Lab_OTrId"); }
  forms::Control& Lab_3hFW() { return C("Lab_3hFW"); }

  // IDesktopWriting
  forms::Form& Window() override { return *this; }
  void ToggleByKey(forms::Form& keyboard, const std::function<void()>& lowerStrip) override;
  void FocusEditBox() override;

  // Wired at start (both are made after this window): the window it first opens above, the
  // guide, and where the lookup values are copied too (a label of the picker window).
  void SetAnchor(forms::Form& keyboard) { anchor_ = &keyboard; }
  void SetGuideWindow(FormGDesk& guide) { guide_ = &guide; }
  std::function<void(const char* hiddenLabel, const std::string& text)> onLookupValue;

  // Handlers.
  void FormShow();
  void FormClose();
  void EditDskChange();
  void EditDskClick();
  void BitDskClick();   // "Sostituisci"
  void BitBtn1Click();  // "?"
  void TimerDskFocusTimer();

  std::int32_t OutsideClicks() const { return outsideClicks_; }
  std::uint32_t ForeignThread() const { return foreignThread_; }
  // The clipboard saved at opening, until it is put back.
  const std::optional<ClipboardContent>& SavedClipboard() const { return savedClipboard_; }

 private:
  void CaptureTick();
  void ReplaceTick();
  // Finds the focused control of the foreground window's thread by attaching to its input,
  // runs `work` with it (0 when there is none) and always detaches again.
  void WithForeignFocus(const std::function<void(WindowHandle)>& work);
  void ShowLookupValue(const char* label, const char* hiddenLabel, std::uint64_t value);
  // The phase, and the edit box's text colour that shows it.
  void SetPhase(DesktopPhase phase);
  DesktopState& desk() { return st().desk; }

  std::optional<ClipboardContent> savedClipboard_;
  std::int32_t outsideClicks_ = 0;
  std::uint32_t foreignThread_ = 0;
  forms::Form* anchor_ = nullptr;
  FormGDesk* guide_ = nullptr;
};

// The guide to desktop writing.
class FormGDesk : public AppForm {
 public:
  explicit FormGDesk(Program& app);
  forms::Control& Bevel1() { return C("Bevel1"); }
};

}  // namespace tastiera
