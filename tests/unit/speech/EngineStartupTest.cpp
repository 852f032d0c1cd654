// Engine start-up: default.txt, the settings it leaves, and the host window TForm1.
#include <functional>

#include "speech/backend/VoiceFormat.h"
#include "fake/AppFixture.h"
#include "speech/EngineFixture.h"
#include "speech/backend/KeyWords.h"
#include "speech/frontend/Form1.h"

namespace tastiera::testing {
namespace {

using EngineStartup = EngineFixture;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    out.push_back(text.substr(at, end - at));
    if (end == std::string::npos) break;
    at = end + 2;
  }
  return out;
}

TEST_F(EngineStartup, DefaultTxtIsRewrittenWithTheProgramFolderBeforeItIsRead) {
  voice.File("\\default.txt", "D:\\altro\\\r\n0\r\n7\r\n7\r\n7\r\n7\r\n7\r\nD:\\dati\\\r\n1\r\n2\r\n");
  Start();
  const std::string text = fake.files.at("C:\\Prog\\\\default.txt");
  EXPECT_EQ(Lines(text), (std::vector<std::string>{"C:\\Prog\\", "0", "0", "0", "0", "0", "0",
                                                   "C:\\Prog\\", "0", "0"}));
  EXPECT_EQ(st().DataDir, "C:\\Prog\\");
  EXPECT_EQ(st().SampleDir, "C:\\Prog\\");
  EXPECT_EQ(st().ConfigDir, "C:\\Prog\\");
}

TEST_F(EngineStartup, TheEngineIsIdleAndReadyAfterStartUp) {
  Start();
  EXPECT_EQ(st().GapSetting, 10) << "line 2 says 0; start-up sets 10";
  EXPECT_EQ(st().SampleRate, voice::kSampleRate);
  EXPECT_EQ(st().WritePos, 45);
  EXPECT_EQ(st().UnitEnd, 0);
  EXPECT_EQ(st().WordPause, 10u);
  EXPECT_EQ(st().LookupFound, 1);
  EXPECT_EQ(st().NotInTables, 0);
  EXPECT_EQ(host.caption, "Coralte ver. 1.0 - Lettore vocale della lingua italiana -  ");
  EXPECT_TRUE(host.hidden);
  EXPECT_TRUE(fake.errors.empty());
  EXPECT_TRUE(st().StageLines.empty()) << "the deciphered index text is not kept";
}

TEST_F(EngineStartup, GapFromTheConfigurationLines) {
  Start();
  const struct {
    const char* line2;
    int gap;
  } cases[] = {{"", 10}, {"0", 0}, {"25", 25}, {"abc", 10}, {"70000", 10}};
  for (const auto& c : cases) {
    fake.files["C:\\Prog\\\\default.txt"] =
        std::string("C:\\Prog\\\r\n") + c.line2 + "\r\n0\r\n0\r\n0\r\n0\r\n0\r\nC:\\Prog\\\r\n0\r\n0\r\n";
    engine->LoadEngineConfig();
    EXPECT_EQ(st().GapSetting, c.gap) << c.line2;
  }
}

TEST_F(EngineStartup, AProgramAtTheRootOfADriveUsesTheRootForEveryFolder) {
  VoiceFolder root(fake, "E:\\");
  root.LayEmpty();
  engine = std::make_unique<speech::SpeechEngine>(fake.platform(), &host);
  EXPECT_EQ(engine->StoreEngineConfig("E:\\tastiera.exe"), "E:\\");
  EXPECT_EQ(engine->ConfigPath(), "E:\\\\default.txt");
  engine->Start("E:\\tastiera.exe");
  EXPECT_EQ(st().DataDir, "E:\\");
  EXPECT_EQ(st().SampleDir, "E:\\");
  EXPECT_TRUE(fake.errors.empty());
}

TEST_F(EngineStartup, ADefaultTxtThatCannotBeWrittenIsReportedAndStartUpGoesOn) {
  fake.writeError = "disco protetto";
  Start();
  ASSERT_EQ(fake.errors.size(), 1u);
  EXPECT_NE(fake.errors[0].find("NON POSSO SCRIVERE IL FILE C:\\Prog\\\\default.txt"),
            std::string::npos);
  EXPECT_TRUE(host.hidden);
}

