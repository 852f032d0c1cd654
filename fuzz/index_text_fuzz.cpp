// A deciphered index file as any bytes: the lines keep their limits, the table its 29,997
// entries, the letter index stays inside the table, and every lookup by letter block ends.
#include "speech_engine_fuzz.h"

using namespace tastiera;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tools::NativePlatform p;
  p.quiet = true;
  speech::SpeechEngine engine(p.platform());
  const std::string text(reinterpret_cast<const char*>(data), size);
  const speech::IndexLoad load = engine.SplitIndexLines(text);
  const auto& lines = engine.State().StageLines;
  fuzzing::Check(load.lines == static_cast<int>(lines.size()), "lines + 1 slots");
  fuzzing::Check(load.lines >= 2 && load.lines <= speech::kStageLineSlots + 1, "slot bounds");
  for (const std::string& l : lines) fuzzing::Check(l.size() <= speech::kStageLineMax, "100");
  speech::IndexTable& t = engine.State().SyllableTable;
  engine.FillTable(t, load.lines, "x");
  fuzzing::Check(t.count <= speech::kTableEntries, "29,997 entries at most");
  for (std::int32_t v : t.LetterIndex) {
    fuzzing::Check(v >= 0 && v <= t.count + 1, "letter index inside the table");
  }
  for (std::size_t k = 1; k <= static_cast<std::size_t>(t.count); ++k) {
    fuzzing::Check(t.codes[k].size() <= speech::kEntryCodeMax, "codes of 8");
    (void)engine.TableHasKey(t.names[k]);
    (void)speech::WordTableEntry(t, t.names[k]);
  }
  return 0;
}
