// A word database as any bytes, in each of its three kinds: keys and values keep their limits,
// each key is stored once with a count of its lines, the user's list keeps at most 250 words,
// and every stored key is found.
#include <set>

#include "speech_engine_fuzz.h"

using namespace tastiera;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (int kind = 0; kind <= 2; ++kind) {
    speech::WordList list;
    bool limit = false;
    const int bad = speech::ParseDbText(text, kind, list, &limit);
    fuzzing::Check(bad >= 0, "a count of bad lines");
    fuzzing::Check(kind == 2 || !limit, "only the user's list has a limit");
    if (kind == 2) fuzzing::Check(list.Size() <= 250, "at most 250 user words");
    std::set<std::string> keys;
    std::size_t lines = 0;
    for (const speech::parolal& r : list.InListOrder()) {
      fuzzing::Check(r.key.size() <= speech::kDbKeyMax, "key cut to 17");
      fuzzing::Check(r.value.size() <= speech::kDbValueMax, "value cut to 9");
      fuzzing::Check(r.count >= 1, "a record counts its lines");
      fuzzing::Check(keys.insert(r.key).second, "each key once");
      fuzzing::Check(list.Find(r.key) != nullptr, "a stored key is found");
      fuzzing::Check(kind != 0 || (!r.key.empty() && !r.value.empty()),
                     "key=value records have both");
      lines += r.count;
    }
    fuzzing::Check(lines <= size + 1, "no more records than lines");
  }
  return 0;
}
