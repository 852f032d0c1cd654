// Fuzz target: the word file VocabAuto.txt as a user may have edited it (arbitrary bytes).
// Invariants:
//   - parsing gives at least one entry, and no entry holds a line feed;
//   - writing the entries back and parsing again gives the same entries;
//   - the indexed list holds the same entries, each key is the entry's key, and a word it
//     accepts as new is written and read back as the last entry.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dictionary/WordList.h"

using namespace tastiera;

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "word file invariant broken: %s\n", what);
    std::abort();
  }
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
  const std::string candidate = AsciiUpper(entries.back());
  if (list.Check(candidate) == AddCheck::kNew) {
    list.Append(candidate);
    const auto reread = ParseWordFile(list.Serialise());
    Check(reread == list.Entries(), "an added word is read back");
    // The duplicate test compares the typed text with keys, which are trimmed: the word is
    // found again by its own key.
    Check(list.IsDuplicate(list.Key(list.Size() - 1)), "an added word is a duplicate afterwards");
  }
  return 0;
}
