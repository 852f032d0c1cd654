#include "dictionary/FormPred.h"

#include "app/Application.h"

namespace tastiera {

using forms::Kind;

FormPred::FormPred(Application& app) : AppForm(app, "TFormPred") {
  SetBounds(600, 100, 239, 542);
  SetCaption("Predizione vocaboli attivo");
  // The add button and its candidate lie under the correction button, which covers them.
  auto& agg = Place(*this, Kind::kButton, "BtnAggParola", 4, 4, 80, 24);
  agg.SetCaption("AggParola:");
  agg.SetHint("Aggiungi nuovi vocaboli");
  Place(*this, Kind::kEdit, "TextAggNSill", 84, 4, 54, 21);
  auto& bevel = Place(*this, Kind::kBevel, "Bevel1", 2, 2, 138, 54);
  bevel.SetHint("Per correggere il contenuto del dizionario (il tasto \xE8 attivo solo all'avvio)");
  auto& corr = Place(*this, Kind::kButton, "BitCorrDiz", 4, 4, 134, 24);
  corr.SetCaption("Correzione dizionario pred. ");
  corr.SetFont({"Tahoma", 9, clr::kRed, false});
  corr.SetHint("Per correggere il contenuto del dizionario (funzione attiva solo all'avvio)");
  auto& guida = Place(*this, Kind::kButton, "BitGuidaDiz", 4, 30, 134, 24);
  guida.SetCaption("Guida dizionario predittivo");
  auto& dim = Place(*this, Kind::kButton, "DimFont", 142, 62, 90, 22);
  dim.SetCaption("DimensFont");
  dim.SetHint("Dimensione massima  ");
  dim.SetVisible(false);
  auto& memo = Place(*this, Kind::kMemo, "MemoParole", 142, 4, 90, 56);
  memo.SetFont({"Small Fonts", 5, clr::kBlack, false});
  memo.SetReadOnly(true);
  memo.SetHint("Mostra tutti i vocaboli disponibili");
  Place(*this, Kind::kEdit, "EdCercaParola", 4, 60, 134, 24);
  auto& undo = Place(*this, Kind::kButton, "DelParDiz", 142, 60, 90, 24);
  undo.SetCaption("Undo parola");
  undo.SetHint("Cancella l'ultima parola inserita");
  undo.SetFont({"Tahoma", 9, clr::kMaroon, false});
  // The mirror and the status labels lie under the suggestion list.
  auto& mirror = Place(*this, Kind::kRichEdit, "RichEdPred", 0, 88, 225, 425);
  mirror.SetHint("Scrivi un testo");
  auto& hidden = Place(*this, Kind::kRichEdit, "RichEdMemo", 0, 88, 225, 100);
  hidden.SetVisible(false);
  Place(*this, Kind::kLabel, "Label6", 4, 480, 50, 14).SetCaption("LungTxt:");
  Place(*this, Kind::kLabel, "Label3", 56, 480, 40, 14).SetCaption("0");
  Place(*this, Kind::kLabel, "Label5", 4, 494, 50, 14).SetCaption("Posiz.:");
  Place(*this, Kind::kLabel, "LabPosz", 56, 494, 40, 14).SetCaption("0");
  Place(*this, Kind::kLabel, "Label4", 100, 480, 40, 14).SetCaption("Linea:");
  Place(*this, Kind::kLabel, "LabLinea", 140, 480, 40, 14).SetCaption("0");
  auto& list = Place(*this, Kind::kListBox, "ListBoxPred", 0, 88, 225, 425);
  list.SetFont({"Verdana", 14, clr::kBlack, false});

  EdCercaParola().onChange = [this] { EdCercaParolaChange(); };
  RichEdPred().onChange = [this] { RichEdPredChange(); };
  ListBoxPred().onClick = [this] { ListBoxPredClick(); };
  DelParDiz().onClick = [this] { DelParDizClick(); };
  BtnAggParola().onClick = [this] { BtnAggParolaClick(); };
  BitCorrDiz().onClick = [this] { BitCorrDizClick(); };
  BitGuidaDiz().onClick = [this] { BitGuidaDizClick(); };
  DimFont().onClick = [this] { DimFontClick(); };
  onMouseDown = [this](const forms::MouseEvent& ev) { FormMouseDown(ev); };
}

void FormPred::AppendSearchText(unsigned char c) {
  EdCercaParola().SetText(EdCercaParola().Text() + static_cast<char>(c));
}

// The dictionary's behaviour is filled in by the dictionary module.
void FormPred::FormCreate() {}
void FormPred::RichEdPredKeyDown(std::uint16_t, ShiftState) {}
void FormPred::BtnAggParolaClick() {}
void FormPred::EdCercaParolaChange() {}
void FormPred::RichEdPredChange() {}
void FormPred::ListBoxPredClick() {}
void FormPred::DelParDizClick() {}
void FormPred::FormMouseDown(const forms::MouseEvent&) {}
void FormPred::BitCorrDizClick() {}
void FormPred::BitGuidaDizClick() {}
void FormPred::DimFontClick() {}

}  // namespace tastiera
