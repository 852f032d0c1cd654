// Figures of the speech engine on the program folder's full voice (dist/tastiera, or the folder
// given), natively:
//   - engine start-up (default.txt, header template, 20 databases, three enciphered index
//     tables), median of 15 starts;
//   - one spelled key: SynthWord and the WAV written for the key's code word, median;
//   - the process's peak resident memory after start-up and after spelling 200 keys.
// Exits non-zero when the folder has no voice or the engine reports a problem with it.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "NativePlatform.h"
#include "speech/backend/SpeechEngine.h"

using namespace tastiera;

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double PeakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) / 1024.0;
}

struct Ui : IUserInterface {
  int problems = 0;
  void ShowError(const std::string& m) override {
    ++problems;
    std::fprintf(stderr, "speech_engine_bench: %s\n", m.c_str());
  }
  void SetCursor(CursorShape) override {}
};

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : "dist/tastiera";
  char resolved[PATH_MAX];
  if (!realpath(dir.c_str(), resolved)) {
    std::fprintf(stderr, "speech_engine_bench: no program folder at %s\n", dir.c_str());
    return 1;
  }
  std::string program = resolved;
  for (char& c : program) {
    if (c == '/') c = '\\';
  }
  program += "\\tastiera.exe";

  tools::NativePlatform native;
  Ui ui;
  Platform platform{native, native, native, native, native, ui, native, native, native};
  using Clock = std::chrono::steady_clock;
  std::vector<double> starts;
  for (int i = 0; i < 15; ++i) {
    speech::SpeechEngine engine(platform);
    const auto t0 = Clock::now();
    engine.Start(program);
    starts.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    if (ui.problems) return 1;
    if (engine.State().SyllableTable.count == 0 || engine.State().WordDb.Empty()) {
      std::fprintf(stderr, "speech_engine_bench: %s holds no voice\n", dir.c_str());
      return 1;
    }
  }
  std::printf("bench speech_engine_startup_median: %.2f ms\n", Median(starts));

  speech::SpeechEngine engine(platform);
  engine.Start(program);
  std::printf("bench speech_engine_peak_rss_after_startup: %.1f MB\n", PeakRssMb());
  const char* keys[] = {"ALET ", "BLET ", "HACCA ", "EMAISCACC ", "PESCL ", "DOMAND ",
                        "TONDAAP ", "EURO ",  "SETTE ", "ZLET "};
  std::vector<double> spells;
  for (int i = 0; i < 200; ++i) {
    const auto t0 = Clock::now();
    engine.SynthWord(keys[i % 10]);
    engine.PlayBuffer(engine.State().UnitEnd + engine.State().WritePos);
    spells.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  if (ui.problems) return 1;
  std::printf("bench speech_spell_key_median: %.3f ms\n", Median(spells));
  std::printf("bench speech_engine_peak_rss_after_200_keys: %.1f MB\n", PeakRssMb());
  return 0;
}
