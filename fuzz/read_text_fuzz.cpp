// ReadText on arbitrary bytes, with an engine stand-in behind it that checks what it is given,
// and keys "touched" from inside the message loop at points the input chooses.
//
// Input: byte 0 = flags (bit 0 spelling on, bit 1 '#' and '°' listed as symbols, bit 2 the word
// is in no sample table); byte 1 = the pump at which a nested reading starts (0 = none); byte 2
// = how many bytes of the rest that nested reading takes from the end; the rest = the text.
//
// Invariants: nothing is written past the phrase list; every word handed to synthesis is
// non-empty and has no lower-case ASCII letter except the lone "lll "; plays only follow a
// synthesis and only while spelling is on; a text handed over from inside a reading is never
// read there (readings do not nest), and after the hand-over the engine gets exactly the words
// of that text: the older reading hands it nothing more.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "platform/Platform.h"
#include "speech/frontend/Reader.h"
#include "speech/frontend/SpeechBackend.h"

namespace {

using namespace tastiera;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "read_text_fuzz: broken: %s\n", what);
    std::abort();
  }
}

class Engine : public ISpeechBackend {
 public:
  std::uint8_t notInTables = 0;
  bool listSymbols = false;
  const std::uint8_t* spellingOn = nullptr;
  int depth = 0;          // 1 while the nested ReadText call runs
  bool synthesized = false;
  int words = 0;

  std::int32_t SynthWord(const std::string& text) override {
    Check(!text.empty(), "an empty word reached synthesis");
    if (text != "lll ") {
      for (const char c : text) Check(!(c >= 'a' && c <= 'z'), "a lower-case word reached synthesis");
    }
    Check(depth == 0, "a reading ran inside another one");
    synthesized = true;
    ++words;
    writePos_ = 45 + static_cast<std::int32_t>(text.size() % 1000);
    unitEnd_ = writePos_ - 1;
    return writePos_;
  }
  std::int32_t WritePos() const override { return writePos_; }
  std::int32_t UnitEnd() const override { return unitEnd_; }
  void PlayBuffer(std::int32_t size) override {
    Check(synthesized, "a play without a synthesis before it");
    Check(*spellingOn == 1, "a play while spelling is off");
    Check(size == unitEnd_ + writePos_, "the play's size is not UnitEnd + WritePos");
    Check(depth == 0, "a reading played inside another one");
    if (pump) pump->ProcessMessages();
  }
  void ClosePlayer() override {}
  std::optional<std::string> FindSymbol(const std::string& key) override {
    const bool hit = listSymbols && (key == "#" || key == "\xb0" || key == "|");
    lookupFound_ = hit ? 1 : 0;
    if (!hit) return std::nullopt;
    return std::string("simbolo");
  }
  std::uint8_t LookupFound() const override { return lookupFound_; }
  void SetLookupFound(std::uint8_t v) override { lookupFound_ = v; }
  std::uint8_t NotInTables() const override { return notInTables; }
  void SetSymbolName(const std::string&) override {}
  void SetTextToApostrophe(const std::string&) override {}
  std::uint32_t WordPause() const override { return 10; }
  IMessagePump* pump = nullptr;

 private:
  std::int32_t writePos_ = 45;
  std::int32_t unitEnd_ = 0;
  std::uint8_t lookupFound_ = 0;
};

class Pump : public IMessagePump {
 public:
  int nestAt = 0;                // the pump that runs `nested`
  std::function<void()> nested;  // runs once, inside that pump
  int count = 0;
  void ProcessMessages() override {
    if (++count == nestAt && nested) {
      auto hook = std::move(nested);
      nested = nullptr;
      hook();
    }
  }
  void Sleep(unsigned ms) override { Check(ms == 5, "the wait before a phrase is not 5 ms"); }
  std::uint64_t TickCount() override { return 0; }
};

}  // namespace

namespace {

// How many words a reader hands to synthesis for a text read alone.
// The engine as the input's flag byte sets it up (bit 0 spelling on, bit 1 symbols listed,
// bit 2 words in no sample table).
void SetUp(Engine& engine, std::uint8_t& spellingOn, std::uint8_t flags) {
  spellingOn = flags & 1;
  engine.listSymbols = (flags & 2) != 0;
  engine.notInTables = (flags & 4) ? 1 : 0;
  engine.spellingOn = &spellingOn;
}

int WordsReadAlone(const std::string& text, std::uint8_t flags) {
  Pump pump;
  Engine engine;
  std::uint8_t spellingOn = 0;
  SetUp(engine, spellingOn, flags);
  TextReader reader(pump, engine, spellingOn);
  reader.SetFillerDraw(FillerDraw([] { return std::string("12:34:56"); }, 1));
  reader.ReadText(text);
  return engine.words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::uint8_t flags = data[0];
  const std::uint8_t nestAt = data[1];
  const std::uint8_t nestLen = data[2];
  const std::string text(reinterpret_cast<const char*>(data) + 3, size - 3);
  const std::string nestedText = text.substr(text.size() - std::min<std::size_t>(nestLen, text.size()));

  Pump pump;
  Engine engine;
  std::uint8_t spellingOn = 0;
  SetUp(engine, spellingOn, flags);
  engine.pump = &pump;
  TextReader reader(pump, engine, spellingOn);
  reader.SetFillerDraw(FillerDraw([] { return std::string("12:34:56"); }, 1));

  bool handedOver = false;
  int wordsBefore = 0;
  pump.nestAt = nestAt;
  pump.nested = [&] {
    engine.depth = 1;
    reader.ReadText(nestedText);
    engine.depth = 0;
    handedOver = !nestedText.empty();
    wordsBefore = engine.words;
  };
  reader.ReadText(text);
  Check(reader.PhraseList.size() == TextReader::kPhraseSlots + 1, "the phrase list changed size");
  Check(reader.PhraseIndex >= 0 && reader.PhraseIndex <= TextReader::kPhraseSlots + 1,
        "PhraseIndex left the list");
  if (handedOver) {
    Check(engine.words - wordsBefore == WordsReadAlone(nestedText, flags),
          "after a hand-over the engine did not get exactly the newer text's words");
  }
  return 0;
}
