#include "desktop/FormDesktop.h"

#include "app/Application.h"

namespace tastiera {

using forms::Kind;

FormDesktop::FormDesktop(Application& app) : AppForm(app, "TFormDesktop") {
  SetBounds(100, 300, 640, 110);
  SetCaption("Scrittura sul desktop");
  auto& panel = Place(*this, Kind::kPanel, "PanelDsk", 0, 0, 618, 61);
  panel.SetBorderWidth(1);
  auto& edit = Place(panel, Kind::kEdit, "EditDsk", 8, 8, 600, 40);
  edit.SetFont({"Arial", 16, clr::kBlack, false});
  auto& timer = Place(*this, Kind::kTimer, "TimerDskFocus", 0, 0, 0, 0);
  timer.SetInterval(100);
  timer.SetEnabled(false);
  // Showing the window switches the keys to desktop writing; closing it switches them back.
  onShow = [this] { kb().DesktopMode = 1; };
  onHide = [this] { kb().DesktopMode = 0; };
}

FormGDesk::FormGDesk(Application& app) : AppForm(app, "TFormGDesk") {
  SetBounds(100, 100, 500, 300);
  SetCaption("GUIDA - SCRITTURA SUL DESKTOP");
  auto& memo = Place(*this, Kind::kMemo, "MemoGuidaDsk", 8, 8, 470, 220);
  memo.SetReadOnly(true);
}

}  // namespace tastiera
