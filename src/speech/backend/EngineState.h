#pragma once
// The speech engine's state: the synthesis buffer and its positions, the unit list, the
// folders, the settings and flags, the sample index tables and the word databases, with the
// fixed limit of every table. One EngineState per run, owned by the SpeechEngine.
//
// The big fixed areas (the 240,000,000-byte synthesis buffer, the staging area) are LazyAreas:
// they read as zeros and take memory only as far as they have been written, so the engine costs
// little until it speaks and nothing is ever written past an area's end.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace tastiera::speech {

using Flag = std::uint8_t;

// --- limits
inline constexpr std::int32_t kBufferCells = 60'000'000;          // SampleBuffer, 32-bit cells
inline constexpr std::size_t kBufferBytes = 4u * kBufferCells;
inline constexpr std::int32_t kHeaderCell = 1;                   // WAV header: cells 1-11
inline constexpr std::int32_t kFirstSampleCell = 45;             // after the lead-in silence
inline constexpr int kUnitSlots = 40;                             // UnitList slots 1..40
inline constexpr std::size_t kUnitNameMax = 39;
inline constexpr int kTableEntries = 29'997;                      // index table entries 1..N
inline constexpr std::size_t kEntryCodeMax = 8;
inline constexpr int kLetterSlots = 30;                           // LetterIndex 0..29
inline constexpr std::size_t kStageAreaBytes = 40'400'101;
inline constexpr int kStageLineSlots = 399'999;                   // index lines 1..399,999
inline constexpr std::size_t kStageLineMax = 100;
inline constexpr std::size_t kSampleFileMax = 40'400'000;        // staging from byte 101 on
inline constexpr std::size_t kCipherScratchBytes = 5'999'798;     // a deciphered index file
inline constexpr std::size_t kSplitByteLimit = 499'999;           // a line ends at this byte
inline constexpr int kUserWordsMax = 250;
inline constexpr std::size_t kDbKeyMax = 17;
inline constexpr std::size_t kDbValueMax = 9;
inline constexpr std::int32_t kClearBytes = 40'000'000;           // ClearBuffer's span

// A fixed-size byte area that reads as zeros and takes memory only up to the highest byte
// written. Every access names its range; a range past the end is refused whole.
class LazyArea {
 public:
  explicit LazyArea(std::size_t capacity) : capacity_(capacity) {}
  std::size_t Capacity() const { return capacity_; }
  // Bytes that hold memory now.
  std::size_t Backed() const { return bytes_.size(); }
  bool Fits(std::size_t offset, std::size_t n) const {
    return offset <= capacity_ && n <= capacity_ - offset;
  }
  // Writable bytes [offset, offset + n), backed first; nullptr when the range passes the end.
  std::uint8_t* Span(std::size_t offset, std::size_t n) {
    if (!Fits(offset, n)) return nullptr;
    if (offset + n > bytes_.size()) Grow(offset + n);
    return bytes_.data() + offset;
  }
  bool Write(std::size_t offset, const void* data, std::size_t n) {
    std::uint8_t* p = Span(offset, n);
    if (!p) return false;
    if (n) std::memcpy(p, data, n);
    return true;
  }
  // Zeroes [offset, offset + n); bytes never written are zero already and stay unbacked.
  bool Zero(std::size_t offset, std::size_t n) {
    if (!Fits(offset, n)) return false;
    if (offset < bytes_.size()) {
      const std::size_t end = std::min(bytes_.size(), offset + n);
      std::memset(bytes_.data() + offset, 0, end - offset);
    }
    return true;
  }
  bool Read(std::size_t offset, void* out, std::size_t n) const {
    if (!Fits(offset, n)) return false;
    auto* o = static_cast<std::uint8_t*>(out);
    const std::size_t have = offset < bytes_.size() ? std::min(n, bytes_.size() - offset) : 0;
    if (have) std::memcpy(o, bytes_.data() + offset, have);
    if (n > have) std::memset(o + have, 0, n - have);
    return true;
  }
  std::uint8_t At(std::size_t offset) const {
    return offset < bytes_.size() ? bytes_[offset] : 0;
  }
  // Gives the memory back (the area reads as zeros again).
  void Release() { std::vector<std::uint8_t>().swap(bytes_); }

 private:
  void Grow(std::size_t need) {
    // Doubling keeps the copies rare; never past the capacity.
    std::size_t target = std::max(need, std::min(capacity_, bytes_.size() * 2));
    bytes_.resize(target, 0);
  }
  std::size_t capacity_;
  std::vector<std::uint8_t> bytes_;
};

// Folder codes of the unit list.
enum FolderCode : std::int32_t {
  kFolderNone = 0,
  kFolderSyllable = 1,   // "a2", enciphered
  kFolderFinal = 2,      // "a3", enciphered
  kFolderNumbers = 3,    // "numeri"
  kFolderWordTable = 4,  // "a1", enciphered
  kFolderWordDb = 5,     // "parlun"
  kFolderSpecial = 6,    // "parspec"; 7-13 "parspec1".."parspec7"
  kFolderUser = 14,      // "utente"
  kFolderSymbol = 15,    // "car_spec"
};

