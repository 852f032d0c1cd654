// Word synthesis: the word loop's order of lookups, segmentation with endings, pauses,
// accented finals, the unit list's bounds and the interjection.
#include "speech/EngineFixture.h"

namespace tastiera::testing {
namespace {

using speech::kFolderFinal;
using speech::kFolderSyllable;
using speech::kFolderUser;
using speech::kFolderWordDb;
using speech::kFolderWordTable;

class SynthWord : public EngineFixture {
 protected:
  // Syllable samples of 8 bytes each; names S + the syllable.
  void Syllables(const std::vector<std::string>& syllables) {
    std::vector<std::pair<std::string, std::string>> e;
    for (const auto& s : syllables) {
      e.push_back({s, "S" + s});
      voice.Sample("a2", "S" + s, std::string(8, s[0]));
    }
    voice.FullIndex("sillabe", e);
  }
  void Endings(const std::vector<std::string>& endings) {
    std::vector<std::pair<std::string, std::string>> e;
    for (const auto& s : endings) {
      e.push_back({s, "F" + s});
      voice.Sample("a3", "F" + s, std::string(12, s[0]));
    }
    voice.FullIndex("finali", e);
  }
};

// The examples of segmentation: syllables, endings and what the word lays.
TEST_F(SynthWord, CasaIsCutIntoSyllablesAndEndings) {
  const struct {
    std::vector<std::string> syllables, endings;
    std::vector<Laid> units;
  } cases[] = {
      // the ending SA replaces the syllable SA
      {{"CA", "S", "SA"}, {"SA"}, {{kFolderSyllable, "SCA", 8}, {kFolderFinal, "FSA", 12}}},
      {{"CA", "SA"}, {}, {{kFolderSyllable, "SCA", 8}, {kFolderSyllable, "SSA", 8}}},
      // a word whose first letters form no syllable lays no units
      {{"SA"}, {}, {}},
  };
  for (const auto& c : cases) {
    fake.files.clear();
    voice.LayEmpty();
    Syllables(c.syllables);
    Endings(c.endings);
    Start();
    EXPECT_EQ(Units("CASA"), c.units) << ::testing::PrintToString(c.syllables);
  }
}

TEST_F(SynthWord, AWordThatCannotBeCutLeavesUnitEndAtItsStart) {
  Syllables({"CA"});
  Start();
  // CA is laid, but no syllable starts at S: the second slot stays empty and nothing of the
  // word counts.
  EXPECT_EQ(Units("CASA"), (std::vector<Laid>{{kFolderSyllable, "SCA", 8}}));
  // The pause of the word (none) moves 45 to 56; the load returns 56, then the gap.
  EXPECT_EQ(st().UnitEnd, 56);
  EXPECT_EQ(st().WritePos, 67);
}

TEST_F(SynthWord, DecipheredSamplesFollowOneAnotherFromCell45) {
  Syllables({"CA", "SA"});
  Start();
  engine->SynthWord("CASA");
  EXPECT_EQ(BufferBytes(180, 16), std::string(8, 'C') + std::string(8, 'S'));
  // 56 + (8 - 50) + (8 - 50): positions count the deciphered bytes less 50 each
  EXPECT_EQ(st().UnitEnd, 56 + 8 - 50 + 8 - 50);
  EXPECT_EQ(st().CipherCursor, 45 + 2 + 2);
}

TEST_F(SynthWord, ASampleNotAMultipleOfFourIsOverwrittenByTheNextOne) {
  voice.FullIndex("sillabe", {{"CA", "SCA"}, {"SA", "SSA"}});
  voice.Sample("a2", "SCA", "cccccc");  // 6 bytes: the cursor moves one cell
  voice.Sample("a2", "SSA", "ssss");
  Start();
  engine->SynthWord("CASA");
  EXPECT_EQ(BufferBytes(180, 10), std::string("ccccssss") + std::string(2, '\0'));
  EXPECT_EQ(st().CipherCursor, 45 + 1 + 1);
}

TEST_F(SynthWord, AFirstDecipheredSampleAfterAPauseContinuesTheCursor) {
  Syllables({"CIA", "O"});
  Start();
  engine->SynthWord("CIAO");
  const std::int32_t cursor = st().CipherCursor;
  // "!" is part of the word and its pause comes first: the load starts past 56
  engine->SynthWord("O!");
  EXPECT_EQ(st().CipherCursor, cursor + 2) << "not restarted at cell 45";
}

TEST_F(SynthWord, TheWordLoopTriesUserWordsSpecialListsWholeWordsThenTheTable) {
  voice.File("utente.db", "MIO\r\n");
  voice.Sample("utente", "MIO", "uuuu");
  voice.File("eccz.db", "SPECIALE\r\nASSENTE\r\n");
  voice.File("speciali.db", "SPECIALE=SP1\r\n");
  voice.Sample("parspec", "SP1", "pppp");
  voice.File("parole.db", "CASA=W1\r\nASSENTE=W2\r\nVRGLVRGLL=VIRG\r\n");
  voice.Sample("parlun", "W1", "wwww");
  voice.Sample("parlun", "W2", "xxxx");
  voice.Sample("parlun", "VIRG", "vvvv");
  voice.FullIndex("paco", {{"MARE", "PMARE"}});
  voice.Sample("a1", "PMARE", "mmmm");
  Start();
  EXPECT_EQ(Units("MIO"), (std::vector<Laid>{{kFolderUser, "MIO", 4}}));
  EXPECT_EQ(Units("SPECIALE"), (std::vector<Laid>{{6, "SP1", 4}}));
  EXPECT_EQ(host.label4, "pc SPECIALE");
  // listed as special but not found there: on to the whole words
  EXPECT_EQ(Units("ASSENTE"), (std::vector<Laid>{{kFolderWordDb, "W2", 4}}));
  EXPECT_EQ(Units("CASA"), (std::vector<Laid>{{kFolderWordDb, "W1", 4}}));
  EXPECT_EQ(Units("MARE"), (std::vector<Laid>{{kFolderWordTable, "PMARE", 4}}));
  // a lone comma is looked up as a word of its own
  EXPECT_EQ(Units(","), (std::vector<Laid>{{kFolderWordDb, "VIRG", 4}}));
}

TEST_F(SynthWord, APlainWholeWordLandsAtCell56) {
  voice.File("parole.db", "ALET=A1\r\n");
  voice.Sample("parlun", "A1", "abcdefgh");
  Start();
  EXPECT_EQ(engine->SynthWord("ALET"), 56 + 8 + 11);
  EXPECT_EQ(BufferBytes(224, 8), "abcdefgh");
  EXPECT_EQ(st().UnitEnd, 56 + 8);
  // with the blank of a spelling word, the last pass pauses nothing and lays its gap
  EXPECT_EQ(engine->SynthWord("ALET "), 56 + 8 + 11 + 11);
  EXPECT_EQ(st().UnitEnd, 56 + 8 + 11);
}

TEST_F(SynthWord, PunctuationAtTheEndOfAWordPausesBeforeItsUnits) {
  Syllables({"CIA", "O"});
  Start();
  const struct {
    const char* text;
    std::int32_t pause;
  } marks[] = {{"CIAO!", 6001}, {"CIAO?", 6001}, {"CIAO:", 5001}, {"CIAO\"", 4001},
               {"CIAO)", 4001}};
  for (const auto& c : marks) {
    laid.clear();
    engine->SynthWord(c.text);
    // The pause is laid from cell 45 and the units after it (a mark inside a word leaves the
    // word's last slot empty, so none of them counts).
    EXPECT_EQ(st().WritePos, 45 + c.pause + 11 + 11) << c.text;
    EXPECT_EQ(laid.size(), 2u) << c.text;
  }
  // No pause: CIA and O from 56 (8 - 50 each); a final "." only adds the last pass's gap.
  engine->SynthWord("CIAO");
  EXPECT_EQ(st().UnitEnd, 56 + (8 - 50) * 2);
  engine->SynthWord("CIAO.");
  EXPECT_EQ(st().UnitEnd, 56 + (8 - 50) * 2 + 11);
  // A comma is a separator: it pauses only as a word of its own, looked up as VRGLVRGLL.
  engine->SynthWord(",");
  EXPECT_EQ(st().UnitEnd, 45 + 3001 + 11);
}

TEST_F(SynthWord, ATextOfBlanksLaysOnlyTheGap) {
  Start();
  EXPECT_EQ(engine->SynthWord("    "), 56);
  EXPECT_TRUE(laid.empty());
  EXPECT_EQ(st().UnitEnd, 45);
}

TEST_F(SynthWord, AnAccentedFinalVowelIsCutAsTheVowelAndAnApostrophe) {
  Syllables({"CIT", "TA'"});
  Start();
  for (const char* word : {"CITT\xE0", "CITT\x85"}) {
    EXPECT_EQ(Units(word), (std::vector<Laid>{{kFolderSyllable, "SCIT", 8},
                                              {kFolderSyllable, "STA'", 8}}))
        << word;
  }
}

TEST_F(SynthWord, UnitsPastTheTenthGoToHigherSlotsAndTheFortiethIsTheLast) {
  Syllables({"BA"});
  Start();
  std::string word;
  for (int i = 0; i < 12; ++i) word += "BA";
  EXPECT_EQ(Units(word).size(), 12u);
  word.clear();
  for (int i = 0; i < 45; ++i) word += "BA";
  EXPECT_EQ(Units(word).size(), 40u) << "a word of 45 syllables lays its first 40";
  EXPECT_NE(host.label4.find("troppo lunga"), std::string::npos);
}

// What a word says never depends on what was said before it. "!" starts no syllable, so its
// slot stays empty and the word lays nothing that counts; after a word of 26 units that slot
// held the earlier word's twelfth syllable, which was played in place of the gap.
TEST_F(SynthWord, AWordSaysTheSameAfterALongerWord) {
  // Every letter a syllable of its own (one entry a letter block: none is found twice).
  std::vector<std::pair<std::string, std::string>> letters;
  for (char c = 'A'; c <= 'Z'; ++c) {
    letters.push_back({std::string(1, c), std::string("S") + c});
    voice.Sample("a2", letters.back().second, std::string(8, c));
  }
  voice.Index("sillabe", letters);
  const std::string word = "AAAAAAAAAAA!BB";
  Start();
  const std::vector<Laid> alone = Units(word);
  const std::int32_t aloneEnd = st().UnitEnd;
  EXPECT_EQ(aloneEnd, 56) << "nothing of the word counts";

  Start();
  ASSERT_EQ(Units("ABCDEFGHIJKLMNOPQRSTUVWXYZ").size(), 26u);
  EXPECT_EQ(Units(word), alone);
  EXPECT_EQ(st().UnitEnd, aloneEnd);
}

TEST_F(SynthWord, ANameLongerThan39CharactersIsCutInTheUnitList) {
  const std::string longKey = "K" + std::string(44, 'X');
  voice.FullIndex("paco", {{longKey, "P1"}});
  Start();
  ASSERT_TRUE(engine->SpecialLookup(longKey, 9));
  EXPECT_EQ(st().UnitList[1].name, longKey.substr(0, 39));
  EXPECT_EQ(st().UnitList[1].code, kFolderWordTable);
}

TEST_F(SynthWord, SymbolsFoundWhileCuttingUseTheirSampleInCarSpec) {
  voice.File("simb_spe", "#=CNCLT\r\n");
  voice.Sample("car_spec", "CNCLT", "####");
  Start();
  EXPECT_EQ(Units("#"), (std::vector<Laid>{{speech::kFolderSymbol, "CNCLT", 4}}));
  EXPECT_EQ(st().SymbolName, "CNCLT");
}

TEST_F(SynthWord, TheInterjectionMixesATokenIntoEveryThirdShortText) {
  std::string db = "ALET=A1\r\n";
  for (char c = 'A'; c <= 'R'; ++c) db += std::string("HMMHM") + c + "=T" + c + "\r\n";
  voice.File("parole.db", db);
  voice.Sample("parlun", "A1", "aaaa");
  for (char c = 'A'; c <= 'R'; ++c) voice.Sample("parlun", std::string("T") + c, "tttt");
  Start(/*interjections=*/true);
  std::vector<std::size_t> unitsPerCall;
  for (int i = 0; i < 8; ++i) unitsPerCall.push_back(Units("ALET ").size());
  // Calls 3, 4, 5 ... qualify (call count or 20 characters); every third qualifying call
  // builds a token, which is then spoken after the word.
  EXPECT_EQ(unitsPerCall, (std::vector<std::size_t>{1, 1, 1, 1, 2, 1, 1, 2}));
  EXPECT_EQ(std::get<1>(laid.back()).substr(0, 1), "T");
}

}  // namespace
}  // namespace tastiera::testing
