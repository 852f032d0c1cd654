#include "speech/frontend/Numbers.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace tastiera {

namespace {

constexpr long long kLargestReadable = 2147483647;

const char* const kUnits[] = {"",      "",    "due",  "tre",  "quattro",
                              "cinque", "sei", "sette", "otto", "nove"};
const char* const kTeens[] = {"dieci",  "undici", "dodici",      "tredici",  "quattordici",
                              "quindici", "sedici", "diciassette", "diciotto", "diciannove"};
// For each ten from 2 to 9: the ten, the ten with one, the ten with eight.
const char* const kTens[][3] = {
    {"venti", "ventuno", "ventotto"},          {"trenta", "trentuno", "trentotto"},
    {"quaranta", "quarantuno", "quarantotto"}, {"cinquanta", "cinquantuno", "cinquantotto"},
    {"sessanta", "sessantuno", "sessantotto"}, {"settanta", "settantuno", "settantotto"},
    {"ottanta", "ottantuno", "ottantotto"},    {"novanta", "novantuno", "novantotto"},
};

const char* const kOrdinals1To19[] = {
    " primo ",       " secondo ",     " terzo ",           " quarto ",       " quinto ",
    " sesto ",       " settimo ",     " ottavo ",          " nono ",         " ddecimo ",
    " undicesimo ",  " dodicesimo ",  " tredicesimo ",     " quattordicesimo ", " quindicesimo ",
    " sedicesimo ",  " diciassettesimo ", " diciottesimo ", " diciannovesimo ",
};
const char* const kOrdinals20To99[8][10] = {
    {" ventesimo ", " ventunesimo ", " ventiduesimo ", " ventitreesimo ", " ventiquattresimo ",
     " venticinquesimo ", " ventiseiesimo ", " ventisettesimo ", " ventottesimo ",
     " ventinovesimo "},
    {" trentesimo ", " trentunesimo ", " trentaduesimo ", " trentatreesimo ",
     " trentaquattresimo ", " trentacinquesimo ", " trentaseiesimo ", " trentasettesimo ",
     " trentottesimo ", " trentanovesimo "},
    {" quarantesimo ", " quarantunesimo ", " quarantaduesimo ", " quarantatreesimo ",
     " quarantaquattresimo ", " quarantacinquesimo ", " quarantaseiesimo ",
     " quarantasettesimo ", " quarantottesimo ", " quarantanovesimo "},
    {" cinquantesimo ", " cinquantunesimo ", " cinquantaduesimo ", " cinquantatreesimo ",
     " cinquantaquattresimo ", " cinquantacinquesimo ", " cinquantaseiesimo ",
     " cinquantasettesimo ", " cinquantottesimo ", " cinquantanovesimo "},
    {" sessantesimo ", " sessantunesimo ", " sessantaduesimo ", " sessantatreesimo ",
     " sessantaquattresimo ", " sessantacinquesimo ", " sessantaseiesimo ",
     " sessantasettesimo ", " sessantottesimo ", " sessantanovesimo "},
    {" settantesimo ", " settantunesimo ", " settantaduesimo ", " settantatreesimo ",
     " settantaquattresimo ", " settantacinquesimo ", " settantaseiesimo ",
     " settantasettesimo ", " settantottesimo ", " settantanovesimo "},
    {" ottantesimo ", " ottantunesimo ", " ottantaduesimo ", " ottantatreesimo ",
     " ottantaquattresimo ", " ottantacinquesimo ", " ottantaseiesimo ",
     " ottantasettesimo ", " ottantottesimo ", " ottantanovesimo "},
    {" novantesimo ", " novantunesimo ", " novantaduesimo ", " novantatreesimo ",
     " novantaquattresimo ", " novantacinquesimo ", " novantaseiesimo ",
     " novantasettesimo ", " novantottesimo ", " novantanovesimo "},
};
const char* const kOrdinalHundreds[] = {
    " duecentesimo ",     " trecentesimo ", " quattrocentesimo ", " cinquecentesimo ",
    " seicentesimo ",     " settecentesimo ", " ottocentesimo ",  " novecentesimo ",
};

const char* const kDigitWords[] = {" zero ",   " uno ", " due ",   " tre ",  " quattro ",
                                   " cinque ", " sei ", " sette ", " otto ", " nove "};

// words(a): `final` marks a part that ends the number, where a one is said "uno"; a one that
// multiplies a group is silent, and the number 1 on its own gives nothing.
std::string Words(std::int64_t a, bool final) {
  if (a >= 1000000000) {
    const std::int64_t q = a / 1000000000, r = a % 1000000000;
    if (q == 1) return r == 0 ? "unmiliardo " : " unmiliardo " + Words(r, true);
    return Words(q, false) + "miliardi " + (r != 0 ? Words(r, true) : "");
  }
  if (a >= 1000000) {
    const std::int64_t q = a / 1000000, r = a % 1000000;
    if (q == 1) return " unmilione " + (r != 0 ? Words(r, true) : "");
    return Words(q, false) + "milioni " + (r != 0 ? Words(r, true) : "");
  }
  if (a >= 1000) {
    const std::int64_t q = a / 1000, r = a % 1000;
    if (q == 1) return " mille" + (r != 0 ? Words(r, true) : "");
    return Words(q, false) + "mila " + (r != 0 ? Words(r, true) : "");
  }
  if (a >= 100) {
    if (a == 101) return "centouno";
    const std::int64_t h = a / 100, r = a % 100;
    std::string s = h == 1 ? "cento" : Words(h, false) + "cento";
    if (r != 0) s += Words(r, true);
    return s;
  }
  if (a >= 20) {
    const auto& ten = kTens[a / 10 - 2];
    const std::int64_t u = a % 10;
    if (u == 0) return ten[0];
    if (u == 1) return ten[1];
    if (u == 8) return ten[2];
    return std::string(ten[0]) + kUnits[u];
  }
  if (a >= 10) return kTeens[a - 10];
  if (a >= 2) return kUnits[a];
  if (a == 1) return final ? "uno" : "";
  return "";
}

}  // namespace

