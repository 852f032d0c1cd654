// The settings: read from impostazioni.ini at start and handed to the window system (the
// scanning ones to the program, ScanOptionsChanged); the "Impostazioni" window opened from the
// keyboard help changes them by touch, on two pages, each change held at once, handed over and
// written; files that cannot be read or written are told once.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/FormImpostazioni.h"
#include "base/Settings.h"
#include "fake/AppFixture.h"
#include "keyboard/extended/FormKeybHelp.h"

namespace tastiera::testing {
namespace {

constexpr char kFile[] = "C:\\Prog\\impostazioni.ini";

// The program, recording the scanning settings in force each time it is told they changed.
class ScanWatchingApplication : public Application {
 public:
  using Application::Application;
  void ScanOptionsChanged() override { told.push_back(State().settings.current.scan); }
  std::vector<forms::ScanOptions> told;
};

class SettingsWindow : public AppFixture {
 protected:
  void SetUp() override { StartWatched(); }
  // AppFixture::StartApp, with the program that records what it is told.
  void StartWatched() {
    const std::string programPath = "C:\\Prog\\tastiera.exe";
    LayVoiceFolderFor(fake, programPath);
    auto watched = std::make_unique<ScanWatchingApplication>(fake.platform(), fake, programPath);
    watching = watched.get();
    app = std::move(watched);
    app->Start();
    fake.ClearCalls();
  }
  // A fresh program with this file beside it (nullopt: none).
  void StartWithFile(const std::optional<std::string>& content) {
    fake.errors.clear();
    fake.files.erase(kFile);
    if (content) fake.files[kFile] = *content;
    StartWatched();
  }
  const std::vector<forms::ScanOptions>& Told() { return watching->told; }
  FormImpostazioni& window() { return app->Impostazioni(); }
  const SettingRow& Row(const char* key) { return *FindSettingRow(key); }
  // Through the help, as the user gets there.
  void OpenFromHelp() {
    Down("ImInfo");
    Up("ImInfo");
    ASSERT_TRUE(app->KeybHelp().Visible());
    Click(app->KeybHelp().BtnImpostazioni());
    ASSERT_TRUE(window().Visible());
  }
  std::string Value(const char* key) { return window().ValueOf(Row(key)).Caption(); }
  std::size_t Writes() { return fake.CallsOf("write").size(); }
  std::string File() { return fake.files.count(kFile) ? fake.files[kFile] : "(none)"; }
  // A whole line of the file (the first one too: the user's own lines keep their place).
  bool FileSays(const std::string& line) {
    return ("\r\n" + File()).find("\r\n" + line + "\r\n") != std::string::npos;
  }
  // Every control of the setting's row is shown, or every one is hidden.
  bool RowShown(const char* key) {
    const std::string name = Row(key).name;
    bool shown = false, hidden = false;
    for (const auto& child : window().Children()) {
      const std::string& n = child->Name();
      const bool ofRow = n == "Lbl" + name || n == "LblSpiega" + name || n == "Pnl" + name ||
                         n == "Btn" + name || n == "Btn" + name + "Piu" ||
                         n == "Btn" + name + "Meno";
      if (!ofRow) continue;
      (child->Visible() ? shown : hidden) = true;
    }
    EXPECT_NE(shown, hidden) << key << ": a row is shown or hidden whole";
    return shown;
  }

