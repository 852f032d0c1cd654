// Fuzz target: the prefix search and the duplicate test over an arbitrary word list.
// Input: byte 0 = flags (bit 0: upper case, bit 1: build by appends), byte 1 = length n of
// the search text, the next n bytes = the search text, the rest = a word file.
// Invariants: the indexed search lists exactly what the plain scan lists, in the same order,
// for the given text and for prefixes of the list's own entries; the duplicate test agrees
// with a plain comparison against every entry but the first.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/WordList.h"

using namespace tastiera;

namespace {

void Check(bool ok, const char* what, std::string_view text) {
  if (!ok) {
    std::fprintf(stderr, "search invariant broken: %s (text of %zu bytes)\n", what, text.size());
    std::abort();
  }
}

bool PlainDuplicate(const std::vector<std::string>& entries, std::string_view candidate) {
  const std::string c = UpperCase(candidate);
  for (std::size_t i = 1; i < entries.size(); ++i) {
    if (EntryKey(entries[i]) == c) return true;
  }
  return false;
}

void Compare(const WordList& list, std::string_view text, bool upper) {
  Check(list.Search(text, upper) == PlainPrefixSearch(list.Entries(), text, upper),
        "indexed search differs from the plain scan", text);
  Check(list.IsDuplicate(text) == PlainDuplicate(list.Entries(), text),
        "duplicate test differs from the plain comparison", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const bool upper = data[0] & 1;
  const bool byAppends = data[0] & 2;
  const std::size_t n = std::min<std::size_t>(data[1], size - 2);
  const std::string_view text(reinterpret_cast<const char*>(data + 2), n);
  const std::string_view file(reinterpret_cast<const char*>(data + 2 + n), size - 2 - n);

  std::vector<std::string> entries = ParseWordFile(file);
  if (entries.size() > 2000) entries.resize(2000);  // keeps the plain scans quick
  WordList list;
  if (byAppends) {
    for (const auto& e : entries) list.Append(e);
  } else {
    list.Assign(entries);
  }
  Compare(list, text, upper);
  // Prefixes of the entries themselves, so that searches find something.
  for (std::size_t i = 0; i < entries.size() && i < 16; ++i) {
    const std::string& e = entries[i];
    for (std::size_t len = 1; len <= 3 && len <= e.size(); ++len)
      Compare(list, LowerCase(e.substr(0, len)), upper);
    Compare(list, e, upper);
  }
  return 0;
}
