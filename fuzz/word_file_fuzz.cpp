// Fuzz target: the word file VocabAuto.txt as a user may have edited it (arbitrary bytes).
// Invariants:
//   - parsing gives at least one entry, and no entry holds a line feed;
//   - writing the entries back and parsing again gives the same entries;
//   - the indexed list holds the same entries, each key is the entry's key, and a word it
//     accepts as new is written and read back as the last entry;
//   - decoding (UTF-8, UTF-16 or Windows-1252): no entry holds a byte below 32 (NULs dropped, a
//     run of CRs a line end, other control characters blanks, each changed line named); every
//     line is an entry or set aside, with its line number; a file taken for Windows-1252 keeps
//     its other bytes line for line; a set-aside
//     line is valid UTF-8 with no Windows-1252 form; a saved list reads back the same unless an
//     entry's Windows-1252 bytes are themselves UTF-8 with multi-byte sequences (see
//     WordFileEncoding.h) or the saved file begins with the bytes of a byte-order mark; any
//     list written in UTF-8, with or without a byte-order mark, reads back as the same entries.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/WordFileEncoding.h"
#include "dictionary/WordList.h"

using namespace tastiera;

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "word file invariant broken: %s\n", what);
    std::abort();
  }
}

// A Windows-1252 entry whose bytes are also UTF-8 with multi-byte sequences ("Ã" and a
// no-break space): the one kind of text read differently once saved.
bool LooksUtf8(const std::string& s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return IsValidUtf8(s);
  }
  return false;
}

void CheckSaveAndUtf8(const DecodedWordFile& file, const std::vector<std::string>& parsed);

// A file that ends in NULs was cut short while a word was being appended: the decoder drops
// the NULs and the line they end, and keeps every earlier line.
std::string_view WithoutCutEnd(std::string_view bytes) {
  if (bytes.empty() || bytes.back() != '\0') return bytes;
  const std::size_t last = bytes.find_last_not_of('\0');
  if (last == std::string_view::npos) return bytes.substr(0, 0);
  const std::size_t lineEnd = bytes.rfind('\n', last);
  return bytes.substr(0, lineEnd == std::string_view::npos ? 0 : lineEnd + 1);
}

void CheckDecoding(std::string_view bytes, const std::vector<std::string>& parsed) {
  const DecodedWordFile file = DecodeWordFile(bytes);
  const bool marked = bytes.substr(0, 3) == "\xEF\xBB\xBF";
  const bool utf16 = !marked && (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF");
  Check(file.setAside.size() == file.setAsideLines.size(), "a line number per set-aside line");
  for (std::size_t k = 0; k < file.setAsideLines.size(); ++k) {
    Check(file.setAsideLines[k] >= 1 &&
              file.setAsideLines[k] <= file.entries.size() + file.setAside.size() &&
              (k == 0 || file.setAsideLines[k] > file.setAsideLines[k - 1]),
          "set-aside line numbers in order, within the file");
  }
  for (const auto& e : file.entries) {
    for (char c : e) Check(static_cast<unsigned char>(c) >= 32, "no control character in a word");
  }
  for (const auto& e : file.setAside) {
    for (char c : e) Check(static_cast<unsigned char>(c) >= 32, "no control character set aside");
  }
  // UTF-16 lines are not the file's bytes: the save below checks them.
  if (utf16) return CheckSaveAndUtf8(file, parsed);
  const std::string_view whole = WithoutCutEnd(bytes);
  const std::string_view body =
      marked ? (whole.size() < 3 ? whole.substr(0, 0) : whole.substr(3)) : whole;
  std::vector<std::size_t> repaired;
  const std::string clean = WithoutControlCharacters(body, &repaired);
  Check(repaired == file.repairedLines, "the repaired lines are named");
  Check(repaired.empty() == (clean == body), "a line is named when it changed");
  const auto lines = ParseWordFile(clean);
  Check(file.entries.size() + file.setAside.size() == lines.size(), "every line is kept");
  std::size_t next = 0, aside = 0;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (aside < file.setAsideLines.size() && file.setAsideLines[aside] == n + 1) {
      Check(file.setAside[aside] == lines[n], "a set-aside line keeps its bytes");
      Check(IsValidUtf8(lines[n]) && !Utf8ToCp1252(lines[n]), "set aside only for no form");
      ++aside;
      continue;
    }
    if (!file.wasUtf8) Check(file.entries[next] == lines[n], "Windows-1252 byte for byte");
    ++next;
  }
  CheckSaveAndUtf8(file, parsed);
}

void CheckSaveAndUtf8(const DecodedWordFile& file, const std::vector<std::string>& parsed) {
  // Saved (entries, then the set-aside lines) and read again.
  const std::string saved = SerialiseWordFile(file.entries) + SerialiseWordFile(file.setAside);
  const DecodedWordFile again = DecodeWordFile(saved);
  // A saved file that begins with the bytes of a byte-order mark (UTF-8 or UTF-16) is read as
  // any file beginning so is.
  const bool startsMarked = saved.rfind("\xEF\xBB\xBF", 0) == 0 ||
                            saved.rfind("\xFF\xFE", 0) == 0 || saved.rfind("\xFE\xFF", 0) == 0;
  if (!startsMarked && std::none_of(file.entries.begin(), file.entries.end(), LooksUtf8)) {
    Check(again.entries == file.entries, "a saved list reads back the same");
    Check(again.setAside == file.setAside, "set-aside lines survive a save");
  }

  // The parsed list as Notepad would save it in UTF-8 (its control characters taken out as
  // from any file).
  const std::string cp1252 = SerialiseWordFile(parsed);
  const auto expected = ParseWordFile(WithoutControlCharacters(cp1252, nullptr));
  const std::string utf8 = Cp1252ToUtf8(cp1252);
  Check(DecodeWordFile(utf8).entries == expected, "UTF-8 without a mark reads back");
  Check(DecodeWordFile("\xEF\xBB\xBF" + utf8).entries == expected,
        "UTF-8 with a mark reads back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto entries = ParseWordFile(bytes);
  Check(!entries.empty(), "at least one entry");
  std::size_t total = 0;
  for (const auto& e : entries) {
    Check(e.find('\n') == std::string::npos, "no line feed inside an entry");
    total += e.size();
  }
  Check(total <= size, "entries are made of the file's bytes");

  const std::string written = SerialiseWordFile(entries);
  Check(ParseWordFile(written) == entries, "serialise then parse gives the same entries");

  WordList list(entries);
  Check(list.Entries() == entries, "the list holds the parsed entries");
  for (std::size_t i = 0; i < list.Size() && i < 64; ++i)
    Check(list.Key(i) == EntryKey(entries[i]), "precomputed key");

  // The last entry, taken as a typed word: appended only if it passes the checks, and then it
  // survives a save and a load.
  const std::string candidate = UpperCase(entries.back());
  if (list.Check(candidate) == AddCheck::kNew) {
    list.Append(candidate);
    const auto reread = ParseWordFile(list.Serialise());
    Check(reread == list.Entries(), "an added word is read back");
    // The duplicate test compares the typed text with keys, which are trimmed: the word is
    // found again by its own key.
    Check(list.IsDuplicate(list.Key(list.Size() - 1)), "an added word is a duplicate afterwards");
  }

  CheckDecoding(bytes, entries);
  return 0;
}
