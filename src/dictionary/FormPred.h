#pragma once
// The predictive dictionary window: the word list, the search box, the suggestions, the mirror
// of the target's text, "Undo parola" and the correction button whose caption colour is the
// correction gate (red: writing, purple: correcting).
#include <cstdint>

#include "app/AppForm.h"
#include "platform/WinConstants.h"

namespace tastiera {

class FormPred : public AppForm {
 public:
  explicit FormPred(Application& app);
  // Loads the word file into MemoParole.
  void FormCreate() override;

  forms::Control& BitCorrDiz() { return C("BitCorrDiz"); }
  forms::Control& BitGuidaDiz() { return C("BitGuidaDiz"); }
  forms::Control& BtnAggParola() { return C("BtnAggParola"); }
  forms::Control& TextAggNSill() { return C("TextAggNSill"); }
  forms::Control& MemoParole() { return C("MemoParole"); }
  forms::Control& EdCercaParola() { return C("EdCercaParola"); }
  forms::Control& DelParDiz() { return C("DelParDiz"); }
  forms::Control& ListBoxPred() { return C("ListBoxPred"); }
  forms::Control& RichEdPred() { return C("RichEdPred"); }
  forms::Control& RichEdMemo() { return C("RichEdMemo"); }
  forms::Control& DimFont() { return C("DimFont"); }

  // True while the correction button's caption is purple.
  bool CorrectionOn() { return BitCorrDiz().GetFont().color == clr::kPurple; }
  // Appends a typed character to the search box (its change handler searches at once).
  void AppendSearchText(unsigned char c);

  // The word boundary; reads only PendingChar.
  void RichEdPredKeyDown(std::uint16_t key, ShiftState shift);
  void BtnAggParolaClick();
  void EdCercaParolaChange();
  void RichEdPredChange();
  void ListBoxPredClick();
  void DelParDizClick();
  void FormMouseDown(const forms::MouseEvent& ev);
  void BitCorrDizClick();
  void BitGuidaDizClick();
  void DimFontClick();
};

}  // namespace tastiera