  ScanWatchingApplication* watching = nullptr;
};

const char* const kTouchKeys[] = {"tenuta_ms", "ignora_ripetizioni_ms", "tasto_al_rilascio",
                                  "sosta_ms", "sosta_ripeti"};
const char* const kScanKeys[] = {"scansione", "scansione_interruttori", "scansione_ms",
                                 "tasto_scelta", "tasto_avanza"};
const char* const kDictionaryKeys[] = {"suggerimenti", "suggerimenti_righe"};

TEST_F(SettingsWindow, WithoutAFileTheDefaultsHoldSilentlyAndNothingIsWritten) {
  StartWithFile(std::nullopt);
  EXPECT_TRUE(fake.errors.empty());
  EXPECT_EQ(fake.pointerOptions, forms::PointerOptions{});
  EXPECT_EQ(fake.files.count(kFile), 0u);
}

TEST_F(SettingsWindow, TheFileIsReadAtStartAndHandedToTheWindowSystem) {
  StartWithFile("tenuta_ms=500\r\ntasto_al_rilascio=si\r\nsosta_ms=1200\r\n");
  EXPECT_TRUE(fake.errors.empty());
  EXPECT_EQ(fake.pointerOptions.holdMs, 500u);
  EXPECT_TRUE(fake.pointerOptions.keyAtLift);
  EXPECT_EQ(fake.pointerOptions.dwellMs, 1200u);
  OpenFromHelp();
  EXPECT_EQ(Value("tenuta_ms"), "500 ms");
  EXPECT_EQ(Value("ignora_ripetizioni_ms"), "Spento");
  EXPECT_EQ(Value("tasto_al_rilascio"), "S\xEC");
  EXPECT_EQ(Value("sosta_ms"), "1200 ms");
  EXPECT_EQ(Value("sosta_ripeti"), "No");
}

TEST_F(SettingsWindow, ADamagedFileKeepsItsGoodValuesAndBringsOneMessage) {
  StartWithFile("tenuta_ms=abc\r\nsosta_ms=800\r\ncolore=rosso\r\n\x01\x02\xFF\r\n");
  ASSERT_EQ(fake.errors.size(), 1u);
  for (const char* part : {kFile, "tenuta_ms = \"abc\"", "colore = \"rosso\"", "predefinit"}) {
    EXPECT_NE(fake.errors[0].find(part), std::string::npos) << part << " in " << fake.errors[0];
  }
  EXPECT_EQ(fake.pointerOptions.holdMs, 0u);
  EXPECT_EQ(fake.pointerOptions.dwellMs, 800u);
  EXPECT_EQ(fake.files[kFile].substr(0, 13), "tenuta_ms=abc") << "not written over at start";

  // The next change writes the file whole; the lines not understood stay as comments, and the
  // next start reads it without a word.
  OpenFromHelp();
  Click(window().PlusOf(Row("tenuta_ms")));
  EXPECT_TRUE(FileSays("tenuta_ms=300"));
  EXPECT_TRUE(FileSays("sosta_ms=800"));
  EXPECT_TRUE(FileSays("; colore=rosso"));
  EXPECT_TRUE(FileSays("; tenuta_ms=abc"));
  StartWithFile(File());
  EXPECT_TRUE(fake.errors.empty()) << fake.errors[0];
  EXPECT_EQ(fake.pointerOptions.holdMs, 300u);
  EXPECT_EQ(fake.pointerOptions.dwellMs, 800u);
}

TEST_F(SettingsWindow, PlusAndMinusStepEachTimeToItsBoundsApplyingAndSavingEveryChange) {
  const struct {
    const char* key;
    unsigned start, maximum, minimum;
    unsigned forms::PointerOptions::*field;
  } cases[] = {
      {"tenuta_ms", 300, 3000, 100, &forms::PointerOptions::holdMs},
      {"ignora_ripetizioni_ms", 300, 2000, 100, &forms::PointerOptions::ignoreRepeatsMs},
      {"sosta_ms", 1000, 5000, 300, &forms::PointerOptions::dwellMs},
  };
  StartWithFile(std::nullopt);
  OpenFromHelp();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const SettingRow& row = Row(c.key);
    forms::Control& plus = window().PlusOf(row);
    forms::Control& minus = window().MinusOf(row);
    Click(plus);
    EXPECT_EQ(Value(c.key), std::to_string(c.start) + " ms");
    EXPECT_EQ(fake.pointerOptions.*c.field, c.start);
    EXPECT_TRUE(FileSays(c.key + std::string("=") + std::to_string(c.start)));
    Click(plus);
    EXPECT_EQ(fake.pointerOptions.*c.field, c.start + 100);
    EXPECT_TRUE(FileSays(c.key + std::string("=") + std::to_string(c.start + 100)));
    for (int i = 0; i < 60; ++i) Click(plus);
    EXPECT_EQ(Value(c.key), std::to_string(c.maximum) + " ms");
    EXPECT_EQ(fake.pointerOptions.*c.field, c.maximum);
    EXPECT_TRUE(FileSays(c.key + std::string("=") + std::to_string(c.maximum)));
    for (int i = 0; i < 60 && fake.pointerOptions.*c.field > c.minimum; ++i) Click(minus);
    EXPECT_EQ(Value(c.key), std::to_string(c.minimum) + " ms");
    Click(minus);
    EXPECT_EQ(Value(c.key), "Spento");
    EXPECT_EQ(fake.pointerOptions.*c.field, 0u);
    EXPECT_TRUE(FileSays(c.key + std::string("=0")));
    const std::size_t writes = Writes();
    Click(minus);
    EXPECT_EQ(Value(c.key), "Spento") << "off is the bottom";
    EXPECT_EQ(Writes(), writes) << "nothing changed, nothing written";
  }
  EXPECT_TRUE(fake.errors.empty());
}

TEST_F(SettingsWindow, TheYesNoButtonsToggleApplyAndSave) {
  const struct {
    const char* key;
    bool forms::PointerOptions::*field;
  } cases[] = {{"tasto_al_rilascio", &forms::PointerOptions::keyAtLift},
               {"sosta_ripeti", &forms::PointerOptions::dwellRepeat}};
  StartWithFile(std::nullopt);
  OpenFromHelp();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(Value(c.key), "No");
    Click(window().ToggleOf(Row(c.key)));
    EXPECT_EQ(Value(c.key), "S\xEC");
    EXPECT_TRUE(fake.pointerOptions.*c.field);
    EXPECT_TRUE(FileSays(c.key + std::string("=si")));
    Click(window().ToggleOf(Row(c.key)));
    EXPECT_EQ(Value(c.key), "No");
    EXPECT_FALSE(fake.pointerOptions.*c.field);
    EXPECT_TRUE(FileSays(c.key + std::string("=no")));
  }
}

