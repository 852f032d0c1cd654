#include "dictionary/WordList.h"

#include <cstring>

namespace tastiera {

namespace {

// The capital of every Windows-1252 letter that has one, and the reverse.
struct CaseTables {
  std::array<unsigned char, 256> upper{};
  std::array<unsigned char, 256> lower{};
  CaseTables() {
    for (unsigned i = 0; i < 256; ++i) upper[i] = lower[i] = static_cast<unsigned char>(i);
    auto pair = [this](unsigned small, unsigned capital) {
      upper[small] = static_cast<unsigned char>(capital);
      lower[capital] = static_cast<unsigned char>(small);
    };
    for (unsigned c = 'a'; c <= 'z'; ++c) pair(c, c - 'a' + 'A');
    for (unsigned c = 0xE0; c <= 0xFE; ++c) {
      if (c != 0xF7) pair(c, c - 0x20);
    }
    pair(0x9A, 0x8A);  // s with caron
    pair(0x9C, 0x8C);  // oe
    pair(0x9E, 0x8E);  // z with caron
    pair(0xFF, 0x9F);  // y with diaeresis
  }
};
const CaseTables kCase;

char Upper(char c) { return static_cast<char>(kCase.upper[static_cast<unsigned char>(c)]); }
char Lower(char c) { return static_cast<char>(kCase.lower[static_cast<unsigned char>(c)]); }
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }

unsigned Byte(char c) { return static_cast<unsigned char>(c); }
std::uint16_t FirstTwo(std::string_view k) {
  return static_cast<std::uint16_t>(Byte(k[0]) << 8 | Byte(k[1]));
}

// FNV-1a: short keys, no need for anything stronger.
std::size_t HashKey(std::string_view s) {
  std::uint64_t h = 1469598103934665603ull;
  for (char c : s) {
    h ^= Byte(c);
    h *= 1099511628211ull;
  }
  return static_cast<std::size_t>(h ^ (h >> 32));
}

constexpr std::size_t kInitialSlots = 64;

}  // namespace

char UpperCase(char c) { return Upper(c); }
char LowerCase(char c) { return Lower(c); }
bool IsUpperCaseLetter(char c) { return Lower(c) != c; }

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Upper(c);
  return out;
}

std::string LowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Lower(c);
  return out;
}

std::string EntryKey(std::string_view entry) {
  std::size_t b = 0, e = entry.size();
  while (b < e && IsTrimmed(entry[b])) ++b;
  while (e > b && IsTrimmed(entry[e - 1])) --e;
  std::string key;
  key.reserve(e - b + 1);
  for (std::size_t i = b; i < e; ++i) key.push_back(Upper(entry[i]));
  key.push_back(' ');
  return key;
}

std::vector<std::string> ParseWordFile(std::string_view bytes) {
  std::vector<std::string> entries;
  std::size_t pos = 0;
  // The end test follows the read, so even an empty file yields one (empty) entry.
  do {
    const std::size_t lf = bytes.find('\n', pos);
    if (lf == std::string_view::npos) {
      entries.emplace_back(bytes.substr(pos));
      pos = bytes.size();
    } else {
      std::size_t end = lf;
      if (end > pos && bytes[end - 1] == '\r') --end;
      entries.emplace_back(bytes.substr(pos, end - pos));
      pos = lf + 1;
    }
  } while (pos < bytes.size());
  return entries;
}

bool IsSerialisedWordFile(std::string_view bytes) {
  if (bytes.empty() || bytes.back() != '\n') return false;
  for (std::size_t lf = bytes.find('\n'); lf != std::string_view::npos;
       lf = bytes.find('\n', lf + 1)) {
    if (lf == 0 || bytes[lf - 1] != '\r') return false;
  }
  return true;
}

std::string SerialiseWordFile(const std::vector<std::string>& entries) {
  std::size_t size = 0;
  for (const auto& e : entries) size += e.size() + 2;
  std::string out;
  out.reserve(size);
  for (const auto& e : entries) {
    out += e;
    out += "\r\n";
  }
  return out;
}

