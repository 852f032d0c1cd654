// voiceprobe: runs the speech engine on a program folder and shows how it speaks words.
//
//   voiceprobe [--wav OUT.WAV] [--interjections] FOLDER WORD...
//       For each word (upper-cased as the keyboard hands it over; UTF-8 or Windows-1252), one
//       line per unit laid: folder code, folder and sample name, bytes; then the length laid.
//       --wav writes the BUFFER21.WAV the program would play for the last word.
//   voiceprobe --coverage WORDLIST [--missing N] FOLDER
//       Cuts every word of a list (one a line) as the engine would and prints how many are
//       spoken completely: found whole, or cut into syllables and endings with no gap.
//
// The folder is only read: default.txt and BUFFER21.WAV are kept in memory. Messages the
// program would show go to standard error. Exit status 0, or 1 when the engine met a problem
// (a missing file, a bad line), 2 on a usage error.
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "NativePlatform.h"
#include "speech/backend/SpeechEngine.h"

using namespace tastiera;
using tastiera::speech::SpeechEngine;

namespace {

int Usage() {
  std::cerr << "usage: voiceprobe [--wav OUT.WAV] [--interjections] FOLDER WORD...\n"
               "       voiceprobe --coverage WORDLIST [--missing N] FOLDER\n";
  return 2;
}

// The engine's program path for a folder: the absolute path with backslashes.
std::string ProgramPathFor(const std::string& folder) {
  char resolved[PATH_MAX];
  std::string abs = realpath(folder.c_str(), resolved) ? resolved : folder;
  for (char& c : abs) {
    if (c == '/') c = '\\';
  }
  if (abs.empty() || abs.back() != '\\') abs += '\\';
  return abs + "tastiera.exe";
}

// The reading routine's accented vowels: the plain vowel and an apostrophe.
std::string NormaliseAccents(const std::string& w) {
  std::string out;
  for (char ch : w) {
    const unsigned char c = static_cast<unsigned char>(ch);
    const char* plain = nullptr;
    if (c == 0xC0 || c == 0xC1 || c == 0xE0 || c == 0xE1) plain = "a'";
    if (c == 0xC8 || c == 0xC9 || c == 0xE8 || c == 0xE9) plain = "e'";
    if (c == 0xCC || c == 0xEC || c == 0xED) plain = "i'";
    if (c == 0xD2 || c == 0xD3 || c == 0xF2 || c == 0xF3) plain = "o'";
    if (c == 0xD9 || c == 0xDA || c == 0xF9 || c == 0xFA) plain = "u'";
    out += plain ? plain : std::string(1, ch);
  }
  return out;
}

int Coverage(SpeechEngine& engine, const std::string& listPath, long missingToShow) {
  std::ifstream list(listPath, std::ios::binary);
  if (!list) {
    std::cerr << "voiceprobe: cannot read " << listPath << "\n";
    return 1;
  }
  engine.layUnits = false;
  bool segmented = false, complete = false, laidAny = false;
  engine.onSegmented = [&](int count) {
    segmented = true;
    complete = true;
    for (int k = 1; k <= count; ++k) {
      if (engine.State().UnitList[std::size_t(k)].name.empty()) complete = false;
    }
  };
  engine.onUnitLaid = [&](std::int32_t, const std::string&, std::int64_t) { laidAny = true; };
  long words = 0, covered = 0, shown = 0;
  std::string line;
  while (std::getline(list, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::string word = speech::UpperAscii(NormaliseAccents(tools::ToWindows1252(line)));
    segmented = complete = laidAny = false;
    engine.SynthWord(word);
    ++words;
    const bool ok = segmented ? complete : laidAny;
    if (ok) {
      ++covered;
    } else if (shown < missingToShow) {
      ++shown;
      std::cout << "not cut: " << line << "\n";
    }
  }
  std::cout << "coverage: " << covered << " of " << words << " words cut completely ("
            << (words ? 100.0 * double(covered) / double(words) : 0.0) << " %)\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string wavOut, coverageList;
  long missing = 0;
  bool interjections = false;
  std::size_t i = 0;
  for (; i < args.size() && args[i].rfind("--", 0) == 0; ++i) {
    if (args[i] == "--wav" && i + 1 < args.size()) {
      wavOut = args[++i];
    } else if (args[i] == "--coverage" && i + 1 < args.size()) {
      coverageList = args[++i];
    } else if (args[i] == "--missing" && i + 1 < args.size()) {
      missing = std::atol(args[++i].c_str());
    } else if (args[i] == "--interjections") {
      interjections = true;
    } else {
      return Usage();
    }
  }
  if (i >= args.size()) return Usage();
  const std::string folder = args[i++];
  if (coverageList.empty() && i >= args.size()) return Usage();

  tools::NativePlatform native;
  bool problems = false;
  struct Host : speech::IEngineHost {
    bool* problems;
    void SetEditText(const std::string& t) override {
      if (t != "Edit1") *problems = true;
    }
  } host;
  host.problems = &problems;
  // Every message the program would show counts as a problem of the folder.
  class Ui : public IUserInterface {
   public:
    explicit Ui(bool* p) : p_(p) {}
    void ShowError(const std::string& m) override {
      *p_ = true;
      std::cerr << "messaggio: " << m << "\n";
    }
    void SetCursor(CursorShape) override {}

   private:
    bool* p_;
  } ui(&problems);
  Platform platform{native, native, native, native, native, ui, native, native, native};
  SpeechEngine probe(platform, &host);
  probe.interjections = interjections;
  probe.Start(ProgramPathFor(folder));

  if (!coverageList.empty()) {
    const int rc = Coverage(probe, coverageList, missing);
    return rc ? rc : (problems ? 1 : 0);
  }

  for (; i < args.size(); ++i) {
    const std::string word = speech::UpperAscii(tools::ToWindows1252(args[i]));
    std::int64_t bytes = 0;
    int units = 0;
    probe.onUnitLaid = [&](std::int32_t code, const std::string& name, std::int64_t n) {
      std::cout << "  " << code << " " << probe.FolderName(code) << name << " " << n
                << " bytes\n";
      bytes += n;
      ++units;
    };
    std::cout << args[i] << "\n";
    probe.SynthWord(word);
    const auto& st = probe.State();
    std::cout << "  laid: " << units << " units, " << bytes << " bytes of samples; UnitEnd "
              << st.UnitEnd << ", WritePos " << st.WritePos << " (plays "
              << double(std::max(st.UnitEnd, 0)) / 88200.0 << " s)\n";
    if (!wavOut.empty() && i + 1 == args.size()) {
      probe.PlayBuffer(st.UnitEnd + st.WritePos);
      std::ofstream out(wavOut, std::ios::binary | std::ios::trunc);
      out.write(probe.lastWav.data(), std::streamsize(probe.lastWav.size()));
      if (!out) {
        std::cerr << "voiceprobe: cannot write " << wavOut << "\n";
        return 1;
      }
      std::cout << "  wrote " << wavOut << " (" << probe.lastWav.size() << " bytes)\n";
    }
  }
  return problems ? 1 : 0;
}
