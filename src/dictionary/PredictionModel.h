#pragma once
// The base model of ranked suggestions: how often each word occurs in ordinary Italian text,
// and which words most often follow it. Read-only: built by the build (tools/model) from
// Debian's Italian documentation and shipped beside the program as `Italiano.modello`.
//
// Words are keys as the word list's (WordList.h): Windows-1252, upper-cased (UpperCase), no
// trailing blank. An elided article or preposition is a word of its own ending in an
// apostrophe ("DELL'"): it is context for the word after it, never offered as a completion.
// So are two words that are no words: kSentenceStart, followed by the first words of sentences
// (after . ? ! and a blank, and at a paragraph's start), and kClauseStart, by the words after
// , ; : and a blank.
//
// The file (all numbers little-endian):
//   "TSTPRED2"  u32 words  u32 pairs  u32 triples  u64 total  u32 textBytes
//   text (the words, one after the other, in byte order)   u32 offsets[words + 1]
//   u32 counts[words]   u8 forms[words] (WordForm)
//   u32 followStart[words + 1]   {u32 next, u32 count}[pairs]
//   u32 thirdStart[pairs + 1]   {u32 next, u32 count}[triples]
//   u64 FNV-1a of every byte before it
// The followers of a word are most frequent first; so are the words that follow a pair (the
// pair's index is its follower's place in the pairs).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tastiera {

inline constexpr char kSentenceStart[] = ".";
inline constexpr char kClauseStart[] = ",";

// How a word is written inside a sentence, most often: in small letters, with a capital first
// letter (a name: "Debian"), or in capitals ("APT").
enum class WordForm : std::uint8_t { kSmall = 0, kCapital = 1, kCapitals = 2 };

class PredictionModel {
 public:
  struct Follower {
    std::uint32_t next;
    std::uint32_t count;
  };

  // The model in `bytes`; nullopt (and `problem`, in Italian) when they are not a whole,
  // consistent model file.
  static std::optional<PredictionModel> Parse(std::string_view bytes, std::string* problem);

  std::uint32_t Size() const { return static_cast<std::uint32_t>(counts_.size()); }
  std::uint64_t Total() const { return total_; }
  std::string_view Word(std::uint32_t id) const {
    return std::string_view(text_).substr(offsets_[id], offsets_[id + 1] - offsets_[id]);
  }
  std::uint32_t Count(std::uint32_t id) const { return counts_[id]; }
  WordForm Form(std::uint32_t id) const { return static_cast<WordForm>(forms_[id]); }
  // The counts of the words [first, last) added up.
  std::uint64_t CountOfRange(std::uint32_t first, std::uint32_t last) const {
    return countsBefore_[last] - countsBefore_[first];
  }
  // The id of the word with this key, if the model has it.
  std::optional<std::uint32_t> Find(std::string_view key) const;
  // The ids [first, last) of the words that begin with `prefix` (upper-cased).
  std::pair<std::uint32_t, std::uint32_t> PrefixRange(std::string_view prefix) const;
  // The words that follow `id` in the training text, most frequent first.
  const Follower* FollowersBegin(std::uint32_t id) const { return follow_.data() + followStart_[id]; }
  const Follower* FollowersEnd(std::uint32_t id) const {
    return follow_.data() + followStart_[id + 1];
  }
  // The pair `first` then `second`, if the model has it: its index and its count.
  std::optional<std::uint32_t> Pair(std::uint32_t first, std::uint32_t second) const;
  std::uint32_t PairCount(std::uint32_t pair) const { return follow_[pair].count; }
  // The words that follow the pair, most frequent first.
  const Follower* ThirdsBegin(std::uint32_t pair) const {
    return third_.data() + thirdStart_[pair];
  }
  const Follower* ThirdsEnd(std::uint32_t pair) const {
    return third_.data() + thirdStart_[pair + 1];
  }

 private:
  std::string text_;
  std::vector<std::uint32_t> offsets_;
  std::vector<std::uint32_t> counts_;
  std::string forms_;
  std::vector<std::uint64_t> countsBefore_;  // of the words before each id, and of all
  std::vector<std::uint32_t> followStart_;
  std::vector<Follower> follow_;
  std::vector<std::uint32_t> thirdStart_;
  std::vector<Follower> third_;
  std::uint64_t total_ = 0;
};

// The model file for `words` (key, count; sorted by key, distinct), the followers of each
// (by index into `words`, most frequent first) and the words that follow each of those pairs
// (`thirds[word][k]` after the word and its k-th follower; missing: none), and how each word is
// written (missing: in small letters). Used by the builder and the tests.
std::string SerialisePredictionModel(
    const std::vector<std::pair<std::string, std::uint32_t>>& words,
    const std::vector<std::vector<PredictionModel::Follower>>& followers,
    const std::vector<std::vector<std::vector<PredictionModel::Follower>>>& thirds = {},
    const std::vector<WordForm>& forms = {});

}  // namespace tastiera
