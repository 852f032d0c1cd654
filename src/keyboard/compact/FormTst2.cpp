#include "keyboard/compact/FormTst2.h"

#include "app/Application.h"
#include "app/TargetPicker.h"

namespace tastiera {

using forms::Kind;

FormTst2::FormTst2(Application& app) : AppForm(app, "TFormTst2") {
  SetBounds(0, 0, 600, 320);
  SetCaption("  Premi TakeFocus, poi seleziona un editor sullo schermo per scrivere");
  auto& row = Place(*this, Kind::kPanel, "Panel21", 0, 0, 580, 50);
  row.SetBorderWidth(1);
  auto& take = Place(row, Kind::kPanel, "Pnl2TakeF", 3, 1, 90, 46);
  take.SetBorderWidth(1);
  take.SetCaption("TakeFocus");
  take.SetFont({"Verdana", 9, clr::kNavy, true});
  take.onClick = [&app] { Pnl2TakeFClick(app); };
  auto& dict = Place(row, Kind::kPanel, "Pnl2Win", 93, 1, 45, 46);
  dict.SetBorderWidth(1);
  Place(dict, Kind::kImage, "Im2Win", 0, 0, 43, 44);
}

}  // namespace tastiera
