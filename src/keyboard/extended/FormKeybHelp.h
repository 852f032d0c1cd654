#pragma once
// The keyboard help window: the program's emblem, a title and a read-only Italian guide to
// both keyboards.
#include "base/AppForm.h"

namespace tastiera {

class FormKeybHelp : public AppForm {
 public:
  explicit FormKeybHelp(Program& app);
  void FormCreate() override;
  forms::Control& GroupBox1() { return C("GroupBox1"); }
  forms::Control& Memo1() { return C("Memo1"); }
};

}  // namespace tastiera
