#include <iterator>
#include <string>

#include "desktop/FormDesktop.h"

namespace tastiera {

using forms::Kind;

namespace {

// The guide, one paragraph a line, in Windows-1252.
const char* const kGuideText[] = {
    "- FUNZIONE PER SCRIVERE SUL DESKTOP -",
    "",
    "Con questa funzione puoi scrivere o cambiare i nomi delle icone del desktop, delle "
    "cartelle e dei file, e i testi all'interno delle finestre di dialogo del sistema, dove "
    "la tastiera non pu\xF2 scrivere direttamente.",
    "La funzione si accende e si spegne con il tasto \"Scrivi Desktop\" della tastiera.",
    "",
    "COME SI USA",
    "1) Evidenzia sul desktop il nome da modificare (per esempio: tocca l'icona e scegli "
    "\"Rinomina\"): il nome compare nell'editor della finestra. Oppure scrivi il nome "
    "direttamente nell'editor.",
    "   Modifica il testo con la tastiera sullo schermo.",
    "2) Premi il tasto \"Sostituisci\".",
    "3) Evidenzia di nuovo il nome sul desktop.",
    "4) Premi il tasto destro del mouse: il nome viene sovrascritto con il testo nuovo, "
    "compare \"Testo copiato\" e la finestra si chiude.",
    "",
    "SU UNO SCHERMO TATTILE",
    "Il tasto destro si ottiene toccando lo schermo e tenendo premuto il dito finch\xE9 il "
    "cursore diventa un cerchio completo.",
    "",
    "Il contenuto degli appunti di Windows viene conservato: quando la finestra si chiude, "
    "gli appunti tornano come erano prima.",
};

}  // namespace

FormGDesk::FormGDesk(Program& app) : AppForm(app, "TFormGDesk") {
  // Hidden until asked for: its windows are made at its first showing, not at start.
  SetRealiseWhenShown(true);
  SetBounds(100, 100, 461, 353);
  SetCaption("Guida per scrivere sul desktop i nomi dei file, cartelle, icone e altro");
  Place(*this, Kind::kBevel, "Bevel1", 0, 0, 441, 313);
  auto& text = Place(*this, Kind::kRichEdit, "RichEdit1", 6, 6, 429, 262);
  text.SetReadOnly(true);
  text.SetAccessibleName("Testo della guida alla scrittura sul desktop");
  text.SetFont({"Tahoma", 10, clr::kBlack, false});
  std::string joined;
  for (std::size_t i = 0; i < std::size(kGuideText); ++i) {
    if (i > 0) joined += "\r\n";
    joined += kGuideText[i];
  }
  text.SetText(joined);
  auto& close = Place(*this, Kind::kButton, "BtnChiudi", 175, 276, 90, 28);
  close.SetCaption("Chiudi");
  close.onClick = [this] { Close(); };
}

}  // namespace tastiera