struct UnitSlot {
  std::string name;  // at most kUnitNameMax characters
  std::int32_t code = 0;
};

// A sample index table: entries 1..kTableEntries (name, sample code) and the letter index.
struct IndexTable {
  std::vector<std::string> names;  // [0] unused; grown as entries are loaded
  std::vector<std::string> codes;
  std::array<std::int32_t, kLetterSlots> LetterIndex{};
  int count = 0;  // entries loaded
  const std::string& Name(std::int64_t k) const {
    static const std::string kEmpty;
    return k >= 1 && k < static_cast<std::int64_t>(names.size()) ? names[std::size_t(k)] : kEmpty;
  }
  const std::string& Code(std::int64_t k) const {
    static const std::string kEmpty;
    return k >= 1 && k < static_cast<std::int64_t>(codes.size()) ? codes[std::size_t(k)] : kEmpty;
  }
  void Clear() {
    names.clear();
    codes.clear();
    LetterIndex.fill(0);
    count = 0;
  }
};

// A record of the word databases.
struct parolal {
  std::string key;    // at most kDbKeyMax characters
  std::string value;  // at most kDbValueMax characters
  std::uint16_t count = 0;
};

// A word database: records in the order of their first appearance, each key once. Lookups give
// the record of a key (keys are unique, so "the most recent record first" finds the same one).
class WordList {
 public:
  void Clear() {
    records_.clear();
    index_.clear();
  }
  // Cuts key and value; an existing key only counts one more occurrence.
  void Insert(std::string key, std::string value) {
    if (key.size() > kDbKeyMax) key.resize(kDbKeyMax);
    if (value.size() > kDbValueMax) value.resize(kDbValueMax);
    auto it = index_.find(key);
    if (it != index_.end()) {
      parolal& r = records_[it->second];
      if (r.count < 0xFFFF) ++r.count;
      return;
    }
    index_.emplace(key, records_.size());
    records_.push_back({std::move(key), std::move(value), 1});
  }
  const parolal* Find(const std::string& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &records_[it->second];
  }
  // Most recently inserted first, as the list is searched.
  std::vector<parolal> InListOrder() const { return {records_.rbegin(), records_.rend()}; }
  std::size_t Size() const { return records_.size(); }
  bool Empty() const { return records_.empty(); }

 private:
  std::vector<parolal> records_;
  std::unordered_map<std::string, std::size_t> index_;
};

struct EngineState {
  // --- synthesis buffer and positions
  LazyArea SampleBuffer{kBufferBytes};
  std::int32_t WritePos = 0;
  std::int32_t UnitEnd = 0;
  std::int32_t CipherCursor = 0;
  std::array<UnitSlot, kUnitSlots + 1> UnitList{};  // slots 1..40; [0] unused

  // --- folders (each ends in a backslash once set)
  std::string ConfigDir;
  std::string DataDir;
  std::string SampleDir;
  std::string KeyText;  // key text of the enciphered folder last named

  // --- settings
  std::uint16_t GapSetting = 0;
  std::uint16_t SampleRate = 0;
  std::uint8_t ModeByte1 = 0;
  std::uint8_t ModeByte2 = 0;
  // The values default.txt saves on lines 1-7 (nothing in the program changes them).
  std::string SavedSampleDir;
  std::uint16_t SavedGap = 0;

  // --- flags
  Flag Playing = 0;
  Flag LookupFound = 0;
  Flag NotInTables = 0;

  // --- shared with the reading routine
  std::string SymbolName;        // value of the last symbol found while segmenting
  std::string TextToApostrophe;  // the reading routine's text up to its latest apostrophe
  std::uint32_t WordPause = 0;   // ms; 10 after start-up

  // --- sample index tables
  IndexTable SyllableTable;  // "sillabe", samples in a2
  IndexTable FinalTable;     // "finali", samples in a3
  IndexTable WordTable;      // "paco", samples in a1

  // --- word databases
  WordList WordDb;
  WordList SpecialDb;
  std::array<WordList, 7> SpecDb;
  WordList SymbolDb;
  std::array<WordList, 9> ExceptionDb;
  WordList UserDb;

  // --- loading areas: the line slots of a deciphered index file (each at most 100
  // characters) and the staging area a sample file is read into before it is deciphered.
  std::vector<std::string> StageLines;  // [0] unused; at most kStageLineSlots
  LazyArea StageArea{kStageAreaBytes};

  // --- word synthesis state kept between calls
  int callCounter = 0;
  int charTotal = 0;
  std::array<int, 4> agreement{};
  std::array<int, 30> boundaries{};
  std::string token;
};

}  // namespace tastiera::speech
