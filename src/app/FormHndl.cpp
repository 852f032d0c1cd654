#include "app/FormHndl.h"

#include "app/Application.h"
#include "app/TargetPicker.h"

namespace tastiera {

using forms::Kind;

FormHndl::FormHndl(Application& app) : AppForm(app, "TFormHndl") {
  SetBounds(200, 200, 420, 260);
  SetCaption("Selezione editor");
  timer_ = &Place(*this, Kind::kTimer, "Timer1Hndl", 0, 0, 0, 0);
  timer_->SetInterval(20);
  timer_->SetEnabled(false);
  timer_->onTimer = [&app] { Timer1HndlTimer(app); };
  timerScan_ = &Place(*this, Kind::kTimer, "TimerScan", 0, 0, 0, 0);
  timerScan_->SetEnabled(false);
  Place(*this, Kind::kMediaPlayer, "MdPlK", 0, 0, 0, 0);
  richFunzSp_ = &Place(*this, Kind::kRichEdit, "RichFunzSp", 8, 8, 250, 120);
  richFunzSp_->SetWordWrap(false);
  // The window is never shown, but a client may still list it: every control says what it is.
  richFunzSp_->SetAccessibleName("Copia del testo dell'editor");
  edHndl2_ = &Place(*this, Kind::kEdit, "EdHndl2", 8, 136, 120, 21);
  edHndl2_->SetAccessibleName("Editor scelto");
  label2_ = &Place(*this, Kind::kLabel, "Label2", 8, 164, 250, 16);
  label2_->SetCaption("Label2");
  label2_->SetAccessibleName("Famiglia dell'editor");
  getLineCount_ = &Place(*this, Kind::kButton, "GetLineCount", 270, 8, 120, 25);
  getLineCount_->SetCaption("GetLineCount");
  scrollaTxt_ = &Place(*this, Kind::kButton, "ScrollaTxt", 270, 40, 120, 25);
  scrollaTxt_->SetCaption("ScrollaTxt");
  // Desktop writing copies its three lookup values here too.
  Place(*this, Kind::kLabel, "HLab_hOW", 270, 80, 120, 16).SetAccessibleName("Finestra scelta");
  Place(*this, Kind::kLabel, "HLab_OTrId", 270, 100, 120, 16)
      .SetAccessibleName("Thread della finestra scelta");
  Place(*this, Kind::kLabel, "HLab_3hFW", 270, 120, 120, 16)
      .SetAccessibleName("Finestra con il fuoco");
}

}  // namespace tastiera
