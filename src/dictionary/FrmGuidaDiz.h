#pragma once
// The dictionary guide window.
#include "base/AppForm.h"

namespace tastiera {

class FrmGuidaDiz : public AppForm {
 public:
  explicit FrmGuidaDiz(Program& app);
};

}  // namespace tastiera
