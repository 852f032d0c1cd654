// ksr: how many touches the dictionary saves a keyboard user on a text.
//
//   ksr TEXT_FILE
//
// Types the UTF-8 text key by key through the program's own word engines (PrefixWordEngine,
// the described dictionary, and the ranked engine with the base model), starting each from
// the shipped word list, with a small host of its own over an in-memory platform. A letter is
// one touch, a capital one more (the Shift latch), a blank, a mark or a line end one touch; a
// capital the engine writes by itself (the ranked engine's at a sentence's start) costs none.
// Before each letter of a word the simulated user looks at the first N suggestions and
// touches the word when it is there and the touch saves touches (the word and the blank or
// mark after it cost more than the one touch); the engines learn as they go. Prints
//   bench <name>: <value> <unit>
// for ksr_described_n13, ksr_ranked_n5, ksr_ranked_n13 and ksr_bound_first_letter (every word
// the ranked engine knows offered first after its first letter).
//
// Then the same text written by one-switch row-column scanning of the extended keyboard, with
// the groups the program scans (app/Scanning.cpp): the suggestions first while the list holds
// any and the engine finds the word likely among them (IWordEngine::SuggestionsLikely; the
// list's order always does), then the keyboard's rows, then its control column and numeric
// block, then the suggestions when they did not come first. Choosing a key
// costs a step for every group the highlight rests on up to the key's, the chosen one
// included, and one for every key of that group up to it (none in a group of one key); a
// capital costs the Shift key's choice before it. The simulated user chooses a suggestion when
// that costs fewer steps than writing the rest of the word. Prints
// scan_steps_per_char_described / _ranked and scan_words_per_minute_described / _ranked (a
// step of 700 ms, no time lost between a step and a press).
//
// KSR_DEBUG=1 in the environment prints each run's time and every text that differed from the
// one being written after a choice (the simulated user then puts the text right for free).
#include <algorithm>
#include <chrono>
#include <map>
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
#include "dictionary/WindowlessEngineHost.h"
#include "dictionary/WordEngine.h"
#include "dictionary/WordFileEncoding.h"
#include "dictionary/WordStore.h"
#include "fake/FakePlatform.h"
#include "keyboard/extended/KeyTable.h"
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

constexpr double kScanStepSeconds = 0.7;

// The extended keyboard's scanning groups as the program builds them, and what choosing each
// character costs in steps.
class ScanCosts {
 public:
  ScanCosts() {
    const KeyboardLayout& layout = ExtendedKeyboard();
    std::vector<std::vector<std::string>> groups, columns;
    for (const LayoutRow& row : layout.rows) {
      std::vector<std::string> rowGroup;
      int block = 0;
      for (const LayoutSlot& slot : row.slots) {
        if (slot.kind == SlotKind::kSplitter) {
          ++block;
          continue;
        }
        if (block < layout.scanRowBlocks) {
          rowGroup.push_back(slot.name);
        } else {
          const auto column = static_cast<std::size_t>(block - layout.scanRowBlocks);
          if (columns.size() <= column) columns.resize(column + 1);
          columns[column].push_back(slot.name);
        }
      }
      groups.push_back(rowGroup);
    }
    for (auto& column : columns) groups.push_back(column);
    keyboardGroups_ = static_cast<int>(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
      for (std::size_t k = 0; k < groups[g].size(); ++k) {
        const int keySteps = groups[g].size() > 1 ? static_cast<int>(k) + 1 : 0;
        places_[groups[g][k]] = {static_cast<int>(g) + 1, keySteps};
      }
    }
    shift_ = places_.at("SchiftS");
    Offer(' ', {places_.at("BarraSp2")});
    Offer('\n', {places_.at("Enter")});
    for (const CharKeyRow& key : *layout.charKeys) {
      const auto at = places_.find(key.name);
      if (at == places_.end()) continue;
      Offer(static_cast<char>(key.ch[0]), {at->second});
      Offer(static_cast<char>(key.ch[1]), {shift_, at->second});
    }
  }

  // Steps to choose `c`; `listShown`: the suggestions' group comes first.
  int Char(char c, bool listShown) const {
    auto it = chars_.find(c);
    if (it == chars_.end()) it = chars_.find(LowerCase(c));  // a capital with no key: Shift
    if (it == chars_.end()) it = chars_.find('.');           // no key at all: as a mark
    int steps = 0;
    for (const Place& p : it->second) steps += p.groupSteps + (listShown ? 1 : 0) + p.keySteps;
    if (IsUpperCaseLetter(c) && it->second.size() == 1) {
      steps += shift_.groupSteps + (listShown ? 1 : 0) + shift_.keySteps;
    }
    return steps;
  }
  // Steps to choose the suggestion at `index` of a list of `size`, its group first or last.
  int Suggestion(std::size_t index, std::size_t size, bool listFirst) const {
    return (listFirst ? 1 : keyboardGroups_ + 1) + (size > 1 ? static_cast<int>(index) + 1 : 0);
  }

