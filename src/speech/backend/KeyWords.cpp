#include "speech/backend/KeyWords.h"

namespace tastiera::speech {

const std::vector<KeyWord>& KeyWords() {
  // clang-format off
  static const std::vector<KeyWord> kWords = {
      {"ALET", "A"},        {"BLET", "B"},         {"CLET", "C"},        {"DLET", "D"},
      {"ELET", "E"},        {"FLET", "F"},         {"GLET", "G"},        {"HACCA", "H"},
      {"ILET", "I"},        {"JLET", "J"},         {"KLET", "K"},        {"LLET", "L"},
      {"MLET", "M"},        {"NLET", "N"},         {"OLET", "O"},        {"PLET", "P"},
      {"QLET", "Q"},        {"RLET", "R"},         {"SLET", "S"},        {"TLET", "T"},
      {"ULET", "U"},        {"VLET", "V"},         {"WLET", "W"},        {"XLET", "X"},
      {"YLET", "Y"},        {"ZLET", "Z"},
      {"AACC", "\xE0"},     {"EMAISCACC", "\xE8 \xE9"}, {"IMAISCACC", "\xEC"},
      {"OACC", "\xF2"},     {"UACC", "\xF9"},
      {"ZERO", "0"},        {"UNO", "1"},          {"DUE", "2"},         {"TRE", "3"},
      {"QUATTRO", "4"},     {"CINQUE", "5"},       {"SEI", "6"},         {"SETTE", "7"},
      {"OTTO", "8"},        {"NOVE", "9"},
      {"PESCL", "!"},       {"AT", "@"},           {"CNCLT", "#"},       {"DOLLR", "$"},
      {"PERCENT", "%"},     {"APICE", "^"},        {"ECOMM", "&"},       {"ASTERISC", "*"},
      {"PER", "* del tastierino"},                 {"DIVISO", "/ del tastierino"},
      {"SSLASCIA", "/"},    {"BARSINIS", "\\"},    {"BRDRT", "|"},       {"TONDAAP", "("},
      {"TONDACH", ")"},     {"QDRAP", "["},        {"QDRCH", "]"},       {"GRFAP", "{"},
      {"GRFCH", "}"},       {"MENO", "-"},         {"UNDERSC", "_"},     {"PIU", "+"},
      {"UGUALE", "="},      {"VIRGOLA", ","},      {"PUNTO", "."},       {"PUNTVIRG", ";"},
      {"DUEPUNT", ":"},     {"APSTRF", "'"},       {"VIRGOLET", "\""},   {"MINORE", "<"},
      {"MAGG", ">"},        {"DOMAND", "?"},       {"TILDE", "~"},       {"EURO", "\x80"},
  };
  // clang-format on
  return kWords;
}

}  // namespace tastiera::speech
