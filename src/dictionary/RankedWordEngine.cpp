// Ranked suggestions: PrefixWordEngine's learning, undo and correction, with the suggestions
// ranked by the user's counts and the base model, the word read from the mirror as Italian
// ends its words, and the next word offered before its first letter.
//
// [SECTION] The base model's file
// [SECTION] Words as Italian writes them
// [SECTION] The engine
#include "dictionary/RankedWordEngine.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "dictionary/PredictionModel.h"
#include "dictionary/UsageCounts.h"
#include "platform/WinConstants.h"

namespace tastiera {

// [SECTION] The base model's file --------------------------------------------------------------

std::shared_ptr<const PredictionModel> LoadPredictionModel(Platform& platform,
                                                           const std::string& path,
                                                           std::string* problem) {
  if (problem) problem->clear();
  if (!platform.files.FileExists(path)) return nullptr;
  std::string error;
  const std::optional<std::string> bytes = platform.files.ReadFile(path, &error);
  if (!bytes) {
    if (problem) *problem = "Il modello delle parole non si pu\xF2 leggere: " + error;
    return nullptr;
  }
  std::string why;
  std::optional<PredictionModel> model = PredictionModel::Parse(*bytes, &why);
  if (!model) {
    if (problem)
      *problem = "Suggerimenti: " + why + " (" + path +
                 "). I suggerimenti vengono solo dalle parole scritte finora.";
    return nullptr;
  }
  return std::make_shared<const PredictionModel>(std::move(*model));
}

// [SECTION] Words as Italian writes them -------------------------------------------------------

namespace {

bool IsLetter(char c) { return IsUpperCaseLetter(c) || IsUpperCaseLetter(UpperCase(c)); }
bool IsApostrophe(char c) { return c == '\'' || c == '\x92'; }
// Marks that take the blank's place after a chosen word.
bool IsClosingMark(char c) {
  return c == '.' || c == ',' || c == ':' || c == ';' || c == '?' || c == '!';
}

// The end of a text as the predictor reads it: the word being written (letters at the very
// end) and the two words before it, while only blanks (or an elision's apostrophe) part them.
struct Reading {
  std::string current;     // as typed
  std::string previous;    // key ("" none); an elided word ends in its apostrophe
  std::string beforeThat;  // key
  // The text ends with a mark (, . ; : ! ? or a line end) right after a word: that word, as
  // typed, with its context, and the text up to it.
  std::string ended;
  std::string endedPrevious, endedBeforeThat;
  std::size_t endedAt = 0;
};

const char* BoundaryBefore(std::string_view before);

Reading Read(const std::string& text) {
  struct Token {
    std::string word;
    std::size_t end;
    bool joined;  // only blanks (or the elision) between it and the token before it
  };
  const std::size_t from = text.size() > 200 ? text.size() - 200 : 0;
  std::vector<Token> tokens;
  bool joined = false;
  std::size_t i = from;
  // A cut in the middle of a word: that word is no context.
  while (from > 0 && i < text.size() && IsLetter(text[i])) ++i;
  while (i < text.size()) {
    const char c = text[i];
    if (!IsLetter(c)) {
      if (c != ' ') joined = false;
      ++i;
      continue;
    }
    std::size_t e = i;
    while (e < text.size() && IsLetter(text[e])) ++e;
    std::string w = text.substr(i, e - i);
    // An elision: the apostrophe after the letters belongs to the word, the next one follows.
    if (e < text.size() && IsApostrophe(text[e])) {
      w += '\'';
      tokens.push_back({w, e + 1, joined});
      joined = true;
      i = e + 1;
      continue;
    }
    tokens.push_back({w, e, joined});
    joined = true;
    i = e;
  }
  Reading r;
  std::size_t n = tokens.size();
  const bool writing = n > 0 && tokens.back().end == text.size() &&
                       !IsApostrophe(tokens.back().word.back());
  // What stands before token k when no word does: the start of a sentence or a clause.
  auto boundaryBefore = [&](std::size_t k) {
    return std::string(
        BoundaryBefore(std::string_view(text).substr(0, tokens[k].end - tokens[k].word.size())));
  };
  auto contextOf = [&](std::size_t k, std::string* p, std::string* pp) {
    // The words before token k.
    if (k > 0 && tokens[k].joined) {
      *p = UpperCase(tokens[k - 1].word);
      *pp = k > 1 && tokens[k - 1].joined ? UpperCase(tokens[k - 2].word) : boundaryBefore(k - 1);
    } else {
      *p = boundaryBefore(k);
    }
  };
  if (writing) {
    r.current = tokens.back().word;
    contextOf(n - 1, &r.previous, &r.beforeThat);
  } else if (n > 0) {
    const Token& last = tokens.back();
    // Only blanks after the last word (or the elision itself): it is the context.
    bool blanksOnly = true;
    for (std::size_t k = last.end; k < text.size(); ++k) blanksOnly = blanksOnly && text[k] == ' ';
    if (blanksOnly) {
      r.previous = UpperCase(last.word);
      contextOf(n - 1, &r.beforeThat, &r.ended /* unused */);
      r.ended.clear();
    }
    const char mark = text.back();
    if (last.end + 1 == text.size() && !IsApostrophe(last.word.back()) &&
        (IsClosingMark(mark) || mark == '\n' || mark == '\r')) {
      r.ended = last.word;
      r.endedAt = last.end;
      contextOf(n - 1, &r.endedPrevious, &r.endedBeforeThat);
    }
  }
  return r;
}

bool StartsWith(const std::string& s, const std::string& p) {
  return s.size() >= p.size() && s.compare(0, p.size(), p) == 0;
}

bool IsClosingQuoteOrBracket(char c) {
  return c == '"' || c == '\x94' || c == '\xBB' || c == '\'' || c == '\x92' || c == ')' ||
         c == ']';
}

// A word written after `before` begins a sentence: nothing but blanks and line ends stand
// before it, or a full stop, a question or an exclamation mark (a closing quote or bracket may
// follow it) and then a blank or a line end. An abbreviation's dot passes too: the small
// letter the user types there keeps the word small.
bool BeginsSentence(std::string_view before) {
  auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\r'; };
  std::size_t k = before.size();
  while (k > 0 && blank(before[k - 1])) --k;
  if (k == 0) return true;
  if (k == before.size()) return false;
  if (IsClosingQuoteOrBracket(before[k - 1])) --k;
  return k > 0 && (before[k - 1] == '.' || before[k - 1] == '?' || before[k - 1] == '!');
}

// The model's context for a word with no word right before it: the start of a sentence, of a
// clause (after , ; : and a blank), or none (after a bracket, a quote, a dash...).
const char* BoundaryBefore(std::string_view before) {
  if (BeginsSentence(before)) return kSentenceStart;
  std::size_t k = before.size();
  while (k > 0 && before[k - 1] == ' ') --k;
  if (k == before.size() || k == 0) return "";
  const char c = before[k - 1];
  return c == ',' || c == ';' || c == ':' ? kClauseStart : "";
}

// Where a word chosen now goes, after the target's text `target` (read as `r`) with `search`
// typed, and the case it is written in: the case the user typed, or a first capital when
// nothing of it is typed and it begins a sentence.
struct Placement {
  std::string before;  // the text the word follows
  TypedCase typedCase;
  bool nothingTyped;
};
Placement PlaceChoice(const std::string& target, const Reading& r, const std::string& search) {
  Placement p;
  p.before = target.substr(0, target.size() - r.current.size());
  // A next word touched right after a mark stands apart from it ("casa, mare"); letters typed
  // after a slash, a dash or a dot are completed where they stand ("GNU/Linux", "non-free").
  if (r.current.empty() && !p.before.empty() &&
      (IsClosingMark(p.before.back()) || p.before.back() == ')' || p.before.back() == ']'))
    p.before += ' ';
  // The letters typed of it: the mirror's, or the search text while it runs ahead of the
  // mirror (a letter added before the key reached the target).
  const bool ahead =
      search.size() > r.current.size() && StartsWith(UpperCase(search), UpperCase(r.current));
  const std::string& typed = ahead ? search : r.current;
  p.nothingTyped = typed.empty();
  p.typedCase = typed.empty() && BeginsSentence(p.before) ? TypedCase::kFirstCapital
                                                          : CaseOfTyped(typed);
  return p;
}

// The case a word is offered and written in: the one typed, but a word the model most often
// writes in capitals ("APT") keeps them after a first capital or with nothing typed, and one
// it writes with a capital ("Debian") gets its capital when nothing of it is typed. A letter
// typed small keeps the word small.
TypedCase UsualCase(TypedCase typed, bool nothingTyped, WordForm form) {
  if (form == WordForm::kCapitals && (nothingTyped || typed == TypedCase::kFirstCapital))
    return TypedCase::kAllCapitals;
  if (form == WordForm::kCapital && nothingTyped && typed == TypedCase::kLower)
    return TypedCase::kFirstCapital;
  return typed;
}

// The `n` ids of [first, last) with the highest counts, the lower id first among equal counts.
std::vector<std::uint32_t> MostFrequent(const PredictionModel& m, std::uint32_t first,
                                        std::uint32_t last, std::size_t n) {
  auto higher = [&m](std::uint32_t a, std::uint32_t b) {
    return m.Count(a) != m.Count(b) ? m.Count(a) > m.Count(b) : a < b;
  };
  std::vector<std::uint32_t> top;
  top.reserve(n + 1);
  for (std::uint32_t id = first; id < last; ++id) {
    if (top.size() == n && !higher(id, top.back())) continue;
    top.insert(std::upper_bound(top.begin(), top.end(), id, higher), id);
    if (top.size() > n) top.pop_back();
  }
  return top;
}

class RankedWordEngine : public PrefixWordEngine {
 public:
  RankedWordEngine(DictionaryState& state, WordStore& store, IWordEngineHost& host,
                   Platform& platform, RankedEngineOptions options)
      : PrefixWordEngine(state, store, host), p_(platform), o_(std::move(options)) {
    if (o_.maxRows == 0) o_.maxRows = 1;
  }

