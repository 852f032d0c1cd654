// The dictionary's word engine that suggests entries by their beginning.
//
// [SECTION] Search
// [SECTION] The target's text and the rebuild of the word
// [SECTION] Keys and learning
// [SECTION] Choosing and undo
// [SECTION] Correction
#include "dictionary/WordEngine.h"

#include <utility>

#include "platform/WinConstants.h"

namespace tastiera {

namespace {

bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Keys after which a new text of the mirror rebuilds the search word again: letters,
// backspace and the codes of the Italian layout's accented-letter and symbol keys.
bool KeepsMirrorWord(unsigned char c) {
  if (IsAsciiLetter(c) || c == vk::kBack) return true;
  for (unsigned char k : {0xDD, 0xC0, 0xDE, 0xBF, 0xBA, 0x82, 0xDB}) {
    if (c == k) return true;
  }
  return false;
}

}  // namespace

std::string TextWithOneTrailingBlank(const std::string& mirror) {
  // Nothing before the word, or a line just begun: a blank there would start the line with it.
  if (mirror.empty()) return mirror;
  const char last = mirror.back();
  if (last == ' ' || last == '\n' || last == '\r') return mirror;
  return mirror + ' ';
}

TypedCase CaseOfTyped(const std::string& typed) {
  std::size_t capitals = 0;
  for (char c : typed) capitals += IsUpperCaseLetter(c) ? 1 : 0;
  if (capitals >= 2) return TypedCase::kAllCapitals;
  if (!typed.empty() && IsUpperCaseLetter(typed[0])) return TypedCase::kFirstCapital;
  return TypedCase::kLower;
}

std::string CasedLikeTyped(const std::string& word, TypedCase typed, bool capitals) {
  if (capitals || typed == TypedCase::kAllCapitals) return UpperCase(word);
  std::string out = LowerCase(word);
  if (typed == TypedCase::kFirstCapital && !out.empty()) out[0] = UpperCase(out[0]);
  return out;
}

PrefixWordEngine::PrefixWordEngine(DictionaryState& state, WordStore& store, IWordEngineHost& host)
    : d_(state), store_(store), host_(host) {}

// [SECTION] Search -----------------------------------------------------------------------------

void PrefixWordEngine::ChangeSearch(std::string text) {
  search_ = std::move(text);
  host_.ShowSearchText(search_);
  Search();
}

void PrefixWordEngine::SearchTyped(std::string text) {
  search_ = std::move(text);
  Search();
}

void PrefixWordEngine::AppendToSearch(char c) { ChangeSearch(search_ + c); }

void PrefixWordEngine::DropLastSearchLetter() {
  if (search_.empty()) return;
  std::string s = search_;
  s.pop_back();
  ChangeSearch(std::move(s));
}

void PrefixWordEngine::Search() {
  if (!host_.Open() || d_.EnterPending == 1) return;
  // While correcting, the list holds the word file being corrected: letters typed meanwhile
  // must not replace it, or leaving correction mode would save a partial list.
  if (Correcting()) return;
  SetSuggestions(FindSuggestions());
}

std::vector<std::string> PrefixWordEngine::FindSuggestions() {
  return store_.Words().Search(search_, host_.Capitals());
}

void PrefixWordEngine::SetSuggestions(std::vector<std::string> items) {
  suggestions_ = std::move(items);
  host_.ShowSuggestions(suggestions_);
}

// [SECTION] The target's text and the rebuild of the word --------------------------------------

void PrefixWordEngine::TargetTextChanged(std::string text) {
  target_ = std::move(text);
  ReactToTarget();
}

void PrefixWordEngine::SetMirror(std::string text) {
  target_ = std::move(text);
  host_.ShowTargetText(target_);
  ReactToTarget();
}

void PrefixWordEngine::CaptureTextBeforeWord() {
  d_.TextBeforeWord = TextWithOneTrailingBlank(target_);
  host_.ShowTextBeforeWord(d_.TextBeforeWord);
}

void PrefixWordEngine::ReactToTarget() {
  if (!host_.Open()) return;
  if (Correcting()) {
    host_.CorrectionInterrupted();
    return;
  }
  host_.ShowTargetStatus(target_);
  if (d_.MirrorWordOff == 1) return;
  if (d_.EnterPending == 1) {
    ChangeSearch("");
    return;
  }
  if (host_.KeyInDelivery() == ' ' || d_.WordPicked == 1) return;
  SetSuggestions({});
  // A copy: the searches below let nothing change the mirror, but the word is taken as it was.
  const std::string t = target_;
  if (t.empty()) return;
  std::size_t start = t.size();
  while (start > 0 && t[start - 1] != ' ' && t[start - 1] != '\n') --start;
  // One search per character: the last one lists the completions of the whole word.
  d_.MirrorWord.clear();
  for (std::size_t i = start; i < t.size(); ++i) {
    if (t[i] != '?') d_.MirrorWord += t[i];
    ChangeSearch(d_.MirrorWord);
  }
}

// [SECTION] Keys and learning ------------------------------------------------------------------

bool PrefixWordEngine::WordBoundary(unsigned char key) {
  d_.MirrorWordOff = 0;
  CaptureTextBeforeWord();
  KeyTyped(key);
  return lastSaveSucceeded_;
}

void PrefixWordEngine::KeyTyped(unsigned char key) {
  d_.MirrorWordOff = KeepsMirrorWord(key) ? 0 : 1;
  d_.EnterPending = key == vk::kReturn ? 1 : 0;
  d_.WordPicked = 0;
  lastSaveSucceeded_ = true;
  if (key == ' ') {
    SetCandidate(search_ + " ");
    // The word is taken: letters touched from here on, even while the save below runs, begin
    // the next word and must not be cleared with this one.
    if (!search_.empty()) ChangeSearch("");
    d_.TextBeforeWord = TextWithOneTrailingBlank(target_);
    LearnCandidate();
    // A failed save ends the word boundary here; the word waits in memory for the next save.
    // A list kept in memory on purpose (a read-only file, say) is no failure.
    if (!lastSaveSucceeded_) return;
    SetCandidate("");
    d_.MirrorWord.clear();
  }
  host_.LetMessagesIn();
}

void PrefixWordEngine::SetCandidate(std::string text) {
  candidate_ = std::move(text);
  host_.ShowCandidate(candidate_);
}

void PrefixWordEngine::LearnCandidate() {
  const std::string candidate = candidate_;
  if (candidate.empty()) return;
  // Keys are not delivered while correcting, so the word was typed nowhere; the list on disk
  // is about to be replaced by the correction listing.
  if (Correcting()) return;
  if (store_.Writing()) {
    // Only one save writes at a time: this word is added as soon as the running save ends.
    deferredAdds_.push_back(candidate);
    SetCandidate("");
    return;
  }
  lastSaveSucceeded_ = Learn(candidate, true) != SaveOutcome::kFailed;
}

SaveOutcome PrefixWordEngine::Learn(const std::string& candidate, bool clearSearch) {
  switch (store_.Check(candidate)) {
    case AddCheck::kEmpty:
    case AddCheck::kRefused:
      return SaveOutcome::kSaved;
    case AddCheck::kDuplicate:
      host_.ShowAddResult("Esiste gi\xE0");
      SetCandidate("");
      WordTaken(UpperCase(candidate));
      return SaveOutcome::kSaved;
    case AddCheck::kNew:
      break;
  }
  store_.Append(UpperCase(candidate));
  WordTaken(UpperCase(candidate));
  host_.ShowAddResult("Salvato!");
  SetCandidate("");
  // A deferred word's boundary cleared the search text long ago; what it holds now is the
  // next word. A search text the word boundary has just emptied is left alone: emptying it
  // again ran the search and refilled the list for nothing, inside the space bar's handler.
  if (clearSearch && !search_.empty()) ChangeSearch("");
  const SaveOutcome saved = store_.SaveLastEntry();
  while (!deferredAdds_.empty()) {
    const std::string next = deferredAdds_.front();
    deferredAdds_.erase(deferredAdds_.begin());
    Learn(next, false);
  }
  return saved;
}

// [SECTION] Choosing and undo ------------------------------------------------------------------

void PrefixWordEngine::Choose(int index) {
  if (!suggestions_.empty()) host_.OfferUndo();
  if (index >= 0 && static_cast<std::size_t>(index) < suggestions_.size()) {
    d_.ChosenWord = suggestions_[static_cast<std::size_t>(index)];
    d_.WordPicked = 1;
  }
  // The letters typed decide the case; right after an insertion the search text is empty and
  // the case of the word being replaced still holds.
  if (target_ != d_.TextBeforeWord) chosenCase_ = CaseOfTyped(search_);
  const std::string chosen = CasedLikeTyped(d_.ChosenWord, chosenCase_, host_.Capitals());
  if (target_ != d_.TextBeforeWord) {
    // Letters were typed since the last boundary or insertion: they give way to the word.
    const std::string before = d_.TextBeforeWord;
    SetMirror(before + chosen);
    d_.UndoText = before;
    d_.HasUndoText = true;
    d_.TextBeforeWord = target_;
  } else if (d_.HasUndoText && target_ != d_.UndoText) {
    // Right after an insertion: the new word replaces the one just inserted. Before any
    // insertion there is no text to rebuild from, and the target's text is left as it is.
    SetMirror(d_.UndoText + chosen);
    d_.TextBeforeWord = target_;
  }
  host_.ReplaceTargetText(target_, true);
  // Clearing the search text empties the list; the suggestions come back at once, so that a
  // wrong choice is mended with one more touch (the next word replaces the one just inserted)
  // until the next key is typed.
  std::vector<std::string> suggestions = suggestions_;
  ChangeSearch("");
  if (suggestions_.empty() && !suggestions.empty()) SetSuggestions(std::move(suggestions));
  host_.LetMessagesIn();
  host_.MoveTargetCaretToEnd();
}

void PrefixWordEngine::Undo() {
  // Nothing was inserted yet in this run: there is nothing to put back, and the target's text
  // must not be replaced by an empty one.
  if (!d_.HasUndoText) return;
  host_.ReplaceTargetText(d_.UndoText, false);
  if (target_ != d_.UndoText) {
    SetMirror(d_.UndoText);
    d_.TextBeforeWord = d_.UndoText;
    ChangeSearch("");
  }
  host_.MoveTargetCaretToEnd();
}

// [SECTION] Correction -------------------------------------------------------------------------

bool PrefixWordEngine::BeginCorrection(std::string* refusal) {
  std::optional<std::vector<std::string>> listing = store_.ReadForCorrection(refusal);
  if (!listing) return false;
  SetSuggestions(std::move(*listing));
  d_.CorrectionOn = 1;
  return true;
}

void PrefixWordEngine::DeleteListed(int index) {
  if (suggestions_.empty()) return;
  // The first entry can never be deleted.
  if (index <= 0 || static_cast<std::size_t>(index) >= suggestions_.size()) return;
  const auto i = static_cast<std::size_t>(index);
  store_.ListedEntryDeleted(i);
  suggestions_.erase(suggestions_.begin() + static_cast<std::ptrdiff_t>(i));
  host_.RemoveSuggestion(i);
}

bool PrefixWordEngine::SaveCorrection() {
  std::vector<std::string> listing = suggestions_;
  const std::size_t listed = listing.size();
  const bool saved = store_.SaveCorrection(listing);
  // Lines another writer added while the user corrected are shown with the rest.
  if (listing.size() != listed) SetSuggestions(listing);
  if (!saved) return false;
  // The in-memory list follows the file at once, before any other handler can run and add a
  // word to the old list.
  store_.TakeCorrection(std::move(listing));
  return true;
}

}  // namespace tastiera
