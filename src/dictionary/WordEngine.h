#pragma once
// The dictionary's word engine: the search text, the text before the word, the suggestions,
// choosing one, learning the word typed, undo and the correction listing. No widget in it: it
// hears what happens (keys, the target's text, touches on the suggestions) through
// IWordEngine, reads the few facts of the program it needs and shows its state through an
// IWordEngineHost, and learns through the WordStore, which keeps the list and its file.
//
// PrefixWordEngine suggests the entries that begin with the search text, in the list's order.
// Another engine (ranked suggestions, say) implements IWordEngine beside it over the same
// store and the same host, and the window does not change.
#include <cstddef>
#include <string>
#include <vector>

#include "base/AppState.h"
#include "dictionary/WordStore.h"

namespace tastiera {

// The text before the next word, taken from the mirror at a word boundary: the mirror plus one
// blank, unless the target had already taken the space and the mirror ends with one.
std::string TextWithOneTrailingBlank(const std::string& mirror);

// How a chosen word is cased after the letters the user typed of it.
enum class TypedCase {
  kLower,         // as typed in small letters (or nothing typed)
  kFirstCapital,  // the first letter typed as a capital
  kAllCapitals,   // two or more capitals typed
};
TypedCase CaseOfTyped(const std::string& typed);
// The suggestion `word` as it is inserted: all capitals while Shift is on, otherwise in small
// letters but for what the user's typing asks (a first capital, or all capitals).
std::string CasedLikeTyped(const std::string& word, TypedCase typed, bool capitals);

// What the engine reads of the program, shows and does through the window that holds it.
class IWordEngineHost {
 public:
  virtual ~IWordEngineHost() = default;

  // The dictionary is open: the search text is searched and the mirror rebuilds the word.
  virtual bool Open() = 0;
  // Shift is on: suggestions are listed and chosen words inserted in capitals.
  virtual bool Capitals() = 0;
  // The character of the key whose delivery is under way (or the last one delivered).
  virtual unsigned char KeyInDelivery() = 0;

  virtual void ShowSearchText(const std::string& text) = 0;
  virtual void ShowSuggestions(const std::vector<std::string>& items) = 0;
  // The correction listing lost its entry at `index`; the others keep their places.
  virtual void RemoveSuggestion(std::size_t index) = 0;
  // The mirror of the target's text, as the engine has set it.
  virtual void ShowTargetText(const std::string& text) = 0;
  // The mirror changed while the dictionary is open (its length and caret labels).
  virtual void ShowTargetStatus(const std::string& text) = 0;
  virtual void ShowTextBeforeWord(const std::string& text) = 0;
  // The word about to be learned ("" once it is learned).
  virtual void ShowCandidate(const std::string& text) = 0;
  // What became of a word offered for learning: "Salvato!", "Esiste gi\xE0".
  virtual void ShowAddResult(const std::string& text) = 0;
  // An inserted word may now be undone.
  virtual void OfferUndo() = 0;

  // Gives the target its whole text; `refresh` makes it take it as typed (activated and
  // clicked), as a chosen word must be.
  virtual void ReplaceTargetText(const std::string& text, bool refresh) = 0;
  virtual void MoveTargetCaretToEnd() = 0;
  // Lets the messages waiting for the program run.
  virtual void LetMessagesIn() = 0;
  // The target's text changed while correcting: writing goes on, so correction ends.
  virtual void CorrectionInterrupted() = 0;
};

class IWordEngine {
 public:
  virtual ~IWordEngine() = default;

  // [The search text] What the user typed of the word; every change searches again.
  virtual const std::string& SearchText() const = 0;
  // The search box was typed into: it shows `text` already.
  virtual void SearchTyped(std::string text) = 0;
  virtual void AppendToSearch(char c) = 0;
  virtual void DropLastSearchLetter() = 0;
  virtual void ClearSearch() = 0;
  virtual const std::vector<std::string>& Suggestions() const = 0;
  // Whether the word being written is likely among the suggestions: switch scanning offers
  // them first only then (every suggestion of the list's order is a word with the letters
  // typed, so that engine always says yes).
  virtual bool SuggestionsLikely() const = 0;

  // [The target's text] The mirror of the target's text changed (the mirror shows it).
  virtual void TargetTextChanged(std::string text) = 0;
  // Sets the mirror (not the target) to `text`, as if the target had changed.
  virtual void SetMirror(std::string text) = 0;
  virtual const std::string& TargetText() const = 0;
  // The target's text as it stands becomes the text before the next word.
  virtual void CaptureTextBeforeWord() = 0;