  bool SuggestionsLikely() const override { return Correcting() || likely_; }
  void ClearSearch() override;
  bool WordBoundary(unsigned char key) override;
  void Choose(int index) override;
  bool SaveCorrection() override;

 protected:
  std::vector<std::string> FindSuggestions() override;
  void ReactToTarget() override;
  void WordTaken(const std::string& entry) override;

 private:
  struct Candidate {
    bool users;  // the user has used it here or at all: above every word only the model knows
    double score;
    std::int64_t model;   // its id in the model, or kNotInModel
    std::uint32_t order;  // ties: the model's most frequent, then the list's order
    std::string key;
  };

  // The counts, read from the side file at their first use.
  void LoadCounts();
  // Counts of words the list no longer holds (removed by a correction in the other mode, or
  // by hand) are forgotten when the counts are read.
  void ForgetWordsNotListed();
  void Persist(const std::string& records);
  // The word list's distinct keys, sorted, kept in step with the list.
  void IndexUserWords();
  // What the words before the one being written give every candidate, looked up once.
  struct Context {
    std::string previous, beforeThat;  // keys ("" none)
    const std::unordered_map<std::uint64_t, std::uint32_t>* after = nullptr;
    const std::unordered_map<std::uint64_t, std::uint32_t>* afterBoth = nullptr;
    std::uint32_t previousCount = 0;
    std::optional<std::uint32_t> modelPrevious;
    std::optional<std::uint32_t> modelPair;  // beforeThat then previous, in the model
  };
  static constexpr std::int64_t kNotInModel = -1;
  static constexpr std::int64_t kNotLookedUp = -2;
  struct Name {
    std::string key;
    std::int64_t model = kNotLookedUp;  // the word's id in the model
  };
  // `previous` may be the start of a sentence or a clause (BoundaryBefore).
  Context ContextOf(const std::string& previous, const std::string& beforeThat) const;
  std::int64_t ModelId(const std::string& key) const;
  double Score(std::uint64_t h, std::int64_t modelId, const Context& c) const;
  // The words counted, by key, and the most recent and most used of them, kept in step with
  // the counts (rebuilt when they were read or a correction forgot words).
  void IndexCounted();
  void Counted(std::uint64_t h);
  // The best of `all`, at most the rows asked, as a choice writes them (`typedCase`).
  void Rank(std::vector<Candidate>& all, TypedCase typedCase, bool nothingTyped,
            std::vector<std::string>* out) const;
  // How likely the word being written is among the first `shown` of `all` (ranked): their
  // share of the blend over every word with the letters `typed`, the words not scored counted
  // by what the model leaves to them.
  double ShownShare(const std::vector<Candidate>& all, std::size_t shown,
                    const std::string& typed, const Context& c) const;
  // The user wrote `word` (as typed) after `previous` and `beforeThat`: learned and counted.
  void LearnWritten(const std::string& word, const std::string& previous,
                    const std::string& beforeThat);
  std::string Shown(const std::string& key, TypedCase typedCase) const;

