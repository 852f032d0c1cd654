// Figures for the voice data of the program folder (dist/tastiera, or the folder given), read
// by the real speech engine natively (tools/speech/NativePlatform.h: its files from disk, no
// window system, no sound device):
//   - the share of Debian's Italian word list (/usr/share/dict/italian, package witalian)
//     that the engine speaks completely: every piece of the word (cut as the reader cuts it,
//     after an apostrophe or an accented vowel) is found whole or cut by SynthWord into
//     syllables and endings with no gap; the interjection is off and no sample is read;
//   - the same share by the data build's own model of the engine's cut (they must agree);
//   - the mean number of units a word takes;
//   - the engine's start-up on the full data set (configuration, 20 databases, three index
//     tables), median of 5.
// Exits non-zero when the folder or the word list cannot be read or the engine reports a
// problem at start-up.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "NativePlatform.h"
#include "speech/backend/SpeechEngine.h"
#include "voice_folder.h"

namespace {

using namespace tastiera;

struct CountingPlatform : tools::NativePlatform {
  std::vector<std::string> errors;
  void ShowError(const std::string& m) override { errors.push_back(m); }
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : "dist/tastiera";
  const char* wordList = argc > 2 ? argv[2] : "/usr/share/dict/italian";
  char resolved[PATH_MAX];
  if (!realpath(dir.c_str(), resolved)) {
    std::fprintf(stderr, "voice_bench: no folder %s\n", dir.c_str());
    return 1;
  }
  std::string programPath = std::string(resolved) + "/tastiera.exe";
  std::replace(programPath.begin(), programPath.end(), '/', '\\');

  std::vector<double> startMs;
  std::unique_ptr<CountingPlatform> platform;
  std::unique_ptr<speech::SpeechEngine> engine;
  for (int run = 0; run < 5; ++run) {
    engine.reset();
    platform = std::make_unique<CountingPlatform>();
    engine = std::make_unique<speech::SpeechEngine>(platform->platform());
    auto t0 = std::chrono::steady_clock::now();
    engine->Start(programPath);
    startMs.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    if (!platform->errors.empty()) {
      std::fprintf(stderr, "voice_bench: the engine reports: %s\n", platform->errors[0].c_str());
      return 1;
    }
  }

  engine->interjections = false;
  engine->layUnits = false;
  bool segmented = false, complete = false;
  int units = 0;
  engine->onSegmented = [&](int count) {
    segmented = true;
    complete = true;
    for (int k = 1; k <= count; ++k)
      if (engine->State().UnitList[std::size_t(k)].name.empty()) complete = false;
  };
  engine->onUnitLaid = [&](std::int32_t, const std::string&, std::int64_t) { ++units; };

  voice::VoiceFolder folder = voice::LoadVoiceFolder(dir);
  if (!folder.error.empty()) {
    std::fprintf(stderr, "voice_bench: %s\n", folder.error.c_str());
    return 1;
  }
  std::ifstream in(wordList);
  std::string w;
  std::size_t words = 0, engineCovered = 0, modelCovered = 0, totalUnits = 0;
  while (std::getline(in, w)) {
    if (w.empty()) continue;
    ++words;
    bool engineAll = true, modelAll = true;
    for (const std::string& piece : voice::ReaderPieces(voice::Utf8ToCp1252(w))) {
      segmented = complete = false;
      units = 0;
      engine->SynthWord(piece);
      engineAll = engineAll && (segmented ? complete : units > 0);
      totalUnits += std::size_t(units);
      modelAll = voice::Segment(piece, folder.syllables, folder.endings).complete && modelAll;
    }
    engineCovered += engineAll;
    modelCovered += modelAll;
  }
  if (words == 0) {
    std::fprintf(stderr, "voice_bench: cannot read %s\n", wordList);
    return 1;
  }
  std::printf("bench voice_engine_startup_native: %.1f ms\n", Median(startMs));
  std::printf("bench voice_segmentation_coverage: %.2f %%\n",
              100.0 * double(engineCovered) / double(words));
  std::printf("bench voice_segmentation_coverage_model: %.2f %%\n",
              100.0 * double(modelCovered) / double(words));
  std::printf("bench voice_units_per_word: %.2f units\n", double(totalUnits) / double(words));
  return 0;
}
