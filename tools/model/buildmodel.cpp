// buildmodel: the predictor's base model from UTF-8 Italian text.
//
//   buildmodel OUT TEXT...
//
// Counts every word (upper-cased, in the program's Windows-1252 form) and every pair of words
// that follow each other with nothing but blanks between them (an elided article or
// preposition, "dell'", is a word that the next one follows directly), then keeps the words
// seen at least twice and, for each, the kMaxFollowers words that follow it most often (seen
// at least twice). Lines or words with characters that have no Windows-1252 form are skipped.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "dictionary/PredictionModel.h"
#include "dictionary/WordFileEncoding.h"
#include "dictionary/WordList.h"

using namespace tastiera;

namespace {

constexpr std::uint32_t kMinCount = 2;
constexpr std::size_t kMaxFollowers = 96;

bool IsLetter(char c) { return IsUpperCaseLetter(c) || IsUpperCaseLetter(UpperCase(c)); }
bool IsApostrophe(char c) { return c == '\'' || c == '\x92'; }

struct Counter {
  std::unordered_map<std::string, std::uint32_t> ids;
  std::vector<std::string> words;
  std::vector<std::uint64_t> counts;
  std::unordered_map<std::uint64_t, std::uint32_t> pairs;  // previous << 32 | next

  std::uint32_t Id(const std::string& w) {
    auto [it, added] = ids.emplace(w, static_cast<std::uint32_t>(words.size()));
    if (added) {
      words.push_back(w);
      counts.push_back(0);
    }
    return it->second;
  }

  // One line of Windows-1252 text. `previous` is the word before, while only blanks follow it.
  void Line(const std::string& s) {
    long previous = -1;
    std::size_t i = 0;
    while (i < s.size()) {
      if (!IsLetter(s[i])) {
        if (s[i] != ' ' && s[i] != '\t') previous = -1;
        ++i;
        continue;
      }
      std::size_t e = i;
      while (e < s.size() && IsLetter(s[e])) ++e;
      // A word glued to digits or underscores (names, commands) is no word.
      const bool glued = (i > 0 && (std::isdigit(static_cast<unsigned char>(s[i - 1])) ||
                                    s[i - 1] == '_')) ||
                         (e < s.size() && (std::isdigit(static_cast<unsigned char>(s[e])) ||
                                           s[e] == '_'));
      std::string w = UpperCase(s.substr(i, e - i));
      bool elided = false;
      if (e + 1 < s.size() && IsApostrophe(s[e]) && IsLetter(s[e + 1])) {
        w += '\'';
        elided = true;
        ++e;
      }
      i = e;
      if (glued || w.size() > kMaxSearchLength) {
        previous = -1;
        continue;
      }
      const std::uint32_t id = Id(w);
      ++counts[id];
      if (previous >= 0) ++pairs[static_cast<std::uint64_t>(previous) << 32 | id];
      previous = id;
      (void)elided;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: buildmodel OUT TEXT...\n";
    return 2;
  }
  Counter c;
  std::uint64_t skipped = 0;
  for (int a = 2; a < argc; ++a) {
    std::ifstream in(argv[a], std::ios::binary);
    if (!in) {
      std::cerr << "buildmodel: cannot read " << argv[a] << "\n";
      return 1;
    }
    std::string line;
    while (std::getline(in, line)) {
      if (auto cp = Utf8ToCp1252(line)) {
        c.Line(*cp);
        continue;
      }
      // Some character has no Windows-1252 form: the words that have one, each on its own.
      std::istringstream words(line);
      std::string w;
      while (words >> w) {
        if (auto cp = Utf8ToCp1252(w)) {
          c.Line(*cp);
        } else {
          ++skipped;
        }
      }
    }
  }
  // Kept words, in byte order; the others' ids map to none.
  std::vector<std::uint32_t> kept;
  for (std::uint32_t i = 0; i < c.words.size(); ++i) {
    if (c.counts[i] >= kMinCount) kept.push_back(i);
  }
  std::sort(kept.begin(), kept.end(),
            [&](std::uint32_t a, std::uint32_t b) { return c.words[a] < c.words[b]; });
  std::vector<long> newId(c.words.size(), -1);
  std::vector<std::pair<std::string, std::uint32_t>> words;
  for (std::uint32_t id : kept) {
    newId[id] = static_cast<long>(words.size());
    words.emplace_back(c.words[id],
                       static_cast<std::uint32_t>(std::min<std::uint64_t>(c.counts[id], ~0u)));
  }
  std::vector<std::vector<PredictionModel::Follower>> followers(words.size());
  for (const auto& [key, n] : c.pairs) {
    const long a = newId[key >> 32], b = newId[key & 0xFFFFFFFFu];
    if (a < 0 || b < 0 || n < kMinCount) continue;
    followers[a].push_back({static_cast<std::uint32_t>(b), n});
  }
  std::size_t pairs = 0;
  for (auto& f : followers) {
    std::sort(f.begin(), f.end(), [](const auto& x, const auto& y) {
      return x.count != y.count ? x.count > y.count : x.next < y.next;
    });
    if (f.size() > kMaxFollowers) f.resize(kMaxFollowers);
    pairs += f.size();
  }
  const std::string bytes = SerialisePredictionModel(words, followers);
  const std::string tmp = std::string(argv[1]) + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::cerr << "buildmodel: cannot write " << tmp << "\n";
      return 1;
    }
  }
  if (std::rename(tmp.c_str(), argv[1]) != 0) {
    std::cerr << "buildmodel: cannot replace " << argv[1] << "\n";
    return 1;
  }
  std::cerr << "buildmodel: " << words.size() << " words, " << pairs << " pairs, "
            << bytes.size() << " bytes (" << skipped << " words without a Windows-1252 form)\n";
  return 0;
}
