// readtext: prints what the reading routine makes of a text. First the phrases that phrase
// building stores, then the words handed to the speech engine's SynthWord, one per line, as C
// string literals. The text is taken as Windows-1252 bytes.
//
//   readtext [--symbols FILE] [--seed N] [--time TEXT] [--utf8] (TEXT... | --file FILE | -)
//
// See docs/DEVELOPING.md ("The speech front end's tool") for the options.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "SymbolFile.h"
#include "platform/Platform.h"
#include "speech/frontend/Reader.h"
#include "speech/frontend/SpeechBackend.h"

namespace {

using tastiera::tools::CEscape;

// Nothing to pump and no reason to wait outside the program.
class NoMessages : public tastiera::IMessagePump {
 public:
  void ProcessMessages() override {}
  void Sleep(unsigned) override {}
  std::uint64_t TickCount() override { return 0; }
};

// An engine that lays nothing and keeps each word it is given.
class RecordingEngine : public tastiera::ISpeechBackend {
 public:
  explicit RecordingEngine(std::map<std::string, std::string> symbols) : symbols_(std::move(symbols)) {}
  std::vector<std::string> words;
  std::int32_t SynthWord(const std::string& text) override {
    words.push_back(text);
    return 45;
  }
  std::int32_t WritePos() const override { return 45; }
  std::int32_t UnitEnd() const override { return 0; }
  void PlayBuffer(std::int32_t) override {}
  void ClosePlayer() override {}
  std::optional<std::string> FindSymbol(const std::string& key) override {
    const auto it = symbols_.find(key);
    lookupFound_ = it != symbols_.end() ? 1 : 0;
    if (it == symbols_.end()) return std::nullopt;
    return it->second;
  }
  std::uint8_t LookupFound() const override { return lookupFound_; }
  void SetLookupFound(std::uint8_t v) override { lookupFound_ = v; }
  std::uint8_t NotInTables() const override { return 0; }
  void SetSymbolName(const std::string&) override {}
  void SetTextToApostrophe(const std::string&) override {}
  std::uint32_t WordPause() const override { return 10; }

 private:
  std::map<std::string, std::string> symbols_;
  std::uint8_t lookupFound_ = 0;
};

bool ReadWhole(const std::string& path, std::string* bytes) {
  std::ifstream in;
  if (path == "-") {
    *bytes = std::string(std::istreambuf_iterator<char>(std::cin), {});
    return true;
  }
  in.open(path, std::ios::binary);
  if (!in) return false;
  *bytes = std::string(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

int Usage() {
  std::fprintf(stderr,
               "uso: readtext [--symbols FILE] [--seed N] [--time TESTO] [--utf8] "
               "(TESTO... | --file FILE | -)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string symbolsPath, textPath, timeText;
  bool haveText = false, utf8 = false, seeded = false, haveTime = false;
  std::uint32_t seed = 0;
  std::string text;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    if (a == "--symbols") {
      if (!value(&symbolsPath)) return Usage();
    } else if (a == "--file") {
      if (!value(&textPath)) return Usage();
    } else if (a == "--seed") {
      std::string s;
      if (!value(&s)) return Usage();
      char* end = nullptr;
      const unsigned long v = std::strtoul(s.c_str(), &end, 10);
      if (s.empty() || *end != '\0') {
        std::fprintf(stderr, "readtext: il seme deve essere un numero intero: %s\n", s.c_str());
        return 2;
      }
      seed = static_cast<std::uint32_t>(v);
      seeded = true;
    } else if (a == "--time") {
      if (!value(&timeText)) return Usage();
      haveTime = true;
    } else if (a == "--utf8") {
      utf8 = true;
    } else if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else if (a == "-") {
      textPath = "-";
    } else {
      if (haveText) text += ' ';
      text += a;
      haveText = true;
    }
  }
  if (!textPath.empty()) {
    if (haveText) return Usage();
    if (!ReadWhole(textPath, &text)) {
      std::fprintf(stderr, "readtext: non posso leggere il file %s\n", textPath.c_str());
      return 1;
    }
  } else if (!haveText) {
    return Usage();
  }
  if (utf8) {
    std::string converted;
    if (!tastiera::tools::Utf8ToWindows1252(text, &converted)) {
      std::fprintf(stderr,
                   "readtext: il testo non e' UTF-8 valido o contiene caratteri fuori dalla "
                   "codifica Windows-1252\n");
      return 1;
    }
    text = converted;
  }

  std::map<std::string, std::string> symbols;
  if (!symbolsPath.empty()) {
    std::string bytes;
    if (!ReadWhole(symbolsPath, &bytes)) {
      std::fprintf(stderr, "readtext: non posso leggere il file dei simboli %s\n",
                   symbolsPath.c_str());
      return 1;
    }
    tastiera::tools::SymbolFile f = tastiera::tools::ParseSymbolFile(bytes, symbolsPath);
    for (const std::string& p : f.problems) std::fprintf(stderr, "readtext: %s\n", p.c_str());
    symbols = std::move(f.symbols);
  }

  NoMessages pump;
  RecordingEngine engine(std::move(symbols));
  const std::uint8_t spellingOn = 0;
  tastiera::TextReader reader(pump, engine, spellingOn);
  if (seeded || haveTime) {
    // A fixed draw: the seed, and the clock text (00:00:00 unless given).
    const std::string clock = haveTime ? timeText : "00:00:00";
    reader.SetFillerDraw(tastiera::FillerDraw([clock] { return clock; }, seed));
  }
  reader.ReadText(text);
  // No key touches this reading, so it has run to its end: PhraseIndex is one past the last.
  for (std::int32_t i = 1; i < reader.PhraseIndex; ++i)
    std::printf("phrase \"%s\"\n", CEscape(reader.PhraseList[static_cast<std::size_t>(i)]).c_str());
  for (const std::string& w : engine.words)
    std::printf("word \"%s\"\n", CEscape(w).c_str());
  return std::ferror(stdout) ? 1 : 0;
}
