// The word databases: cut keys and values, duplicates, word lists, the user's words and the
// files that are missing or malformed.
#include "speech/EngineFixture.h"

namespace tastiera::testing {
namespace {

using WordDb = EngineFixture;

TEST_F(WordDb, KeysAndValuesAreCutAndADuplicateKeyKeepsItsFirstValue) {
  voice.File("parole.db",
             "UNAPAROLAMOLTOLUNGAASSAI=VALOREMOLTOLUNGO\r\nCASA=C1\r\nCASA=C2\r\nMARE=M1\n");
  Start();
  const auto& db = st().WordDb;
  const speech::parolal* cut = db.Find("UNAPAROLAMOLTOLUN");
  ASSERT_NE(cut, nullptr) << "the key is cut to 17 characters";
  EXPECT_EQ(cut->value, "VALOREMOL");
  EXPECT_EQ(db.Find("UNAPAROLAMOLTOLUNGAASSAI"), nullptr) << "found only as the cut key";
  EXPECT_EQ(db.Find("CASA")->value, "C1");
  EXPECT_EQ(db.Find("CASA")->count, 2);
  // newest first, as the list is searched
  const auto order = db.InListOrder();
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0].key, "MARE");
  EXPECT_EQ(engine->FindInDb("MARE", db), "M1");
  EXPECT_EQ(st().LookupFound, 1);
  EXPECT_EQ(engine->FindInDb("mare", db), std::nullopt) << "case-sensitive";
  EXPECT_EQ(st().LookupFound, 0);
}

TEST_F(WordDb, LinesWithoutKeyOrValueAreLeftOutAndReported) {
  voice.File("speciali.db", "BUONA=B1\r\n=SENZA\r\nSENZAVALORE=\r\nNIENTE\r\n\r\nOK=O1\r\n");
  Start();
  EXPECT_EQ(st().SpecialDb.Size(), 2u);
  ASSERT_EQ(fake.errors.size(), 1u);
  EXPECT_NE(fake.errors[0].find("speciali.db ha 3 righe"), std::string::npos) << fake.errors[0];
}

TEST_F(WordDb, ExceptionKindIsTheFirstListThatHoldsTheWord) {
  voice.File("eccz2.db", "DOPPIA\r\n");
  voice.File("eccz5.db", "DOPPIA\r\n");
  voice.File("eccz.db", "PRIMA\r\n");
  voice.File("eccz8.db", "ULTIMA \r\n");
  Start();
  EXPECT_EQ(engine->ExceptionKind("DOPPIA"), 3);
  EXPECT_EQ(engine->ExceptionKind("PRIMA"), 1);
  EXPECT_EQ(engine->ExceptionKind("ULTIMA "), 9) << "whole lines, trailing blank included";
  EXPECT_EQ(engine->ExceptionKind("ULTIMA"), 0);
  EXPECT_EQ(engine->ExceptionKind("ALTRA"), 0);
}

TEST_F(WordDb, SpecialLookupFillsTheFirstSlotFromItsListAndKeepsLookupFound) {
  voice.File("spec3.db", "TRE=T3\r\n");
  voice.File("speciali.db", "UNO=U1\r\n");
  voice.FullIndex("sillabe", {{"TRA", "X"}});
  Start();
  st().LookupFound = 1;
  const struct {
    const char* word;
    int kind;
    bool found;
    speech::UnitSlot slot;
  } cases[] = {{"UNO", 1, true, {"U1", 6}},   {"TRE", 4, true, {"T3", 9}},
               {"TRE", 3, false, {}},         {"TRA", 9, true, {"TRA", 1}},
               {"TRO", 9, false, {}},         {"UNO", 10, false, {}},
               {"UNO", 0, false, {}}};
  for (const auto& c : cases) {
    st().UnitList[1] = {};
    EXPECT_EQ(engine->SpecialLookup(c.word, c.kind), c.found) << c.word << " " << c.kind;
    EXPECT_EQ(st().UnitList[1].name, c.slot.name) << c.word << " " << c.kind;
    EXPECT_EQ(st().UnitList[1].code, c.slot.code) << c.word << " " << c.kind;
    EXPECT_EQ(st().LookupFound, 1);
  }
}

TEST_F(WordDb, TheUserFileKeepsAtMost250Words) {
  std::string words;
  for (int i = 1; i <= 260; ++i) words += "PAROLA" + std::to_string(i) + "\r\n";
  voice.File("utente.db", words);
  Start();
  EXPECT_EQ(st().UserDb.Size(), 250u);
  EXPECT_NE(st().UserDb.Find("PAROLA250"), nullptr);
  EXPECT_EQ(st().UserDb.Find("PAROLA251"), nullptr);
  EXPECT_EQ(host.label1, "Non si possono inserire pi\xF9 di 250 parole nel file utente.db");
}

TEST_F(WordDb, ExactlyTwoHundredFiftyUserWordsAreNoProblemAndAnEmptyFileIsAnEmptyList) {
  std::string words;
  for (int i = 1; i <= 250; ++i) words += "P" + std::to_string(i) + "\r\n";
  voice.File("utente.db", words);
  Start();
  EXPECT_EQ(st().UserDb.Size(), 250u);
  EXPECT_EQ(std::count(host.statuses.begin(), host.statuses.end(),
                       "Non si possono inserire pi\xF9 di 250 parole nel file utente.db"),
            0);
  voice.File("utente.db", "");
  Start();
  EXPECT_TRUE(st().UserDb.Empty());
}

TEST_F(WordDb, AMissingDatabaseIsShownAndTheEngineGoesOnWithoutIt) {
  fake.files.erase(std::string(kDir) + "parole.db");
  fake.files.erase(std::string(kDir) + "eccz3.db");
  voice.File("speciali.db", "X=Y\r\n");
  Start();
  EXPECT_EQ(host.edit, "NON POSSO APRIRE IL FILE C:\\Prog\\eccz3.db");
  ASSERT_EQ(fake.errors.size(), 1u) << "one box at the end of start-up";
  EXPECT_NE(fake.errors[0].find("NON POSSO APRIRE IL FILE C:\\Prog\\parole.db"),
            std::string::npos);
  EXPECT_NE(fake.errors[0].find("eccz3.db"), std::string::npos);
  EXPECT_EQ(st().SpecialDb.Size(), 1u) << "the files after it are loaded";
  EXPECT_TRUE(host.hidden) << "start-up runs to its end";
}

}  // namespace
}  // namespace tastiera::testing
