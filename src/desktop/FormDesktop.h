#pragma once
// The desktop-writing window: its edit box receives the keys as synthesised keystrokes while
// it is shown.
#include "app/AppForm.h"

namespace tastiera {

class FormDesktop : public AppForm {
 public:
  explicit FormDesktop(Application& app);
  forms::Control& EditDsk() { return C("EditDsk"); }
  forms::Control& PanelDsk() { return C("PanelDsk"); }
  forms::Control& TimerDskFocus() { return C("TimerDskFocus"); }
};

class FormGDesk : public AppForm {
 public:
  explicit FormGDesk(Application& app);
};

}  // namespace tastiera
