#pragma once
// The personal word list of the predictive dictionary and its file VocabAuto.txt.
//
// The file holds one entry per line, every line ending in CR LF as this program writes it. An
// entry as the program writes it is the word with a-z turned into A-Z, followed by one blank;
// a hand-edited file may hold anything else, and every line is kept byte for byte.
//
// Every comparison goes through the entry's key: the entry with its letters upper-cased,
// trimmed of codes <= 32 at both ends, followed by one blank. Keys are computed once, when an
// entry is loaded or added, and indexed by their first one and two bytes, so that a search
// looks only at the entries that can match instead of folding and trimming the whole list at
// every keystroke. Results always come in word-list order.
//
// Text is single-byte (Windows-1252); case folding pairs every letter that has both cases in
// it: a-z, the accented letters \xE0-\xFE (but \xF7, the division sign) with \xC0-\xDE (but
// \xD7, the multiplication sign), and \x9A/\x8A, \x9C/\x8C, \x9E/\x8E, \xFF/\x9F. \xDF and
// \xB5 have no capital of their own and stay as they are.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tastiera {

// Search texts longer than this find nothing.
constexpr std::size_t kMaxSearchLength = 27;

char UpperCase(char c);
char LowerCase(char c);
bool IsUpperCaseLetter(char c);
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);

// The key of an entry: upper-cased, trimmed of codes <= 32 at both ends, plus one blank.
std::string EntryKey(std::string_view entry);

// Splits the word file into entries. LF and CR LF both end a line; a lone CR is kept as part
// of its line. At least one entry always results: an empty file gives one empty entry, a line
// end after the last entry adds nothing, and each further empty line adds an empty entry.
std::vector<std::string> ParseWordFile(std::string_view bytes);

// The file's bytes for a list: every entry followed by CR LF. ParseWordFile gives the same
// entries back for any list that ParseWordFile produced.
std::string SerialiseWordFile(const std::vector<std::string>& entries);

// True when the bytes are exactly what SerialiseWordFile writes for ParseWordFile(bytes): not
// empty, and every line, the last one included, ends in CR LF. Such a file grows by one entry
// when that entry and CR LF are added at its end.
bool IsSerialisedWordFile(std::string_view bytes);

// The search rule written out plainly: folds and trims every entry at every call. The
// reference the indexed search must agree with (tests, fuzzing, benchmark).
std::vector<std::string> PlainPrefixSearch(const std::vector<std::string>& entries,
                                           std::string_view searchText, bool upperCase);

// What adding a candidate (the typed word plus one blank) would do.
enum class AddCheck {
  kEmpty,      // no candidate at all: nothing happens
  kDuplicate,  // its upper-cased text equals the key of an entry other than the first
  kRefused,    // starts with a blank, does not end with one, or holds a line feed
  kNew,        // to be appended, upper-cased
};

class WordList {
 public:
  WordList();
  explicit WordList(std::vector<std::string> entries) : WordList() { Assign(std::move(entries)); }

  // Replaces the whole list and rebuilds the keys and the index.
  void Assign(std::vector<std::string> entries);
  void Clear() { Assign({}); }
  // Appends one entry exactly as given.
  void Append(std::string entry);

  const std::vector<std::string>& Entries() const { return entries_; }
  std::size_t Size() const { return entries_.size(); }
  const std::string& Key(std::size_t i) const { return keys_[i]; }

  // The duplicate test: the first entry of the list takes no part in it.
  bool IsDuplicate(std::string_view candidate) const;
  AddCheck Check(std::string_view candidate) const;

  // The keys that begin with the upper-cased search text (1 to kMaxSearchLength bytes,
  // compared byte for byte), in word-list order, duplicates included, each upper-cased
  // when `upperCase` is set and lower-cased otherwise.
  std::vector<std::string> Search(std::string_view searchText, bool upperCase) const;

  std::string Serialise() const { return SerialiseWordFile(entries_); }

 private:
  // One distinct key in the open-addressing table: the index of its first entry + 1 (0 marks
  // a free slot) and how many entries have it.
  struct KeySlot {
    std::uint32_t firstPlusOne = 0;
    std::uint32_t count = 0;
  };

  void IndexLast();
  std::size_t FindSlot(std::string_view key) const;
  void GrowSlots();

  std::vector<std::string> entries_;
  std::vector<std::string> keys_;
  // Entry indices in list order by the key's first byte, and by its first two bytes.
  std::array<std::vector<std::uint32_t>, 256> byFirst_;
  std::unordered_map<std::uint16_t, std::vector<std::uint32_t>> byFirstTwo_;
  std::vector<KeySlot> slots_;  // size is a power of two, at most half full
  std::size_t distinctKeys_ = 0;
};

}  // namespace tastiera
