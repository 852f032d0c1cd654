#include "keyboard/extended/KeyTable.h"

#include "platform/WinConstants.h"

namespace tastiera {

namespace {

using K = Keystroke;
constexpr K Kd(unsigned vk) { return {K::kDesktop, vk}; }
constexpr K Ks(unsigned vk) { return {K::kShifted, vk}; }
constexpr K Kg(unsigned vk) { return {K::kAltGr, vk}; }

std::vector<CharKeyRow> BuildCharKeys() {
  std::vector<CharKeyRow> t;
  // Letters: the letter's upper-case code is the virtual key in both states.
  for (char c : std::string("QWERTYUIOPASDFGHJKLZXCVBNM")) {
    const unsigned char upper = static_cast<unsigned char>(c);
    const unsigned char lower = static_cast<unsigned char>(c - 'A' + 'a');
    const std::string spoken = c == 'H' ? "hacca " : std::string(1, static_cast<char>(lower)) + "let ";
    t.push_back({std::string(1, c), {lower, upper}, {upper, upper}, {{}, {}}, true,
                 PressPicture::kMirror, {spoken, spoken}, c == 'Q'});
  }
  // Digit row: ShiftOn 1 gives no virtual key and types through its keystrokes.
  auto digit = [&](std::string name, unsigned char c0, int vk0, std::vector<K> s0, unsigned char c1,
                   std::vector<K> s1, std::string sp0, std::string sp1) {
    t.push_back({std::move(name), {c0, c1}, {vk0, -1}, {std::move(s0), std::move(s1)}, false,
                 PressPicture::kClearFace, {std::move(sp0), std::move(sp1)}, true});
  };
  digit("1", '1', 49, {}, '!', {Kd(vk::kSpace), Mark(), Ks('1')}, "uno ", "pescl ");
  digit("2", '2', 50, {}, '@', {Kg(vk::kOem3)}, "due ", "at ");
  digit("3", '3', 51, {}, '#', {Mark()}, "tre ", "cnclt ");
  digit("4", '4', 52, {}, '$', {Mark(), Ks('4')}, "quattro ", "dollr ");
  digit("5", '5', 53, {}, '%', {Mark(), Ks('5')}, "cinque ", "percent ");
  digit("6", '6', 54, {}, '^', {Mark(), Ks(vk::kOem6)}, "sei ", "apice ");
  digit("7", '7', 55, {}, '&', {Mark(), Ks('6')}, "sette ", "ecomm ");
  digit("8", '8', 56, {}, '*', {Kd(vk::kMultiply)}, "otto ", "asterisc ");
  digit("9", '9', 57, {}, '(', {Mark(), Ks('8')}, "nove ", "tondaap ");
  digit("0", '0', 48, {}, ')', {Mark(), Ks('9')}, "zero ", "tondach ");
  digit("Men", '-', -1, {Kd(vk::kSubtract)}, '_', {Mark(), Ks(vk::kOemMinus)}, "meno ", "undersc ");
  digit("Ugl", '+', -1, {Kd(vk::kAdd)}, '=', {Mark(), Ks('0')}, "piu ", "uguale ");

  // Punctuation, accented vowels and the euro sign: no virtual key, no Enter key-up.
  auto punct = [&](std::string name, unsigned char c0, unsigned char c1, std::vector<K> s0,
                   std::vector<K> s1, bool dict, PressPicture press, std::string sp0,
                   std::string sp1) {
    t.push_back({std::move(name), {c0, c1}, {-1, -1}, {std::move(s0), std::move(s1)}, dict, press,
                 {std::move(sp0), std::move(sp1)}, false});
  };
  const auto copied = PressPicture::kMirrorCopied;
  const auto mirror = PressPicture::kMirror;
  punct("PQa", '[', '{', {}, {}, false, copied, "qdrap ", "grfap ");
  punct("PQc", ']', '}', {}, {}, false, copied, "qdrch ", "grfch ");
  punct("BSls", '\\', '|', {Kd(vk::kOem5)}, {}, false, copied, "barsinis ", "brdrt ");
  punct("PnVr", ';', ':', {Ks(vk::kOemComma)}, {Ks(vk::kOemPeriod)}, false, copied, "puntvirg ", "duepunt ");
  punct("Apst", '\'', '"', {Kd(vk::kOem4)}, {Ks('2')}, false, copied, "apstrf ", "virgolet ");
  punct("Egrv", 0xE8, 0xE8, {}, {}, true, mirror, "emaiscacc ", "emaiscacc ");
  punct("Eact", 0xE9, 0xC9, {}, {}, true, mirror, "emaiscacc ", "emaiscacc ");
  punct("Vrg", ',', '<', {Kd(vk::kOemComma)}, {Kd(vk::kOem102)}, false, copied, "virgola ", "minore ");
  punct("Pnt", '.', '>', {Kd(vk::kOemPeriod)}, {Ks(vk::kOem102)}, false, copied, "punto ", "magg ");
  punct("Slsh", '/', '?', {Kd(vk::kDivide)}, {Ks(vk::kOem4)}, false, copied, "sslascia ", "domand ");
  punct("Oac", 0xF2, 0xF2, {}, {}, true, mirror, "oacc ", "oacc ");
  punct("Aac", 0xE0, 0xE0, {}, {}, true, mirror, "aacc ", "aacc ");
  punct("Uac", 0xF9, 0xF9, {}, {}, true, mirror, "uacc ", "uacc ");
  punct("Iac", 0xEC, 0xEC, {}, {}, true, mirror, "imaiscacc ", "imaiscacc ");
  punct("Euro", 0x80, 0x80, {}, {}, false, mirror, "euro ", "euro ");

  // Numeric pad: the same in both shift states.
  auto pad = [&](std::string name, unsigned char c, int vk, std::vector<K> s, PressPicture press,
                 std::string sp, bool enterUp) {
    t.push_back({std::move(name), {c, c}, {vk, vk}, {s, s}, false, press, {sp, sp}, enterUp});
  };
  const char* padWords[] = {"zero ", "uno ", "due ", "tre ", "quattro ",
                            "cinque ", "sei ", "sette ", "otto ", "nove "};
  for (int d : {7, 8, 9, 4, 5, 6, 1, 2, 3, 0}) {
    pad("B" + std::to_string(d), static_cast<unsigned char>('0' + d), static_cast<int>(vk::k0) + d, {}, mirror,
        padWords[d], false);
  }
  const auto clear = PressPicture::kClearFace;
  pad("BDiv", '/', -1, {Kd(vk::kDivide)}, clear, "diviso ", true);
  pad("BPer", '*', -1, {Kd(vk::kMultiply)}, clear, "per ", true);
  pad("BMen", '-', -1, {Kd(vk::kSubtract)}, clear, "meno ", true);
  pad("BPiu", '+', -1, {Kd(vk::kAdd)}, clear, "piu ", true);
  pad("BPnt", '.', -1, {Kd(vk::kSpace), Kd(vk::kOemPeriod)}, clear, "punto ", true);
  pad("BVrg", ',', -1, {Kd(vk::kSpace), Kd(vk::kOemComma)}, clear, "virgola ", true);
  return t;
}

std::vector<LayoutRow> BuildLayout() {
  std::vector<LayoutRow> rows(5);
  // Row panels Panel1..Panel5; the first row is taller and ends in Splitter1 / Splitter7.
  for (int r = 0; r < 5; ++r) {
    const std::string tag = "SplitR" + std::to_string(r + 1);
    rows[r].name = "Panel" + std::to_string(r + 1);
    rows[r].leftEdge = r == 0 ? "Splitter1" : tag + "A";
    rows[r].rightEdge = r == 0 ? "Splitter7" : tag + "D";
    rows[r].keyHeight = r == 0 ? 49 : 46;
  }
  const forms::Font tahoma{"Tahoma", 9, clr::kNavy, false};
  auto letters = [](std::vector<LayoutSlot>& row, const std::string& ls) {
    for (char c : ls) row.push_back(Key(std::string(1, c), std::string(1, c)));
  };
  // Row 1: help, zoom, digit row, backspace | Exit | pad backspace and operators. Keys whose
  // legend is a symbol, a picture or an abbreviation are Named for assistive technology: a
  // digit-row key by both its characters, a numeric-pad key apart from its twin elsewhere.
  auto& r1 = rows[0].slots;
  r1 = {Named(Key("Info", "?"), "Aiuto"),
        Named(Key("ZoomM", "Zoom-"), "Zoom meno"),
        Named(Key("ZoomP", "Zoom+"), "Zoom pi\u00f9"),
        Named(Key("1", "!\n1"), "1, punto esclamativo"),
        Named(Key("2", "@\n2"), "2, chiocciola"),
        Named(Key("3", "#\n3"), "3, cancelletto"),
        Named(Key("4", "$\n4"), "4, dollaro"),
        Named(Key("5", "%\n5"), "5, percento"),
        Named(Key("6", "^\n6"), "6, accento circonflesso"),
        Named(Key("7", "&\n7"), "7, e commerciale"),
        Named(Key("8", "*\n8"), "8, asterisco"),
        Named(Key("9", "(\n9"), "9, parentesi tonda aperta"),
        Named(Key("0", ")\n0"), "0, parentesi tonda chiusa"),
        Named(Key("Men", "_\n-"), "Meno, trattino basso"),
        Named(Key("Ugl", "=\n+"), "Pi\u00f9, uguale"),
        Named(OwnMirror(Key("BCanc", "\u2190 Canc", 2)), "Cancella"),
        Split("Splitter3"),
        Captioned("PnlEsci", "Exit", 1, {"Tahoma", 9, clr::kNavy, true}),
        Split("Splitter4"),
        Named(OwnMirror(Key("BnCanc", "\u2190")), "Cancella tastierino"),
        Named(Key("BDiv", "/"), "Diviso"),
        Named(Key("BPer", "*"), "Per"),
        Named(Key("BMen", "-"), "Meno")};
  // Row 2.
  auto& r2 = rows[1].slots;
  r2 = {Captioned("PnlTakeF", "TakeFocus", 2, {"Verdana", 9, clr::kNavy, true})};
  letters(r2, "QWERTYUIOP");
  for (auto s : {Named(Key("PQa", "{\n["), "Parentesi quadra aperta, graffa aperta"),
                 Named(Key("PQc", "}\n]"), "Parentesi quadra chiusa, graffa chiusa"),
                 Named(Key("BSls", "|\n\\"), "Barra rovesciata, barra verticale"),
                 OwnMirror(Key("Del", "Del", 2)), Split("SplitR2B"),
                 Captioned("ScrolTast", "Lateral", 1, tahoma), Split("SplitR2C"), Key("B7", "7"),
                 Key("B8", "8"), Key("B9", "9"), Named(Key("BPiu", "+"), "Pi\u00f9")})
    r2.push_back(s);
  // Row 3.
  auto& r3 = rows[2].slots;
  r3 = {Named(Key("Caps", "Caps", 2), "Blocco maiuscole")};
  letters(r3, "ASDFGHJKL");
  for (auto s : {Named(Key("PnVr", ":\n;"), "Punto e virgola, due punti"),
                 Named(Key("Apst", "\"\n'"), "Apostrofo, virgolette"), Key("Egrv", "\u00e8"),
                 Named(Key("Eact", "\u00c9\n\u00e9"), "\u00e9"),
                 Named(OwnMirror(Key("Enter", "Invio \u21b5", 2)), "Invio"), Split("SplitR3B"),
                 Captioned("Mirror", "Mirror"), Split("SplitR3C"), Key("B4", "4"), Key("B5", "5"),
                 Key("B6", "6"), Named(Key("BPnt", "."), "Punto")})
    r3.push_back(s);
  // Row 4.
  auto& r4 = rows[3].slots;
  r4 = {Named(Key("SchiftS", "\u21e7 Shift", 2, "PnlShiftS"), "Maiuscolo sinistro")};
  letters(r4, "ZXCVBNM");
  for (auto s :
       {Named(Key("Vrg", "<\n,"), "Virgola, minore"), Named(Key("Pnt", ">\n."), "Punto, maggiore"),
        Named(Key("Slsh", "?\n/"), "Barra, punto interrogativo"),
        Named(Key("FrSu", "\u2191"), "Freccia su"), Key("Oac", "\u00f2"), Key("Aac", "\u00e0"),
        Named(Key("SchiftD", "Shift \u21e7", 2, "PnlShiftD"), "Maiuscolo destro"),
        Split("SplitR4B"), Captioned("SoundK", "Sound"), Split("SplitR4C"), Key("B1", "1"),
        Key("B2", "2"), Key("B3", "3"), Named(Key("BVrg", ","), "Virgola")})
    r4.push_back(s);
  // Row 5.
  rows[4].slots = {Named(Key("GranPicc", "ABCD"), "Tastiera ABCD"),
                   Key("FnzS", "Desk"),
                   Named(Key("Win", "Diz"), "Dizionario"),
                   Key("AltS", "Alt"),
                   Named(OwnMirror(Key("BarraSp2", "Spazio", 5)), "Barra spaziatrice"),
                   Key("AltD", "AltGr"),
                   Key("CntrD", "Ctrl"),
                   Named(Key("FrSin", "\u2190"), "Freccia sinistra"),
                   Named(Key("FrGiu", "\u2193"), "Freccia gi\u00f9"),
                   Named(Key("FrDs", "\u2192"), "Freccia destra"),
                   Key("Uac", "\u00f9"),
                   Key("Iac", "\u00ec"),
                   Named(Key("Euro", "\u20ac"), "Euro"),
                   Split("SplitR5B"),
                   Key("QMB", "Spelling"),
                   Split("SplitR5C"),
                   Key("B0", "0", 2),
                   Named(OwnMirror(Key("BEnter", "Invio", 2)), "Invio tastierino")};
  return rows;
}

}  // namespace

const std::vector<CharKeyRow>& CharKeyTable() {
  static const std::vector<CharKeyRow> table = BuildCharKeys();
  return table;
}

const CharKeyRow* FindCharKey(const std::string& name) {
  return FindCharKeyIn(CharKeyTable(), name);
}

const KeyboardLayout& ExtendedKeyboard() {
  static const KeyboardLayout layout{"",           45,           3,       BuildLayout(),
                                     &CharKeyTable(), "PnlTakeF", "SoundK", "Mirror"};
  return layout;
}

const std::vector<LayoutRow>& ExtendedLayout() { return ExtendedKeyboard().rows; }

}  // namespace tastiera
