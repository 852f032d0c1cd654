// Placeholder until the ranked engine lands: it suggests as PrefixWordEngine does.
#include "dictionary/RankedWordEngine.h"

namespace tastiera {

class PredictionModel {};

std::shared_ptr<const PredictionModel> LoadPredictionModel(Platform&, const std::string&,
                                                           std::string* problem) {
  if (problem) problem->clear();
  return nullptr;
}

std::unique_ptr<IWordEngine> MakeRankedWordEngine(DictionaryState& state, WordStore& store,
                                                  IWordEngineHost& host, Platform&,
                                                  RankedEngineOptions) {
  return std::make_unique<PrefixWordEngine>(state, store, host);
}

}  // namespace tastiera
