#include <gtest/gtest.h>

#include "fake/FakeSpeechBackend.h"
#include "speech/frontend/Punctuation.h"

namespace tastiera::testing {
namespace {

class Punctuation : public ::testing::Test {
 protected:
  FakePlatform fake;
  FakeSpeechBackend backend{fake};
};

TEST_F(Punctuation, SpacePunctuationTurnsMarksIntoSpacedTokens) {
  const struct {
    const char* phrase;
    const char* spaced;
  } cases[] = {
      {"ciao, mondo.", "ciao  , mondo  . "},
      {"s\xec! no", "s\xec  ! no"},  // the space after a token is absorbed
      {"alet ", "alet "},
      {"a ~b", "a b"},
      {"come stai?", "come stai  ? "},
      {"Ciao,", "Ciao  , "},
      {"a ,b", "a  , b"},  // a space before a comma goes
      {"via 3", "via  - 3"},
      {"(a) \"b\" c-d: e; f", "  ( a  )   \" b  \" c  - d  : e  ; f"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SpacePunctuation(c.phrase, backend), c.spaced) << c.phrase;
}

TEST_F(Punctuation, ApostropheLeavesTheTextSoFarUnlessTheWordIsInNoTable) {
  EXPECT_EQ(SpacePunctuation("l'albero", backend), "l' albero");
  EXPECT_EQ(backend.textToApostrophe, "l'");
  EXPECT_EQ(SpacePunctuation("dell'uomo e l'albero", backend), "dell' uomo e l' albero");
  EXPECT_EQ(backend.textToApostrophe, "dell' uomo e l'");

  backend.textToApostrophe = "untouched";
  backend.notInTables = 1;
  EXPECT_EQ(SpacePunctuation("l'albero", backend), "l'albero");
  EXPECT_EQ(backend.textToApostrophe, "untouched");
}

TEST_F(Punctuation, SpacePunctuationStepsOncePerCharacter) {
  int steps = 0;
  SpacePunctuation("ciao.", backend, [&] { ++steps; });
  EXPECT_EQ(steps, 5);
}

TEST_F(Punctuation, StripPhraseDropsHyphensAndControlCharacters) {
  EXPECT_EQ(StripPhrase("porta-finestra"), "portafinestra");
  EXPECT_EQ(StripPhrase(std::string("a\r\nb\tc\0d", 8)), "abcd");
  EXPECT_EQ(StripPhrase("citt\xe0 \x80"), "citt\xe0 \x80");  // bytes above 127 stay
  EXPECT_EQ(StripPhrase(""), "");
}

TEST_F(Punctuation, MarkSymbolSpacesListedSymbolsAndKeepsTheLookupFlagOtherwise) {
  backend.symbols = {{"#", "cancelletto"}, {"|", "barra"}, {"@", "chiocciola"}};
  const struct {
    unsigned char c;
    const char* marked;
    const char* name;
  } cases[] = {
      {'#', " # ", "cancelletto"}, {'^', " | ", "barra"}, {'_', " ", ""},
      {'a', "a", ""},              {'|', " | ", "barra"}, {0, "", ""},
  };
  for (const auto& c : cases) {
    backend.lookupFound = 0;
    const std::string expected = c.c == 0 ? std::string(1, '\0') : c.marked;
    EXPECT_EQ(MarkSymbol(c.c, backend), expected) << int(c.c);
    EXPECT_EQ(backend.symbolName, c.name) << int(c.c);
  }
  // No match gives back the flag as it was; a match leaves it at 1.
  backend.lookupFound = 1;
  MarkSymbol('z', backend);
  EXPECT_EQ(backend.lookupFound, 1);
  backend.lookupFound = 0;
  MarkSymbol('z', backend);
  EXPECT_EQ(backend.lookupFound, 0);
  MarkSymbol('@', backend);
  EXPECT_EQ(backend.lookupFound, 1);
}

TEST_F(Punctuation, UnderscoreIsASymbolWhenTheListHasASpace) {
  backend.symbols = {{" ", "spazio"}};
  EXPECT_EQ(MarkSymbol('_', backend), "   ");
}

TEST(LetterNames, EveryCapitalHasItsNameAndNothingElseHasOne) {
  const char* const names[] = {" a ",    " bi ",    " ci ",   " di ",       " e ",   " effe ",
                               " gi ",   " acca ",  " i ",    " gei ",      " cappa ", " elle ",
                               " emme ", " enne ",  " o ",    " pi ",       " cu ",  " erre ",
                               " esse ", " ti ",    " u ",    " vi ",       " doppiavu ",
                               " ics ",  " ipsilon ", " zeta "};
  for (char c = 'A'; c <= 'Z'; ++c) EXPECT_EQ(LetterName(std::string(1, c)), names[c - 'A']) << c;
  for (const char* other : {"a", "1", "", " # ", "\xc9", "AB"}) EXPECT_EQ(LetterName(other), "") << other;
}

}  // namespace
}  // namespace tastiera::testing
