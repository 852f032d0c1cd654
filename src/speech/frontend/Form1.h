#pragma once
// The speech engine's never-shown host window.
#include "app/AppForm.h"

namespace tastiera {

class Form1 : public AppForm {
 public:
  explicit Form1(Application& app);
  void FormCreate() override;
};

}  // namespace tastiera
