#include "keyboard/compact/CompactKeyTable.h"

#include "platform/WinConstants.h"

namespace tastiera {

namespace {

using K = Keystroke;
// In desktop-writing mode the compact keys type the key the extended keyboard synthesises for
// the same character (plain or with Shift); in every other mode they send nothing themselves.
constexpr K Dv(unsigned vk) { return {K::kDesktopVk, vk}; }
constexpr K Ds(unsigned vk) { return {K::kDesktopShiftedVk, vk}; }

std::vector<CharKeyRow> BuildCharKeys() {
  std::vector<CharKeyRow> t;
  // Letters, in the order of the arrangement (four to a row, the fifth column last).
  for (char c : std::string("ABCDYEFGHJILMNKOPQRWSTUVZ")) {
    const unsigned char upper = static_cast<unsigned char>(c);
    const unsigned char lower = static_cast<unsigned char>(c - 'A' + 'a');
    const std::string spoken =
        c == 'H' ? "hacca " : std::string(1, static_cast<char>(lower)) + "let ";
    t.push_back({"2" + std::string(1, c), {lower, upper}, {upper, upper}, {{}, {}}, true,
                 PressPicture::kMirror, {spoken, spoken}, c == 'Q'});
  }
  // Accented letters: no virtual key, appended to the search text, their own clear face.
  auto accented = [&](const char* name, unsigned char c0, unsigned char c1, const char* spoken) {
    t.push_back({name, {c0, c1}, {-1, -1}, {{}, {}}, true, PressPicture::kClearFace,
                 {spoken, spoken}, false});
  };
  accented("2Aac", 0xE0, 0xE0, "aacc ");
  accented("2Egrv", 0xE8, 0xE8, "emaiscacc ");
  accented("2Eact", 0xE9, 0xC9, "emaiscacc ");
  accented("2Iac", 0xEC, 0xEC, "imaiscacc ");
  accented("2Oac", 0xF2, 0xF2, "oacc ");
  accented("2Uac", 0xF9, 0xF9, "uacc ");
  // Digits and symbols: a virtual key only for unshifted digits; the mark types it shifted.
  auto sym = [&](const char* name, unsigned char c0, int vk0, std::vector<K> s0,
                 const char* sp0, unsigned char c1, std::vector<K> s1, const char* sp1,
                 bool enterUp) {
    t.push_back({name, {c0, c1}, {vk0, -1}, {std::move(s0), std::move(s1)}, false,
                 PressPicture::kClearFace, {sp0, sp1}, enterUp});
  };
  sym("21", '1', 49, {}, "uno ", 0x80, {Mark()}, "euro ", true);
  sym("22", '2', 50, {}, "due ", '@', {}, "at ", true);
  sym("23", '3', 51, {}, "tre ", '#', {Mark()}, "cnclt ", true);
  sym("24", '4', 52, {}, "quattro ", '$', {Mark(), Ds('4')}, "dollr ", true);
  sym("25", '5', 53, {}, "cinque ", '%', {Mark(), Ds('5')}, "percent ", true);
  sym("26", '6', 54, {}, "sei ", '^', {Mark(), Ds(vk::kOem6)}, "apice ", true);
  sym("27", '7', 55, {}, "sette ", '&', {Mark(), Ds('6')}, "ecomm ", true);
  sym("28", '8', 56, {}, "otto ", '~', {}, "tilde ", true);
  sym("29", '9', 57, {}, "nove ", '(', {Mark(), Ds('8')}, "tondaap ", true);
  sym("20", '0', 48, {}, "zero ", ')', {Mark(), Ds('9')}, "tondach ", true);
  sym("2Men", '+', -1, {Dv(vk::kAdd)}, "piu ", '-', {Mark(), Dv(vk::kSubtract)}, "meno ", true);
  sym("2Slsh", '*', -1, {Dv(vk::kMultiply)}, "per ", '/', {Mark(), Dv(vk::kDivide)}, "sslascia ", true);
  sym("2Ugl", '=', -1, {Ds('0')}, "uguale ", '_', {Mark(), Ds(vk::kOemMinus)}, "undersc ", true);
  sym("2Apst", '\'', -1, {Dv(vk::kOem4)}, "apstrf ", '"', {Ds('2')}, "virgolet ", false);
  sym("2Esclm", '?', -1, {Ds(vk::kOem4)}, "domand  ", '!', {Ds('1')}, "pescl ", false);
  sym("2Pnt", '.', -1, {Dv(vk::kOemPeriod)}, "punto ", '>', {Ds(vk::kOem102)}, "magg ", false);
  sym("2Vrg", ',', -1, {Dv(vk::kOemComma)}, "virgola ", '<', {Dv(vk::kOem102)}, "minore ", false);
  sym("2PnVr", ';', -1, {Ds(vk::kOemComma)}, "puntvirg ", ':', {Ds(vk::kOemPeriod)}, "duepunt ", false);
  sym("2BrSls", '/', -1, {Dv(vk::kDivide)}, "sslascia ", '\\', {Dv(vk::kOem5)}, "barsinis ", false);
  return t;
}

std::vector<LayoutRow> BuildLayout() {
  std::vector<LayoutRow> rows(6);
  auto letters = [](const std::string& ls) {
    std::vector<LayoutSlot> v;
    for (char c : ls) v.push_back(Key("2" + std::string(1, c), std::string(1, c)));
    return v;
  };
  auto row = [](std::vector<std::vector<LayoutSlot>> blocks, std::vector<std::string> splits) {
    LayoutRow r;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      for (auto& s : blocks[i]) r.slots.push_back(s);
      if (i < splits.size()) r.slots.push_back(Split(splits[i]));
    }
    return r;
  };
  // Keys whose legend is a symbol, a picture or an abbreviation are Named for assistive
  // technology (a symbol key by both its characters, the plain one first).
  rows[0] = row(
      {{Named(Key("2ZoomM", "Zoom-"), "Zoom meno"), Named(Key("2ZoomP", "Zoom+"), "Zoom pi\u00f9")},
       {Key("2Aac", "\u00e0"), Key("2Egrv", "\u00e8"),
        Named(Key("2Eact", "\u00c9\n\u00e9"), "\u00e9"), Key("2Iac", "\u00ec"),
        Key("2Oac", "\u00f2")},
       {Key("2Uac", "\u00f9"), Named(Key("2GranPicc", "123\n\u2194"), "Tastierino numerico")},
       {Named(Key("21", "\u20ac\n1"), "1, euro"), Named(Key("22", "@\n2"), "2, chiocciola"),
        Named(Key("23", "#\n3"), "3, cancelletto")},
       {Named(Key("2Gran", "QWE\nRTY", 1, "PnlEsci2"), "Tastiera QWERTY")}},
      {"Split21B", "Split21C", "Splitter23Diz", "Split21E"});
  rows[1] = row({{Captioned("Pnl2TakeF", "TakeFocus", 2, {"Verdana", 9, clr::kNavy, true})},
                 letters("ABCDY"),
                 {Named(OwnMirror(Key("2Canc", "\u2190 Canc", 2)), "Cancella")},
                 {Named(Key("24", "$\n4"), "4, dollaro"), Named(Key("25", "%\n5"), "5, percento"),
                  Named(Key("26", "^\n6"), "6, accento circonflesso")},
                 {Named(Captioned("ScrolTast2", "Sin/Dest", 1, {"Tahoma", 7, clr::kNavy, false}),
                        "Sinistra, destra")}},
                {"Split22B", "Split22C", "Split22D", "Split22E"});
  rows[2] =
      row({{Named(Key("2Caps", "Caps", 2), "Blocco maiuscole")},
           letters("EFGHJ"),
           {OwnMirror(Key("2Del", "Del", 2))},
           {Named(Key("27", "&\n7"), "7, e commerciale"), Named(Key("28", "~\n8"), "8, tilde"),
            Named(Key("29", "(\n9"), "9, parentesi tonda aperta")},
           {Captioned("Mirror2", "Mirror")}},
          {"Split23B", "Split23C", "Split23D", "Split23E"});
  rows[3] = row({{Named(Key("2SchiftS", "\u21e7 Shift", 2), "Maiuscolo")},
                 letters("ILMNK"),
                 {Named(Key("2Apst", "\"\n'"), "Apostrofo, virgolette"),
                  Named(Key("2Esclm", "!\n?"), "Punto interrogativo, punto esclamativo")},
                 {Named(Key("20", ")\n0"), "0, parentesi tonda chiusa"),
                  Named(Key("2Men", "-\n+"), "Pi\u00f9, meno"),
                  Named(Key("2Slsh", "/\n*"), "Asterisco, barra")},
                 {Named(Key("2Ugl", "_\n="), "Uguale, trattino basso")}},
                {"Split24B", "Split24C", "Split24D", "Split24E"});
  rows[4] = row({{Named(Key("2Pnt", ">\n."), "Punto, maggiore"),
                  Named(Key("2Vrg", "<\n,"), "Virgola, minore")},
                 letters("OPQRW"),
                 {Named(Key("2PnVr", ":\n;"), "Punto e virgola, due punti"),
                  Named(Key("2BrSls", "\\\n/"), "Barra, barra rovesciata")},
                 {Named(Key("2FrSin", "\u2190"), "Freccia sinistra"),
                  Named(Key("2FrSu", "\u2191"), "Freccia su"),
                  Named(Key("2FrDs", "\u2192"), "Freccia destra")},
                 {Captioned("SoundK2", "Sound")}},
                {"Split25B", "Split25C", "Split25D", "Split25E"});
  // The space bar's highlight keeps its historical control name; its picture is its own.
  rows[5] =
      row({{Named(OwnMirror(Key("2BarraSp", "Spazio", 2), "MirBarraSp2"), "Barra spaziatrice")},
           letters("STUVZ"),
           {Named(OwnMirror(Key("2Enter", "Invio \u21b5", 2)), "Invio")},
           {Key("2FnzS", "Desk"), Named(Key("2FrGiu", "\u2193"), "Freccia gi\u00f9"),
            Named(Key("2Win", "Diz"), "Dizionario")},
           {Key("2QMB", "Spelling", 1, "KeybyQMB")}},
          {"Split26B", "Split26C", "Split26D", "Split26E"});
  // Row panels Panel21..Panel26; the widths of the window are measured from the right ends
  // of the first two rows, Splitter30left and Splitter22.
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::string rowNo = std::to_string(r + 21);
    rows[r].name = "Panel" + rowNo;
    rows[r].leftEdge = "Split" + rowNo + "A";
    rows[r].rightEdge = r == 0 ? "Splitter30left" : r == 1 ? "Splitter22" : "Split" + rowNo + "F";
    rows[r].keyHeight = 50;
  }
  return rows;
}

}  // namespace

const std::vector<CharKeyRow>& CompactCharKeyTable() {
  static const std::vector<CharKeyRow> table = BuildCharKeys();
  return table;
}

const CharKeyRow* FindCompactCharKey(const std::string& name) {
  return FindCharKeyIn(CompactCharKeyTable(), name);
}

const KeyboardLayout& CompactKeyboard() {
  static const KeyboardLayout layout{"2",  44, 2, BuildLayout(), &CompactCharKeyTable(),
                                     "Pnl2TakeF", "SoundK2", "Mirror2",
                                     // Scanned by rows: the left keys, the letters and the
                                     // editing keys; then the numbers, then the switches.
                                     3};
  return layout;
}

const std::vector<LayoutRow>& CompactLayout() { return CompactKeyboard().rows; }

}  // namespace tastiera
