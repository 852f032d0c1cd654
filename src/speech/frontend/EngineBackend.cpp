#include "speech/frontend/EngineBackend.h"

#include "speech/backend/SpeechEngine.h"

namespace tastiera {

std::int32_t EngineBackend::SynthWord(const std::string& text) { return engine_.SynthWord(text); }
std::int32_t EngineBackend::WritePos() const { return engine_.State().WritePos; }
std::int32_t EngineBackend::UnitEnd() const { return engine_.State().UnitEnd; }
void EngineBackend::PlayBuffer(std::int32_t size) { engine_.PlayBuffer(size); }
void EngineBackend::ClosePlayer() { engine_.ClosePlayer(); }
std::optional<std::string> EngineBackend::FindSymbol(const std::string& key) {
  return engine_.LookupSymbol(key);
}
std::uint8_t EngineBackend::LookupFound() const { return engine_.State().LookupFound; }
void EngineBackend::SetLookupFound(std::uint8_t value) { engine_.State().LookupFound = value; }
std::uint8_t EngineBackend::NotInTables() const { return engine_.State().NotInTables; }
void EngineBackend::SetSymbolName(const std::string& name) { engine_.State().SymbolName = name; }
void EngineBackend::SetTextToApostrophe(const std::string& text) {
  engine_.State().TextToApostrophe = text;
}
std::uint32_t EngineBackend::WordPause() const { return engine_.State().WordPause; }

}  // namespace tastiera
