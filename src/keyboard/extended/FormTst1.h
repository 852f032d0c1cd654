#pragma once
// The extended keyboard: the main window with the QWERTY block, the control column and the
// numeric pad. Its layout and its character keys come from the key tables.
#include <string>
#include <vector>

#include "keyboard/extended/KeyTable.h"
#include "keyboard/shared/KeyboardForm.h"

namespace tastiera {

class FormKeybHelp;

class FormTst1 : public KeyboardForm {
 public:
  explicit FormTst1(Program& app);
  void FormCreate() override;

  // Designed sizes.
  static constexpr int kKeyWidth = 45;
  static constexpr int kRow1Height = 49;
  static constexpr int kRowHeight = 46;

  forms::Control& PnlTakeF() { return TakeFocusPanel(); }
  forms::Control& PnlCaps() { return CapsPanel(); }
  forms::Control& MirrorPanel() { return MirrorSwitch(); }
  forms::Control& SoundK() { return SoundPanel(); }
  // The help window the "?" key opens (wired at start: it is made after this keyboard).
  void SetHelpWindow(FormKeybHelp& help) { help_ = &help; }
  // Comes back in place of the compact keyboard: on top at the left, tick and highlight on,
  // the book closed, the caption of the start, at full size.
  void TakeOver();

  // The five row panels, top to bottom.
  static const std::vector<std::string>& RowNames();

  // Sizes and places the window as at creation: full width, bottom centre above the margin.
  void PlaceFullSize();

  // Handlers of the keys that are the extended keyboard's own.
  void ImWinMouseDown();
  void PnlEsciClick();
  void ImInfoMouseDown();
  void ImZoomPMouseDown();
  void ImZoomMMouseDown();
  void FormShow();
  // On a screen narrower than the keyboard: the largest scale, to the percent, at which it
  // fits, applied in one step, then placed at the bottom centre. Nothing on a wide screen.
  void ShrinkToFit();
  void ImGranPiccClick();
  void ScrolTastMouseDown();
  void ScrolTastClick();
  // The caption fonts of the five captioned panels, by the Zoom+ table or the Zoom- table.
  void FitCaptions(bool zoomIn);

 private:
  // The keyboard's width once its rows are scaled by percent / 100.
  int WidthAtScale(int percent);
  void BindHandlers();

  FormKeybHelp* help_ = nullptr;
};

}  // namespace tastiera
