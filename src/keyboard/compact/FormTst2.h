#pragma once
// The compact one-handed "ABCD" keyboard.
#include "app/AppForm.h"

namespace tastiera {

class FormTst2 : public AppForm {
 public:
  explicit FormTst2(Application& app);
  forms::Control& Pnl2TakeF() { return C("Pnl2TakeF"); }
};

}  // namespace tastiera
