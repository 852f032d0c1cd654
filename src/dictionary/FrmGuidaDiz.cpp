#include "dictionary/FrmGuidaDiz.h"

#include <iterator>
#include <string>
#include <vector>

#include "forms/TextWrap.h"

namespace tastiera {

using forms::Kind;

namespace {

// The guide, one paragraph a line, in Windows-1252.
const char* const kGuideText[] = {
    "- GUIDA ALL'USO DEL DIZIONARIO PREDITTIVO -",
    "",
    "Il dizionario predittivo raccoglie ogni parola nuova che scrivi con la tastiera "
    "sullo schermo: cos\xEC, giorno dopo giorno, diventa il tuo dizionario personale.",
    "",
    "COME SI USA",
    "Apri il dizionario con il tasto del libro. Mentre scrivi le prime lettere di una"
    " parola, nell'elenco compaiono le parole del dizionario che cominciano con "
    "quelle lettere: tocca la parola proposta e la parola viene completata nel testo,"
    " seguita da uno spazio, pronta per la parola successiva.",
    "Il tasto \"Undo parola\" annulla l'inserimento e riporta il testo a com'era prima.",
    "",
    "COME CRESCE IL DIZIONARIO",
    "Alla fine di ogni parola, quando premi la barra spaziatrice, il dizionario "
    "controlla se la parola \xE8 gi\xE0 memorizzata e, se non c'\xE8, la aggiunge in fondo "
    "all'elenco. Cos\xEC il dizionario segue gli argomenti di cui scrivi pi\xF9 spesso.",
    "",
    "PULIZIA DEL DIZIONARIO",
    "Di tanto in tanto conviene togliere dal dizionario le parole scritte con errori "
    "di battitura. La correzione \xE8 possibile solo all'avvio del programma, prima di "
    "premere qualunque altro tasto:",
    "1. avvia il programma;",
    "2. apri il dizionario;",
    "3. premi il tasto \"Correzione dizionario pred.\";",
    "4. scorri l'elenco giallo fino in fondo, dove si trovano le parole aggiunte per "
    "ultime;",
    "5. tocca ogni parola sbagliata: viene cancellata subito (la prima parola "
    "dell'elenco non si pu\xF2 cancellare);",
    "6. riprendi a scrivere e le correzioni vengono salvate, oppure premi il tasto "
    "\"SalvaModif.\".",
    "",
    "PER GLI ESPERTI",
    "Il file VocabAuto.txt, nella cartella del programma, si pu\xF2 modificare anche con"
    " un editor di testo come il Blocco note. Rispetta queste regole: ogni parola in "
    "lettere maiuscole, su una riga a s\xE9, seguita da uno spazio; dopo l'ultima parola"
    " va un a capo.",
};

}  // namespace

FrmGuidaDiz::FrmGuidaDiz(Program& app) : AppForm(app, "TFrmGuidaDiz") {
  // Hidden until asked for: its windows are made at its first showing, not at start.
  SetRealiseWhenShown(true);
  SetBounds(100, 100, 581, 265);
  SetCaption("GUIDA - FUNZIONI DEL DIZIONARIO PREDITTIVO");
  Place(*this, Kind::kBevel, "Bevel1", 4, 4, 561, 225);
  auto& memo = Place(*this, Kind::kMemo, "MemoGuida", 8, 8, 553, 185);
  memo.SetReadOnly(true);
  memo.SetAccessibleName("Testo della guida del dizionario");
  memo.SetFont({"Tahoma", 10, clr::kBlack, false});
  // The memo shows one line per row: 84 characters fill its width in 10-point type.
  memo.SetLines(forms::WrapParagraphs({std::begin(kGuideText), std::end(kGuideText)}, 84));
  auto& close = Place(*this, Kind::kButton, "BtnChiudi", 240, 198, 90, 26);
  close.SetCaption("CHIUDI");
  close.onClick = [this] { Close(); };
}

}  // namespace tastiera