TEST_F(SettingsWindow, AReadOnlyFolderIsToldOnceAtStartAndTheChangesHoldForTheRun) {
  fake.readOnlyFolders.insert("C:\\Prog\\");
  StartWithFile(std::nullopt);
  ASSERT_EQ(fake.errors.size(), 1u);
  EXPECT_NE(fake.errors[0].find("impostazioni"), std::string::npos) << fake.errors[0];
  OpenFromHelp();
  Click(window().PlusOf(Row("sosta_ms")));
  Click(window().PlusOf(Row("sosta_ms")));
  Click(window().ToggleOf(Row("sosta_ripeti")));
  EXPECT_EQ(fake.errors.size(), 1u) << fake.errors.back();
  EXPECT_EQ(fake.pointerOptions.dwellMs, 1100u);
  EXPECT_TRUE(fake.pointerOptions.dwellRepeat);
  EXPECT_EQ(Value("sosta_ms"), "1100 ms");
  EXPECT_EQ(fake.files.count(kFile), 0u);
}

TEST_F(SettingsWindow, AFileThatCannotBeWrittenIsToldOnceAndSavedOnceItCanBe) {
  StartWithFile("sosta_ms=500\r\n");
  fake.readOnly.insert(kFile);
  OpenFromHelp();
  for (int i = 0; i < 3; ++i) Click(window().PlusOf(Row("tenuta_ms")));
  ASSERT_EQ(fake.errors.size(), 1u);
  EXPECT_NE(fake.errors[0].find(kFile), std::string::npos) << fake.errors[0];
  EXPECT_NE(fake.errors[0].find("chiusura del programma"), std::string::npos) << fake.errors[0];
  EXPECT_EQ(fake.pointerOptions.holdMs, 500u);
  EXPECT_EQ(File(), "sosta_ms=500\r\n");

  fake.readOnly.erase(kFile);
  Click(window().PlusOf(Row("tenuta_ms")));
  EXPECT_TRUE(FileSays("tenuta_ms=600"));
  EXPECT_TRUE(FileSays("sosta_ms=500"));
  // Told again if it fails again later: the user may have made it read-only once more.
  fake.writeError = "Disco pieno";
  Click(window().PlusOf(Row("tenuta_ms")));
  EXPECT_EQ(fake.errors.size(), 2u);
}