TEST_F(EngineStartup, TheDatabasesAndIndexFilesAreReadOnceEachWithoutPumping) {
  engine = std::make_unique<speech::SpeechEngine>(fake.platform(), &host);
  fake.ClearCalls();
  engine->Start(std::string(kDir) + "tastiera.exe");
  const auto reads = fake.CallsOf("read");
  std::vector<std::string> names;
  for (const auto& r : reads) names.push_back(r.text.substr(std::string(kDir).size()));
  const std::vector<std::string> databases = {
      "parole.db", "speciali.db", "spec1.db", "spec2.db", "spec3.db", "spec4.db", "spec5.db",
      "spec6.db",  "spec7.db",    "simb_spe", "eccz.db",  "eccz1.db", "eccz2.db", "eccz3.db",
      "eccz4.db",  "eccz5.db",    "eccz6.db", "eccz7.db", "eccz8.db", "utente.db", "sillabe",
      "finali",    "paco"};
  ASSERT_GE(names.size(), databases.size());
  EXPECT_EQ(std::vector<std::string>(names.end() - std::ptrdiff_t(databases.size()), names.end()),
            databases);
  // Start-up runs inside the host window's creation, before the keyboard is shown: it lets no
  // message run there (another form's error box would open and hold the start).
  EXPECT_TRUE(fake.CallsOf("pump").empty());
}

// A key whose word finds no recording, or whose recording is missing or empty, would be silent
// when touched: start-up names it, in the one message that gathers the voice's problems.
TEST_F(EngineStartup, KeysThatWouldBeSilentAreNamedInTheOneMessage) {
  auto keyWordsDbWith = [](const std::string& from, const std::string& to) {
    std::string db = VoiceFolder::KeyWordsDb();
    db.replace(db.find(from), from.size(), to);
    return db;
  };
  const struct {
    const char* what;
    std::function<void(VoiceFolder&, FakePlatform&)> damage;
    std::vector<std::string> said;  // each in the one box; none: no box
  } cases[] = {
      {"a whole voice", [](VoiceFolder&, FakePlatform&) {}, {}},
      {"a missing sample",
       [](VoiceFolder&, FakePlatform& f) { f.files.erase("C:\\Prog\\parlun\\ALET.PCM"); },
       {"Tasti muti per una registrazione mancante in C:\\Prog\\: A (parlun\\ALET.PCM)."}},
      {"an empty sample",
       [](VoiceFolder& v, FakePlatform&) { v.Sample("parlun", "PLET", ""); },
       {"Tasti muti per una registrazione vuota in C:\\Prog\\: P (parlun\\PLET.PCM)."}},
      {"a parole.db line without its equals sign",
       [&](VoiceFolder& v, FakePlatform&) {
         v.File("parole.db", keyWordsDbWith("QLET=QLET", "QLETQLET"));
       },
       {"parole.db ha 1 riga senza la forma chiave=valore",
        "Tasti muti senza registrazione (parole.db non ha la loro parola): Q (QLET)."}},
      {"a parole.db line whose word is garbled",
       [&](VoiceFolder& v, FakePlatform&) {
         v.File("parole.db", keyWordsDbWith("EMAISCACC=", "EMAISCAC\xC7="));
       },
       {"(parole.db non ha la loro parola): \xE8 \xE9 (EMAISCACC)."}},
      {"a missing sample and a damaged index file",
       [](VoiceFolder& v, FakePlatform& f) {
         f.files.erase("C:\\Prog\\parlun\\ZERO.PCM");
         v.IndexText("finali", "A=F1\r\n");
       },
       {"C:\\Prog\\finali non termina con la riga ZZZZZZZ", "0 (parlun\\ZERO.PCM)."}},
      // A key said by a whole-word sample of the index tables is not silent.
      {"a key word in the whole-word table",
       [&](VoiceFolder& v, FakePlatform&) {
         v.File("parole.db", keyWordsDbWith("ALET=ALET\r\n", ""));
         v.FullIndex("paco", {{"ALET", "W1"}});
         v.Sample("a1", "W1", "wwww");
       },
       {}},
  };
  for (const auto& c : cases) {
    fake.files.clear();
    fake.errors.clear();
    voice.LayEmpty();
    c.damage(voice, fake);
    Start();
    if (c.said.empty()) {
      EXPECT_TRUE(fake.errors.empty()) << c.what << ": " << ::testing::PrintToString(fake.errors);
      continue;
    }
    ASSERT_EQ(fake.errors.size(), 1u) << c.what;
    for (const std::string& part : c.said) {
      EXPECT_NE(fake.errors[0].find(part), std::string::npos) << c.what << ": " << fake.errors[0];
    }
  }
}