std::string ZeroPrefix(std::size_t zeros) {
  switch (zeros) {
    case 0: return "";
    case 1: return "zero ";
    case 2: return "zero zero ";
    case 3: return "zero zero zero ";
    case 4: return "zero zero zero zero ";
    case 5: return "zero zero zero zero zero";  // the voice's list has this one without the space
    default: return "zero zero zero zero zero zero ";
  }
}

std::string OrdinalWord(long long value) {
  if (value >= 1 && value <= 19) return kOrdinals1To19[value - 1];
  if (value >= 20 && value <= 99) return kOrdinals20To99[value / 10 - 2][value % 10];
  if (value == 100) return " centesimo ";
  if (value == 101) return " centounesimo ";
  if (value == 102) return " centoduesimo ";
  if (value >= 200 && value <= 900 && value % 100 == 0) return kOrdinalHundreds[value / 100 - 2];
  if (value == 1000) return " millesimo ";
  if (value == 1000000) return " milionesimo ";
  if (value == 1000000000) return " miliardesimo ";
  return "";
}

std::string NumberToWords(double x) {
  if (!(x >= 0) || x > static_cast<double>(kLargestReadable) + 1) return "";
  const auto a = static_cast<std::int64_t>(x);
  std::string s;
  if (a > 0 && a <= kLargestReadable) s = Words(a, false);
  const auto thousandths = static_cast<long long>(std::llround((x - static_cast<double>(a)) * 1000));
  if (thousandths != 0) s += std::to_string(thousandths) + "/1000";
  return s;
}

std::string ReadNumber(const std::string& digits, const std::string& zeroPrefix, bool ordinal,
                       bool decimalComma) {
  // The value, or -1 when it does not fit a signed 32-bit integer.
  long long value = 0;
  std::size_t firstSignificant = digits.find_first_not_of('0');
  if (firstSignificant == std::string::npos) firstSignificant = digits.size();
  for (std::size_t i = firstSignificant; i < digits.size() && value >= 0; ++i) {
    value = value * 10 + (digits[i] - '0');
    if (value > kLargestReadable) value = -1;
  }
  std::string out;
  if (ordinal) {
    if (value >= 0) out = OrdinalWord(value);
  } else if (value < 0) {
    out = zeroPrefix;
    for (std::size_t i = firstSignificant; i < digits.size(); ++i) out += kDigitWords[digits[i] - '0'];
  } else {
    if (digits != "0" && digits != "1") {
      out += zeroPrefix;
      if (value != 0) out += " " + NumberToWords(static_cast<double>(value)) + " ";
    }
    if (value == 1) out += " uno ";
    if (value == 0) out += " zero ";
  }
  if (decimalComma) out += " virgola ";
  return out;
}

}  // namespace tastiera
