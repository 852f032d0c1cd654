// Figures for the voice data of the program folder (dist/tastiera, or the folder given):
//   - the share of Debian's Italian word list (/usr/share/dict/italian, package witalian) that
//     the engine's cut into syllables and endings covers completely, with the index tables
//     deciphered from the folder as the program reads them;
//   - the mean number of units a word of the list is cut into.
// Exits non-zero when the folder or the word list cannot be read.
#include <cstdio>
#include <string>

#include "voice_folder.h"

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : "dist/tastiera";
  const char kWordList[] = "/usr/share/dict/italian";
  voice::VoiceFolder v = voice::LoadVoiceFolder(dir);
  if (!v.error.empty()) {
    std::fprintf(stderr, "voice_bench: %s\n", v.error.c_str());
    return 1;
  }
  voice::Coverage c = voice::MeasureCoverage(kWordList, v.syllables, v.endings);
  if (c.words == 0) {
    std::fprintf(stderr, "voice_bench: cannot read %s\n", kWordList);
    return 1;
  }
  std::printf("bench voice_segmentation_coverage: %.2f %%\n", c.Percent());
  std::printf("bench voice_units_per_word: %.2f units\n", double(c.units) / double(c.words));
  return 0;
}
