#pragma once
// The base model of ranked suggestions: how often each word occurs in ordinary Italian text,
// and which words most often follow it. Read-only: built by the build (tools/model) from
// Debian's Italian documentation and shipped beside the program as `Italiano.modello`.
//
// Words are keys as the word list's (WordList.h): Windows-1252, upper-cased (UpperCase), no
// trailing blank. An elided article or preposition is a word of its own ending in an
// apostrophe ("DELL'"): it is context for the word after it, never offered as a completion.
//
// The file (all numbers little-endian):
//   "TSTPRED1"  u32 words  u32 pairs  u64 total  u32 textBytes
//   text (the words, one after the other, in byte order)   u32 offsets[words + 1]
//   u32 counts[words]   u32 followStart[words + 1]   {u32 next, u32 count}[pairs]
//   u64 FNV-1a of every byte before it
// The followers of a word are most frequent first.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tastiera {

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
  // The id of the word with this key, if the model has it.
  std::optional<std::uint32_t> Find(std::string_view key) const;
  // The ids [first, last) of the words that begin with `prefix` (upper-cased).
  std::pair<std::uint32_t, std::uint32_t> PrefixRange(std::string_view prefix) const;
  // The words that follow `id` in the training text, most frequent first.
  const Follower* FollowersBegin(std::uint32_t id) const { return follow_.data() + followStart_[id]; }
  const Follower* FollowersEnd(std::uint32_t id) const {
    return follow_.data() + followStart_[id + 1];
  }

 private:
  std::string text_;
  std::vector<std::uint32_t> offsets_;
  std::vector<std::uint32_t> counts_;
  std::vector<std::uint32_t> followStart_;
  std::vector<Follower> follow_;
  std::uint64_t total_ = 0;
};

// The model file for `words` (key, count; sorted by key, distinct) and the followers of each
// (by index into `words`, most frequent first). Used by the builder and the tests.
std::string SerialisePredictionModel(
    const std::vector<std::pair<std::string, std::uint32_t>>& words,
    const std::vector<std::vector<PredictionModel::Follower>>& followers);

}  // namespace tastiera
