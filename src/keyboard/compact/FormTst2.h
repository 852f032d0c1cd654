#pragma once
// The compact one-handed "ABCD" keyboard: twenty-five letters in alphabetical order with the
// accented letters above them, a numeric block that can be cut off, and the function keys of
// the extended keyboard. Its keys go through the same delivery as the extended keyboard's.
#include <string>
#include <vector>

#include "keyboard/compact/CompactKeyTable.h"
#include "keyboard/shared/KeyboardForm.h"

namespace tastiera {

class FormTst2 : public KeyboardForm {
 public:
  explicit FormTst2(Program& app);
  void FormCreate() override;

  // Designed sizes.
  static constexpr int kKeyWidth = 44;
  static constexpr int kRowHeight = 52;

  forms::Control& Pnl2TakeF() { return TakeFocusPanel(); }
  forms::Control& SoundK2() { return SoundPanel(); }
  forms::Control& Mirror2() { return MirrorSwitch(); }
  forms::Control& ScrolTast2() { return C("ScrolTast2"); }

  // The six row panels Panel21 to Panel26, top to bottom.
  static const std::vector<std::string>& RowNames();
  int RowsHeightAll() { return RowsHeight(RowNames()); }

  void Im2WinMouseDown();
  void Im2ZoomPMouseDown();
  void Im2ZoomMMouseDown();
  void Im2GranPiccMouseDown();
  void ScrolTast2Click();
  void Im2GranClick();
  void FormHide();
  void FormClose();
  // Caption fonts after a zoom step, by the Zoom+ table or the Zoom- table.
  void FitCaptions(bool zoomIn);
  // Takes the extended keyboard's place: on top, tick and highlight on, the book closed, the
  // caption of the start, at the bottom centre of the screen.
  void TakeOver();
  // On a screen narrower or lower than the keyboard (a portrait tablet, a small landscape
  // one), the rows are scaled once so that every key lies on the screen above the taskbar.
  void ShrinkToFit(int screenWidth, int screenHeight);

 private:
  void BindHandlers();
  // The window's width for the current numeric-block state (frame `extra` pixels).
  int CutWidth(int extra);
  // The window's full width (or height) if the rows were scaled to `percent`.
  int SizeAtScale(int percent, bool height);
};

}  // namespace tastiera
