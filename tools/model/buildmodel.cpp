// buildmodel: the predictor's base model from UTF-8 Italian text.
//
//   buildmodel OUT TEXT...
//
// Counts every word (upper-cased, in the program's Windows-1252 form) and every pair of words
// that follow each other with nothing but blanks between them (an elided article or
// preposition, "dell'", is a word that the next one follows directly), then keeps every word
// and, for each, the kMaxFollowers words that follow it most often (seen at least twice), and
// for each of those pairs the kMaxThirds words that follow it most often (seen at least
// twice). The first word of a sentence or of a clause follows a word of its own
// (kSentenceStart, kClauseStart). Lines or words with characters that have no Windows-1252
// form are skipped.
#include <algorithm>
#include <array>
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

// Every word is kept (a word seen once in the documentation is still a word the user may
// mean); pairs and triples seen once are mostly chance, and would double the file.
constexpr std::uint32_t kMinWordCount = 1;
constexpr std::uint32_t kMinCount = 2;
constexpr std::size_t kMaxFollowers = 256;
constexpr std::size_t kMaxThirds = 64;
constexpr long kTripleIds = 1 << 21;

bool IsLetter(char c) { return IsUpperCaseLetter(c) || IsUpperCaseLetter(UpperCase(c)); }
bool IsApostrophe(char c) { return c == '\'' || c == '\x92'; }

struct Counter {
  std::unordered_map<std::string, std::uint32_t> ids;
  std::vector<std::string> words;
  std::vector<std::uint64_t> counts;
  // How often each word was written in small letters, with a first capital and in capitals,
  // not counting where it began a sentence.
  std::vector<std::array<std::uint32_t, 3>> forms;
  std::unordered_map<std::uint64_t, std::uint32_t> pairs;  // previous << 32 | next
  // beforeThat << 42 | previous << 21 | next, while every id fits in 21 bits.
  std::unordered_map<std::uint64_t, std::uint32_t> triples;

  std::uint32_t Id(const std::string& w) {
    auto [it, added] = ids.emplace(w, static_cast<std::uint32_t>(words.size()));
    if (added) {
      words.push_back(w);
      counts.push_back(0);
      forms.push_back({0, 0, 0});
    }
    return it->second;
  }

  // Where a sentence starts (after . ? ! and a blank, at a paragraph's start) and where a
  // clause does (after , ; : and a blank), the word that follows is counted after a word of
  // its own, kSentenceStart or kClauseStart: the model's likely openers.
  long Boundary(const char* key) {
    const std::uint32_t id = Id(key);
    ++counts[id];
    return id;
  }

  // One line of Windows-1252 text. `previous` is the word before, while only blanks follow it.
  // A line that follows an empty one or a line ended by . ? ! : starts a sentence.
  void Line(const std::string& s) {
    std::size_t end = s.size();
    while (end > 0 && (s[end - 1] == ' ' || s[end - 1] == '\t' || s[end - 1] == '\r')) --end;
    long previous = sentenceNext_ ? Boundary(kSentenceStart) : -1, beforeThat = -1;
    sentenceNext_ = end == 0 || s[end - 1] == '.' || s[end - 1] == '?' || s[end - 1] == '!' ||
                    s[end - 1] == ':';
    // A line with no small letter (a heading, a list of spreadsheet functions such as "OGGI")
    // says nothing of how its words are written in a sentence.
    const bool noSmallLetter =
        std::none_of(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(end),
                     [](char ch) { return IsLetter(ch) && !IsUpperCaseLetter(ch); });
    std::size_t i = 0;
    while (i < s.size()) {
      if (!IsLetter(s[i])) {
        const bool blankAfter = i + 1 < s.size() && (s[i + 1] == ' ' || s[i + 1] == '\t');
        if (blankAfter && (s[i] == '.' || s[i] == '?' || s[i] == '!')) {
          previous = Boundary(kSentenceStart);
          beforeThat = -1;
        } else if (blankAfter && (s[i] == ',' || s[i] == ';' || s[i] == ':')) {
          previous = Boundary(kClauseStart);
          beforeThat = -1;
        } else if (s[i] != ' ' && s[i] != '\t') {
          previous = beforeThat = -1;
        }
        ++i;
        continue;
      }
      std::size_t e = i;
      while (e < s.size() && IsLetter(s[e])) ++e;
      // A word glued to digits or underscores (names, commands) is no word.
      const bool glued =
          (i > 0 && (std::isdigit(static_cast<unsigned char>(s[i - 1])) || s[i - 1] == '_')) ||
          (e < s.size() && (std::isdigit(static_cast<unsigned char>(s[e])) || s[e] == '_'));
      const std::string written = s.substr(i, e - i);
      std::string w = UpperCase(written);
      if (e + 1 < s.size() && IsApostrophe(s[e]) && IsLetter(s[e + 1])) {
        w += '\'';
        ++e;
      }
      i = e;
      if (glued || w.size() > kMaxSearchLength) {
        previous = beforeThat = -1;
        continue;
      }
      const std::uint32_t id = Id(w);
      ++counts[id];
      if (!noSmallLetter &&
          (previous < 0 || words[static_cast<std::size_t>(previous)] != kSentenceStart)) {
        const bool capital = IsUpperCaseLetter(written[0]);
        const bool capitals = written.size() > 1 && capital &&
                              std::all_of(written.begin(), written.end(), IsUpperCaseLetter);
        ++forms[id][capitals ? 2 : capital ? 1 : 0];
      }
      if (previous >= 0) ++pairs[static_cast<std::uint64_t>(previous) << 32 | id];
      if (beforeThat >= 0 && id < kTripleIds && previous < kTripleIds && beforeThat < kTripleIds)
        ++triples[static_cast<std::uint64_t>(beforeThat) << 42 |
                  static_cast<std::uint64_t>(previous) << 21 | id];
      beforeThat = previous;
      previous = id;
    }
  }