 private:
  struct Place {
    int groupSteps = 0;  // the group's place, from 1
    int keySteps = 0;    // the key's place in its group, from 1 (0: a group of one)
  };
  void Offer(char c, std::vector<Place> keys) {
    auto cost = [](const std::vector<Place>& ps) {
      int n = 0;
      for (const Place& p : ps) n += p.groupSteps + p.keySteps;
      return n;
    };
    const auto it = chars_.find(c);
    if (it == chars_.end() || cost(keys) < cost(it->second)) chars_[c] = std::move(keys);
  }
  std::map<std::string, Place> places_;
  std::map<char, std::vector<Place>> chars_;
  Place shift_;
  int keyboardGroups_ = 0;
};

// What the simulated user pays: touches on the keyboard, or scanning steps.
struct Costs {
  const ScanCosts* scan = nullptr;  // null: touches
  std::size_t rows = 13;            // a touch reaches only the rows shown
  int Char(char c, bool listShown) const {
    return scan ? scan->Char(c == '\r' ? '\n' : c, listShown) : TouchesFor(c);
  }
  // The cost of choosing the suggestion at `index`; 0 when it cannot be chosen.
  int Suggestion(std::size_t index, std::size_t size, bool listFirst) const {
    if (!scan) return index < rows ? 1 : 0;
    return scan->Suggestion(index, size, listFirst);
  }
};

using Host = WindowlessEngineHost;

struct Result {
  long touches = 0, plain = 0, mismatches = 0;  // touches or steps, with and without the list
  long chars = 0, words = 0;                    // of the text written
};

