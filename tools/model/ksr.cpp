// ksr: how many touches the dictionary saves a keyboard user on a text.
//
//   ksr TEXT_FILE
//
// Types the UTF-8 text key by key through the program's own word engines (PrefixWordEngine,
// the described dictionary, and the ranked engine with the base model), starting each from
// the shipped word list, with a small host of its own over an in-memory platform. A letter is
// one touch, a capital one more (the Shift latch), a blank, a mark or a line end one touch.
// Before each letter of a word the simulated user looks at the first N suggestions and
// touches the word when it is there and the touch saves touches (the word and the blank or
// mark after it cost more than the one touch); the engines learn as they go. Prints
//   bench <name>: <value> <unit>
// for ksr_described_n13, ksr_ranked_n5, ksr_ranked_n13 and ksr_bound_first_letter (every word
// the ranked engine knows offered first after its first letter).
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/PredictionModel.h"
#include "dictionary/RankedWordEngine.h"
#include "dictionary/WordEngine.h"
#include "dictionary/WordFileEncoding.h"
#include "dictionary/WordStore.h"
#include "fake/FakePlatform.h"
#include "platform/WinConstants.h"

using namespace tastiera;

namespace {

constexpr char kWordPath[] = "C:\\tastiera\\VocabAuto.txt";
constexpr char kCountsPath[] = "C:\\tastiera\\VocabAuto.conteggi";

bool IsLetter(char c) { return IsUpperCaseLetter(c) || IsUpperCaseLetter(UpperCase(c)); }
bool IsClosingMark(char c) {
  return c == '.' || c == ',' || c == ':' || c == ';' || c == '?' || c == '!';
}
int TouchesFor(char c) { return IsUpperCaseLetter(c) ? 2 : 1; }

class Host : public IWordEngineHost, public IWordListView {
 public:
  unsigned char key = 0;
  std::string target;
  bool Open() override { return true; }
  bool Capitals() override { return false; }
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

struct Result {
  long touches = 0, plain = 0, mismatches = 0;
};

// One simulated user writing `text` (Windows-1252 paragraphs) with one engine.
Result Run(const std::vector<std::string>& paragraphs, const std::string& wordFile, bool ranked,
           std::size_t rows, std::shared_ptr<const PredictionModel> model) {
  testing::FakePlatform fake;
  fake.files[kWordPath] = wordFile;
  Host host;
  DictionaryState state;
  WordStore store(fake.platform(), [] { return std::string(kWordPath); }, [] { return false; },
                  host);
  store.Load();
  std::unique_ptr<IWordEngine> engine;
  if (ranked) {
    RankedEngineOptions o;
    o.maxRows = rows;
    o.usagePath = [] { return std::string(kCountsPath); };
    o.model = model;
    engine = MakeRankedWordEngine(state, store, host, fake.platform(), o);
  } else {
    engine = std::make_unique<PrefixWordEngine>(state, store, host);
  }
  Result r;
  for (const std::string& text : paragraphs) {
    host.target.clear();
    host.key = vk::kReturn;
    engine->SetMirror("");
    engine->ClearSearch();
    engine->CaptureTextBeforeWord();
    std::size_t i = 0;
    while (i < text.size()) {
      const char c = text[i];
      if (IsLetter(c)) {
        std::size_t e = i;
        while (e < text.size() && IsLetter(text[e])) ++e;
        // The word's start: after a blank, a mark, an apostrophe...
        std::size_t s = i;
        while (s > 0 && IsLetter(text[s - 1])) --s;
        const std::string word = text.substr(s, e - s);
        const std::string typed = text.substr(s, i - s);
        // What a touch on the word saves: the rest of it, and the blank after it.
        bool blankAfter = e < text.size() && text[e] == ' ';
        bool markThenBlank = ranked && e + 1 < text.size() && IsClosingMark(text[e]) &&
                             text[e + 1] == ' ';
        int rest = 0;
        for (std::size_t k = i; k < e; ++k) rest += TouchesFor(text[k]);
        if (blankAfter) rest += 1;
        if (markThenBlank) rest += 1;
        const TypedCase wanted = CaseOfTyped(word);
        const bool caseOk = CasedLikeTyped(word, CaseOfTyped(typed), false) == word ||
                            wanted == TypedCase::kLower;
        const std::string lower = LowerCase(word) + " ";
        int chosen = -1;
        if ((blankAfter || markThenBlank || e == text.size()) && rest > 1 && caseOk) {
          const auto& sug = engine->Suggestions();
          for (std::size_t k = 0; k < sug.size() && k < rows; ++k) {
            if (LowerCase(sug[k]) == lower) {
              chosen = static_cast<int>(k);
              break;
            }
          }
        }
        if (chosen >= 0 && CasedLikeTyped(word, CaseOfTyped(typed), false) == word) {
          ++r.touches;
          engine->Choose(chosen);
          r.plain += rest;
          i = e;
          if (blankAfter) ++i;
          if (markThenBlank) {
            // The mark takes the blank's place.
            ++r.touches;
            host.key = static_cast<unsigned char>(text[i]);
            host.target += text[i];
            engine->TargetTextChanged(host.target);
            i += 2;
          }
          const std::string expected = text.substr(0, i);
          if (host.target.size() < expected.size() ||
              host.target.compare(host.target.size() - expected.size(), expected.size(),
                                  expected) != 0) {
            if (host.target != expected) ++r.mismatches;
            host.target = expected;
            engine->SetMirror(host.target);
          }
          continue;
        }
        // The letter itself.
        r.touches += TouchesFor(c);
        r.plain += TouchesFor(c);
        host.key = static_cast<unsigned char>(c);
        engine->AppendToSearch(c);
        host.target += c;
        engine->TargetTextChanged(host.target);
        ++i;
        continue;
      }
      ++r.touches;
      ++r.plain;
      host.key = static_cast<unsigned char>(c);
      host.target += c;
      engine->TargetTextChanged(host.target);
      if (c == ' ') engine->WordBoundary(' ');
      ++i;
    }
    // The paragraph's line end.
    ++r.touches;
    ++r.plain;
    host.key = vk::kReturn;
    engine->ClearSearch();
  }
  return r;
}

// Every word offered first once its first letter is typed, when the engine knows it.
double Bound(const std::vector<std::string>& paragraphs, const std::string& wordFile,
             const PredictionModel* model) {
  std::set<std::string> known;
  for (const std::string& e : ParseWordFile(wordFile)) {
    std::string k = EntryKey(e);
    k.pop_back();
    if (!k.empty()) known.insert(k);
  }
  long touches = 0, plain = 0;
  for (const std::string& text : paragraphs) {
    std::size_t i = 0;
    while (i < text.size()) {
      if (!IsLetter(text[i])) {
        ++touches;
        ++plain;
        ++i;
        continue;
      }
      std::size_t e = i;
      while (e < text.size() && IsLetter(text[e])) ++e;
      const std::string word = text.substr(i, e - i);
      int cost = 0;
      for (char c : word) cost += TouchesFor(c);
      const bool blank = e < text.size() && text[e] == ' ';
      if (blank) ++cost;
      plain += cost;
      const std::string key = UpperCase(word);
      const bool knownWord = known.count(key) || (model && model->Find(key));
      const int chosen = TouchesFor(word[0]) + 1;
      touches += knownWord && (blank || e == text.size()) && chosen < cost ? chosen : cost;
      known.insert(key);
      i = blank ? e + 1 : e;
    }
    ++touches;
    ++plain;
  }
  return 100.0 * (1.0 - static_cast<double>(touches) / plain);
}

void Print(const char* name, double value, const char* unit) {
  std::printf("bench %s: %.1f %s\n", name, value, unit);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: ksr TEXT_FILE\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "ksr: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::ifstream wf(KSR_WORD_FILE, std::ios::binary);
  std::stringstream wfs;
  wfs << wf.rdbuf();
  const std::string wordFile = wfs.str();
  std::shared_ptr<const PredictionModel> model;
  {
    std::ifstream mf(KSR_MODEL, std::ios::binary);
    std::stringstream ms;
    ms << mf.rdbuf();
    std::string problem;
    if (auto m = PredictionModel::Parse(ms.str(), &problem)) {
      model = std::make_shared<const PredictionModel>(std::move(*m));
    } else {
      std::cerr << "ksr: no base model at " << KSR_MODEL << " (" << problem << ")\n";
    }
  }
  // Paragraphs: lines joined until an empty line; characters with no Windows-1252 form and
  // control characters dropped; runs of blanks made one.
  std::vector<std::string> paragraphs;
  std::string line, para;
  auto flush = [&] {
    std::string clean;
    for (char c : para) {
      if (static_cast<unsigned char>(c) < 32) c = ' ';
      if (c == ' ' && (clean.empty() || clean.back() == ' ')) continue;
      clean += c;
    }
    while (!clean.empty() && clean.back() == ' ') clean.pop_back();
    if (!clean.empty()) paragraphs.push_back(clean);
    para.clear();
  };
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string cp;
    if (auto c = Utf8ToCp1252(line)) {
      cp = *c;
    } else {
      std::istringstream ws(line);
      std::string w;
      while (ws >> w) {
        if (auto cw = Utf8ToCp1252(w)) cp += *cw + " ";
      }
    }
    bool blank = cp.find_first_not_of(" \t") == std::string::npos;
    if (blank) {
      flush();
    } else {
      para += cp + " ";
    }
  }
  flush();

  auto ksr = [](const Result& r) { return 100.0 * (1.0 - static_cast<double>(r.touches) / r.plain); };
  const Result described = Run(paragraphs, wordFile, false, 13, nullptr);
  const Result ranked5 = Run(paragraphs, wordFile, true, 5, model);
  const Result ranked13 = Run(paragraphs, wordFile, true, 13, model);
  Print("ksr_described_n13", ksr(described), "%");
  Print("ksr_ranked_n5", ksr(ranked5), "%");
  Print("ksr_ranked_n13", ksr(ranked13), "%");
  Print("ksr_bound_first_letter", Bound(paragraphs, wordFile, model.get()), "%");
  std::fprintf(stderr, "ksr: %ld touches without suggestions; texts that differed after a choice: %ld %ld %ld\n",
               described.plain, described.mismatches, ranked5.mismatches, ranked13.mismatches);
  return 0;
}