  Platform& p_;
  RankedEngineOptions o_;
  UsageCounts counts_;
  bool countsLoaded_ = false;
  std::string usagePath_;
  bool usageInStep_ = false;  // the side file on disk is exactly what counts_ has written
  std::uint64_t usageSize_ = 0;
  // Hash to key for every word the counts may name (the list's and the model's).
  std::unordered_map<std::uint64_t, Name> names_;
  std::set<std::string> countedKeys_;
  std::vector<std::uint64_t> recent_, frequent_;  // at most kShortList each, first the most
  bool countedInStep_ = false;
  std::vector<std::string> userKeys_;
  static constexpr std::size_t kShortList = 64;
  std::size_t indexedEntries_ = 0;
  const std::vector<std::string>* indexedList_ = nullptr;
  // The context a word boundary gives the word it learns.
  std::string learnPrevious_, learnBeforeThat_;
  bool learningFromBoundary_ = false;
  // The text the last choice left in the target (its word and blank).
  std::string lastInsertion_;
  // The text up to the last word learned at a mark, so that it is learned once.
  std::string learnedUpTo_;
  bool reacting_ = false;
  bool likely_ = true;
};

// [SECTION] The engine -------------------------------------------------------------------------

void RankedWordEngine::LoadCounts() {
  if (countsLoaded_) return;
  countsLoaded_ = true;
  countedInStep_ = false;
  usagePath_ = o_.usagePath ? o_.usagePath() : std::string();
  if (usagePath_.empty() || !p_.files.FileExists(usagePath_)) return;
  std::string error;
  const std::optional<std::string> bytes = p_.files.ReadFile(usagePath_, &error);
  if (!bytes) return;  // written anew at the next word
  switch (counts_.Load(*bytes)) {
    case UsageCounts::Read::kWhole:
      usageInStep_ = true;
      usageSize_ = bytes->size();
      break;
    case UsageCounts::Read::kCutTail:
      break;  // the word being written when the program stopped: rewritten at the next word
    case UsageCounts::Read::kDamaged:
      p_.ui.ShowError("Il file dei conteggi dei suggerimenti (" + usagePath_ +
                      ") \xE8 danneggiato: i suggerimenti ricominciano a contare da zero. "
                      "Le parole del dizionario non sono toccate.");
      break;
  }
  ForgetWordsNotListed();
}

void RankedWordEngine::ForgetWordsNotListed() {
  // Unread or empty list (a file that could not be read): nothing is known to be removed.
  if (store_.Words().Size() == 0 || counts_.Words().empty()) return;
  std::unordered_set<std::uint64_t> listed;
  for (std::size_t i = 0; i < store_.Words().Size(); ++i) {
    std::string k = store_.Words().Key(i);
    k.pop_back();  // the blank every key ends in
    listed.insert(WordHash(k));
  }
  std::vector<std::uint64_t> gone;
  for (const auto& [h, w] : counts_.Words())
    if (!listed.count(h)) gone.push_back(h);
  std::string records;
  for (std::uint64_t h : gone) records += counts_.Forget(h);
  if (!records.empty()) Persist(records);
}

void RankedWordEngine::Persist(const std::string& records) {
  if (usagePath_.empty()) return;
  if (usageInStep_ && !records.empty()) {
    const AppendResult r = p_.files.AppendToFile(usagePath_, records, usageSize_);
    if (r.Appended()) {
      usageSize_ += records.size();
      return;
    }
  }
  // Missing, cut, damaged, changed by someone else: written whole. A failed write is not told
  // (the word list tells its own); the counts stay in memory and the next word tries again.
  const std::string whole = counts_.Serialise();
  usageInStep_ = p_.files.WriteFileReplacing(usagePath_, whole).Written();
  usageSize_ = whole.size();
}

void RankedWordEngine::IndexUserWords() {
  const std::vector<std::string>& entries = store_.Words().Entries();
  if (indexedList_ == &entries && indexedEntries_ == entries.size()) return;
  auto keyOf = [&](std::size_t i) {
    std::string k = store_.Words().Key(i);
    k.pop_back();  // the blank every key ends in
    return k;
  };
  if (indexedList_ == &entries && indexedEntries_ + 1 == entries.size() &&
      !entries.empty()) {
    // One word learned: it takes its place.
    const std::string k = keyOf(entries.size() - 1);
    const auto at = std::lower_bound(userKeys_.begin(), userKeys_.end(), k);
    if (!k.empty() && (at == userKeys_.end() || *at != k)) userKeys_.insert(at, k);
    names_.emplace(WordHash(k), Name{k});
  } else {
    userKeys_.clear();
    countedInStep_ = false;  // names of counted words may have come or gone
    for (std::size_t i = 0; i < entries.size(); ++i) {
      std::string k = keyOf(i);
      if (k.empty()) continue;
      names_.emplace(WordHash(k), Name{k});
      userKeys_.push_back(std::move(k));
    }
    std::sort(userKeys_.begin(), userKeys_.end());
    userKeys_.erase(std::unique(userKeys_.begin(), userKeys_.end()), userKeys_.end());
    if (o_.model && names_.size() < userKeys_.size() + o_.model->Size()) {
      for (std::uint32_t i = 0; i < o_.model->Size(); ++i) {
        const std::string k(o_.model->Word(i));
        names_.emplace(WordHash(k), Name{k, i});
      }
    }
  }
  indexedList_ = &entries;
  indexedEntries_ = entries.size();
}

RankedWordEngine::Context RankedWordEngine::ContextOf(const std::string& previous,
                                                     const std::string& beforeThat) const {
  Context c;
  c.previous = previous;
  c.beforeThat = beforeThat;
  if (previous.empty()) return c;
  const std::uint64_t hp = WordHash(previous);
  c.after = counts_.After(hp);
  if (!beforeThat.empty()) c.afterBoth = counts_.After(hp, WordHash(beforeThat));
  c.previousCount = counts_.Of(hp).count;
  if (o_.model) c.modelPrevious = o_.model->Find(previous);
  if (c.modelPrevious && !beforeThat.empty()) {
    if (const auto b = o_.model->Find(beforeThat))
      c.modelPair = o_.model->Pair(*b, *c.modelPrevious);
  }
  return c;
}

std::int64_t RankedWordEngine::ModelId(const std::string& key) const {
  if (!o_.model) return kNotInModel;
  const auto id = o_.model->Find(key);
  return id ? static_cast<std::int64_t>(*id) : kNotInModel;
}

// The model's part of the blend: the word's share of the text, of what follows the previous
// word, and of what follows the two previous words.
constexpr double kModelWord = 0.10;
constexpr double kModelPair = 0.15;
constexpr double kModelTriple = 0.2;
// Scanning offers the suggestions first when the word is at least this likely among them
// (ShownShare), chosen on a slice of the training text.
constexpr double kLikelyShare = 0.25;

double RankedWordEngine::Score(std::uint64_t h, std::int64_t modelId, const Context& c) const {
  double s = 0;
  const UsageCounts::Word w = counts_.Of(h);
  if (w.count > 0) {
    s += 0.05 * w.count / (1.0 + counts_.Total());
    // Recency: a word used a few words ago is likely again (its weight, like the others', was
    // chosen on a slice of the training text, never on the text the savings are measured on).
    const double age = counts_.Order() - w.last;
    s += 0.001 / (1.0 + age / 20.0);
  }
  if (c.after) {
    const auto it = c.after->find(h);
    if (it != c.after->end()) s += 0.25 * it->second / (1.0 + c.previousCount);
  }
  if (c.afterBoth) {
    const auto it = c.afterBoth->find(h);
    if (it != c.afterBoth->end()) s += 0.3 * it->second / (1.0 + c.previousCount);
  }
  if (o_.model && modelId >= 0) {
    const PredictionModel& m = *o_.model;
    const auto id = static_cast<std::uint32_t>(modelId);
    s += kModelWord * m.Count(id) / (1.0 + m.Total());
    if (c.modelPrevious) {
      for (auto f = m.FollowersBegin(*c.modelPrevious); f != m.FollowersEnd(*c.modelPrevious);
           ++f) {
        if (f->next == id) {
          s += kModelPair * f->count / (1.0 + m.Count(*c.modelPrevious));
          break;
        }
      }
    }
    if (c.modelPair) {
      for (auto f = m.ThirdsBegin(*c.modelPair); f != m.ThirdsEnd(*c.modelPair); ++f) {
        if (f->next == id) {
          s += kModelTriple * f->count / (1.0 + m.PairCount(*c.modelPair));
          break;
        }
      }
    }
  }
  return s;
}

void RankedWordEngine::IndexCounted() {
  if (countedInStep_) return;
  countedInStep_ = true;
  countedKeys_.clear();
  std::vector<std::pair<std::uint64_t, UsageCounts::Word>> words;
  for (const auto& [h, w] : counts_.Words()) {
    const auto name = names_.find(h);
    if (name == names_.end() || w.count == 0) continue;
    countedKeys_.insert(name->second.key);
    words.emplace_back(h, w);
  }
  auto shortList = [&](auto more) {
    const std::size_t n = std::min(words.size(), kShortList);
    std::partial_sort(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(n), words.end(),
                      more);
    std::vector<std::uint64_t> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(words[i].first);
    return out;
  };
  recent_ = shortList([](const auto& a, const auto& b) { return a.second.last > b.second.last; });
  frequent_ =
      shortList([](const auto& a, const auto& b) { return a.second.count > b.second.count; });
}

void RankedWordEngine::Counted(std::uint64_t h) {
  if (!countedInStep_) return;  // rebuilt whole at the next search
  const auto name = names_.find(h);
  if (name != names_.end()) countedKeys_.insert(name->second.key);
  recent_.erase(std::remove(recent_.begin(), recent_.end(), h), recent_.end());
  recent_.insert(recent_.begin(), h);
  if (recent_.size() > kShortList) recent_.pop_back();
  if (std::find(frequent_.begin(), frequent_.end(), h) == frequent_.end()) frequent_.push_back(h);
  std::stable_sort(frequent_.begin(), frequent_.end(), [this](std::uint64_t a, std::uint64_t b) {
    return counts_.Of(a).count > counts_.Of(b).count;
  });
  if (frequent_.size() > kShortList) frequent_.pop_back();
}

std::string RankedWordEngine::Shown(const std::string& key, TypedCase typedCase) const {
  return CasedLikeTyped(key, typedCase, host_.Capitals()) + " ";
}

void RankedWordEngine::Rank(std::vector<Candidate>& all, TypedCase typedCase, bool nothingTyped,
                            std::vector<std::string>* out) const {
  const std::size_t n = std::min(all.size(), o_.maxRows);
  std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n), all.end(),
                    [](const Candidate& a, const Candidate& b) {
                      if (a.users != b.users) return a.users;
                      if (a.score != b.score) return a.score > b.score;
                      if (a.order != b.order) return a.order < b.order;
                      return a.key < b.key;
                    });
  for (std::size_t i = 0; i < n; ++i) {
    const WordForm form = o_.model && all[i].model >= 0
                              ? o_.model->Form(static_cast<std::uint32_t>(all[i].model))
                              : WordForm::kSmall;
    out->push_back(Shown(all[i].key, UsualCase(typedCase, nothingTyped, form)));
  }
}