TEST_F(SettingsWindow, AFileThatCannotBeReadIsNeverWrittenOver) {
  const struct {
    const char* name;
    std::function<void()> arrange;
  } cases[] = {
      {"unreadable",
       [this] {
         fake.files[kFile] = "tenuta_ms=900\r\n";
         fake.readErrors[kFile] = "Impossibile leggere il file: condivisione violata.";
       }},
      {"a folder in its place", [this] { fake.folders.insert(kFile); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.readErrors.clear();
    fake.folders.clear();
    fake.errors.clear();
    fake.files.erase(kFile);
    c.arrange();
    StartApp();
    ASSERT_EQ(fake.errors.size(), 1u);
    EXPECT_NE(fake.errors[0].find("non vengono salvate"), std::string::npos) << fake.errors[0];
    EXPECT_EQ(fake.pointerOptions, forms::PointerOptions{});
    OpenFromHelp();
    Click(window().PlusOf(Row("tenuta_ms")));
    Click(window().PlusOf(Row("tenuta_ms")));
    EXPECT_EQ(fake.pointerOptions.holdMs, 400u);
    EXPECT_TRUE(fake.CallsOf("write").empty());
    EXPECT_EQ(fake.errors.size(), 1u);
    window().Close();
    app->KeybHelp().Close();
  }
}

TEST_F(SettingsWindow, FitsASmallScreenOnTopWithControlsForAFinger) {
  RestartOnScreen(800, 600);
  OpenFromHelp();
  FormImpostazioni& w = window();
  EXPECT_EQ(w.Caption(), "Impostazioni");
  EXPECT_TRUE(w.TopMost());
  EXPECT_GE(w.Left(), 0);
  EXPECT_GE(w.Top(), 0);
  EXPECT_LE(w.Right(), 800);
  EXPECT_LE(w.Bottom(), 600);
  for (const SettingPage page :
       {SettingPage::kTouch, SettingPage::kScan, SettingPage::kDictionary}) {
    SCOPED_TRACE(page == SettingPage::kTouch  ? "touch page"
                 : page == SettingPage::kScan ? "scanning page"
                                              : "dictionary page");
    Click(w.PageButtonOf(page));
    for (const auto& child : w.Children()) {
      const forms::Control& c = *child;
      if (!c.Visible()) continue;
      SCOPED_TRACE(c.Name());
      EXPECT_GE(c.GetFont().size, 12);
      // Whole inside the window: nothing cut by its edges.
      EXPECT_GE(c.Left(), 0);
      EXPECT_GE(c.Top(), 0);
      EXPECT_LE(c.Right(), w.ClientWidth());
      EXPECT_LE(c.Bottom(), w.ClientHeight());
      if (c.GetKind() == forms::Kind::kButton) {
        EXPECT_GE(c.Width(), 48);
        EXPECT_GE(c.Height(), 48);
        EXPECT_TRUE(c.onClick);
      }
      for (const auto& other : w.Children()) {
        if (other.get() == child.get() || !other->Visible()) continue;
        EXPECT_FALSE(c.Left() < other->Right() && other->Left() < c.Right() &&
                     c.Top() < other->Bottom() && other->Top() < c.Bottom())
            << "overlaps " << other->Name();
      }
    }
    EXPECT_TRUE(w.BtnChiudi().Visible());
    EXPECT_GE(w.PageButtonOf(page).Height(), 56);
  }
  Click(w.BtnChiudi());
  EXPECT_FALSE(w.Visible());
}

TEST_F(SettingsWindow, TwoButtonsShowOnePageOrTheOtherAndItOpensOnTheTouchPage) {
  OpenFromHelp();
  FormImpostazioni& w = window();
  forms::Control& touch = w.PageButtonOf(SettingPage::kTouch);
  forms::Control& scan = w.PageButtonOf(SettingPage::kScan);
  // Found by the names the test robot and the guides use.
  EXPECT_EQ(w.Find("BtnPaginaTocco"), &touch);
  EXPECT_EQ(touch.Caption(), "Tocco e puntatore");
  EXPECT_EQ(w.Find("BtnPaginaScansione"), &scan);
  EXPECT_EQ(scan.Caption(), "Scansione");
  auto expectPage = [&](SettingPage page) {
    EXPECT_EQ(w.CurrentPage(), page);
    for (const char* key : kTouchKeys) EXPECT_EQ(RowShown(key), page == SettingPage::kTouch) << key;
    for (const char* key : kScanKeys) EXPECT_EQ(RowShown(key), page == SettingPage::kScan) << key;
    for (const char* key : kDictionaryKeys) {
      EXPECT_EQ(RowShown(key), page == SettingPage::kDictionary) << key;
    }
    // The button of the page shown is lit, the other is a plain button.
    forms::Control& lit = page == SettingPage::kTouch ? touch : scan;
    forms::Control& plain = page == SettingPage::kTouch ? scan : touch;
    EXPECT_NE(lit.GetColor(), plain.GetColor());
    EXPECT_NE(lit.GetFont().color, plain.GetFont().color);
    EXPECT_EQ(plain.GetColor(), clr::kBtnFace);
    EXPECT_TRUE(w.BtnChiudi().Visible());
  };
  {
    SCOPED_TRACE("opened");
    expectPage(SettingPage::kTouch);
  }
  {
    SCOPED_TRACE("scanning page");
    Click(scan);
    expectPage(SettingPage::kScan);
    Click(scan);
    expectPage(SettingPage::kScan);
  }
  {
    SCOPED_TRACE("back");
    Click(touch);
    expectPage(SettingPage::kTouch);
  }
  {
    SCOPED_TRACE("closed on the scanning page and opened again");
    Click(scan);
    Click(w.BtnChiudi());
    Click(app->KeybHelp().BtnImpostazioni());
    ASSERT_TRUE(w.Visible());
    expectPage(SettingPage::kTouch);
  }
  EXPECT_TRUE(fake.CallsOf("write").empty()) << "changing the page changes no setting";
}

TEST_F(SettingsWindow, TheScanningPageShowsTheFilesValues) {
  StartWithFile(
      "scansione=si\r\nscansione_interruttori=due\r\nscansione_ms=2500\r\n"
      "tasto_scelta=f5\r\ntasto_avanza=F12\r\n");
  EXPECT_TRUE(fake.errors.empty());
  OpenFromHelp();
  Click(window().PageButtonOf(SettingPage::kScan));
  EXPECT_EQ(Value("scansione"), "S\xEC");
  EXPECT_EQ(Value("scansione_interruttori"), "Due");
  EXPECT_EQ(Value("scansione_ms"), "2500 ms");
  EXPECT_EQ(Value("tasto_scelta"), "F5");
  EXPECT_EQ(Value("tasto_avanza"), "F12");
  EXPECT_EQ(window().C("LblTastoAvanza").Caption(), "Tasto per avanzare (2 interruttori)");
}

TEST_F(SettingsWindow, TheScanTimeStepsWithinItsRangeAndIsNeverOff) {
  OpenFromHelp();
  Click(window().PageButtonOf(SettingPage::kScan));
  const SettingRow& row = Row("scansione_ms");
  EXPECT_EQ(Value("scansione_ms"), "1000 ms");
  Click(window().PlusOf(row));
  EXPECT_EQ(Value("scansione_ms"), "1100 ms");
  EXPECT_TRUE(FileSays("scansione_ms=1100"));
  for (int i = 0; i < 60; ++i) Click(window().PlusOf(row));
  EXPECT_EQ(Value("scansione_ms"), "5000 ms");
  EXPECT_TRUE(FileSays("scansione_ms=5000"));
  for (int i = 0; i < 60; ++i) Click(window().MinusOf(row));
  EXPECT_EQ(Value("scansione_ms"), "300 ms") << "the bottom is the shortest time, not off";
  EXPECT_EQ(app->State().settings.current.scan.stepMs, 300u);
  EXPECT_TRUE(FileSays("scansione_ms=300"));
  EXPECT_TRUE(fake.errors.empty());
}

TEST_F(SettingsWindow, ChangeGoesRoundTheChoicesAndSkipsTheOtherSwitchsKey) {
  const struct {
    const char* key;
    std::vector<std::string> shown;  // from the default, touch after touch, round the list
    std::vector<std::string> written;
  } cases[] = {
      {"scansione_interruttori", {"Uno", "Due", "Uno"}, {"uno", "due", "uno"}},
      // Invio is the other switch's key: the one that chooses never takes it.
      {"tasto_scelta",
       {"Spazio", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
        "Spazio"},
       {"spazio", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
        "spazio"}},
      // Nor does the one that steps take Spazio.
      {"tasto_avanza",
       {"Invio", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
        "Invio"},
       {"invio", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
        "invio"}},
  };
  OpenFromHelp();
  Click(window().PageButtonOf(SettingPage::kScan));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(Value(c.key), c.shown[0]);
    for (std::size_t i = 1; i < c.shown.size(); ++i) {
      Click(window().ToggleOf(Row(c.key)));
      EXPECT_EQ(Value(c.key), c.shown[i]);
      EXPECT_TRUE(FileSays(c.key + std::string("=") + c.written[i])) << c.written[i];
    }
  }
  // The one that chooses on F1: the one that steps goes from Invio past it, and back to Invio
  // past Spazio.
  Click(window().ToggleOf(Row("tasto_scelta")));
  EXPECT_EQ(Value("tasto_scelta"), "F1");
  const forms::ScanOptions& scan = app->State().settings.current.scan;
  EXPECT_EQ(scan.chooseVk, 0x70u);
  Click(window().ToggleOf(Row("tasto_avanza")));
  EXPECT_EQ(Value("tasto_avanza"), "F2");
  EXPECT_EQ(scan.stepVk, 0x71u);
  for (int i = 0; i < 11; ++i) Click(window().ToggleOf(Row("tasto_avanza")));
  EXPECT_EQ(Value("tasto_avanza"), "Spazio") << "F1 is taken, Spazio is free now";
  Click(window().ToggleOf(Row("tasto_avanza")));
  EXPECT_EQ(Value("tasto_avanza"), "Invio");
  EXPECT_TRUE(fake.errors.empty());
}

TEST_F(SettingsWindow, TheProgramIsToldOfTheScanningSettingsAtStartAndAtEachChange) {
  StartWithFile("scansione=si\r\ntasto_scelta=f5\r\ntenuta_ms=300\r\n");
  ASSERT_EQ(Told().size(), 1u) << "once at start, with the file's values";
  EXPECT_TRUE(Told()[0].on);
  EXPECT_EQ(Told()[0].chooseVk, 0x74u);
  EXPECT_EQ(Told()[0].stepMs, 1000u);

  OpenFromHelp();
  Click(window().PlusOf(Row("tenuta_ms")));
  Click(window().ToggleOf(Row("sosta_ripeti")));
  EXPECT_EQ(Told().size(), 1u) << "a touch setting is none of the scanning's business";

  Click(window().PageButtonOf(SettingPage::kScan));
  EXPECT_EQ(Told().size(), 1u);
  const struct {
    const char* name;
    std::function<void()> touch;
    std::function<bool(const forms::ScanOptions&)> holds;
  } changes[] = {
      {"scanning off", [&] { Click(window().ToggleOf(Row("scansione"))); },
       [](const forms::ScanOptions& o) { return !o.on; }},
      {"two switches", [&] { Click(window().ToggleOf(Row("scansione_interruttori"))); },
       [](const forms::ScanOptions& o) { return o.twoSwitches; }},
      {"a longer time", [&] { Click(window().PlusOf(Row("scansione_ms"))); },
       [](const forms::ScanOptions& o) { return o.stepMs == 1100; }},
      {"another key to choose", [&] { Click(window().ToggleOf(Row("tasto_scelta"))); },
       [](const forms::ScanOptions& o) { return o.chooseVk == 0x75; }},
      {"another key to step", [&] { Click(window().ToggleOf(Row("tasto_avanza"))); },
       [](const forms::ScanOptions& o) { return o.stepVk == 0x70; }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.name);
    const std::size_t before = Told().size();
    c.touch();
    ASSERT_EQ(Told().size(), before + 1);
    EXPECT_TRUE(c.holds(Told().back())) << "told with the new value already in force";
  }
  // A touch that changes nothing tells nothing.
  for (int i = 0; i < 60; ++i) Click(window().MinusOf(Row("scansione_ms")));
  const std::size_t atBottom = Told().size();
  Click(window().MinusOf(Row("scansione_ms")));
  EXPECT_EQ(Told().size(), atBottom);
  EXPECT_TRUE(FileSays("scansione=no"));
  EXPECT_TRUE(FileSays("scansione_interruttori=due"));
  EXPECT_TRUE(FileSays("tasto_scelta=f6"));
  EXPECT_TRUE(FileSays("tasto_avanza=f1"));
}

TEST_F(SettingsWindow, TheDictionaryPageChangesHowWordsAreSuggestedAtOnceAndSavesIt) {
  StartWithFile("; mie impostazioni\r\ntenuta_ms=300\r\n");
  OpenFromHelp();
  forms::Control& page = window().PageButtonOf(SettingPage::kDictionary);
  EXPECT_EQ(window().Find("BtnPaginaDizionario"), &page);
  EXPECT_EQ(page.Caption(), "Dizionario");
  Click(page);
  EXPECT_EQ(window().CurrentPage(), SettingPage::kDictionary);
  // An older file: the word list's order, as many rows as fit.
  EXPECT_EQ(Value("suggerimenti"), "Elenco");
  EXPECT_EQ(Value("suggerimenti_righe"), "Automatico");
  EXPECT_FALSE(app->Pred().Prediction().ranked);

  Click(window().ToggleOf(Row("suggerimenti")));
  EXPECT_EQ(Value("suggerimenti"), "Classificati");
  EXPECT_TRUE(app->Pred().Prediction().ranked) << "the dictionary is told at once";
  EXPECT_TRUE(FileSays("suggerimenti=classificati"));
  EXPECT_TRUE(FileSays("; mie impostazioni")) << "the user's lines stay";
  EXPECT_TRUE(FileSays("tenuta_ms=300"));

  Click(window().PlusOf(Row("suggerimenti_righe")));
  EXPECT_EQ(Value("suggerimenti_righe"), "5 righe");
  EXPECT_EQ(app->Pred().Prediction().maxRows, 5u);
  EXPECT_TRUE(FileSays("suggerimenti_righe=5"));
  for (int i = 0; i < 4; ++i) Click(window().MinusOf(Row("suggerimenti_righe")));
  EXPECT_EQ(Value("suggerimenti_righe"), "1 riga");
  Click(window().MinusOf(Row("suggerimenti_righe")));
  EXPECT_EQ(Value("suggerimenti_righe"), "Automatico");
  EXPECT_TRUE(FileSays("suggerimenti_righe=0"));

  Click(window().ToggleOf(Row("suggerimenti")));
  EXPECT_EQ(Value("suggerimenti"), "Elenco");
  EXPECT_FALSE(app->Pred().Prediction().ranked);
  EXPECT_TRUE(FileSays("suggerimenti=elenco"));
  EXPECT_EQ(Told().size(), 1u) << "none of the scanning's business";
  // The next start reads what was saved, without a word.
  Click(window().ToggleOf(Row("suggerimenti")));
  StartWithFile(File());
  EXPECT_TRUE(fake.errors.empty()) << fake.errors[0];
  EXPECT_TRUE(app->Pred().Prediction().ranked);
}

TEST_F(SettingsWindow, AFileWithBothSwitchesOnOneKeyIsToldAndTheWindowShowsWhatHolds) {
  StartWithFile("scansione=si\r\ntasto_scelta=f2\r\ntasto_avanza=f2\r\n");
  ASSERT_EQ(fake.errors.size(), 1u);
  EXPECT_NE(fake.errors[0].find("tasto_avanza = \"f2\""), std::string::npos) << fake.errors[0];
  ASSERT_EQ(Told().size(), 1u);
  EXPECT_EQ(Told()[0].chooseVk, 0x71u);
  EXPECT_EQ(Told()[0].stepVk, 0x0Du);
  OpenFromHelp();
  Click(window().PageButtonOf(SettingPage::kScan));
  EXPECT_EQ(Value("tasto_scelta"), "F2");
  EXPECT_EQ(Value("tasto_avanza"), "Invio");
  Click(window().ToggleOf(Row("tasto_avanza")));
  EXPECT_TRUE(FileSays("tasto_avanza=f1"));
  EXPECT_TRUE(FileSays("; tasto_avanza=f2")) << "the user's line is kept";
}

TEST_F(SettingsWindow, TheHelpButtonTakesAFreePlaceAndLeavesTheHelpAsItWas) {
  FormKeybHelp& help = app->KeybHelp();
  forms::Control& button = help.BtnImpostazioni();
  forms::Control& box = help.GroupBox1();
  EXPECT_EQ(button.Parent(), &box);
  EXPECT_EQ(button.Caption(), "Impostazioni");
  EXPECT_GE(button.Height(), 48);
  EXPECT_LE(button.Right(), box.ClientWidth());
  for (const auto& other : box.Children()) {
    if (other.get() == &button) continue;
    EXPECT_FALSE(button.Left() < other->Right() && other->Left() < button.Right() &&
                 button.Top() < other->Bottom() && other->Top() < button.Bottom())
        << "overlaps " << other->Name();
  }
  // The help stays whole on the smallest screen it is made for, every text of it in view.
  EXPECT_LE(help.Width(), 800);
  EXPECT_LE(help.Height(), 600);
  for (const auto& child : help.Children()) {
    if (!child->Visible()) continue;
    EXPECT_LE(child->Right(), help.ClientWidth()) << child->Name();
    EXPECT_LE(child->Bottom(), help.ClientHeight()) << child->Name();
  }
}

TEST_F(SettingsWindow, ExitClosesIt) {
  OpenFromHelp();
  app->Exit();
  EXPECT_FALSE(window().Visible());
}

}  // namespace
}  // namespace tastiera::testing
