// Figures for the reading routine's own work, without the engine behind it (an engine that
// lays nothing) and without the fixed 5 ms wait before each phrase (a clock-free pump):
//   - reader_key_front_end_median: one key's code word, from ReadText's entry to the word handed
//     to SynthWord (median over every code word of the keyboards, many rounds);
//   - reader_text_front_end_per_char: a paragraph of Italian prose with numbers, acronyms and
//     punctuation, per character of text (median of rounds).
// Each run checks what the reader made (the words it handed over), so a broken reader fails.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "speech/frontend/Reader.h"
#include "speech/frontend/SpeechBackend.h"

using Clock = std::chrono::steady_clock;

namespace {

class NoMessages : public tastiera::IMessagePump {
 public:
  int pumps = 0;
  void ProcessMessages() override { ++pumps; }
  void Sleep(unsigned) override {}
  std::uint64_t TickCount() override { return 0; }
};

class NullEngine : public tastiera::ISpeechBackend {
 public:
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
    // A symbol list of the size simb_spe has, searched linearly as the engine does.
    static const char* const kSymbols[] = {"#", "@", "%", "&", "*", "+", "=", "<", ">", "|",
                                           "\\", "/", "$", "\x80", "\xa7", "\xb0", "~", "[",
                                           "]", "{", "}", "\xa3", "\xa9", "\xae"};
    for (const char* s : kSymbols) {
      if (key == s) {
        found_ = 1;
        return std::string("simbolo");
      }
    }
    found_ = 0;
    return std::nullopt;
  }
  std::uint8_t LookupFound() const override { return found_; }
  void SetLookupFound(std::uint8_t v) override { found_ = v; }
  std::uint8_t NotInTables() const override { return 0; }
  void SetSymbolName(const std::string&) override {}
  void SetTextToApostrophe(const std::string&) override {}
  std::uint32_t WordPause() const override { return 10; }

 private:
  std::uint8_t found_ = 0;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "reader_bench: FAILED: %s\n", what.c_str());
  std::exit(1);
}

}  // namespace

int main() {
  const std::vector<std::string> codeWords = {
      "alet ",    "blet ",   "clet ",    "dlet ",     "elet ",    "flet ",     "glet ",
      "ilet ",    "jlet ",   "klet ",    "llet ",     "mlet ",    "nlet ",     "olet ",
      "plet ",    "qlet ",   "rlet ",    "slet ",     "tlet ",    "ulet ",     "vlet ",
      "wlet ",    "xlet ",   "ylet ",    "zlet ",     "hacca ",   "aacc ",     "emaiscacc ",
      "imaiscacc ", "oacc ", "uacc ",    "zero ",     "uno ",     "due ",      "tre ",
      "quattro ", "cinque ", "sei ",     "sette ",    "otto ",    "nove ",     "pescl ",
      "at ",      "cnclt ",  "dollr ",   "percent ",  "apice ",   "ecomm ",    "asterisc ",
      "per ",     "diviso ", "sslascia ", "barsinis ", "brdrt ",  "tondaap ",  "tondach ",
      "qdrap ",   "qdrch ",  "grfap ",   "grfch ",    "meno ",    "undersc ",  "piu ",
      "uguale ",  "virgola ", "punto ",  "puntvirg ", "duepunt ", "apstrf ",   "virgolet ",
      "minore ",  "magg ",   "domand ",  "domand  ",  "tilde ",   "euro "};
  NoMessages pump;
  NullEngine engine;
  const std::uint8_t spellingOn = 1;
  tastiera::TextReader reader(pump, engine, spellingOn);
  reader.SetFillerDraw(tastiera::FillerDraw([] { return std::string("12:00:00"); }, 1));

  std::vector<double> keyMicros;
  for (int round = 0; round < 200; ++round) {
    for (const std::string& w : codeWords) {
      engine.words.clear();
      const auto t0 = Clock::now();
      reader.ReadText(w);
      keyMicros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
      std::string upper = w.substr(0, w.find(' ') + 1);
      for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
      if (engine.words.size() != 1 || engine.words[0] != upper) Fail("the code word " + w + " was not handed over as " + upper);
    }
  }

  const std::string paragraph =
      "Il 3 maggio 2024, alle 10.30, l'assemblea dell'ONU ha approvato (con 121 voti a favore) "
      "la risoluzione n\xb0 78/2: \"Pace e sviluppo\". Il PIL \xe8 cresciuto del 2,5% rispetto al "
      "1.000.000 previsto; perch\xe9? Secondo il 2\xb0 rapporto della BCE, E. Rossi e la CGIL "
      "chiedono pi\xf9 fondi... Ciao, come stai? Bene! La citt\xe0 di ROMA ospita il 21\xb0 "
      "vertice \xab sul clima \xbb e l'ex-ministro \x93Verdi\x94 parler\xe0 alle 007.";
  std::vector<double> perChar;
  for (int round = 0; round < 300; ++round) {
    engine.words.clear();
    const auto t0 = Clock::now();
    reader.ReadText(paragraph);
    perChar.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count() /
                      static_cast<double>(paragraph.size()));
    if (engine.words.size() < 10) Fail("the paragraph gave too few words");
  }
  std::printf("bench reader_key_front_end_median: %.3f us\n", Median(keyMicros));
  std::printf("bench reader_text_front_end_per_char: %.3f us\n", Median(perChar));
  return 0;
}