  // [Keys] A key reached the dictionary: whether the mirror goes on rebuilding the word, and a
  // space learns the word typed. Lets messages in at the end unless the word's save failed.
  virtual void KeyTyped(unsigned char key) = 0;
  // The space bar's release: the text before the next word is taken, then the key. False when
  // the word could not be saved (the user was told; the rest of the key is skipped).
  virtual bool WordBoundary(unsigned char key) = 0;

  // [Choosing and undo] The suggestion at `index` (-1: none selected, the last one chosen
  // again) replaces the letters typed since the text before the word, or the word just
  // inserted; the target takes the new text.
  virtual void Choose(int index) = 0;
  // The target gets back its text before the last insertion.
  virtual void Undo() = 0;

  // [Learning] The word offered for learning; learned when the add button is touched or a
  // word boundary takes it.
  virtual const std::string& Candidate() const = 0;
  virtual void CandidateTyped(std::string text) = 0;
  virtual void LearnCandidate() = 0;
  // False after the last word boundary's save failed. A list kept in memory on purpose
  // (read-only file...) is not a failure.
  virtual bool LastSaveSucceeded() const = 0;

  // [Correction] The suggestions become the word file's listing; entries are deleted from it;
  // leaving saves it and the list takes it. Keys are not delivered while it is on.
  virtual bool Correcting() const = 0;
  // False (and `refusal`, in Italian) when there is nothing to correct or it could not be saved.
  virtual bool BeginCorrection(std::string* refusal) = 0;
  // Deletes the listing's entry at `index` (never the first).
  virtual void DeleteListed(int index) = 0;
  // Saves the listing; false (told to the user) keeps correction on.
  virtual bool SaveCorrection() = 0;
  virtual void EndCorrection() = 0;
};

class PrefixWordEngine : public IWordEngine {
 public:
  // `state` is the dictionary's part of the program state, shared with the keyboards.
  PrefixWordEngine(DictionaryState& state, WordStore& store, IWordEngineHost& host);

  const std::string& SearchText() const override { return search_; }
  void SearchTyped(std::string text) override;
  void AppendToSearch(char c) override;
  void DropLastSearchLetter() override;
  void ClearSearch() override { ChangeSearch(""); }
  const std::vector<std::string>& Suggestions() const override { return suggestions_; }
  bool SuggestionsLikely() const override { return true; }

  void TargetTextChanged(std::string text) override;
  void SetMirror(std::string text) override;
  const std::string& TargetText() const override { return target_; }
  void CaptureTextBeforeWord() override;

  void KeyTyped(unsigned char key) override;
  bool WordBoundary(unsigned char key) override;

  void Choose(int index) override;
  void Undo() override;

  const std::string& Candidate() const override { return candidate_; }
  void CandidateTyped(std::string text) override { candidate_ = std::move(text); }
  void LearnCandidate() override;
  bool LastSaveSucceeded() const override { return lastSaveSucceeded_; }

  bool Correcting() const override { return d_.CorrectionOn == 1; }
  bool BeginCorrection(std::string* refusal) override;
  void DeleteListed(int index) override;
  bool SaveCorrection() override;
  void EndCorrection() override { d_.CorrectionOn = 0; }

 protected:
  // What the ranked engine (RankedWordEngine.cpp) changes of this one: where the suggestions
  // come from, how a new text of the mirror is read, and what learning a word tells it.
  virtual std::vector<std::string> FindSuggestions();
  // What a new text of the mirror does: while the dictionary is open, the word at its end is
  // searched again (unless the last key or a choice says otherwise).
  virtual void ReactToTarget();
  // A word the user wrote was taken by the list (learned or already there), as `entry`.
  virtual void WordTaken(const std::string& entry) {}

  void ChangeSearch(std::string text);
  void Search();
  void SetSuggestions(std::vector<std::string> items);
  void SetCandidate(std::string text);
  SaveOutcome Learn(const std::string& candidate, bool clearSearch);

  DictionaryState& d_;
  // The case of the letters typed before the last choice: a second touch that mends it keeps it.
  TypedCase chosenCase_ = TypedCase::kLower;
  WordStore& store_;
  IWordEngineHost& host_;
  std::string search_;
  std::vector<std::string> suggestions_;
  std::string target_;
  std::string candidate_;
  bool lastSaveSucceeded_ = true;
  std::vector<std::string> deferredAdds_;  // candidates that arrived while a save was writing
};

}  // namespace tastiera
