// The planner's model of the engine's cut must agree with the engine: the inventory is chosen
// and the coverage figure is computed with it.
#include "voice_plan.h"

#include <gtest/gtest.h>

using voice::IndexTable;
using voice::Segment;

namespace {

IndexTable Table(std::initializer_list<const char*> keys) {
  IndexTable t;
  int n = 0;
  for (const char* k : keys) t.Add(k, "C" + std::to_string(++n));
  return t;
}

std::string Cut(const std::string& word, const IndexTable& syl, const IndexTable& end) {
  voice::Segmentation s = Segment(word, syl, end);
  std::string out;
  for (const voice::Unit& u : s.units) out += (out.empty() ? "" : " ") + std::to_string(u.folder) + ":" + u.key;
  return (s.complete ? "" : "incomplete ") + out;
}

TEST(VoicePlanSegment, FollowsTheEnginesLongestMatchAndEndings) {
  struct Case {
    std::initializer_list<const char*> syllables, endings;
    const char* word;
    const char* want;
  } cases[] = {
      // An ending that is the whole rest of the word from a syllable start replaces it.
      {{"CA", "S", "SA"}, {"SA"}, "CASA", "1:CA 2:SA"},
      {{"CA", "SA"}, {}, "CASA", "1:CA 1:SA"},
      // A position where no syllable starts leaves the word unspoken.
      {{"CA"}, {}, "CASA", "incomplete 1:CA"},
      {{"SA"}, {}, "CASA", "incomplete "},
      // The longest syllable wins, even when a shorter one would have served.
      {{"C", "CAS", "CA", "A", "SA"}, {}, "CASA", "1:CAS 1:A"},
      // An ending is only met from a syllable start: ASA is not the rest after CA.
      {{"CA", "SA"}, {"ASA"}, "CASA", "1:CA 1:SA"},
      // A whole word that is an ending from its first syllable is one unit.
      {{"CA", "SA"}, {"CASA"}, "CASA", "2:CASA"},
      {{"A"}, {}, "A", "1:A"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Cut(c.word, Table(c.syllables), Table(c.endings)), c.want) << c.word;
}

TEST(VoicePlanSegment, MoreThanFortyUnitsIsNotComplete) {
  IndexTable syl = Table({"A"});
  EXPECT_TRUE(Segment(std::string(40, 'A'), syl, {}).complete);
  EXPECT_FALSE(Segment(std::string(41, 'A'), syl, {}).complete);
}

TEST(VoicePlanPieces, AccentsAndApostrophesCutWordsAsTheReaderDoes) {
  using V = std::vector<std::string>;
  EXPECT_EQ(voice::ReaderPieces("citt\xE0"), (V{"CITTA'"}));
  EXPECT_EQ(voice::ReaderPieces("all'incertezza"), (V{"ALL'", "INCERTEZZA"}));
  EXPECT_EQ(voice::ReaderPieces("Perch\xE9"), (V{"PERCHE'"}));
  EXPECT_EQ(voice::Utf8ToCp1252("citt\xC3\xA0 \xE2\x82\xAC"), "citt\xE0 \x80");
}

TEST(VoicePlanUnits, OnsetsGoWithTheirVowel) {
  using V = std::vector<std::string>;
  EXPECT_EQ(voice::SyllableUnits("CASTA"), (V{"CA", "STA"}));
  EXPECT_EQ(voice::SyllableUnits("PARTE"), (V{"PA", "R", "TE"}));
  EXPECT_EQ(voice::SyllableUnits("TUTTO"), (V{"TU", "T", "TO"}));
  EXPECT_EQ(voice::SyllableUnits("CHIESA"), (V{"CHIE", "SA"}));
  EXPECT_EQ(voice::SyllableUnits("CITTA'"), (V{"CI", "T", "TA'"}));
  EXPECT_EQ(voice::SyllableUnits("DELL'"), (V{"DE", "L", "L'"}));
}

}  // namespace
