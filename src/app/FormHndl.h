#pragma once
// The never-shown picker window: the 20 ms picking timer, the scanning clock, the tick player,
// the text mirror, the picked handle, the class record and the caret-to-end buttons. It holds
// no logic: the picker (TargetPicker) and the scanning (Scanning) use its controls.
#include "base/AppForm.h"

namespace tastiera {

class Application;

class FormHndl : public AppForm {
 public:
  explicit FormHndl(Application& app);

  forms::Control& Timer1Hndl() { return *timer_; }
  // The clock of switch scanning (app/Scanning).
  forms::Control& TimerScan() { return *timerScan_; }
  forms::Control& RichFunzSp() { return *richFunzSp_; }
  forms::Control& EdHndl2() { return *edHndl2_; }
  // The class record: "ClassName : <class>" of the picked window.
  forms::Control& Label2() { return *label2_; }
  forms::Control& GetLineCount() { return *getLineCount_; }
  forms::Control& ScrollaTxt() { return *scrollaTxt_; }

 private:
  forms::Control* timer_;
  forms::Control* timerScan_;
  forms::Control* richFunzSp_;
  forms::Control* edHndl2_;
  forms::Control* label2_;
  forms::Control* getLineCount_;
  forms::Control* scrollaTxt_;
};

}  // namespace tastiera
