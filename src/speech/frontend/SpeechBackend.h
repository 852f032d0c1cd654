#pragma once
// What the reading routine needs from the speech engine, and nothing more. The engine (word
// synthesis, the sample buffer, the player, the word databases) implements it; the unit tests,
// the fuzz target and the command-line tool pass small stand-ins.
//
// Every call is made on the user-interface thread. SynthWord and PlayBuffer may let the message
// loop run, so a key touched meanwhile can start a newer reading from inside them.
#include <cstdint>
#include <optional>
#include <string>

namespace tastiera {

class ISpeechBackend {
 public:
  virtual ~ISpeechBackend() = default;

  // --- synthesis and playback
  // Lays the samples of one word text (upper case, as the reader hands it over) in the sample
  // buffer from its first data cell on; returns WritePos.
  virtual std::int32_t SynthWord(const std::string& text) = 0;
  // The engine's positions after the last SynthWord; the reader plays UnitEnd + WritePos.
  virtual std::int32_t WritePos() const = 0;
  virtual std::int32_t UnitEnd() const = 0;
  // Writes the buffer as BUFFER21.WAV, plays it and returns when the play has ended (or was cut
  // by a newer reading that closed the player).
  virtual void PlayBuffer(std::int32_t size) = 0;
  // Closes the engine's media player: the sound in progress stops at once.
  virtual void ClosePlayer() = 0;

  // --- the symbol list (simb_spe) and the flags shared with synthesis
  // Exact whole-key lookup in the symbol list. Returns the value of the first matching record
  // and sets LookupFound to 1; without a match returns nullopt and sets LookupFound to 0.
  virtual std::optional<std::string> FindSymbol(const std::string& key) = 0;
  virtual std::uint8_t LookupFound() const = 0;
  virtual void SetLookupFound(std::uint8_t value) = 0;
  // 1 when the last word looked for in the sample index tables was in none of them.
  virtual std::uint8_t NotInTables() const = 0;
  // The spoken name of the symbol found by the last successful symbol marking (empty after an
  // unsuccessful one); synthesis reads it.
  virtual void SetSymbolName(const std::string& name) = 0;
  // The spaced text up to and including the latest apostrophe of the phrase being spaced;
  // synthesis uses it as a fallback word form.
  virtual void SetTextToApostrophe(const std::string& text) = 0;

  // --- settings
  // The pause between words in milliseconds (10 after engine start-up); the reader waits half
  // of it before each phrase.
  virtual std::uint32_t WordPause() const = 0;
};

}  // namespace tastiera
