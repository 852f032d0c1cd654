// The word engine on its own, through IWordEngine: no window, a host that records what the
// engine shows and does, and a word store over the recording fake's files.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dictionary/WordEngine.h"
#include "dictionary/WordStore.h"
#include "fake/FakePlatform.h"
#include "platform/WinConstants.h"

namespace tastiera::testing {
namespace {

using Lines = std::vector<std::string>;

constexpr char kPath[] = "C:\\Prog\\VocabAuto.txt";

// What a window would show, and what the engine asked of the program.
class RecordingHost : public IWordEngineHost, public IWordListView {
 public:
  bool open = true;
  bool capitals = false;
  unsigned char key = 'a';

  std::string search;
  Lines suggestions;
  std::string mirror;
  std::string textBeforeWord;
  std::string candidate;
  Lines candidatesShown;  // every candidate shown, in order
  Lines addResults;
  Lines memo;
  bool undoOffered = false;
  int correctionInterruptions = 0;
  int pumps = 0;
  int caretMoves = 0;
  struct Replacement {
    std::string text;
    bool refresh;
  };
  std::vector<Replacement> targetTexts;

  bool Open() override { return open; }
  bool Capitals() override { return capitals; }
  unsigned char KeyInDelivery() override { return key; }
  void ShowSearchText(const std::string& text) override { search = text; }
  void ShowSuggestions(const std::vector<std::string>& items) override { suggestions = items; }
  void RemoveSuggestion(std::size_t index) override {
    suggestions.erase(suggestions.begin() + static_cast<std::ptrdiff_t>(index));
  }
  void ShowTargetText(const std::string& text) override { mirror = text; }
  void ShowTargetStatus(const std::string&) override {}
  void ShowTextBeforeWord(const std::string& text) override { textBeforeWord = text; }
  void ShowCandidate(const std::string& text) override {
    candidate = text;
    candidatesShown.push_back(text);
  }
  void ShowAddResult(const std::string& text) override { addResults.push_back(text); }
  void OfferUndo() override { undoOffered = true; }
  void ReplaceTargetText(const std::string& text, bool refresh) override {
    targetTexts.push_back({text, refresh});
  }
  void MoveTargetCaretToEnd() override { ++caretMoves; }
  void LetMessagesIn() override { ++pumps; }
  void CorrectionInterrupted() override { ++correctionInterruptions; }
  void ShowWords(const std::vector<std::string>& entries) override { memo = entries; }
  void ShowWordAdded(const std::string& entry) override { memo.push_back(entry); }
};

class WordEngine : public ::testing::Test {
 protected:
  // Loads the store from a word file holding `bytes` (none when absent).
  void Start(const std::optional<std::string>& bytes) {
    if (bytes) fake.files[kPath] = *bytes;
    store = std::make_unique<WordStore>(
        fake.platform(), [] { return std::string(kPath); }, [] { return false; }, host);
    engine = std::make_unique<PrefixWordEngine>(state, *store, host);
    store->Load();
  }
  // Types a word letter by letter, as the keys do.
  void Type(const std::string& letters) {
    for (char c : letters) engine->AppendToSearch(c);
  }
  // The word boundary of the space bar, with the target's text as it stands.
  bool Space(const std::string& targetText) {
    host.key = ' ';
    engine->TargetTextChanged(targetText);
    return engine->WordBoundary(' ');
  }

