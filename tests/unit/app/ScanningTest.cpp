// Switch scanning through the whole program: the groups of the keyboard in use, a chosen key
// typing as a touch would, TakeFocus taking the editor focused in the program used last, and
// the dictionary's suggestions as a group.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Scanning.h"
#include "dictionary/DictionaryFixture.h"

namespace tastiera::testing {
namespace {

class Scanning : public DictionaryFixture {
 protected:
  void ScanWith(bool twoSwitches) {
    forms::ScanOptions& o = app->State().settings.current.scan;
    o.on = true;
    o.twoSwitches = twoSwitches;
    o.stepMs = 500;
    app->ScanOptionsChanged();
  }
  void Choose() { fake.SwitchPress(true); }
  // One switch: time passes and the highlight moves on by itself, a step every stepMs.
  void Wait(std::uint64_t ms) {
    forms::Control& timer = app->Hndl().C("TimerScan");
    for (std::uint64_t waited = 0; waited < ms; waited += 10) {
      fake.clockMs += 10;
      if (timer.onTimer && timer.Enabled()) timer.onTimer();
    }
  }
  void StepSwitch(int times = 1) {
    for (int i = 0; i < times; ++i) fake.SwitchPress(false);
  }
  std::vector<std::string> Highlighted() {
    std::vector<std::string> names;
    for (const auto& [c, row] : fake.scanHighlight) {
      names.push_back(c->Name() + (row >= 0 ? "#" + std::to_string(row) : ""));
    }
    return names;
  }
};

TEST_F(Scanning, TwoSwitchesTypeAKeyOfTheRowChosenIntoTheEditor) {
  StartWithoutWordFile();
  const WindowHandle ed = PickEditor("Edit", "");
  ScanWith(true);
  ASSERT_TRUE(fake.switches.On());
  EXPECT_TRUE(fake.switchOptions.on);
  EXPECT_EQ(fake.switchSurfaces.size(), 3u) << "both keyboards and the dictionary";
  // The first row, whole.
  ASSERT_FALSE(Highlighted().empty());
  EXPECT_EQ(Highlighted().front(), "PnlInfo");
  StepSwitch();  // the second row: TakeFocus, Q, W...
  Choose();
  EXPECT_EQ(Highlighted(), std::vector<std::string>{"PnlTakeF"});
  StepSwitch(2);
  EXPECT_EQ(Highlighted(), std::vector<std::string>{"PnlW"});
  Choose();
  EXPECT_EQ(fake.Editor(ed).text, "w");
  // Again from the first row.
  EXPECT_EQ(Highlighted().front(), "PnlInfo");
}

TEST_F(Scanning, OneSwitchTypesTheKeyTheHighlightHasMovedOnToByItself) {
  StartWithoutWordFile();
  const WindowHandle ed = PickEditor("Edit", "");
  ScanWith(false);
  ASSERT_FALSE(Highlighted().empty());
  EXPECT_EQ(Highlighted().front(), "PnlInfo");
  // Left alone, the highlight goes round the groups and types nothing.
  Wait(500 * 12);
  EXPECT_EQ(fake.Editor(ed).text, "");
  for (int step = 0; step < 20 && (Highlighted().empty() || Highlighted().front() != "PnlTakeF");
       ++step) {
    Wait(500);
  }
  Choose();  // the second row: TakeFocus, Q, W...
  EXPECT_EQ(Highlighted(), std::vector<std::string>{"PnlTakeF"});
  Wait(500);
  EXPECT_EQ(Highlighted(), std::vector<std::string>{"PnlQ"});
  Wait(500);
  EXPECT_EQ(Highlighted(), std::vector<std::string>{"PnlW"});
  Choose();
  EXPECT_EQ(fake.Editor(ed).text, "w");
  EXPECT_EQ(Highlighted().front(), "PnlInfo") << "again from the first row";
}

TEST_F(Scanning, ShiftChosenByScanningHoldsForTheNextKeyOnly) {
  StartWithoutWordFile();
  const WindowHandle ed = PickEditor("Edit", "");
  ScanWith(true);
  StepSwitch(3);  // the fourth row: Shift, Z, X, C...
  Choose();
  Choose();
  EXPECT_EQ(kb().ShiftOn, 1);
  for (int letter = 0; letter < 2; ++letter) {
    StepSwitch(3);
    Choose();
    StepSwitch(3);  // Shift, Z, X: C
    Choose();
  }
  EXPECT_EQ(fake.Editor(ed).text, "Cc");
  EXPECT_EQ(kb().ShiftOn, 0);
}

TEST_F(Scanning, TheControlColumnAndTheNumericBlockAreGroupsOfTheirOwn) {
  StartWithoutWordFile();
  ScanWith(true);
  StepSwitch(5);  // past the five rows
  const std::vector<std::string> column = Highlighted();
  ASSERT_FALSE(column.empty());
  EXPECT_EQ(column.front(), "PnlEsci");
  StepSwitch();
  const std::vector<std::string> numbers = Highlighted();
  ASSERT_FALSE(numbers.empty());
  EXPECT_EQ(numbers.back(), "PnlBEnter");
}

TEST_F(Scanning, TakeFocusChosenByScanningTakesTheEditorFocusedInTheProgramUsedLast) {
  StartWithoutWordFile();
  const WindowHandle ed = fake.AddEditor("Edit", "ciao");
  fake.lastActiveFocus = ed;
  fake.titles[ed] = "Lettera";
  ScanWith(true);
  StepSwitch();
  Choose();
  Choose();  // TakeFocus
  EXPECT_EQ(kb().TargetWnd, ed);
  EXPECT_EQ(tst1().PnlTakeF().Caption(), "Focused");
  EXPECT_NE(tst1().Caption().find("Lettera"), std::string::npos) << tst1().Caption();
  EXPECT_NE(tst1().Caption().find("Edit"), std::string::npos) << tst1().Caption();
  // The keys now write there.
  StepSwitch();
  Choose();
  StepSwitch();
  Choose();
  EXPECT_EQ(fake.Editor(ed).text, "ciaoq");
}

TEST_F(Scanning, WithNoOtherProgramTakeFocusSaysSoAndTakesNothing) {
  StartWithoutWordFile();
  ScanWith(true);
  StepSwitch();
  Choose();
  Choose();
  EXPECT_EQ(kb().TargetWnd, 0u);
  EXPECT_NE(tst1().Caption().find("Nessun programma"), std::string::npos) << tst1().Caption();
}

TEST_F(Scanning, TheSuggestionsAreTheFirstGroupWhileTheDictionaryIsOpen) {
  StartWith("BUONGIORNO \r\nBUONASERA \r\n");
  OpenDictionary();
  const WindowHandle ed = PickEditor("Edit", "");
  Tap("ImB");
  Tap("ImU");
  ScanWith(true);
  EXPECT_EQ(Highlighted(), (std::vector<std::string>{"ListBoxPred#0", "ListBoxPred#1"}));
  Choose();
  StepSwitch();
  Choose();
  EXPECT_EQ(fake.Editor(ed).text, "buonasera ");
}

TEST_F(Scanning, AfterABlankTheNextWordsOfRankedSuggestionsAreTheFirstGroup) {
  fake.files["C:\\Prog\\impostazioni.ini"] = "suggerimenti=classificati\r\n";
  StartWith("BUONA \r\nSERA \r\nNOTTE \r\n");
  ASSERT_TRUE(pred().EngineRanks());
  OpenDictionary();
  const WindowHandle ed = PickEditor("Edit", "");
  for (const char* word : {"buona", "sera", "buona", "sera", "buona", "notte"}) {
    TypeLetters(word);
    Tap("ImBarraSp2");
  }
  TypeLetters("buona");
  ASSERT_EQ(fake.Editor(ed).text, "buona sera buona sera buona notte buona");
  ScanWith(true);
  // The space bar by scanning: the groups until its row, then the keys until it.
  auto framed = [&](const std::string& name) {
    const std::vector<std::string> items = Highlighted();
    return std::find(items.begin(), items.end(), name) != items.end();
  };
  for (int i = 0; i < 20 && !framed("PnlBarraSp2"); ++i) StepSwitch();
  Choose();
  for (int i = 0; i < 20 && Highlighted() != std::vector<std::string>{"PnlBarraSp2"}; ++i) {
    StepSwitch();
  }
  ASSERT_EQ(Highlighted(), std::vector<std::string>{"PnlBarraSp2"});
  Choose();
  ASSERT_EQ(fake.Editor(ed).text, "buona sera buona sera buona notte buona ");
  // No letter typed: the words that followed "buona" are framed first, the most used first.
  ASSERT_FALSE(Items().empty());
  EXPECT_EQ(Items()[0], "sera ");
  ASSERT_FALSE(Highlighted().empty());
  EXPECT_EQ(Highlighted()[0], "ListBoxPred#0");
  if (Highlighted().size() > 1) Choose();
  EXPECT_EQ(Highlighted(), std::vector<std::string>{"ListBoxPred#0"});
  Choose();
  EXPECT_EQ(fake.Editor(ed).text, "buona sera buona sera buona notte buona sera ");
}

TEST_F(Scanning, RankedSuggestionsComeAfterTheKeyboardWhileTheWordIsUnlikelyAmongThem) {
  // Two rows of eight words with A that nobody has used yet: nothing tells which is meant.
  fake.files["C:\\Prog\\impostazioni.ini"] =
      "suggerimenti=classificati\r\nsuggerimenti_righe=2\r\n";
  StartWith("ALBA \r\nALTO \r\nALPE \r\nALA \r\nALI \r\nALZO \r\nALTRO \r\nALFA \r\n");
  ASSERT_TRUE(pred().EngineRanks());
  OpenDictionary();
  const WindowHandle ed = PickEditor("Edit", "");
  TypeLetters("a");
  ASSERT_EQ(Items().size(), 2u);
  ScanWith(true);
  // The groups in the order the highlight takes them, once round.
  auto round = [&] {
    std::vector<std::string> firsts;
    for (int i = 0; i < 30; ++i) {
      const std::vector<std::string> items = Highlighted();
      const std::string first = items.empty() ? "" : items.front();
      if (!firsts.empty() && first == firsts.front()) break;
      firsts.push_back(first);
      StepSwitch();
    }
    return firsts;
  };
  std::vector<std::string> groups = round();
  ASSERT_GE(groups.size(), 3u);
  EXPECT_EQ(groups.front(), "PnlInfo") << "the keyboard's first row comes first";
  EXPECT_EQ(groups.back(), "ListBoxPred#0") << "the suggestions come last, within reach";
  EXPECT_EQ(std::count(groups.begin(), groups.end(), "ListBoxPred#0"), 1);
  // Chosen from there, a suggestion writes its word as from the first group.
  for (int i = 0; i < 30 && Highlighted().front() != "ListBoxPred#0"; ++i) StepSwitch();
  Choose();
  ASSERT_EQ(Highlighted(), std::vector<std::string>{"ListBoxPred#0"});
  const std::string word = Items()[0];
  Choose();
  EXPECT_EQ(fake.Editor(ed).text, word);

  // ALFA written twice: after its A the engine finds it likely, and the list comes first.
  app->State().settings.current.scan.on = false;
  app->ScanOptionsChanged();
  for (int i = 0; i < 2; ++i) {
    TypeLetters("alfa");
    Tap("ImBarraSp2");
  }
  TypeLetters("a");
  ASSERT_FALSE(Items().empty());
  EXPECT_EQ(Items()[0], "alfa ");
  ScanWith(true);
  groups = round();
  ASSERT_FALSE(groups.empty());
  EXPECT_EQ(groups.front(), "ListBoxPred#0");
  EXPECT_EQ(std::count(groups.begin(), groups.end(), "ListBoxPred#0"), 1);
}

TEST_F(Scanning, OffGivesTheKeysBackAndShowsNoFrame) {
  StartWithoutWordFile();
  ScanWith(false);
  app->State().settings.current.scan.on = false;
  app->ScanOptionsChanged();
  EXPECT_FALSE(fake.switchOptions.on);
  EXPECT_TRUE(fake.scanHighlight.empty());
}

}  // namespace
}  // namespace tastiera::testing
