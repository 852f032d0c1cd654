// Figures for the predictive dictionary on a realistic list: Debian's Italian word list
// (/usr/share/dict/italian, package witalian) written as this program writes VocabAuto.txt.
//
// Prints, one a line, `bench <name>: <value> <unit>`:
//   - the prefix search per keystroke (median over prefixes of 1 to 4 letters drawn with a
//     fixed seed from the list), indexed and by the plain scan that folds and trims every
//     entry, and the speed-up; both must list the same suggestions in the same order;
//   - adding one word and saving the whole list through the file system, written beside the
//     file and renamed over it (median);
//   - loading the whole list: reading the file, parsing it and indexing it (median).
// Build with optimisation (the build scripts use RelWithDebInfo) for meaningful figures.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "dictionary/WordList.h"

namespace fs = std::filesystem;
using tastiera::WordList;
using Clock = std::chrono::steady_clock;

namespace {

const char kSource[] = "/usr/share/dict/italian";

double MicrosSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void Print(const char* name, double value, const char* unit) {
  std::printf("bench %s: %.3f %s\n", name, value, unit);
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "dictionary_bench: FAILED: %s\n", what.c_str());
  std::exit(1);
}

// UTF-8 to single bytes of the Latin-1 range (as Windows-1252 stores them); false when a
// character lies outside it.
bool ToLatin1(const std::string& utf8, std::string* out) {
  out->clear();
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    unsigned cp = c;
    std::size_t extra = 0;
    if (c >= 0x80) {
      if ((c & 0xE0) == 0xC0) {
        cp = c & 0x1F, extra = 1;
      } else if ((c & 0xF0) == 0xE0) {
        cp = c & 0x0F, extra = 2;
      } else if ((c & 0xF8) == 0xF0) {
        cp = c & 0x07, extra = 3;
      } else {
        return false;
      }
    }
    if (i + extra >= utf8.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k)
      cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    if (cp > 0xFF) return false;
    out->push_back(static_cast<char>(cp));
    i += 1 + extra;
  }
  return true;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The save as the program makes it: the new content beside the file, then renamed over it.
void WriteReplacing(const fs::path& path, const std::string& content) {
  const fs::path beside = path.string() + ".new";
  {
    std::ofstream out(beside, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.flush();
    if (!out) Fail("cannot write " + beside.string());
  }
  fs::rename(beside, path);
}

}  // namespace

int main() {
  std::ifstream src(kSource, std::ios::binary);
  if (!src) Fail(std::string(kSource) + " not found (Debian package witalian; scripts/install-deps.sh installs it)");
  // The word file as the program writes it: ASCII letters upper-cased, one blank, CR LF.
  std::vector<std::string> words;
  std::string line, latin1;
  while (std::getline(src, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || !ToLatin1(line, &latin1)) continue;
    words.push_back(tastiera::UpperCase(latin1) + " ");
  }
  if (words.empty()) Fail(std::string("no words in ") + kSource);

  const fs::path dir =
      fs::temp_directory_path() /
      ("tastiera_dict_bench_" + std::to_string(Clock::now().time_since_epoch().count()));
  fs::create_directories(dir);
  const fs::path file = dir / "VocabAuto.txt";
  WriteReplacing(file, tastiera::SerialiseWordFile(words));
  Print("dictionary_words", static_cast<double>(words.size()), "words");

  // Load: read, parse, index.
  std::vector<double> loads;
  WordList list;
  for (int i = 0; i < 7; ++i) {
    const auto t0 = Clock::now();
    list.Assign(tastiera::ParseWordFile(ReadAll(file)));
    loads.push_back(MicrosSince(t0));
  }
  if (list.Entries() != words) Fail("the loaded list differs from the words written");
  Print("dictionary_load_whole_list", Median(loads) / 1000.0, "ms");

  // Prefixes of 1 to 4 letters of words of the list, typed in lower case.
  std::mt19937 rng(12345);
  std::vector<std::string> prefixes;
  while (prefixes.size() < 600) {
    const std::string& w = words[rng() % words.size()];
    const std::size_t len = 1 + rng() % 4;
    if (w.size() <= len) continue;
    prefixes.push_back(tastiera::LowerCase(w.substr(0, len)));
  }
  std::vector<double> indexed, plain;
  std::size_t suggestions = 0;
  for (const std::string& p : prefixes) {
    auto t0 = Clock::now();
    const auto fast = list.Search(p, false);
    indexed.push_back(MicrosSince(t0));
    t0 = Clock::now();
    const auto slow = tastiera::PlainPrefixSearch(list.Entries(), p, false);
    plain.push_back(MicrosSince(t0));
    if (fast != slow) {
      Fail("MISMATCH for prefix '" + p + "': indexed " + std::to_string(fast.size()) +
           " suggestions, plain scan " + std::to_string(slow.size()));
    }
    suggestions += fast.size();
  }
  const double indexedMedian = Median(indexed), plainMedian = Median(plain);
  Print("dictionary_search_indexed_per_keystroke", indexedMedian, "us");
  Print("dictionary_search_plain_scan_per_keystroke", plainMedian, "us");
  Print("dictionary_search_speedup", plainMedian / indexedMedian, "x");
  Print("dictionary_search_mean_suggestions", static_cast<double>(suggestions) / prefixes.size(),
        "words");

  // One new word: the duplicate test, the append, the whole file written and renamed.
  std::vector<double> saves;
  for (int i = 0; i < 41; ++i) {
    const std::string candidate = "zzbench" + std::to_string(i) + " ";
    const auto t0 = Clock::now();
    if (list.Check(candidate) != tastiera::AddCheck::kNew) Fail(candidate + " not taken as new");
    list.Append(tastiera::UpperCase(candidate));
    WriteReplacing(file, list.Serialise());
    saves.push_back(MicrosSince(t0));
  }
  if (tastiera::ParseWordFile(ReadAll(file)) != list.Entries())
    Fail("the saved file does not read back as the list");
  Print("dictionary_add_word_and_save", Median(saves) / 1000.0, "ms");

  fs::remove_all(dir);
  return 0;
}
