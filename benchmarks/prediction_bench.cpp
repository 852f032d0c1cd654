// Figures for ranked suggestions with a realistic list and the shipped base model: Debian's
// Italian word list (/usr/share/dict/italian, package witalian, 116,758 words) as the word
// file, and the base model the build makes (build/model/Italiano.modello, scripts/build.sh).
//
// Prints, one a line, `bench <name>: <value> <unit>`:
//   - prediction_model_load: reading and checking the base model's file (median of 7);
//   - predict_per_keystroke_116k (median) and predict_per_keystroke_116k_p99: the ranked
//     engine's whole work for one key of a word, the letter added to the search text and the
//     mirror's new text, through IWordEngine as the dictionary window hands them over; the
//     words are drawn by the model's own frequencies with a fixed seed and learned at every
//     blank, so the user's counts grow as they go; the word boundaries (which also offer the
//     next words) are timed apart as predict_next_word_116k.
// Build with optimisation (the build scripts use RelWithDebInfo) for meaningful figures.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "dictionary/PredictionModel.h"
#include "dictionary/RankedWordEngine.h"
#include "dictionary/WindowlessEngineHost.h"
#include "dictionary/WordEngine.h"
#include "dictionary/WordFileEncoding.h"
#include "dictionary/WordList.h"
#include "dictionary/WordStore.h"
#include "fake/FakePlatform.h"

using namespace tastiera;
using Clock = std::chrono::steady_clock;

namespace {

const char kSource[] = "/usr/share/dict/italian";
constexpr char kWordPath[] = "C:\\tastiera\\VocabAuto.txt";
constexpr char kCountsPath[] = "C:\\tastiera\\VocabAuto.conteggi";

double MicrosSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

void Print(const char* name, double value, const char* unit) {
  std::printf("bench %s: %.3f %s\n", name, value, unit);
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "prediction_bench: FAILED: %s\n", what.c_str());
  std::exit(1);
}

std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(std::string(path) + " not found (scripts/build.sh makes it)");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using Host = WindowlessEngineHost;

}  // namespace

int main() {
  // The base model: read and checked as the program does at start-up.
  std::vector<double> loads;
  std::shared_ptr<const PredictionModel> model;
  for (int i = 0; i < 7; ++i) {
    const auto t0 = Clock::now();
    const std::string bytes = ReadAll(TASTIERA_MODEL);
    std::string problem;
    std::optional<PredictionModel> m = PredictionModel::Parse(bytes, &problem);
    loads.push_back(MicrosSince(t0));
    if (!m) Fail(std::string(TASTIERA_MODEL) + ": " + problem);
    model = std::make_shared<const PredictionModel>(std::move(*m));
  }
  Print("prediction_model_load", Percentile(loads, 0.5) / 1000.0, "ms");

  // The word file as the program writes it.
  std::vector<std::string> words;
  {
    std::ifstream src(kSource, std::ios::binary);
    if (!src) Fail(std::string(kSource) + " not found (Debian package witalian)");
    std::string line;
    while (std::getline(src, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::optional<std::string> cp = Utf8ToCp1252(line);
      if (line.empty() || !cp) continue;
      words.push_back(UpperCase(*cp) + " ");
    }
  }
  if (words.size() < 100000) Fail(std::string("too few words in ") + kSource);

  testing::FakePlatform fake;
  fake.files[kWordPath] = SerialiseWordFile(words);
  Host host;
  DictionaryState state;
  WordStore store(fake.platform(), [] { return std::string(kWordPath); }, [] { return false; },
                  host);
  store.Load();
  RankedEngineOptions options;
  options.maxRows = 13;
  options.usagePath = [] { return std::string(kCountsPath); };
  options.model = model;
  std::unique_ptr<IWordEngine> engine =
      MakeRankedWordEngine(state, store, host, fake.platform(), options);

  // Words as Italian text has them: drawn by the model's counts.
  std::vector<double> weights(model->Size());
  for (std::uint32_t i = 0; i < model->Size(); ++i) weights[i] = model->Count(i);
  std::mt19937 rng(12345);
  std::discrete_distribution<std::uint32_t> draw(weights.begin(), weights.end());
  std::vector<double> keys, boundaries;
  for (int w = 0; w < 3000; ++w) {
    const std::string word = LowerCase(std::string(model->Word(draw(rng))));
    // Elisions, and the starts of sentences and clauses, are context, no words to type.
    if (word.back() == '\'' || word == kSentenceStart || word == kClauseStart) continue;
    for (char c : word) {
      const auto t0 = Clock::now();
      host.key = static_cast<unsigned char>(c);
      engine->AppendToSearch(c);
      host.target += c;
      engine->TargetTextChanged(host.target);
      keys.push_back(MicrosSince(t0));
    }
    const auto t0 = Clock::now();
    host.key = ' ';
    host.target += ' ';
    engine->TargetTextChanged(host.target);
    engine->WordBoundary(' ');
    boundaries.push_back(MicrosSince(t0));
    if (host.target.size() > 2000) host.target.erase(0, 1000);
  }
  Print("predict_per_keystroke_116k", Percentile(keys, 0.5), "us");
  Print("predict_per_keystroke_116k_p99", Percentile(keys, 0.99), "us");
  Print("predict_next_word_116k", Percentile(boundaries, 0.5), "us");
  return 0;
}