std::vector<std::string> RankedWordEngine::FindSuggestions() {
  LoadCounts();
  IndexUserWords();
  // The context: the words before the one being written. The search text may run ahead of the
  // mirror (a letter added before the key reached the target) or behind it (the space read
  // back before the word boundary took the word).
  const Reading r = Read(target_);
  std::string previous = r.previous, beforeThat = r.beforeThat;
  const std::string typed = UpperCase(search_);
  // The rows show the words as a touch would write them.
  TypedCase typedCase = PlaceChoice(target_, r, search_).typedCase;
  if (previous.empty()) {
    previous = BoundaryBefore(std::string_view(target_).substr(0, target_.size() - r.current.size()));
  }
  if (!r.current.empty() && !StartsWith(typed, UpperCase(r.current))) {
    beforeThat = previous;
    previous = UpperCase(r.current);
    typedCase = CaseOfTyped(search_);
  }
  if (typed.size() > kMaxSearchLength) return {};

  IndexCounted();
  const Context context = ContextOf(previous, beforeThat);
  std::vector<Candidate> all;
  std::unordered_set<std::uint64_t> seen;
  auto add = [&](const std::string& key, std::uint64_t h, std::int64_t modelId,
                 std::uint32_t order) {
    // An elision or a sentence's start is context, not a word to offer; nor is the word just
    // written, again.
    if (key.empty() || !IsLetter(key[0]) || IsApostrophe(key.back()) ||
        (typed.empty() && key == previous))
      return;
    if (!seen.insert(h).second) return;
    if (modelId == kNotLookedUp) modelId = ModelId(key);
    // The user's own first: before a first letter, what followed these words in their
    // writing; once letters are typed, any word they have used.
    const bool users = (context.after && context.after->count(h) > 0) ||
                       (context.afterBoth && context.afterBoth->count(h) > 0) ||
                       (!typed.empty() && counts_.Of(h).count > 0);
    all.push_back({users, Score(h, modelId, context), modelId, order, key});
  };
  auto addKey = [&](const std::string& key, std::uint32_t order) {
    add(key, WordHash(key), kNotLookedUp, order);
  };
  auto addModel = [&](std::uint32_t id, std::uint32_t order) {
    const std::string key(o_.model->Word(id));
    add(key, WordHash(key), id, order);
  };
  auto addHash = [&](std::uint64_t h, std::uint32_t order) {
    const auto name = names_.find(h);
    if (name == names_.end()) return;
    if (name->second.model == kNotLookedUp) name->second.model = ModelId(name->second.key);
    add(name->second.key, h, name->second.model, order);
  };

  if (typed.empty()) {
    // The next word: what followed the previous words, the user's first.
    if (context.afterBoth) {
      for (const auto& [h, n] : *context.afterBoth) addHash(h, 0);
    }
    if (context.after) {
      for (const auto& [h, n] : *context.after) addHash(h, 0);
    }
    if (context.modelPair) {
      const PredictionModel& m = *o_.model;
      for (auto f = m.ThirdsBegin(*context.modelPair); f != m.ThirdsEnd(*context.modelPair); ++f)
        addModel(f->next, 0);
    }
    if (context.modelPrevious) {
      const PredictionModel& m = *o_.model;
      std::uint32_t rank = 0;
      for (auto f = m.FollowersBegin(*context.modelPrevious);
           f != m.FollowersEnd(*context.modelPrevious); ++f)
        addModel(f->next, ++rank);
    }
    if (all.size() < o_.maxRows) {
      // Nothing (or too little) known after it: the words used most lately and most, and the
      // model's most frequent.
      for (std::uint64_t h : recent_) addHash(h, 1u << 20);
      for (std::uint64_t h : frequent_) addHash(h, 1u << 20);
      if (o_.model) {
        // (two more: the starts of sentences and clauses are no words to offer)
        for (std::uint32_t id : MostFrequent(*o_.model, 0, o_.model->Size(), o_.maxRows + 2))
          addModel(id, 1u << 20);
      }
    }
  } else {
    // The words the user has used that begin with the letters typed.
    for (auto it = countedKeys_.lower_bound(typed);
         it != countedKeys_.end() && StartsWith(*it, typed); ++it)
      addHash(WordHash(*it), 0);
    if (o_.model) {
      // Of the model's words that begin with the letters typed, only those that can reach the
      // rows: the ones that follow the previous word, and the most frequent. Every other one
      // scores by its count alone, below those (ties go by key, as the ids run).
      const PredictionModel& m = *o_.model;
      const auto [first, last] = m.PrefixRange(typed);
      if (context.modelPair) {
        for (auto f = m.ThirdsBegin(*context.modelPair); f != m.ThirdsEnd(*context.modelPair);
             ++f) {
          if (f->next >= first && f->next < last) addModel(f->next, 0);
        }
      }
      if (context.modelPrevious) {
        for (auto f = m.FollowersBegin(*context.modelPrevious);
             f != m.FollowersEnd(*context.modelPrevious); ++f) {
          if (f->next >= first && f->next < last) addModel(f->next, 0);
        }
      }
      for (std::uint32_t id : MostFrequent(m, first, last, o_.maxRows)) addModel(id, 0);
    }
    if (all.size() < o_.maxRows) {
      // The user's list fills the rows left, in its order.
      const auto from = std::lower_bound(userKeys_.begin(), userKeys_.end(), typed);
      std::uint32_t order = 1u << 20;
      for (auto it = from; it != userKeys_.end() && StartsWith(*it, typed); ++it) {
        addKey(*it, order++);
        if (all.size() >= 4 * o_.maxRows) break;
      }
    }
  }
  std::vector<std::string> out;
  Rank(all, typedCase, typed.empty(), &out);
  likely_ = ShownShare(all, out.size(), typed, context) >= kLikelyShare;
  return out;
}