std::vector<std::string> PlainPrefixSearch(const std::vector<std::string>& entries,
                                           std::string_view searchText, bool upperCase) {
  std::vector<std::string> out;
  const std::string p = UpperCase(searchText);
  if (p.empty() || p.size() > kMaxSearchLength) return out;
  for (const auto& entry : entries) {
    const std::string k = EntryKey(entry);
    if (k.size() >= p.size() && k.compare(0, p.size(), p) == 0)
      out.push_back(upperCase ? UpperCase(k) : LowerCase(k));
  }
  return out;
}

// ----------------------------------------------------------------------------------------------

WordList::WordList() : slots_(kInitialSlots) {}

void WordList::Assign(std::vector<std::string> entries) {
  entries_ = std::move(entries);
  keys_.clear();
  keys_.reserve(entries_.size());
  for (auto& bucket : byFirst_) bucket.clear();
  byFirstTwo_.clear();
  std::size_t slots = kInitialSlots;
  while (slots < entries_.size() * 2) slots *= 2;
  slots_.assign(slots, KeySlot{});
  distinctKeys_ = 0;
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    keys_.push_back(EntryKey(entries_[i]));
    IndexLast();
  }
}

void WordList::Append(std::string entry) {
  entries_.push_back(std::move(entry));
  keys_.push_back(EntryKey(entries_.back()));
  IndexLast();
}

void WordList::IndexLast() {
  const auto index = static_cast<std::uint32_t>(keys_.size() - 1);
  const std::string& key = keys_.back();
  // A key is never empty: it ends in the blank appended to it.
  byFirst_[Byte(key[0])].push_back(index);
  if (key.size() >= 2) byFirstTwo_[FirstTwo(key)].push_back(index);

  KeySlot& slot = slots_[FindSlot(key)];
  if (slot.firstPlusOne == 0) {
    slot.firstPlusOne = index + 1;
    slot.count = 1;
    if (++distinctKeys_ * 2 > slots_.size()) GrowSlots();
  } else {
    ++slot.count;
  }
}

std::size_t WordList::FindSlot(std::string_view key) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = HashKey(key) & mask;
  while (slots_[i].firstPlusOne != 0 && keys_[slots_[i].firstPlusOne - 1] != key) {
    i = (i + 1) & mask;
  }
  return i;
}

void WordList::GrowSlots() {
  std::vector<KeySlot> old(slots_.size() * 2);
  old.swap(slots_);
  for (const KeySlot& s : old) {
    if (s.firstPlusOne != 0) slots_[FindSlot(keys_[s.firstPlusOne - 1])] = s;
  }
}

bool WordList::IsDuplicate(std::string_view candidate) const {
  const KeySlot& slot = slots_[FindSlot(UpperCase(candidate))];
  if (slot.firstPlusOne == 0) return false;
  // Some entry other than the first has the key: the smallest index is past the first entry,
  // or the first entry shares the key with another one.
  return slot.firstPlusOne - 1 >= 1 || slot.count >= 2;
}

AddCheck WordList::Check(std::string_view candidate) const {
  if (candidate.empty()) return AddCheck::kEmpty;
  if (IsDuplicate(candidate)) return AddCheck::kDuplicate;
  // A line feed would split the entry in two the next time the file is read.
  if (candidate.front() == ' ' || candidate.back() != ' ' ||
      candidate.find('\n') != std::string_view::npos)
    return AddCheck::kRefused;
  return AddCheck::kNew;
}

std::vector<std::string> WordList::Search(std::string_view searchText, bool upperCase) const {
  std::vector<std::string> out;
  const std::string p = UpperCase(searchText);
  const std::size_t len = p.size();
  if (len == 0 || len > kMaxSearchLength) return out;
  // Keys are upper-cased already.
  auto emit = [&](const std::string& k) { out.push_back(upperCase ? k : LowerCase(k)); };
  if (len == 1) {
    const auto& bucket = byFirst_[Byte(p[0])];
    out.reserve(bucket.size());
    for (std::uint32_t i : bucket) emit(keys_[i]);
    return out;
  }
  // Every key in the bucket shares the first two bytes with the search text.
  const auto bucket = byFirstTwo_.find(FirstTwo(p));
  if (bucket == byFirstTwo_.end()) return out;
  for (std::uint32_t i : bucket->second) {
    const std::string& k = keys_[i];
    if (k.size() >= len && std::memcmp(k.data() + 2, p.data() + 2, len - 2) == 0) emit(k);
  }
  return out;
}

}  // namespace tastiera
