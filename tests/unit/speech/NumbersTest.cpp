#include <gtest/gtest.h>

#include "speech/frontend/Numbers.h"

namespace tastiera::testing {
namespace {

// The zero prefix as the reader leaves it: updated while the string holds only zeros.
std::string Prefix(const std::string& digits) {
  std::size_t zeros = 0;
  while (zeros < digits.size() && digits[zeros] == '0') ++zeros;
  return ZeroPrefix(zeros);
}

TEST(Numbers, CardinalsWithTheirSpaces) {
  const struct {
    const char* digits;
    const char* spoken;
  } cases[] = {
      {"0", " zero "},
      {"1", " uno "},
      {"7", " sette "},
      {"10", " dieci "},
      {"11", " undici "},
      {"21", " ventuno "},
      {"28", " ventotto "},
      {"100", " cento "},
      {"101", " centouno "},
      {"108", " centootto "},
      {"200", " duecento "},
      {"201", " duecentouno "},
      {"1000", "  mille "},
      {"1001", "  milleuno "},
      {"2000", " duemila  "},
      {"2001", " duemila uno "},
      {"2101", " duemila centouno "},
      {"1000000", "  unmilione  "},
      {"1000001", "  unmilione uno "},
      {"2500000", " duemilioni cinquecentomila  "},
      {"21001001", " ventunomilioni  milleuno "},
      {"100001001", " centomilioni  milleuno "},
      {"1000000000", " unmiliardo  "},
      {"1000000001", "  unmiliardo uno "},
      {"2147483647",
       " duemiliardi centoquarantasettemilioni quattrocentoottantatremila seicentoquarantasette "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadNumber(c.digits, Prefix(c.digits), false, false), c.spoken) << c.digits;
  }
}

TEST(Numbers, LeadingZerosAreSpokenOneByOne) {
  const struct {
    const char* digits;
    const char* spoken;
  } cases[] = {
      {"007", "zero zero  sette "},
      {"01", "zero    uno "},
      {"00", "zero zero  zero "},
      {"00000", "zero zero zero zero zero zero "},  // the five-zero prefix has no final space
      {"0000000", "zero zero zero zero zero zero  zero "},  // seven keep the six-zero prefix
      {"0010", "zero zero  dieci "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadNumber(c.digits, Prefix(c.digits), false, false), c.spoken) << c.digits;
  }
}

TEST(Numbers, OrdinalsReplaceTheValueAndTheZeros) {
  const char* const first[] = {" primo ",  " secondo ", " terzo ",  " quarto ",
                               " quinto ", " sesto ",   " settimo ", " ottavo ",
                               " nono ",   " ddecimo ", " undicesimo "};
  for (int v = 1; v <= 11; ++v) {
    EXPECT_EQ(ReadNumber(std::to_string(v), "", true, false), first[v - 1]) << v;
  }
  const struct {
    const char* digits;
    const char* spoken;
  } cases[] = {
      {"21", " ventunesimo "},        {"28", " ventottesimo "},   {"44", " quarantaquattresimo "},
      {"99", " novantanovesimo "},    {"100", " centesimo "},     {"102", " centoduesimo "},
      {"700", " settecentesimo "},    {"1000", " millesimo "},    {"1000000", " milionesimo "},
      {"1000000000", " miliardesimo "}, {"03", " terzo "},        {"103", ""},
      {"0", ""},                      {"99999999999", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadNumber(c.digits, Prefix(c.digits), true, false), c.spoken) << c.digits;
  }
}

TEST(Numbers, DecimalCommaFollowsTheWholePart) {
  EXPECT_EQ(ReadNumber("3", "", false, true), " tre  virgola ");
  EXPECT_EQ(ReadNumber("0", "zero ", false, true), " zero  virgola ");
}

// A run too long for a signed 32-bit value is read digit by digit after its zero prefix.
TEST(Numbers, RunsPastTheLargestValueAreReadDigitByDigit) {
  EXPECT_EQ(ReadNumber("2147483648", "", false, false),
            " due  uno  quattro  sette  quattro  otto  tre  sei  quattro  otto ");
  EXPECT_EQ(ReadNumber("0012345678901", "zero zero ", false, false),
            "zero zero  uno  due  tre  quattro  cinque  sei  sette  otto  nove  zero  uno ");
  const std::string longRun(400, '9');
  EXPECT_EQ(ReadNumber(longRun, "", false, false).size(), 400 * std::string(" nove ").size());
}

TEST(Numbers, NumberToWordsGivesThousandthsOfAFraction) {
  EXPECT_EQ(NumberToWords(221), "duecentoventuno");
  EXPECT_EQ(NumberToWords(1), "");
  EXPECT_EQ(NumberToWords(0), "");
  EXPECT_EQ(NumberToWords(2.5), "due500/1000");
  EXPECT_EQ(NumberToWords(7.0004), "sette");
}

}  // namespace
}  // namespace tastiera::testing
