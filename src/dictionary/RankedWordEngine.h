#pragma once
// Ranked suggestions, the dictionary's second way of suggesting (the setting "Suggerimenti"):
// the words most likely here first (the user's own counts of use and recency, then the base
// model of Italian that ships with the program), at most a given number of rows, the next word
// offered before its first letter, and words ended the way Italian ends them (an elided
// article, a quote or a bracket). It sits beside PrefixWordEngine over the same WordStore and
// the same host; the word file keeps its one form.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "base/AppState.h"
#include "dictionary/WordEngine.h"
#include "dictionary/WordStore.h"
#include "platform/Platform.h"

namespace tastiera {

// The base model: how often Italian words, and words after other words, occur in ordinary
// Italian text. Read-only; built by the build, shipped beside the program.
class PredictionModel;

// Reads the base model at `path`. Null when there is none or it cannot be read; `*problem` then
// holds an Italian message for the user when the file exists but is damaged (empty when it is
// simply missing). Ranked suggestions work without it, from the user's own counts only.
std::shared_ptr<const PredictionModel> LoadPredictionModel(Platform& platform,
                                                           const std::string& path,
                                                           std::string* problem);

struct RankedEngineOptions {
  // At most this many suggestions are shown.
  std::size_t maxRows = 13;
  // The side file of the user's counts, recency and word pairs, beside the word file; given
  // when it is needed (the program folder is known only once the program has started).
  std::function<std::string()> usagePath;
  // May be null: the user's counts only.
  std::shared_ptr<const PredictionModel> model;
};

std::unique_ptr<IWordEngine> MakeRankedWordEngine(DictionaryState& state, WordStore& store,
                                                  IWordEngineHost& host, Platform& platform,
                                                  RankedEngineOptions options);

}  // namespace tastiera
