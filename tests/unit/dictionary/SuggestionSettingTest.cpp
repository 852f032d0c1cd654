// The settings "Suggerimenti" and "Righe di suggerimenti": the dictionary window makes the
// engine they ask for at start and again at every change, at once, and nothing typed is lost;
// an engine is never replaced under one of its own calls, nor while correcting; the base model
// is read once, and only for ranked suggestions; a missing one is no fault.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/SettingsStore.h"
#include "dictionary/DictionaryFixture.h"

namespace tastiera::testing {
namespace {

using Lines = std::vector<std::string>;

constexpr char kSettingsFile[] = "C:\\Prog\\impostazioni.ini";
constexpr char kModelFile[] = "C:\\Prog\\Italiano.modello";

class SuggestionSetting : public DictionaryFixture {
 protected:
  void SetUp() override {}
  void StartWithSettings(const std::string& settings) {
    fake.files[kSettingsFile] = settings;
    StartWith("CASA \r\nCANE \r\nMARE \r\n");
  }
  // As the settings window changes them.
  void SetPrediction(bool ranked, unsigned rows) {
    Settings s = app->State().settings.current;
    s.prediction.ranked = ranked;
    s.prediction.maxRows = rows;
    ChangeSettings(*app, s);
  }
  // The suggestions as a set: ranked ones come in the order of the user's counts and the
  // model, which these tests do not set.
  Lines Offered() {
    Lines items = Items();
    std::sort(items.begin(), items.end());
    return items;
  }
  std::size_t ModelReads() {
    std::size_t reads = 0;
    for (const Call& c : fake.CallsOf("read")) reads += c.text == kModelFile;
    return reads;
  }
};

TEST_F(SuggestionSetting, TheFileChoosesTheEngineAtStartAndAnOlderFileKeepsTheListsOrder) {
  const struct {
    const char* file;
    bool ranked;
    std::size_t rows;
  } cases[] = {
      {"tenuta_ms=0\r\n", false, 0},
      {"suggerimenti=elenco\r\nsuggerimenti_righe=4\r\n", false, 0},
      // As many as the list shows at once: twelve rows of its 14-point font.
      {"suggerimenti=classificati\r\n", true, 12},
      {"suggerimenti=classificati\r\nsuggerimenti_righe=5\r\n", true, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    fake.errors.clear();
    StartWithSettings(c.file);
    EXPECT_TRUE(fake.errors.empty()) << fake.errors[0];
    EXPECT_EQ(pred().EngineRanks(), c.ranked);
    EXPECT_EQ(pred().EngineRows(), c.rows);
    OpenDictionary();
    TypeLetters("ca");
    if (c.ranked) {
      EXPECT_EQ(Offered(), (Lines{"cane ", "casa "}));
    } else {
      EXPECT_EQ(Items(), (Lines{"casa ", "cane "})) << "the word list's order";
    }
  }
}

TEST_F(SuggestionSetting, AChangeSwapsTheEngineAtOnceAndKeepsTheWordBeingTyped) {
  StartWithSettings("");
  OpenDictionary();
  const WindowHandle ed = PickEditor("Edit", "");
  TypeLetters("oggi");
  Tap("ImBarraSp2");
  TypeLetters("ca");
  ASSERT_EQ(fake.Editor(ed).text, "oggi ca");
  ASSERT_FALSE(pred().EngineRanks());
  SetPrediction(true, 0);
  EXPECT_TRUE(pred().EngineRanks()) << "the ranked engine is made at once";
  EXPECT_EQ(pred().EngineRows(), 12u);
  // What was typed stays: the target's text, the search text and its suggestions.
  EXPECT_EQ(pred().Engine().TargetText(), "oggi ca");
  EXPECT_EQ(pred().Engine().SearchText(), "ca");
  EXPECT_EQ(pred().EdCercaParola().Text(), "ca");
  EXPECT_EQ(Offered(), (Lines{"cane ", "casa "}));
  // The word goes on, and the new engine completes it after the text before it.
  TypeLetters("s");
  EXPECT_EQ(Items(), Lines{"casa "});
  TouchSuggestion(0);
  EXPECT_EQ(fake.Editor(ed).text, "oggi casa ");
  // The rows alone make the engine again; the same values do not.
  std::size_t made = pred().EnginesMade();
  SetPrediction(true, 0);
  EXPECT_EQ(pred().EnginesMade(), made);
  SetPrediction(true, 3);
  EXPECT_EQ(pred().EnginesMade(), made + 1);
  EXPECT_EQ(pred().EngineRows(), 3u);
  // Back to the list's order, where the rows do not matter.
  SetPrediction(false, 3);
  EXPECT_FALSE(pred().EngineRanks());
  made = pred().EnginesMade();
  SetPrediction(false, 7);
  EXPECT_EQ(pred().EnginesMade(), made);
  TypeLetters("ma");
  EXPECT_EQ(Items(), Lines{"mare "});
}

TEST_F(SuggestionSetting, AsManyAsFitFollowsTheListsFont) {
  StartWithSettings("suggerimenti=classificati\r\n");
  ASSERT_EQ(pred().EngineRows(), 12u);
  // A larger font shows fewer rows: the engine is made again with them.
  fake.chosenFont = std::make_pair(std::string("Verdana"), 28);
  Click(pred().DimFont());
  EXPECT_EQ(pred().EngineRows(), 6u);
  // A number set by the user does not follow the font.
  SetPrediction(true, 4);
  const std::size_t made = pred().EnginesMade();
  fake.chosenFont = std::make_pair(std::string("Verdana"), 10);
  Click(pred().DimFont());
  EXPECT_EQ(pred().EngineRows(), 4u);
  EXPECT_EQ(pred().EnginesMade(), made);
}

TEST_F(SuggestionSetting, AChangeDuringAnEngineCallWaitsForTheCallToEnd) {
  StartWithSettings("");
  OpenDictionary();
  const WindowHandle ed = PickEditor("Edit", "");
  TypeLetters("ca");
  // Choosing lets messages in: a touch on the settings window's "Cambia" runs inside it.
  bool changed = false, rankedDuringTheCall = true;
  std::size_t madeDuringTheCall = 0;
  const std::size_t made = pred().EnginesMade();
  fake.onPump = [&] {
    if (changed) return;
    changed = true;
    SetPrediction(true, 0);
    rankedDuringTheCall = pred().EngineRanks();
    madeDuringTheCall = pred().EnginesMade();
  };
  TouchSuggestion(0);
  fake.onPump = nullptr;
  ASSERT_TRUE(changed);
  EXPECT_FALSE(rankedDuringTheCall) << "the engine was replaced under its own call";
  EXPECT_EQ(madeDuringTheCall, made);
  EXPECT_TRUE(pred().EngineRanks()) << "the change holds once the call has ended";
  EXPECT_EQ(fake.Editor(ed).text, "casa ");
}

TEST_F(SuggestionSetting, ACorrectionListingKeepsItsEngineUntilCorrectionEnds) {
  StartWithSettings("");
  OpenDictionary();
  Click(pred().BitCorrDiz());
  ASSERT_TRUE(pred().CorrectionOn());
  SetPrediction(true, 0);
  EXPECT_FALSE(pred().EngineRanks());
  EXPECT_EQ(Items(), (Lines{"CASA ", "CANE ", "MARE "})) << "the listing is still there";
  TouchSuggestion(2);
  Click(pred().BitCorrDiz());
  ASSERT_FALSE(pred().CorrectionOn());
  EXPECT_EQ(File(), "CASA \r\nCANE \r\n") << "the correction was saved";
  EXPECT_TRUE(pred().EngineRanks()) << "the change holds once correction has ended";
}

TEST_F(SuggestionSetting, TheModelIsReadOnceAndOnlyWhenRankingAndAMissingOneIsNoFault) {
  StartWithSettings("");
  EXPECT_EQ(ModelReads(), 0u) << "the list's order needs no model";
  SetPrediction(true, 0);
  SetPrediction(false, 0);
  SetPrediction(true, 4);
  EXPECT_LE(ModelReads(), 1u);
  EXPECT_TRUE(fake.errors.empty()) << "no model beside the program is no fault: "
                                   << fake.errors[0];
  OpenDictionary();
  TypeLetters("ca");
  EXPECT_EQ(Offered(), (Lines{"cane ", "casa "})) << "the user's own words are suggested";
}

}  // namespace
}  // namespace tastiera::testing