 private:
  bool sentenceNext_ = true;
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
    if (c.counts[i] >= kMinWordCount) kept.push_back(i);
  }
  std::sort(kept.begin(), kept.end(),
            [&](std::uint32_t a, std::uint32_t b) { return c.words[a] < c.words[b]; });
  std::vector<long> newId(c.words.size(), -1);
  std::vector<std::pair<std::string, std::uint32_t>> words;
  std::vector<WordForm> forms;
  for (std::uint32_t id : kept) {
    newId[id] = static_cast<long>(words.size());
    words.emplace_back(c.words[id],
                       static_cast<std::uint32_t>(std::min<std::uint64_t>(c.counts[id], ~0u)));
    // The form written most often; small letters, then a first capital, win a tie.
    const auto& f = c.forms[id];
    forms.push_back(f[2] > f[1] && f[2] > f[0]    ? WordForm::kCapitals
                    : f[1] > f[0] && f[1] >= f[2] ? WordForm::kCapital
                                                  : WordForm::kSmall);
  }
  std::vector<std::vector<PredictionModel::Follower>> followers(words.size());
  for (const auto& [key, n] : c.pairs) {
    const long a = newId[key >> 32], b = newId[key & 0xFFFFFFFFu];
    if (a < 0 || b < 0 || n < kMinCount) continue;
    followers[a].push_back({static_cast<std::uint32_t>(b), n});
  }
  auto mostFirst = [](std::vector<PredictionModel::Follower>& f, std::size_t most) {
    std::sort(f.begin(), f.end(), [](const auto& x, const auto& y) {
      return x.count != y.count ? x.count > y.count : x.next < y.next;
    });
    if (f.size() > most) f.resize(most);
  };
  std::size_t pairs = 0;
  for (auto& f : followers) {
    mostFirst(f, kMaxFollowers);
    pairs += f.size();
  }
  // The words after each pair kept, by the pair's place among its first word's followers.
  std::unordered_map<std::uint64_t, std::uint32_t> pairPlace;  // new ids a << 32 | b
  for (std::size_t a = 0; a < followers.size(); ++a) {
    for (std::size_t k = 0; k < followers[a].size(); ++k)
      pairPlace[static_cast<std::uint64_t>(a) << 32 | followers[a][k].next] =
          static_cast<std::uint32_t>(k);
  }
  std::vector<std::vector<std::vector<PredictionModel::Follower>>> thirds(words.size());
  for (std::size_t a = 0; a < followers.size(); ++a) thirds[a].resize(followers[a].size());
  for (const auto& [key, n] : c.triples) {
    const long a = newId[key >> 42], b = newId[(key >> 21) & (kTripleIds - 1)],
               t = newId[key & (kTripleIds - 1)];
    if (a < 0 || b < 0 || t < 0 || n < kMinCount) continue;
    const auto place =
        pairPlace.find(static_cast<std::uint64_t>(a) << 32 | static_cast<std::uint64_t>(b));
    if (place == pairPlace.end()) continue;
    thirds[a][place->second].push_back({static_cast<std::uint32_t>(t), n});
  }
  std::size_t triples = 0;
  for (auto& list : thirds) {
    for (auto& f : list) {
      mostFirst(f, kMaxThirds);
      triples += f.size();
    }
  }
  const std::string bytes = SerialisePredictionModel(words, followers, thirds, forms);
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
  std::cerr << "buildmodel: " << words.size() << " words, " << pairs << " pairs, " << triples
            << " triples, " << bytes.size() << " bytes (" << skipped
            << " words without a Windows-1252 form)\n";
  return 0;
}