  FakePlatform fake;
  RecordingHost host;
  DictionaryState state;
  std::unique_ptr<WordStore> store;
  std::unique_ptr<PrefixWordEngine> engine;
};

TEST_F(WordEngine, SuggestsTheEntriesBeginningWithTheSearchTextInListOrder) {
  Start("PRIMA \r\nCASA \r\nCANE \r\nMARE \r\nCASALE \r\n");
  Type("ca");
  EXPECT_EQ(host.search, "ca");
  EXPECT_EQ(engine->Suggestions(), (Lines{"casa ", "cane ", "casale "}));
  EXPECT_EQ(host.suggestions, engine->Suggestions()) << "what is shown is what is held";
  engine->DropLastSearchLetter();
  engine->AppendToSearch('A');
  EXPECT_EQ(engine->SearchText(), "cA");
  host.capitals = true;
  engine->AppendToSearch('s');
  EXPECT_EQ(engine->Suggestions(), (Lines{"CASA ", "CASALE "}));
}

TEST_F(WordEngine, SearchesNothingWhileClosedOrAfterEnterButKeepsTheSearchText) {
  Start("CASA \r\nCANE \r\n");
  host.open = false;
  Type("ca");
  EXPECT_EQ(engine->SearchText(), "ca");
  EXPECT_TRUE(engine->Suggestions().empty());
  host.open = true;
  engine->KeyTyped(vk::kReturn);
  engine->AppendToSearch('n');
  EXPECT_TRUE(engine->Suggestions().empty()) << "Enter pending";
  engine->KeyTyped('a');
  engine->AppendToSearch('e');
  EXPECT_EQ(engine->Suggestions(), Lines{"cane "});
}

TEST_F(WordEngine, TheSpaceBarLearnsTheWordTypedAndAppendsItToTheFile) {
  Start("PRIMA \r\n");
  Type("mare");
  ASSERT_TRUE(Space("Oggi il mare"));
  EXPECT_EQ(fake.files.at(kPath), "PRIMA \r\nMARE \r\n");
  EXPECT_EQ(store->Words().Entries(), (Lines{"PRIMA ", "MARE "}));
  EXPECT_EQ(host.memo, store->Words().Entries());
  ASSERT_FALSE(host.candidatesShown.empty());
  EXPECT_EQ(host.candidatesShown.front(), "mare ") << "shown while learned";
  EXPECT_EQ(host.candidate, "") << "then emptied";
  EXPECT_EQ(host.addResults, Lines{"Salvato!"});
  EXPECT_EQ(engine->SearchText(), "") << "the next word starts empty";
  EXPECT_EQ(state.TextBeforeWord, "Oggi il mare ");
  EXPECT_EQ(host.textBeforeWord, "Oggi il mare ");
  EXPECT_EQ(host.pumps, 1);
}

TEST_F(WordEngine, WhatTheSpaceBarDoesWithTheWordTyped) {
  const struct {
    const char* typed;
    const char* result;  // the add button's flash, "" for none
    bool written;
  } cases[] = {
      {"mare", "Salvato!", true},
      {"Prima", "Esiste gi\xE0", false},  // a second copy of an entry other than the first
      {"", "", false},                    // nothing typed: a lone blank is no word
  };
  for (const auto& c : cases) {
    host = RecordingHost();
    state = DictionaryState();
    fake.files.clear();
    Start("\r\nPRIMA \r\n");
    Type(c.typed);
    ASSERT_TRUE(Space("x"));
    EXPECT_EQ(host.addResults.empty() ? "" : host.addResults[0], std::string(c.result)) << c.typed;
    EXPECT_EQ(fake.files.at(kPath) != "\r\nPRIMA \r\n", c.written) << c.typed;
    EXPECT_EQ(host.candidate, "") << c.typed;
  }
}

TEST_F(WordEngine, AFailedSaveKeepsTheWordAndStopsTheWordBoundaryBeforeLettingMessagesIn) {
  Start("PRIMA \r\n");
  fake.writeError = "disco pieno";
  Type("mare");
  EXPECT_FALSE(Space("mare"));
  EXPECT_FALSE(engine->LastSaveSucceeded());
  EXPECT_EQ(host.pumps, 0);
  EXPECT_EQ(store->Words().Entries().back(), "MARE ") << "the word waits in memory";
  ASSERT_EQ(fake.errors.size(), 1u);
  fake.writeError.reset();
  Type("sole");
  EXPECT_TRUE(Space("mare sole"));
  EXPECT_EQ(fake.files.at(kPath), "PRIMA \r\nMARE \r\nSOLE \r\n");
}

TEST_F(WordEngine, AWordOfferedWhileASaveWritesIsLearnedAfterIt) {
  Start("PRIMA \r\n");
  std::size_t appendsInside = 0;
  fake.onWrite = [&] {
    fake.onWrite = nullptr;
    engine->CandidateTyped("seconda ");
    engine->LearnCandidate();
    appendsInside = fake.CallsOf("append").size();
  };
  Type("nuova");
  ASSERT_TRUE(Space("nuova"));
  EXPECT_EQ(appendsInside, 1u) << "the second write waits for the first";
  EXPECT_EQ(fake.files.at(kPath), "PRIMA \r\nNUOVA \r\nSECONDA \r\n");
}

TEST_F(WordEngine, ChoosingReplacesTheLettersTypedThenTheWordJustInsertedAndUndoPutsItBack) {
  Start("CASA \r\nCANE \r\n");
  host.key = ' ';
  engine->TargetTextChanged("Oggi ");
  engine->CaptureTextBeforeWord();
  host.key = 'a';
  engine->TargetTextChanged("Oggi ca");
  EXPECT_EQ(engine->SearchText(), "ca") << "the word rebuilt from the mirror";
  ASSERT_EQ(engine->Suggestions(), (Lines{"casa ", "cane "}));

  engine->Choose(0);
  EXPECT_EQ(engine->TargetText(), "Oggi casa ");
  EXPECT_EQ(host.mirror, "Oggi casa ");
  ASSERT_FALSE(host.targetTexts.empty());
  EXPECT_EQ(host.targetTexts.back().text, "Oggi casa ");
  EXPECT_TRUE(host.targetTexts.back().refresh);
  EXPECT_TRUE(host.undoOffered);
  EXPECT_EQ(engine->SearchText(), "");
  EXPECT_EQ(engine->Suggestions(), (Lines{"casa ", "cane "})) << "a second touch can mend it";

  engine->Choose(1);
  EXPECT_EQ(engine->TargetText(), "Oggi cane ") << "replaces the word just inserted";
  EXPECT_EQ(state.TextBeforeWord, "Oggi cane ");

  engine->Undo();
  EXPECT_EQ(host.targetTexts.back().text, "Oggi ");
  EXPECT_FALSE(host.targetTexts.back().refresh);
  EXPECT_EQ(engine->TargetText(), "Oggi ");
  EXPECT_EQ(state.TextBeforeWord, "Oggi ");
  EXPECT_EQ(host.caretMoves, 3);
}

TEST_F(WordEngine, AccentedCapitalsAreFoldedInWhatIsOfferedInsertedAndLearned) {
  Start("PRIMA \r\nPERCH\xC9 \r\nCOS\xCC \r\n");
  host.key = ' ';
  engine->TargetTextChanged("Ma ");
  engine->CaptureTextBeforeWord();
  host.key = 'e';
  engine->TargetTextChanged("Ma perch\xE9");
  EXPECT_EQ(engine->Suggestions(), Lines{"perch\xE9 "}) << "found from its accented letter";
  engine->Choose(0);
  EXPECT_EQ(engine->TargetText(), "Ma perch\xE9 ");
  engine->AppendToSearch('c');
  engine->AppendToSearch('o');
  EXPECT_EQ(engine->Suggestions(), Lines{"cos\xEC "});
  host.capitals = true;
  engine->AppendToSearch('s');
  EXPECT_EQ(engine->Suggestions(), Lines{"COS\xCC "});

  host.capitals = false;
  engine->ClearSearch();
  Type("citt\xE0");
  ASSERT_TRUE(Space("citt\xE0"));
  EXPECT_EQ(store->Words().Entries().back(), "CITT\xC0 ") << "learned in capitals, accent too";
  Type("CITT\xC0");
  ASSERT_TRUE(Space("citt\xE0 CITT\xC0"));
  EXPECT_EQ(host.addResults.back(), "Esiste gi\xE0") << "the same word in capitals";
}

TEST_F(WordEngine, AChosenWordKeepsTheCaseTheUserTypedForItsFirstLetter) {
  Start("PRIMA \r\nOGGI \r\n\xC8 \r\n");
  const struct {
    const char* typed;
    bool capitals;  // Shift on when the word is chosen
    const char* inserted;
  } cases[] = {
      {"og", false, "oggi "},
      {"Og", false, "Oggi "},  // Shift, "O", "g", then the suggestion
      {"OG", false, "OGGI "},  // two capitals: all capitals
      {"oG", false, "oggi "},  // one capital, not the first
      {"og", true, "OGGI "},
      {"\xC8", false, "\xC8 "},  // an accented capital counts as one
      {"\xE8", false, "\xE8 "},
  };
  for (const auto& c : cases) {
    state = DictionaryState();
    host.capitals = false;
    host.key = ' ';
    engine->TargetTextChanged("Ieri ");
    engine->CaptureTextBeforeWord();
    host.key = 'g';
    engine->TargetTextChanged(std::string("Ieri ") + c.typed);
    host.capitals = c.capitals;
    ASSERT_FALSE(engine->Suggestions().empty()) << c.typed;
    engine->Choose(0);
    EXPECT_EQ(engine->TargetText(), std::string("Ieri ") + c.inserted) << c.typed;
    engine->Choose(0);
    EXPECT_EQ(engine->TargetText(), std::string("Ieri ") + c.inserted)
        << c.typed << ": a second touch keeps the case";
  }
}

TEST_F(WordEngine, BeforeAnyInsertionUndoAndAChoiceWithNothingTypedLeaveTheTargetAlone) {
  Start("CASA \r\n");
  engine->TargetTextChanged("Oggi ");
  engine->CaptureTextBeforeWord();
  engine->Undo();
  EXPECT_TRUE(host.targetTexts.empty());
  engine->AppendToSearch('c');
  engine->Choose(0);
  EXPECT_EQ(engine->TargetText(), "Oggi ") << "no letters typed, nothing to replace";
  ASSERT_EQ(host.targetTexts.size(), 1u);
  EXPECT_EQ(host.targetTexts[0].text, "Oggi ");
}

TEST_F(WordEngine, TheMirrorRebuildsTheWordOnlyAfterLettersAndNotAfterAChoice) {
  Start("CASA \r\nMARE \r\n");
  const struct {
    unsigned char lastKey;  // the key whose delivery changed the mirror
    bool rebuilt;
  } cases[] = {{'a', true}, {vk::kBack, true}, {0xDE, true}, {'1', false}, {'.', false}};
  for (const auto& c : cases) {
    engine->ClearSearch();
    engine->KeyTyped(c.lastKey);
    host.key = c.lastKey;
    engine->TargetTextChanged("il ma?re");
    EXPECT_EQ(engine->SearchText(), c.rebuilt ? "mare" : "") << int(c.lastKey);
  }
  engine->KeyTyped('a');
  Type("ma");
  engine->Choose(0);
  host.key = 'a';
  engine->ClearSearch();
  engine->TargetTextChanged("il ca");
  EXPECT_EQ(engine->SearchText(), "") << "a word was just chosen";
}

TEST_F(WordEngine, CorrectionListsTheFileAndTheUnsavedWordsAndSavesWhatIsKept) {
  Start("PRIMA \r\nCASA \r\nMARE \r\n");
  fake.readOnly.insert(kPath);
  Type("sole");
  ASSERT_TRUE(Space("sole")) << "a read-only file keeps the word in memory, no failure";
  fake.readOnly.clear();
  fake.errors.clear();

  std::string refusal;
  ASSERT_TRUE(engine->BeginCorrection(&refusal));
  EXPECT_TRUE(engine->Correcting());
  EXPECT_EQ(engine->Suggestions(), (Lines{"PRIMA ", "CASA ", "MARE ", "SOLE "}));
  engine->DeleteListed(0);
  EXPECT_EQ(engine->Suggestions().size(), 4u) << "the first entry is never deleted";
  engine->DeleteListed(1);
  EXPECT_EQ(host.suggestions, (Lines{"PRIMA ", "MARE ", "SOLE "}));
  Type("x");
  EXPECT_EQ(engine->Suggestions(), (Lines{"PRIMA ", "MARE ", "SOLE "})) << "no search";
  engine->TargetTextChanged("altro");
  EXPECT_EQ(host.correctionInterruptions, 1) << "writing goes on: correction must end";

  ASSERT_TRUE(engine->SaveCorrection());
  engine->EndCorrection();
  EXPECT_FALSE(engine->Correcting());
  EXPECT_EQ(fake.files.at(kPath), "PRIMA \r\nMARE \r\nSOLE \r\n");
  EXPECT_EQ(store->Words().Entries(), (Lines{"PRIMA ", "MARE ", "SOLE "}));
  EXPECT_EQ(host.memo, store->Words().Entries());
}

TEST_F(WordEngine, CorrectionIsRefusedInItalianWhenThereIsNothingToCorrect) {
  Start(std::nullopt);
  std::string refusal;
  EXPECT_FALSE(engine->BeginCorrection(&refusal));
  EXPECT_FALSE(engine->Correcting());
  EXPECT_EQ(refusal, "Il dizionario non contiene ancora parole da correggere.");
}

}  // namespace
}  // namespace tastiera::testing
