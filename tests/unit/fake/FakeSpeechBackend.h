#pragma once
// A stand-in for the speech engine. Its calls go into the recording fake's call log, in order
// with the pumps and sleeps of the platform: "synth" (text), "playbuf" (a = size),
// "closeplayer". A play lets the message loop run once, as the engine does while it waits for
// the end of the sound, so `FakePlatform::onPump` can touch a key during a play.
#include <map>
#include <optional>
#include <string>

#include "fake/FakePlatform.h"
#include "speech/frontend/SpeechBackend.h"

namespace tastiera::testing {

class FakeSpeechBackend : public ISpeechBackend {
 public:
  explicit FakeSpeechBackend(FakePlatform& platform) : platform_(platform) {}

  std::map<std::string, std::string> symbols;  // the symbol list: key -> spoken name
  std::uint8_t lookupFound = 0;
  std::uint8_t notInTables = 0;
  std::string symbolName;
  std::string textToApostrophe;
  bool inPlay = false;  // a play is in progress (for onPump hooks)

  // The texts handed to SynthWord and the sizes handed to PlayBuffer, from the call log.
  std::vector<std::string> Synthesized() const {
    std::vector<std::string> out;
    for (const Call& c : platform_.CallsOf("synth")) out.push_back(c.text);
    return out;
  }
  std::vector<std::string> Played() const {  // the word whose samples each play held
    std::vector<std::string> out;
    for (const Call& c : platform_.CallsOf("playbuf")) out.push_back(c.text);
    return out;
  }

  std::int32_t SynthWord(const std::string& text) override {
    platform_.calls.push_back({"synth", 0, 0, 0, 0, text});
    lastWord_ = text;
    unitEnd_ = 56 + 100 * static_cast<std::int32_t>(text.size());
    writePos_ = unitEnd_ + 11;
    return writePos_;
  }
  std::int32_t WritePos() const override { return writePos_; }
  std::int32_t UnitEnd() const override { return unitEnd_; }
  void PlayBuffer(std::int32_t size) override {
    platform_.calls.push_back({"playbuf", 0, static_cast<unsigned>(size), 0, 0, lastWord_});
    inPlay = true;
    platform_.ProcessMessages();
    inPlay = false;
  }
  void ClosePlayer() override { platform_.calls.push_back({"closeplayer", 0, 0, 0, 0, {}}); }

  std::optional<std::string> FindSymbol(const std::string& key) override {
    auto it = symbols.find(key);
    lookupFound = it != symbols.end() ? 1 : 0;
    if (it == symbols.end()) return std::nullopt;
    return it->second;
  }
  std::uint8_t LookupFound() const override { return lookupFound; }
  void SetLookupFound(std::uint8_t value) override { lookupFound = value; }
  std::uint8_t NotInTables() const override { return notInTables; }
  void SetSymbolName(const std::string& name) override { symbolName = name; }
  void SetTextToApostrophe(const std::string& text) override { textToApostrophe = text; }
  std::uint32_t WordPause() const override { return 10; }

 private:
  FakePlatform& platform_;
  std::string lastWord_;
  std::int32_t writePos_ = 45;
  std::int32_t unitEnd_ = 0;
};

}  // namespace tastiera::testing
