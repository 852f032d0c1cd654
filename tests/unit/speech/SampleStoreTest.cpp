// Index files, their letter blocks and bounds, and the unit loader.
#include "speech/EngineFixture.h"

namespace tastiera::testing {
namespace {

using speech::IndexLoad;
using speech::kFolderFinal;
using speech::kFolderSyllable;
using speech::kFolderWordTable;

using SampleStore = EngineFixture;

TEST_F(SampleStore, FolderNamesAndTheKeysOfTheEncipheredFolders) {
  Start();
  const std::pair<std::int32_t, const char*> cases[] = {
      {0, ""},           {1, "a2\\"},        {2, "a3\\"},       {3, "numeri\\"},
      {4, "a1\\"},       {5, "parlun\\"},    {6, "parspec\\"},  {7, "parspec1\\"},
      {13, "parspec7\\"}, {14, "utente\\"},  {15, "car_spec\\"}, {16, ""},
      {-1, ""}};
  for (auto [code, folder] : cases) EXPECT_EQ(engine->FolderName(code), folder) << code;
  engine->FolderName(2);
  EXPECT_EQ(st().KeyText, speech::FolderKeyText("a3"));
  engine->FolderName(5);
  EXPECT_EQ(st().KeyText, speech::FolderKeyText("a3")) << "a plain folder keeps the key";
}

TEST_F(SampleStore, IndexLinesAreCutAtCarriageReturnsUpToTheEndLine) {
  Start();
  IndexLoad load = engine->SplitIndexLines("AB=1\r\nCD=2\r\nZZZZZZZ\r\nEF=3\r\n");
  EXPECT_EQ(load.lines, 4);
  EXPECT_TRUE(load.terminated);
  EXPECT_EQ(st().StageLines, (std::vector<std::string>{"", "AB=1", "CD=2", "ZZZZZZZ"}));
  // No end line: lines until the end of the text, the last one (after the final CR LF) empty.
  load = engine->SplitIndexLines("AB=1\r\nCD=2\r\n");
  EXPECT_FALSE(load.terminated);
  EXPECT_EQ(load.lines, 4);
  EXPECT_EQ(st().StageLines, (std::vector<std::string>{"", "AB=1", "CD=2", ""}));
  // A line keeps at most 100 characters.
  load = engine->SplitIndexLines(std::string(150, 'X') + "\r\nZZZZZZZ");
  EXPECT_EQ(st().StageLines[1].size(), 100u);
}

TEST_F(SampleStore, TheLetterIndexFindsEachLettersBlock) {
  voice.FullIndex("sillabe", {{"BA", "1"}, {"BE", "2"}, {"DO", "3"}});
  Start();
  const auto& t = st().SyllableTable;
  // A=FIRST, AQQ? no: A has its first line; B's block holds BA, BE.
  EXPECT_EQ(t.Name(t.LetterIndex[2] + 1), "BA");
  EXPECT_EQ(t.Name(t.LetterIndex[3]), "BE");
  EXPECT_EQ(t.Name(t.LetterIndex[4] + 1), "DO");
  EXPECT_EQ(engine->TableHasKey("BE"), kFolderSyllable);
  EXPECT_EQ(st().LookupFound, 1);
  EXPECT_EQ(engine->TableHasKey("DO"), kFolderSyllable);
  EXPECT_EQ(engine->TableHasKey("ZQQ"), kFolderSyllable) << "the last letter's block";
  EXPECT_EQ(engine->TableHasKey("BO"), std::nullopt);
  EXPECT_EQ(st().LookupFound, 0);
}

TEST_F(SampleStore, TableHasKeySearchesSyllablesThenWordsThenEndingsAndNeedsTwoCharacters) {
  voice.FullIndex("sillabe", {{"MA", "1"}});
  voice.FullIndex("paco", {{"MA", "2"}, {"MARE", "3"}});
  voice.FullIndex("finali", {{"MARE", "4"}, {"RE", "5"}});
  Start();
  EXPECT_EQ(engine->TableHasKey("MA"), kFolderSyllable);
  EXPECT_EQ(engine->TableHasKey("MARE"), kFolderWordTable);
  EXPECT_EQ(engine->TableHasKey("RE"), kFolderFinal);
  EXPECT_EQ(engine->TableHasKey("A"), std::nullopt) << "one character is never found";
  EXPECT_EQ(engine->TableHasKey(""), std::nullopt);
  EXPECT_EQ(engine->TableHasKey("\x01X"), std::nullopt) << "no letter block";
  EXPECT_EQ(engine->EntryCode(4, st().WordTable.LetterIndex[13] + 2), "3");
  // FindInTables keeps LookupFound and reports through NotInTables.
  st().LookupFound = 1;
  EXPECT_EQ(engine->FindInTables("NO"), std::nullopt);
  EXPECT_EQ(st().NotInTables, 1);
  EXPECT_EQ(st().LookupFound, 1);
  EXPECT_EQ(engine->FindInTables("RE"), "RE");
  EXPECT_EQ(st().NotInTables, 0);
}

TEST_F(SampleStore, AnEntryCodeKeepsEightCharactersAndALineWithoutEqualsHasNoKey) {
  voice.IndexText("finali", "A=1\r\nBLU=ABCDEFGHIJ\r\nBRUTTO\r\nZZZZZZZ\r\n");
  Start();
  const auto& t = st().FinalTable;
  EXPECT_EQ(t.count, 3);
  EXPECT_EQ(t.Code(2), "ABCDEFGH");
  EXPECT_EQ(t.Name(3), "");
  EXPECT_EQ(t.Code(3), "BRUTTO");
}

TEST_F(SampleStore, AnIndexFileWithoutItsEndLineIsReadAndReported) {
  voice.IndexText("paco", "A=1\r\nBUS=2\r\n");
  Start();
  EXPECT_EQ(st().WordTable.count, 2);
  EXPECT_EQ(engine->TableHasKey("BUS"), kFolderWordTable);
  ASSERT_EQ(fake.errors.size(), 1u);
  EXPECT_NE(fake.errors[0].find("ZZZZZZZ"), std::string::npos) << fake.errors[0];
}

TEST_F(SampleStore, AnIndexFileOfMoreThan29997EntriesKeepsTheFirst29997) {
  std::string text = "A=1\r\n";
  for (int i = 0; i < 30'010; ++i) text += "B" + std::to_string(i) + "=C" + std::to_string(i) + "\r\n";
  text += "ZZZZZZZ\r\n";
  voice.IndexText("sillabe", text);
  Start();
  EXPECT_EQ(st().SyllableTable.count, speech::kTableEntries);
  EXPECT_EQ(st().SyllableTable.Name(speech::kTableEntries), "B29995");
  EXPECT_EQ(st().SyllableTable.Name(speech::kTableEntries + 1), "") << "nothing past the table";
  ASSERT_EQ(fake.errors.size(), 1u);
  EXPECT_NE(fake.errors[0].find("29997"), std::string::npos);
}

TEST_F(SampleStore, TooLargeOrMissingIndexFilesAreReportedAndTheEngineGoesOn) {
  voice.File("sillabe", std::string(speech::kCipherScratchBytes + 1, 'x'));
  fake.files.erase(std::string(kDir) + "paco");
  voice.File("parole.db", "CASA=W\r\n");
  voice.Sample("parlun", "W", "wwww");
  Start();
  ASSERT_EQ(fake.errors.size(), 1u) << "one box for the start-up";
  EXPECT_NE(fake.errors[0].find("troppo grande"), std::string::npos) << fake.errors[0];
  EXPECT_NE(fake.errors[0].find("NON POSSO APRIRE IL FILE C:\\Prog\\paco"), std::string::npos);
  EXPECT_EQ(Units("CASA").size(), 1u) << "the words that remain are spoken";
}

TEST_F(SampleStore, AnIndexFileEncipheredWithAnotherKeyIsReported) {
  const std::string plain = "A=1\r\nBA=2\r\nZZZZZZZ\r\n";
  voice.File("sillabe", VoiceFolder::Encipher("altra chiave", plain));
  Start();
  ASSERT_EQ(fake.errors.size(), 1u);
  EXPECT_NE(fake.errors[0].find("altra chiave"), std::string::npos) << fake.errors[0];
}

TEST_F(SampleStore, NamesFromZOnOrAtOrBelowABlankAreSkipped) {
  voice.Sample("parlun", "W", "wwww");
  Start();
  const std::pair<const char*, bool> cases[] = {{"W", true}, {"z", false}, {"zeta", false},
                                                {"\x7f", false}, {" ", false}, {"\x01x", false},
                                                {" x", true}, {"y", true}};
  for (auto [name, laidIt] : cases) {
    voice.Sample("parlun", name, "nnnn");
    laid.clear();
    st().UnitList[1] = {name, speech::kFolderWordDb};
    engine->LoadUnits(56, 1);
    EXPECT_EQ(laid.size(), laidIt ? 1u : 0u) << name;
  }
}

TEST_F(SampleStore, TheLoaderStopsAtAnEmptySlotAndClearsTheFirstTenSlotsAfterItsCount) {
  voice.Sample("parlun", "W", "wwww");
  Start();
  st().UnitList[1] = {"W", 5};
  EXPECT_EQ(engine->LoadUnits(100, 2), 100) << "slot 2 is empty: nothing of the call counts";
  EXPECT_EQ(st().UnitList[1].name, "W") << "the slots are kept";
  st().UnitList[2] = {"W", 5};
  st().UnitList[11] = {"W", 5};
  EXPECT_EQ(engine->LoadUnits(100, 2), 108);
  EXPECT_EQ(st().UnitList[1].name, "");
  EXPECT_EQ(st().UnitList[2].code, 0);
  EXPECT_EQ(st().UnitList[11].name, "W") << "only slots 1-10 are cleared";
}

TEST_F(SampleStore, AnEmptyOrMissingPlainSampleStopsTheWordNotTheProgram) {
  voice.Sample("parlun", "VUOTO", "");
  Start();
  st().UnitList[1] = {"VUOTO", 5};
  EXPECT_EQ(engine->LoadUnits(56, 1), 56);
  ASSERT_EQ(fake.errors.size(), 1u);
  EXPECT_NE(fake.errors[0].find("Problema!!! non sono riuscito a leggere il campione "
                                "C:\\Prog\\parlun\\VUOTO.PCM\r\nlughezza file=0"),
            std::string::npos);
  EXPECT_EQ(host.label1, fake.errors[0]);
  st().UnitList[1] = {"MANCA", 5};
  EXPECT_EQ(engine->LoadUnits(70, 1), 70);
  // the same problem again is shown in the label only
  st().UnitList[1] = {"VUOTO", 5};
  engine->LoadUnits(56, 1);
  EXPECT_EQ(fake.errors.size(), 2u);
}

TEST_F(SampleStore, MissingSamplesAreShownInOneBoxAndEachInTheStatusLine) {
  voice.FullIndex("sillabe", {{"BA", "SBA"}, {"BE", "SBE"}});
  Start();
  engine->SynthWord("BA");
  engine->SynthWord("BE");
  ASSERT_EQ(fake.errors.size(), 1u) << "a missing folder is one problem";
  EXPECT_NE(fake.errors[0].find("a2\\SBA.PCM"), std::string::npos) << fake.errors[0];
  EXPECT_NE(host.label1.find("a2\\SBE.PCM"), std::string::npos) << host.label1;
}

TEST_F(SampleStore, ASampleLargerThanTheStagingAreaIsRefused) {
  voice.Sample("parlun", "ENORME", std::string(speech::kSampleFileMax + 1, 's'));
  Start();
  st().UnitList[1] = {"ENORME", 5};
  EXPECT_EQ(engine->LoadUnits(56, 1), 56);
  ASSERT_EQ(fake.errors.size(), 1u);
  EXPECT_NE(fake.errors[0].find("troppo grande"), std::string::npos);
  EXPECT_TRUE(fake.CallsOf("read").empty()) << "its size is enough to refuse it";
}

TEST_F(SampleStore, NothingIsWrittenPastTheSynthesisBuffer) {
  voice.Sample("parlun", "W", std::string(64, 'w'));
  voice.Sample("a2", "S", std::string(64, 's'));
  Start();
  // A plain sample whose end would pass the last cell
  st().UnitList[1] = {"W", 5};
  EXPECT_EQ(engine->LoadUnits(speech::kBufferCells - 10, 1), speech::kBufferCells - 10);
  // a deciphered sample at a cursor near the end
  st().CipherCursor = speech::kBufferCells - 4;
  st().UnitList[1] = {"S", 1};
  engine->LoadUnits(1000, 1);
  EXPECT_EQ(st().CipherCursor, speech::kBufferCells - 4);
  ASSERT_EQ(fake.errors.size(), 1u);
  EXPECT_NE(fake.errors[0].find("buffer della voce"), std::string::npos);
  // Pauses of the largest gap: the second one would pass the buffer's end and is not laid.
  st().GapSetting = 65535;
  engine->SynthWord("! !");
  EXPECT_EQ(st().UnitEnd, 45 + 65535 * 600 + 1 + 65536) << "the second pause is refused";
  EXPECT_LE(st().WritePos, speech::kBufferCells);
  EXPECT_LE(st().SampleBuffer.Backed(), speech::kBufferBytes);
}

}  // namespace
}  // namespace tastiera::testing
