// Figures for the voice data of the program folder (dist/tastiera, or the folder given), read
// by the real speech engine natively (its files from disk, no window system):
//   - the share of Debian's Italian word list (/usr/share/dict/italian, package witalian)
//     whose every piece (the word cut as the reader cuts it: after an apostrophe or an accented
//     vowel) the engine's SynthWord lays completely: each piece alone, the interjection
//     switched off, and a piece counts when it lays sound (a word with a position where no
//     syllable starts lays nothing); the enciphered samples are served cut short for this
//     count, as deciphering whole samples for 116,758 words would take many minutes;
//   - the same share by the data build's own model of the engine's cut (they must agree);
//   - the mean number of units a word takes;
//   - the engine's start-up on the full data set (configuration, 20 databases, three index
//     tables), median of 5.
// Exits non-zero when the folder or the word list cannot be read or the engine reports a
// problem at start-up.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "speech/backend/SpeechEngine.h"
#include "native_engine.h"
#include "voice_folder.h"

namespace {

using namespace tastiera;
using voice::NativeEngine;
using voice::kProgramPath;
const char* kWordList = "/usr/share/dict/italian";
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : "dist/tastiera";
  if (argc > 2) kWordList = argv[2];

  // Start-up on the full data set.
  std::vector<double> startMs;
  std::unique_ptr<NativeEngine> host;
  std::unique_ptr<speech::SpeechEngine> engine;
  for (int run = 0; run < 5; ++run) {
    host = std::make_unique<NativeEngine>(dir);
    engine = std::make_unique<speech::SpeechEngine>(host->platform);
    auto t0 = std::chrono::steady_clock::now();
    engine->Start(kProgramPath);
    startMs.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    if (!host->ui.errors.empty()) {
      std::fprintf(stderr, "voice_bench: the engine reports: %s\n", host->ui.errors[0].c_str());
      return 1;
    }
  }
  speech::EngineState& st = engine->State();
  if (st.SyllableTable.names.size() < 2) {
    std::fprintf(stderr, "voice_bench: no syllable table loaded from %s\n", dir.c_str());
    return 1;
  }

  host->files.shortSamples = true;
  // What a word lays when nothing of it can be laid: the baseline of the end position.
  auto synth = [&](const std::string& word, int* units) {
    st.callCounter = 0;  // no interjection token mixed in
    st.charTotal = 0;
    st.agreement = {};
    *units = 0;
    engine->onUnitLaid = [units](std::int32_t, const std::string&, std::int64_t) { ++*units; };
    engine->SynthWord(word);
    return st.UnitEnd;
  };
  int units = 0;
  const std::int32_t nothing = synth("\xDC", &units);

  voice::VoiceFolder folder = voice::LoadVoiceFolder(dir);
  if (!folder.error.empty()) {
    std::fprintf(stderr, "voice_bench: %s\n", folder.error.c_str());
    return 1;
  }
  std::ifstream in(kWordList);
  std::string w;
  std::size_t words = 0, engineCovered = 0, modelCovered = 0, totalUnits = 0;
  while (std::getline(in, w)) {
    if (w.empty()) continue;
    ++words;
    bool engineAll = true, modelAll = true;
    for (const std::string& piece : voice::ReaderPieces(voice::Utf8ToCp1252(w))) {
      engineAll = synth(piece, &units) > nothing && engineAll;
      totalUnits += std::size_t(units);
      modelAll = voice::Segment(piece, folder.syllables, folder.endings).complete && modelAll;
    }
    engineCovered += engineAll;
    modelCovered += modelAll;
  }
  if (words == 0) {
    std::fprintf(stderr, "voice_bench: cannot read %s\n", kWordList);
    return 1;
  }
  std::printf("bench voice_engine_startup_native: %.1f ms\n", Median(startMs));
  std::printf("bench voice_segmentation_coverage: %.2f %%\n", 100.0 * double(engineCovered) / double(words));
  std::printf("bench voice_segmentation_coverage_model: %.2f %%\n",
              100.0 * double(modelCovered) / double(words));
  std::printf("bench voice_units_per_word: %.2f units\n", double(totalUnits) / double(words));
  return 0;
}