// One simulated user writing `text` (Windows-1252 paragraphs) with one engine.
Result Run(const std::vector<std::string>& paragraphs, const std::string& wordFile, bool ranked,
           const Costs& costs, std::shared_ptr<const PredictionModel> model) {
  const auto started = std::chrono::steady_clock::now();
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
    o.maxRows = costs.rows;
    o.usagePath = [] { return std::string(kCountsPath); };
    o.model = model;
    engine = MakeRankedWordEngine(state, store, host, fake.platform(), o);
  } else {
    engine = std::make_unique<PrefixWordEngine>(state, store, host);
  }
  Result r;
  // Scanning offers the suggestions first: a list shown that the engine finds likely.
  auto listFirst = [&] { return !engine->Suggestions().empty() && engine->SuggestionsLikely(); };
  // What writing `c` costs, with the list as it stands; the cost without the dictionary is
  // counted beside it (a list never shown costs no scanning step).
  auto pay = [&](char c) {
    r.touches += costs.Char(c, listFirst());
    r.plain += costs.Char(c, false);
  };
  for (const std::string& text : paragraphs) {
    host.target.clear();
    host.key = vk::kReturn;
    engine->SetMirror("");
    engine->ClearSearch();
    engine->CaptureTextBeforeWord();
    r.chars += static_cast<long>(text.size()) + 1;
    std::size_t i = 0;
    while (i < text.size()) {
      const char c = text[i];
      if (IsLetter(c)) {
        std::size_t e = i;
        while (e < text.size() && IsLetter(text[e])) ++e;
        // The word's start: after a blank, a mark, an apostrophe...
        std::size_t s = i;
        while (s > 0 && IsLetter(text[s - 1])) --s;
        if (s == i) ++r.words;
        const std::string word = text.substr(s, e - s);
        const std::string typed = text.substr(s, i - s);
        // What a choice saves: the rest of the word, and the blank after it (or, ranked, the
        // blank a mark takes the place of).
        const bool blankAfter = e < text.size() && text[e] == ' ';
        const bool markThenBlank = ranked && e + 1 < text.size() && IsClosingMark(text[e]) &&
                                   text[e + 1] == ' ';
        const bool listShown = listFirst();
        int rest = 0, restPlain = 0;
        for (std::size_t k = i; k < e; ++k) {
          rest += costs.Char(text[k], listShown);
          restPlain += costs.Char(text[k], false);
        }
        if (blankAfter || markThenBlank) {
          rest += costs.Char(' ', listShown);
          restPlain += costs.Char(' ', false);
        }
        // The described engine lists its words in one case and writes them in the case typed.
        // The ranked one lists them as a touch writes them (a capital of its own at a
        // sentence's start, which costs no Shift): a row that reads otherwise than the text
        // is not touched.
        const bool caseOk = ranked || CasedLikeTyped(word, CaseOfTyped(typed), false) == word;
        const std::string lower = LowerCase(word) + " ";
        int chosen = -1, cost = 0;
        if ((blankAfter || markThenBlank || e == text.size()) && caseOk) {
          const auto& sug = engine->Suggestions();
          for (std::size_t k = 0; k < sug.size(); ++k) {
            if (ranked ? sug[k] == word + " " : LowerCase(sug[k]) == lower) {
              cost = costs.Suggestion(k, sug.size(), listShown);
              if (cost > 0 && cost < rest) chosen = static_cast<int>(k);
              break;
            }
          }
        }
        if (chosen >= 0) {
          r.touches += cost;
          r.plain += restPlain;
          engine->Choose(chosen);
          i = e;
          if (blankAfter) ++i;
          if (markThenBlank) {
            // The mark takes the blank's place.
            pay(text[i]);
            host.key = static_cast<unsigned char>(text[i]);
            host.target += text[i];
            engine->TargetTextChanged(host.target);
            i += 2;
          }
          const std::string expected = text.substr(0, i);
          // At a paragraph's end the chosen word's blank gives way to the line end.
          if (host.target != expected && host.target != expected + " ") {
            ++r.mismatches;
            if (std::getenv("KSR_DEBUG")) {
              std::fprintf(stderr, "ksr: %s engine wrote [%s] for [%s]\n",
                           ranked ? "ranked" : "described", host.target.c_str(), expected.c_str());
            }
            host.target = expected;
            engine->SetMirror(host.target);
          }
          continue;
        }
        // The letter itself.
        pay(c);
        host.key = static_cast<unsigned char>(c);
        engine->AppendToSearch(c);
        host.target += c;
        engine->TargetTextChanged(host.target);
        ++i;
        continue;
      }
      pay(c);
      host.key = static_cast<unsigned char>(c);
      host.target += c;
      engine->TargetTextChanged(host.target);
      if (c == ' ') engine->WordBoundary(' ');
      ++i;
    }
    // The paragraph's line end.
    pay('\n');
    host.key = vk::kReturn;
    engine->ClearSearch();
  }
  if (std::getenv("KSR_DEBUG")) {
    std::fprintf(stderr, "ksr: run took %.1f s\n",
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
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

  auto saved = [](const Result& r) {
    return 100.0 * (1.0 - static_cast<double>(r.touches) / static_cast<double>(r.plain));
  };
  const ScanCosts scan;
  const Result described = Run(paragraphs, wordFile, false, Costs{nullptr, 13}, nullptr);
  const Result ranked5 = Run(paragraphs, wordFile, true, Costs{nullptr, 5}, model);
  const Result ranked13 = Run(paragraphs, wordFile, true, Costs{nullptr, 13}, model);
  const Result scanDescribed = Run(paragraphs, wordFile, false, Costs{&scan, 13}, nullptr);
  const Result scanRanked = Run(paragraphs, wordFile, true, Costs{&scan, 13}, model);
  Print("ksr_described_n13", saved(described), "%");
  Print("ksr_ranked_n5", saved(ranked5), "%");
  Print("ksr_ranked_n13", saved(ranked13), "%");
  Print("ksr_bound_first_letter", Bound(paragraphs, wordFile, model.get()), "%");
  auto perChar = [](const Result& r) {
    return static_cast<double>(r.touches) / static_cast<double>(r.chars);
  };
  auto perMinute = [](const Result& r) {
    return static_cast<double>(r.words) / (static_cast<double>(r.touches) * kScanStepSeconds / 60);
  };
  std::printf("bench scan_steps_per_char_described: %.2f steps\n", perChar(scanDescribed));
  std::printf("bench scan_steps_per_char_ranked: %.2f steps\n", perChar(scanRanked));
  std::printf("bench scan_words_per_minute_described: %.2f words/min\n", perMinute(scanDescribed));
  std::printf("bench scan_words_per_minute_ranked: %.2f words/min\n", perMinute(scanRanked));
  std::fprintf(stderr,
               "ksr: %ld characters, %ld words, %ld touches without suggestions, %.2f scanning "
               "steps a character without them; texts that differed after a choice: %ld %ld %ld "
               "%ld %ld\n",
               described.chars, described.words, described.plain,
               static_cast<double>(scanDescribed.plain) / static_cast<double>(scanDescribed.chars),
               described.mismatches, ranked5.mismatches, ranked13.mismatches,
               scanDescribed.mismatches, scanRanked.mismatches);
  return 0;
}
