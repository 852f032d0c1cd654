#pragma once
// A host for driving a word engine with no window (the ksr tool, benchmarks, tests): it keeps
// the text the target was given, tells the key being delivered and shows nothing. Override
// what a caller wants to watch.
#include <cstddef>
#include <string>
#include <vector>

#include "dictionary/WordEngine.h"
#include "dictionary/WordStore.h"

namespace tastiera {

class WindowlessEngineHost : public IWordEngineHost, public IWordListView {
 public:
  unsigned char key = 0;
  bool capitals = false;
  std::string target;  // what the target was given

  bool Open() override { return true; }
  bool Capitals() override { return capitals; }
  unsigned char KeyInDelivery() override { return key; }
  void ShowSearchText(const std::string&) override {}
  void ShowSuggestions(const std::vector<std::string>&) override {}
  void RemoveSuggestion(std::size_t) override {}
  void ShowTargetText(const std::string&) override {}
  void ShowTargetStatus(const std::string&) override {}
  void ShowTextBeforeWord(const std::string&) override {}
  void ShowCandidate(const std::string&) override {}
  void ShowAddResult(const std::string&) override {}
  void OfferUndo() override {}
  void ReplaceTargetText(const std::string& text, bool) override { target = text; }
  void MoveTargetCaretToEnd() override {}
  void LetMessagesIn() override {}
  void CorrectionInterrupted() override {}
  void ShowWords(const std::vector<std::string>&) override {}
  void ShowWordAdded(const std::string&) override {}
};

}  // namespace tastiera
