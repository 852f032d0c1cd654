#pragma once
// The dictionary guide window.
#include "app/AppForm.h"

namespace tastiera {

class FrmGuidaDiz : public AppForm {
 public:
  explicit FrmGuidaDiz(Application& app);
};

}  // namespace tastiera