double RankedWordEngine::ShownShare(const std::vector<Candidate>& all, std::size_t shown,
                                    const std::string& typed, const Context& c) const {
  double rows = 0, total = 0;
  std::uint64_t modelCounts = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    total += all[i].score;
    if (i < shown) rows += all[i].score;
    if (o_.model && all[i].model >= 0)
      modelCounts += o_.model->Count(static_cast<std::uint32_t>(all[i].model));
  }
  if (o_.model) {
    const PredictionModel& m = *o_.model;
    const auto [first, last] =
        typed.empty() ? std::make_pair(0u, m.Size()) : m.PrefixRange(typed);
    const double mass = static_cast<double>(m.CountOfRange(first, last));
    const double part = mass / (1.0 + m.Total());  // of the text, the words with these letters
    total += kModelWord * std::max(0.0, mass - static_cast<double>(modelCounts)) /
             (1.0 + m.Total());
    // The followers the model does not list, spread like the words.
    if (c.modelPrevious) {
      double listed = 0;
      for (auto f = m.FollowersBegin(*c.modelPrevious); f != m.FollowersEnd(*c.modelPrevious);
           ++f)
        listed += f->count;
      const double n = m.Count(*c.modelPrevious);
      total += kModelPair * std::max(0.0, n - listed) / (1.0 + n) * part;
    }
    if (c.modelPair) {
      double listed = 0;
      for (auto f = m.ThirdsBegin(*c.modelPair); f != m.ThirdsEnd(*c.modelPair); ++f)
        listed += f->count;
      const double n = m.PairCount(*c.modelPair);
      total += kModelTriple * std::max(0.0, n - listed) / (1.0 + n) * part;
    }
  }
  return total > 0 ? rows / total : 0;
}

