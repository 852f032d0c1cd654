#pragma once
// The keyboard help window.
#include "app/AppForm.h"

namespace tastiera {

class FormKeybHelp : public AppForm {
 public:
  explicit FormKeybHelp(Application& app);
};

}  // namespace tastiera
