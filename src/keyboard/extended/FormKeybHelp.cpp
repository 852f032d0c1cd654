#include "keyboard/extended/FormKeybHelp.h"

#include <iterator>
#include <string>
#include <vector>

#include "base/Program.h"
#include "forms/TextWrap.h"
#include "keyboard/shared/Pictures.h"

namespace tastiera {

using forms::Kind;

namespace {

// The guide, one paragraph a line, in Windows-1252.
const char* const kGuideText[] = {
    "- GUIDA ALLE TASTIERE VIRTUALI -",
    "",
    "Il programma offre due tastiere sullo schermo per Windows a 32 e a 64 bit, pensate "
    "per gli schermi tattili: una tastiera estesa con la disposizione \"QWERTY\" "
    "tradizionale, da usare con due mani, e una tastiera estremamente compatta con la "
    "disposizione alfabetica \"ABCD\", per scrivere velocemente con una mano sola. "
    "Entrambe lavorano con un dizionario predittivo che cresce da solo.",
    "",
    "CARATTERISTICHE GENERALI",
    "Le tastiere si possono spostare in qualunque punto dello schermo trascinandole per "
    "la barra del titolo, si ingrandiscono e si rimpiccioliscono con lo zoom vettoriale e "
    "restano sempre in primo piano, sopra le altre finestre. Offrono il dizionario "
    "predittivo, il tasto \"TakeFocus\" per scegliere dove scrivere, la scrittura sul "
    "desktop, lo spelling vocale, il clic da macchina per scrivere, l'evidenziazione a "
    "specchio del tasto premuto, lo scostamento laterale delle file di tasti e il "
    "movimento simulato dei tasti. Si possono adattare ad altre classi di editor.",
    "",
    "LA TASTIERA COMPATTA \"ABCD\"",
    "Si apre con il tasto \"ABCD\" in basso a sinistra della tastiera estesa e si chiude "
    "con il tasto \"QWERTY\" in alto a destra. Le lettere sono in ordine alfabetico, "
    "quattro per fila (ABCD, EFGH, ILMN, OPQR, STUV), con Y, J, K, W e Z nella quinta "
    "colonna; le vocali accentate stanno sopra le lettere. Con una mano si scrive, con "
    "l'altra si scelgono le parole proposte dal dizionario. Il tasto \"123\" nasconde e "
    "mostra il tastierino numerico; \"Sin/Dest\" porta la tastiera al bordo sinistro o "
    "destro dello schermo, e il dizionario si apre dal lato opposto.",
    "",
    "ZOOM",
    "\"Zoom-\" rimpicciolisce la tastiera del 10 % a ogni tocco, fino alle dimensioni di "
    "un francobollo: comoda da usare con un pennino. \"Zoom+\" la ingrandisce del 10 % a "
    "ogni tocco, fino a tutto lo schermo. Le proporzioni dei tasti restano sempre le "
    "stesse e la tastiera resta appoggiata al fondo dello schermo, sopra la barra delle "
    "applicazioni.",
    "",
    "DIZIONARIO PREDITTIVO",
    "Si accende e si spegne con il tasto del libro. Mentre scrivi, elenca le parole che "
    "cominciano con le lettere scritte: tocca quella giusta per completare la parola. "
    "Dopo ogni parola, quando premi la barra spaziatrice, la parola viene aggiunta al "
    "dizionario se non c'\xE8 ancora. La guida del dizionario spiega anche come "
    "togliere le parole sbagliate.",
    "",
    "TAKEFOCUS",
    "Premi \"TakeFocus\" (diventa rosso), poi tocca l'editor in cui vuoi scrivere: una "
    "casella di testo, un documento, il testo di una mail. Il tasto diventa "
    "\"Focused\" e da quel momento i tasti scrivono l\xEC, anche se un'altra finestra "
    "ha il fuoco della tastiera.",
    "",
    "SCRITTURA SUL DESKTOP",
    "Si accende e si spegne con il tasto \"Desk\". Scrivi il nuovo nome nella casella "
    "che compare, oppure seleziona sul desktop il nome di un'icona, di un file o di una "
    "cartella; premi \"Sostituisci\", seleziona l'elemento sul desktop e fai clic con il "
    "tasto destro (sullo schermo tattile: tieni il dito premuto finch\xE9 il cursore "
    "diventa un cerchio completo).",
    "",
    "SPELLING VOCALE",
    "Il tasto con la testa che parla accende e spegne lo spelling: ogni tasto toccato "
    "viene letto ad alta voce in italiano. Mentre lo spelling \xE8 acceso il clic dei "
    "tasti tace.",
    "",
    "SOUND",
    "Accende e spegne il clic da macchina per scrivere a ogni tasto (giallo = acceso).",
    "",
    "MIRROR",
    "Accende e spegne l'evidenziazione a specchio: il tasto premuto si illumina nel "
    "tasto che sta sopra il dito, cos\xEC lo vedi anche se il dito lo copre "
    "(giallo = acceso).",
    "",
    "LATERAL",
    "Sposta verso destra la terza e la quarta fila di tasti, come nelle macchine per "
    "scrivere. Funziona solo all'avvio del programma, una volta sola.",
    "",
    "MOVIMENTO SIMULATO DEI TASTI",
    "Ogni tasto toccato si abbassa per un attimo, come un tasto vero: la striscia scura "
    "sotto il tasto sparisce finch\xE9 il dito resta appoggiato.",
    "",
    "IMPOSTAZIONI",
    "Il pulsante \"Impostazioni\", in alto in questa finestra, adatta il tocco a chi ha un "
    "tremore o usa un puntatore comandato con la testa, e prepara la scansione per chi usa "
    "uno o due interruttori. La finestra ha due pagine, scelte dai due pulsanti in alto: "
    "\"Tocco e puntatore\" (quella che si vede all'apertura) e \"Scansione\". "
    "\"Tempo di pressione\": il tasto "
    "scrive solo se il dito resta appoggiato per il tempo scelto, cos\xEC un tocco "
    "involontario non conta; mentre il tempo passa, il tasto lo mostra. \"Ignora "
    "ripetizioni\": i tocchi che arrivano subito dopo un tasto non contano, cos\xEC un dito "
    "che trema non scrive due volte. \"Tasto al rilascio del dito\": conta il tasto da cui il "
    "dito si stacca, cos\xEC si pu\xF2 appoggiare il dito e farlo scivolare fino al tasto "
    "giusto. \"Sosta (clic automatico)\": il tasto agisce quando il puntatore vi resta fermo "
    "per il tempo scelto, senza premere nulla; serve a chi muove il puntatore con la testa o "
    "non pu\xF2 fare clic. \"Ripeti la sosta\": restando fermi sul tasto, questo agisce "
    "ancora. Nella pagina \"Scansione\": \"Scansione\" la accende: una luce si sposta sui "
    "tasti e un interruttore sceglie quello illuminato. \"Interruttori\": con uno la luce "
    "avanza da sola; con due, un interruttore la fa avanzare e l'altro sceglie. \"Tempo di "
    "scansione\": con un interruttore, quanto resta la luce su ogni tasto o gruppo di tasti. "
    "\"Tasto per scegliere\" e \"Tasto per avanzare\": il tasto che manda ciascun "
    "interruttore (Spazio, Invio, da F1 a F12); \"Cambia\" passa al tasto seguente, e i due "
    "tasti sono sempre diversi. Ogni modifica vale subito e resta anche per le volte "
    "successive (file impostazioni.ini nella cartella del programma).",
    "",
    "SCRIVERE CON LA SCANSIONE",
    "Una spessa cornice rossa passa sui gruppi di tasti: le parole del dizionario (se "
    "aperto), le file della tastiera, la colonna dei comandi e il tastierino numerico. "
    "Premete l'interruttore quando la cornice è sul gruppo giusto: la cornice passa sui "
    "suoi tasti; premete di nuovo sul tasto giusto, che scrive come se fosse stato toccato, "
    "e la cornice ricomincia dal primo gruppo. Due giri sui tasti senza scegliere riportano "
    "ai gruppi. Anche un clic del mouse sulla tastiera vale come interruttore. I tasti degli "
    "interruttori non arrivano al programma in cui scrivete. Shift scelto con la scansione "
    "vale per il tasto seguente. TakeFocus scelto con la scansione prende subito il campo "
    "di testo dell'ultimo programma usato e il titolo della tastiera dice quale. Con lo "
    "spelling acceso la voce dice il nome di ogni tasto su cui arriva la cornice.",
    "",
    "EDITOR PROVATI",
    "Le tastiere scrivono negli editor comuni di Windows (Blocco note, WordPad, "
    "elaboratori di testi), nelle barre degli indirizzi dei browser e negli editor di "
    "posta. Le classi di finestra gestite sono:",
    "ClassName : TRichEdit",
    "ClassName : TPlusMemo",
    "ClassName : TMemo",
    "ClassName : Edit",
    "ClassName : TEdit",
    "ClassName : ThunderTextBox",
    "ClassName : RICHEDIT50W",
    "ClassName : _WwG",
    "ClassName : MozillaWindowClass",
    "ClassName : Internet Explorer_Server",
    "ClassName : RichEdit20W",
    "ClassName : ATL:Edit",
    "Negli ultimi quattro i caratteri arrivano; i tasti di modifica (cancella, invio, "
    "frecce) usano i messaggi generici.",
};

}  // namespace

FormKeybHelp::FormKeybHelp(Program& app) : AppForm(app, "TFormKeybHelp") {
  // Hidden until asked for: its windows are made at its first showing, not at start.
  SetRealiseWhenShown(true);
  SetCaption("CORALTE Virtual Keyboard Help");
  auto& box = Place(*this, Kind::kPanel, "GroupBox1", 6, 4, 497, 385);
  box.SetBorderWidth(1);
  auto& boxCaption = Place(box, Kind::kLabel, "LabelGroupBox1", 8, 2, 200, 16);
  boxCaption.SetCaption(" Virtual Keyboard Help ");
  auto& emblem = Place(box, Kind::kImage, "Image1", 10, 20, 105, 105);
  emblem.SetLabel("Emblema");
  auto& title = Place(box, Kind::kLabel, "Label5", 124, 56, 364, 30);
  title.SetCaption("Guida: Coralte Virtual Keyboard ");
  title.SetFont({"Tahoma", 16, clr::kNavy, true});
  Place(box, Kind::kBevel, "Bevel1", 8, 132, 479, 208);
  auto& memo = Place(box, Kind::kMemo, "Memo1", 12, 136, 471, 200);
  memo.SetReadOnly(true);
  memo.SetAccessibleName("Testo della guida");
  memo.SetFont({"Tahoma", 10, clr::kBlack, false});
  // The memo shows one line per row: 72 characters fill its width in 10-point type.
  memo.SetLines(forms::WrapParagraphs({std::begin(kGuideText), std::end(kGuideText)}, 72));
  auto& close = Place(box, Kind::kButton, "Button1", 203, 348, 90, 28);
  close.SetCaption("Chiudi");
  close.onClick = [this] { Close(); };
  // The settings: in the free corner above the title, large enough for a finger.
  auto& settings = Place(box, Kind::kButton, "BtnImpostazioni", 367, 4, 120, 48);
  settings.SetCaption("Impostazioni");
  settings.SetFont({"Tahoma", 12, clr::kBlack, true});
  settings.onClick = [this] { app_.ShowSettings(); };
  SetBounds(100, 1, box.Width() + 20, box.Height() + 40);
}

void FormKeybHelp::FormCreate() {
  // The emblem is the spelling key's artwork (as the key shows it switched on).
  C("Image1").SetPicture(app_.State().kb.AppDir + kSpellingOnPicture);
}

}  // namespace tastiera