void RankedWordEngine::LearnWritten(const std::string& word, const std::string& previous,
                                    const std::string& beforeThat) {
  learnPrevious_ = previous;
  learnBeforeThat_ = beforeThat;
  learningFromBoundary_ = true;
  SetCandidate(word + " ");
  LearnCandidate();
  learningFromBoundary_ = false;
}

void RankedWordEngine::WordTaken(const std::string& entry) {
  LoadCounts();
  std::string key = entry;
  while (!key.empty() && key.back() == ' ') key.pop_back();
  if (key.empty()) return;
  names_.emplace(WordHash(key), Name{key});
  const std::string previous = learningFromBoundary_ ? learnPrevious_ : std::string();
  const std::string beforeThat = learningFromBoundary_ ? learnBeforeThat_ : std::string();
  Persist(counts_.Use(WordHash(key), previous.empty() ? 0 : WordHash(previous),
                      previous.empty() || beforeThat.empty() ? 0 : WordHash(beforeThat)));
  Counted(WordHash(key));
}

void RankedWordEngine::ReactToTarget() {
  if (!host_.Open()) return;
  if (Correcting()) {
    host_.CorrectionInterrupted();
    return;
  }
  host_.ShowTargetStatus(target_);
  if (reacting_) return;
  // The text a choice has just set; the space bar's own read-back (its release takes the word).
  if (!lastInsertion_.empty() && target_ == lastInsertion_) return;
  if (host_.KeyInDelivery() == ' ' && !target_.empty() && target_.back() == ' ') return;
  reacting_ = true;
  if (!lastInsertion_.empty() && target_.size() == lastInsertion_.size() + 1 &&
      StartsWith(target_, lastInsertion_) && lastInsertion_.back() == ' ' &&
      IsClosingMark(target_.back())) {
    // A mark after a chosen word's blank takes the blank's place: "casa. ", not "casa .".
    const std::string fixed =
        lastInsertion_.substr(0, lastInsertion_.size() - 1) + target_.back() + ' ';
    lastInsertion_ = fixed;
    SetMirror(fixed);
    host_.ReplaceTargetText(fixed, true);
    host_.MoveTargetCaretToEnd();
    d_.TextBeforeWord = fixed;
    // Choosing now appends the next word (nothing to mend after the mark).
    d_.UndoText = fixed;
  } else {
    lastInsertion_.clear();
  }
  const Reading r = Read(target_);
  // A word ended by a comma, a full stop, a line end... is learned as the space bar learns it.
  if (!r.ended.empty() && target_.compare(0, r.endedAt, learnedUpTo_) != 0 &&
      !Correcting()) {
    learnedUpTo_ = target_.substr(0, r.endedAt);
    LearnWritten(r.ended, r.endedPrevious, r.endedBeforeThat);
  }
  if (UpperCase(r.current) != UpperCase(search_) || r.current.empty()) {
    ChangeSearch(r.current);
  }
  reacting_ = false;
}

