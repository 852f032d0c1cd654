#pragma once
// The extended keyboard: the main window with the QWERTY block, the control column and the
// numeric pad. Its layout and its character keys come from the key tables.
#include <vector>
#include <string>

#include "base/AppForm.h"
#include "keyboard/shared/KeyModel.h"
#include "keyboard/shared/KeyboardForm.h"

namespace tastiera {

class FormTst1 : public KeyboardForm {
 public:
  explicit FormTst1(Application& app);
  void FormCreate() override;

  // Designed sizes.
  static constexpr int kKeyWidth = 45;
  static constexpr int kRow1Height = 49;
  static constexpr int kRowHeight = 46;

  forms::Control& PnlTakeF() { return *pnlTakeF_; }
  forms::Control& PnlCaps() { return CapsPanel(); }
  forms::Control& MirrorPanel() { return C("Mirror"); }
  forms::Control& SoundK() { return C("SoundK"); }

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
  void BuildLayout();
  // The keyboard's width once its rows are scaled by percent / 100.
  int WidthAtScale(int percent);
  void BindHandlers();

  forms::Control* pnlTakeF_ = nullptr;
};

}  // namespace tastiera
