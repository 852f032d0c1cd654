#pragma once
// The keyboard help window: the program's emblem, a title, a read-only Italian guide to
// both keyboards and the button that opens the settings ("Impostazioni").
#include "base/AppForm.h"

namespace tastiera {

class FormKeybHelp : public AppForm {
 public:
  explicit FormKeybHelp(Program& app);
  void FormCreate() override;
  forms::Control& GroupBox1() { return C("GroupBox1"); }
  forms::Control& Memo1() { return C("Memo1"); }
  forms::Control& BtnImpostazioni() { return C("BtnImpostazioni"); }
};

}  // namespace tastiera
