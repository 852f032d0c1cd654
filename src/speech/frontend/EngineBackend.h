#pragma once
// The reader's engine interface on the program's speech engine.
#include "speech/frontend/SpeechBackend.h"

namespace tastiera {

namespace speech {
class SpeechEngine;
}

class EngineBackend : public ISpeechBackend {
 public:
  explicit EngineBackend(speech::SpeechEngine& engine) : engine_(engine) {}

  std::int32_t SynthWord(const std::string& text) override;
  std::int32_t WritePos() const override;
  std::int32_t UnitEnd() const override;
  void PlayBuffer(std::int32_t size) override;
  void ClosePlayer() override;
  std::optional<std::string> FindSymbol(const std::string& key) override;
  std::uint8_t LookupFound() const override;
  void SetLookupFound(std::uint8_t value) override;
  std::uint8_t NotInTables() const override;
  void SetSymbolName(const std::string& name) override;
  void SetTextToApostrophe(const std::string& text) override;
  std::uint32_t WordPause() const override;

 private:
  speech::SpeechEngine& engine_;
};

}  // namespace tastiera
