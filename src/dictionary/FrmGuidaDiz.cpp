#include "dictionary/FrmGuidaDiz.h"

namespace tastiera {

using forms::Kind;

FrmGuidaDiz::FrmGuidaDiz(Application& app) : AppForm(app, "TFrmGuidaDiz") {
  SetBounds(100, 100, 581, 265);
  SetCaption("GUIDA - FUNZIONI DEL DIZIONARIO PREDITTIVO");
  Place(*this, Kind::kBevel, "Bevel1", 4, 4, 561, 225);
  auto& memo = Place(*this, Kind::kMemo, "MemoGuida", 8, 8, 553, 185);
  memo.SetReadOnly(true);
  memo.SetFont({"Tahoma", 10, clr::kBlack, false});
  auto& close = Place(*this, Kind::kButton, "BtnChiudi", 240, 198, 90, 26);
  close.SetCaption("CHIUDI");
  close.onClick = [this] { Close(); };
}

}  // namespace tastiera