void RankedWordEngine::ClearSearch() {
  // Enter ends the word typed: it is learned like one ended by the space bar.
  if (host_.KeyInDelivery() == vk::kReturn && !search_.empty() && !Correcting()) {
    const Reading r = Read(target_);
    const std::string word = r.current.empty() ? search_ : r.current;
    learnedUpTo_ = target_;
    LearnWritten(word, r.previous, r.beforeThat);
  }
  PrefixWordEngine::ClearSearch();
}

bool RankedWordEngine::WordBoundary(unsigned char key) {
  // The word is the mirror's, read without the blank the space bar has just typed; the search
  // text may hold letters an apostrophe or a quote has parted from it.
  std::string text = target_;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  const Reading r = Read(text);
  if (!r.current.empty() && target_.compare(0, text.size(), learnedUpTo_) != 0) {
    search_ = r.current;
  } else if (!r.current.empty()) {
    search_.clear();  // learned already (at a mark)
  }
  learnPrevious_ = r.previous;
  learnBeforeThat_ = r.beforeThat;
  learningFromBoundary_ = true;
  lastInsertion_.clear();
  const bool ok = PrefixWordEngine::WordBoundary(key);
  learningFromBoundary_ = false;
  learnedUpTo_ = text;
  // The next word, before its first letter, with the word just counted.
  if (ok && search_.empty()) Search();
  return ok;
}