TEST_F(EngineStartup, ManySilentKeysAreListedShortly) {
  for (const speech::KeyWord& k : speech::KeyWords()) {
    fake.files.erase(std::string(kDir) + "parlun\\" + k.word + ".PCM");
  }
  Start();
  ASSERT_EQ(fake.errors.size(), 1u);
  const std::size_t more = speech::KeyWords().size() - 12;
  EXPECT_NE(fake.errors[0].find("L (parlun\\LLET.PCM) e altri " + std::to_string(more) + "."),
            std::string::npos)
      << fake.errors[0];
}

// The user has been told at start-up: touching such a key shows the problem in the status
// label, without a second box; a sample that start-up did not name still gets its box.
TEST_F(EngineStartup, ASilentKeyNamedAtStartUpOpensNoSecondBox) {
  fake.files.erase(std::string(kDir) + "parlun\\ALET.PCM");
  voice.Sample("parlun", "PLET", "");
  voice.FullIndex("sillabe", {{"CA", "SCA"}});
  Start();
  ASSERT_EQ(fake.errors.size(), 1u);
  engine->SynthWord("ALET ");
  EXPECT_NE(host.label1.find("parlun\\ALET.PCM"), std::string::npos) << host.label1;
  engine->SynthWord("PLET ");
  EXPECT_NE(host.label1.find("parlun\\PLET.PCM"), std::string::npos) << host.label1;
  EXPECT_EQ(fake.errors.size(), 1u);
  engine->SynthWord("CA");
  ASSERT_EQ(fake.errors.size(), 2u);
  EXPECT_NE(fake.errors[1].find("a2\\SCA.PCM"), std::string::npos) << fake.errors[1];
}

// The host window in the program.
using Form1Host = AppFixture;

TEST_F(Form1Host, TheEngineStartsWithTheWindowWhichStaysHidden) {
  forms::Form* f = app->FindForm("TForm1");
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->Visible());
  EXPECT_EQ(f->Caption(), "Coralte ver. 1.0 - Lettore vocale della lingua italiana -  ");
  EXPECT_EQ(app->Speech().State().WritePos, 45);
  EXPECT_EQ(app->Speech().State().SampleDir, "C:\\Prog\\");
  EXPECT_TRUE(fake.errors.empty());
}

TEST_F(Form1Host, MessagesGoToTheLabelsAndTheEditBox) {
  fake.files.erase("C:\\Prog\\spec1.db");
  fake.files.erase("C:\\Prog\\HEAD4_16.WAV");
  StartApp();
  Form1& f = app->Reader();
  EXPECT_EQ(f.C("Edit1").Text(), "NON POSSO APRIRE IL FILE C:\\Prog\\spec1.db");
  ASSERT_EQ(fake.errors.size(), 1u);
  EXPECT_NE(fake.errors[0].find("head4_16.wav"), std::string::npos);
  app->Speech().SynthWord("CASA");
  f.stacco(PlayEnd::kSuccessful);
  EXPECT_EQ(app->Speech().State().Playing, 0);
}

TEST_F(Form1Host, ASpokenWordPlaysThroughTheMediaPlayerToItsEnd) {
  VoiceFolder voice(fake, "C:\\Prog\\");
  voice.File("parole.db", "ALET=A1\r\n");
  voice.Sample("parlun", "A1", std::string(4000, 'a'));
  StartApp();
  speech::SpeechEngine& e = app->Speech();
  fake.playsEndAtPump = true;
  e.SynthWord("ALET ");
  e.PlayBuffer(e.State().UnitEnd + e.State().WritePos);
  EXPECT_EQ(fake.CallsOf("mciplay").size(), 1u);
  EXPECT_EQ(app->Reader().C("Label1").Caption(), "finito");
  EXPECT_EQ(e.State().Playing, 0);
}

}  // namespace
}  // namespace tastiera::testing
