// The settings: read from impostazioni.ini at start and handed to the window system; the
// "Impostazioni" window opened from the keyboard help changes them by touch, each change held
// at once, handed over and written; files that cannot be read or written are told once.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/FormImpostazioni.h"
#include "base/Settings.h"
#include "fake/AppFixture.h"
#include "keyboard/extended/FormKeybHelp.h"

namespace tastiera::testing {
namespace {

constexpr char kFile[] = "C:\\Prog\\impostazioni.ini";

class SettingsWindow : public AppFixture {
 protected:
  // A fresh program with this file beside it (nullopt: none).
  void StartWithFile(const std::optional<std::string>& content) {
    fake.errors.clear();
    fake.files.erase(kFile);
    if (content) fake.files[kFile] = *content;
    StartApp();
  }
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
  bool FileSays(const std::string& line) {
    return File().find("\r\n" + line + "\r\n") != std::string::npos;
  }
};

TEST_F(SettingsWindow, WithoutAFileTheDefaultsHoldSilentlyAndNothingIsWritten) {
  StartWithFile(std::nullopt);
  EXPECT_TRUE(fake.errors.empty());
  EXPECT_EQ(fake.pointerOptions, PointerOptions{});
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
    unsigned PointerOptions::*field;
  } cases[] = {
      {"tenuta_ms", 300, 3000, 100, &PointerOptions::holdMs},
      {"ignora_ripetizioni_ms", 300, 2000, 100, &PointerOptions::ignoreRepeatsMs},
      {"sosta_ms", 1000, 5000, 300, &PointerOptions::dwellMs},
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
    bool PointerOptions::*field;
  } cases[] = {{"tasto_al_rilascio", &PointerOptions::keyAtLift},
               {"sosta_ripeti", &PointerOptions::dwellRepeat}};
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
    EXPECT_EQ(fake.pointerOptions, PointerOptions{});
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
  for (const auto& child : w.Children()) {
    const forms::Control& c = *child;
    SCOPED_TRACE(c.Name());
    EXPECT_GE(c.GetFont().size, 12);
    EXPECT_LE(c.Right(), w.Width() - 20);
    EXPECT_LE(c.Bottom(), w.Height() - 40);
    if (c.GetKind() == forms::Kind::kButton) {
      EXPECT_GE(c.Width(), 48);
      EXPECT_GE(c.Height(), 48);
      EXPECT_TRUE(c.onClick);
    }
    for (const auto& other : w.Children()) {
      if (other.get() == child.get()) continue;
      EXPECT_FALSE(c.Left() < other->Right() && other->Left() < c.Right() &&
                   c.Top() < other->Bottom() && other->Top() < c.Bottom())
          << "overlaps " << other->Name();
    }
  }
  Click(w.BtnChiudi());
  EXPECT_FALSE(w.Visible());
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
  EXPECT_EQ(help.Width(), 517);
  EXPECT_EQ(help.Height(), 425);
}

TEST_F(SettingsWindow, ExitClosesIt) {
  OpenFromHelp();
  app->Exit();
  EXPECT_FALSE(window().Visible());
}

}  // namespace
}  // namespace tastiera::testing