void RankedWordEngine::Choose(int index) {
  // No row touched: nothing to write (the word chosen last stands already).
  if (index < 0 || static_cast<std::size_t>(index) >= suggestions_.size()) return;
  host_.OfferUndo();
  d_.ChosenWord = suggestions_[static_cast<std::size_t>(index)];
  d_.WordPicked = 1;
  LoadCounts();
  // Right after a choice the list holds the words that follow it, so a touch writes the next
  // word after it (a wrong choice is taken back with undo).
  const Reading r = Read(target_);
  const Placement place = PlaceChoice(target_, r, search_);
  const std::string& before = place.before;
  // A next word chosen after a full stop or a comma: its context is that start.
  const std::string previous = r.previous.empty() ? BoundaryBefore(before) : r.previous;
  const std::string beforeThat = r.beforeThat;
  std::string key = UpperCase(d_.ChosenWord);
  while (!key.empty() && key.back() == ' ') key.pop_back();
  const std::int64_t modelId = ModelId(key);
  chosenCase_ = UsualCase(place.typedCase, place.nothingTyped,
                          modelId >= 0 ? o_.model->Form(static_cast<std::uint32_t>(modelId))
                                       : WordForm::kSmall);
  d_.UndoText = target_;
  d_.HasUndoText = true;
  const std::string chosen = CasedLikeTyped(d_.ChosenWord, chosenCase_, host_.Capitals());
  lastInsertion_ = before + chosen;
  SetMirror(lastInsertion_);
  d_.TextBeforeWord = target_;
  learnedUpTo_ = target_;
  host_.ReplaceTargetText(target_, true);
  // The chosen word is the user's: counted (and learned when it came from the model).
  learnPrevious_ = previous;
  learnBeforeThat_ = beforeThat;
  learningFromBoundary_ = true;
  if (store_.Check(key + " ") == AddCheck::kNew && !store_.Writing()) {
    store_.Append(key + " ");
    WordTaken(key + " ");
    store_.SaveLastEntry();
  } else {
    WordTaken(key);
  }
  learningFromBoundary_ = false;
  // The next words at once: the list follows the word just chosen.
  search_.clear();
  host_.ShowSearchText(search_);
  Search();
  host_.LetMessagesIn();
  host_.MoveTargetCaretToEnd();
}

bool RankedWordEngine::SaveCorrection() {
  std::unordered_set<std::string> before;
  for (std::size_t i = 0; i < store_.Words().Size(); ++i) before.insert(store_.Words().Key(i));
  if (!PrefixWordEngine::SaveCorrection()) return false;
  LoadCounts();
  for (std::size_t i = 0; i < store_.Words().Size(); ++i) before.erase(store_.Words().Key(i));
  // A word the user removed from the list leaves the counts too.
  std::string records;
  for (std::string key : before) {
    key.pop_back();
    records += counts_.Forget(WordHash(key));
  }
  if (!records.empty()) Persist(records);
  indexedList_ = nullptr;
  countedInStep_ = false;
  return true;
}

}  // namespace

std::unique_ptr<IWordEngine> MakeRankedWordEngine(DictionaryState& state, WordStore& store,
                                                  IWordEngineHost& host, Platform& platform,
                                                  RankedEngineOptions options) {
  return std::make_unique<RankedWordEngine>(state, store, host, platform, std::move(options));
}

}  // namespace tastiera
