#pragma once
// The user's own counts for ranked suggestions, kept in a side file beside the word list
// (VocabAuto.conteggi): how often and how lately each word was used, and how often it
// followed another word, or two. Words are named by a 64-bit hash of their key (WordList.h,
// without the trailing blank), so the file holds counts and never the text the user wrote.
// The word list stays the one list of words; this file may be deleted at any time (the counts
// start again from zero).
//
// The file: "TSTCONT1", then records of 40 bytes (little-endian):
//   u8 kind, 3 zero bytes, u32 count, u64 a, u64 b, u64 c, u32 order, u32 check
// kind 1: word a used `count` times, last at `order`; 2: a after b `count` times; 3: a after
// b after c; 4: word a forgotten (every count that names it). `check` is FNV-1a of the 36
// bytes before it. Uses are appended one write at a time; a whole rewrite (kept in one file
// by the platform's replacing write) sums them up.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tastiera {

std::uint64_t WordHash(std::string_view key);

class UsageCounts {
 public:
  static constexpr std::size_t kRecordSize = 40;
  static constexpr char kMagic[] = "TSTCONT1";
  static constexpr std::size_t kMagicSize = 8;

  struct Word {
    std::uint32_t count = 0;
    std::uint32_t last = 0;  // the order of its last use
  };
  // How a file read back.
  enum class Read {
    kWhole,    // every record checked
    kCutTail,  // a last record cut or unchecked (a write cut short): dropped silently
    kDamaged,  // not a counts file, or a damaged record before the end: everything dropped
  };

  // Replaces the counts with the file's `bytes`.
  Read Load(std::string_view bytes);
  // A use of word `a` after `b` after `c` (0: no word there). Returns the records to append.
  std::string Use(std::uint64_t a, std::uint64_t b, std::uint64_t c);
  // Takes back the last Use (a chosen word replaced by another at once). Records to append.
  std::string Unuse(std::uint64_t a, std::uint64_t b, std::uint64_t c);
  // Forgets every count that names `a`. The record to append.
  std::string Forget(std::uint64_t a);
  // The whole file, summed up.
  std::string Serialise() const;

  Word Of(std::uint64_t a) const;
  std::uint32_t Order() const { return order_; }
  std::uint64_t Total() const { return total_; }
  // The words that followed `b` (after `c`, for triples), with their counts.
  const std::unordered_map<std::uint64_t, std::uint32_t>* After(std::uint64_t b) const;
  const std::unordered_map<std::uint64_t, std::uint32_t>* After(std::uint64_t b,
                                                                std::uint64_t c) const;
  const std::unordered_map<std::uint64_t, Word>& Words() const { return words_; }

 private:
  void Apply(unsigned kind, std::uint32_t count, std::uint64_t a, std::uint64_t b,
             std::uint64_t c, std::uint32_t order, bool add);
  static std::uint64_t PairKey(std::uint64_t b, std::uint64_t c) {
    return b * 0x9E3779B97F4A7C15ull ^ (c + 0x632BE59BD9B4E019ull);
  }

  std::unordered_map<std::uint64_t, Word> words_;
  std::unordered_map<std::uint64_t, std::unordered_map<std::uint64_t, std::uint32_t>> pairs_;
  // By PairKey(b, c): a after b after c.
  std::unordered_map<std::uint64_t, std::unordered_map<std::uint64_t, std::uint32_t>> triples_;
  // Which (b, c) a triple key stands for, so that the file can be written back.
  std::unordered_map<std::uint64_t, std::pair<std::uint64_t, std::uint64_t>> tripleContext_;
  std::uint32_t order_ = 0;
  std::uint64_t total_ = 0;
};

}  // namespace tastiera
