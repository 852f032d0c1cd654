// voicecheck: checks the voice data of a program folder the way the engine will meet it.
//
//   voicecheck DIR [WORDLIST]
//
// Every file and folder the engine opens is present; every spelling code word of the keys
// is in parole.db and names a recording that sounds like a word; every letter name (of a key,
// or of an acronym spelled) lasts at least 200 ms, and the shortest is printed; the filler words,
// "lll", the pause words and the interjection tokens name short, soft sounds or silence; the index
// files decipher with the program's keys, hold every letter's block and end in "ZZZZZZZ";
// every sample they name exists, is whole 4-byte cells long and is not empty; syllables are
// trimmed (no syllable near a second long); simb_spe names no letter; the word list is cut
// completely for at least 99 % of its words. Then the real engine, run natively on the folder,
// starts without a problem and speaks: each code word plays as a word, each soft word softly,
// and a few words cut into syllables play whole. Prints each problem and exits 1 if there is
// one.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include <climits>
#include <cstdlib>

#include "NativePlatform.h"
#include "speech/backend/KeyWords.h"
#include "speech/backend/SpeechEngine.h"
#include "speech/backend/VoiceFormat.h"
#include "speech/frontend/Punctuation.h"
#include "voice_folder.h"

namespace fs = std::filesystem;

namespace {

int problems = 0;

// A letter name shorter than this is heard as the unstressed word of the same sound.
constexpr double kLetterNameMinMs = 200;

void Problem(const std::string& what) {
  ++problems;
  if (problems <= 40) std::cerr << "voicecheck: " << what << "\n";
}

struct Sound {
  double seconds = 0, rms = 0;
};

Sound Measure(const std::vector<uint8_t>& b) {
  Sound s;
  size_t n = b.size() / 2;
  double sum = 0;
  for (size_t k = 0; k < n; ++k) {
    int16_t v = static_cast<int16_t>(b[2 * k] | b[2 * k + 1] << 8);
    sum += double(v) * v;
  }
  s.seconds = double(n) / tastiera::voice::kSampleRate;
  s.rms = n ? std::sqrt(sum / double(n)) : 0;
  return s;
}

// Reads a sample and checks what every sample must be; returns false when it is unusable.
bool CheckSample(const fs::path& dir, const std::string& folder, const std::string& name,
                 Sound* sound) {
  std::vector<uint8_t> b;
  if (!voice::ReadSample(dir, folder, name, &b)) {
    Problem("missing sample " + folder + "/" + name + ".PCM");
    return false;
  }
  if (b.empty() || b.size() % 4 != 0)
    Problem("sample " + folder + "/" + name + ".PCM is empty or not whole 4-byte cells");
  if (name.empty() || static_cast<unsigned char>(name[0]) <= ' ' || name[0] >= 'z')
    Problem("sample name the engine skips: " + name);
  *sound = Measure(b);
  return true;
}

// The spelling code words the keys hand to the reader, as the engine looks them up.
std::vector<std::string> CodeWords() {
  std::vector<std::string> w;
  for (const tastiera::speech::KeyWord& k : tastiera::speech::KeyWords()) w.push_back(k.word);
  return w;
}

// Words that must never sound like a word.
std::vector<std::string> SoftWords() {
  std::vector<std::string> w = {"lll", "PNTPNTT", "VRGLVRGLL"};
  for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVXYZ")) w.push_back(std::string(3, c));
  for (char c = 'A'; c <= 'R'; ++c) w.push_back(std::string("HMMHM") + c);
  return w;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: voicecheck DIR [WORDLIST]\n";
    return 2;
  }
  const fs::path dir = argv[1];
  const fs::path wordList = argc == 3 ? argv[2] : "/usr/share/dict/italian";

  for (const char* f : {"parole.db", "speciali.db", "spec1.db", "spec2.db", "spec3.db",
                        "spec4.db", "spec5.db", "spec6.db", "spec7.db", "simb_spe", "eccz.db",
                        "eccz1.db", "eccz2.db", "eccz3.db", "eccz4.db", "eccz5.db", "eccz6.db",
                        "eccz7.db", "eccz8.db", "utente.db", "HEAD4_16.WAV", "sillabe", "finali",
                        "paco"})
    if (!fs::is_regular_file(dir / f)) Problem(std::string("missing file ") + f);
  for (const char* d : {"a1", "a2", "a3", "numeri", "parlun", "parspec", "parspec1", "parspec2",
                        "parspec3", "parspec4", "parspec5", "parspec6", "parspec7", "utente",
                        "car_spec"})
    if (!fs::is_directory(dir / d)) Problem(std::string("missing folder ") + d);
  if (problems) return 1;

  {
    std::vector<uint8_t> h;
    std::FILE* f = std::fopen((dir / "HEAD4_16.WAV").c_str(), "rb");
    h.resize(64);
    h.resize(f ? std::fread(h.data(), 1, h.size(), f) : 0);
    if (f) std::fclose(f);
    std::string s(h.begin(), h.end());
    if (s.size() != 44 || s.compare(0, 4, "RIFF") || s.compare(8, 8, "WAVEfmt ") ||
        s.compare(36, 4, "data") || h[20] != 1 || h[22] != 1 || h[34] != 16)
      Problem("HEAD4_16.WAV is not a 44-byte PCM mono 16-bit header");
  }

  bool ok = true;
  std::map<std::string, std::string> parole;
  for (auto& [k, v] : voice::ReadKeyValueDb(dir / "parole.db", &ok)) parole.emplace(k, v);
  if (!ok) Problem("parole.db has a line that is not KEY=VALUE");
  for (const std::string& w : CodeWords()) {
    auto it = parole.find(w);
    Sound s;
    if (it == parole.end()) {
      Problem("parole.db lacks the code word " + w);
    } else if (CheckSample(dir, "parlun", it->second, &s) &&
               (s.seconds < 0.05 || s.seconds > 2.5 || s.rms < 800)) {
      Problem("the recording of " + w + " does not sound like a word (" +
              std::to_string(s.seconds) + " s, rms " + std::to_string(s.rms) + ")");
    }
  }
  for (const std::string& w : SoftWords()) {
    auto it = parole.find(w);
    Sound s;
    if (it == parole.end()) {
      Problem("parole.db lacks " + w);
    } else if (CheckSample(dir, "parlun", it->second, &s) && (s.seconds > 0.3 || s.rms > 600)) {
      Problem(w + " must be a short, soft sound or silence");
    }
  }

  voice::VoiceFolder v = voice::LoadVoiceFolder(dir);
  if (!v.error.empty()) {
    Problem(v.error);
    return 1;
  }
  const std::pair<const char*, const char*> indexes[] = {
      {"sillabe", "a2"}, {"finali", "a3"}, {"paco", "a1"}};
  for (const auto& [name, folder] : indexes) {
    const std::vector<std::string>& lines = v.indexLines[name];
    if (lines.size() - 1 > 29997) Problem(std::string(name) + " has more than 29,997 entries");
    // Every letter begins a block, blocks in rising order.
    std::string firsts;
    for (size_t k = 0; k + 1 < lines.size(); ++k) {
      char c = lines[k][0];
      if (c < 'A' || c > 'Z') Problem(std::string(name) + ": key not led by A..Z: " + lines[k]);
      if (!firsts.empty() && c < firsts.back())
        Problem(std::string(name) + ": letter blocks out of order at " + lines[k]);
      if (firsts.empty() || c != firsts.back()) firsts += c;
    }
    if (firsts != "ABCDEFGHIJKLMNOPQRSTUVWXYZ")
      Problem(std::string(name) + ": the letter blocks are " + firsts);
    const voice::IndexTable& t = std::string(name) == "sillabe" ? v.syllables
                                 : std::string(name) == "finali" ? v.endings
                                                                 : v.wholeWords;
    std::set<std::string> seen;
    for (const auto& [key, code] : t.entries) {
      if (!seen.insert(code).second) continue;
      Sound s;
      if (!CheckSample(dir, folder, code, &s)) continue;
      // A trimmed syllable lasts a fraction of a second; the synthesiser pads each with about
      // 0.7 s of silence, which the build removes.
      bool pause = key.find('~') != std::string::npos;
      if (std::string(name) == "sillabe" && s.seconds > 0.6)
        Problem("syllable " + key + " lasts " + std::to_string(s.seconds) + " s: not trimmed");
      if (std::string(name) != "sillabe" && !pause && (s.rms < 500 || s.seconds < 0.05))
        Problem(std::string(name) + " " + key + " is silent");
    }
  }

  for (auto& [k, val] : voice::ReadKeyValueDb(dir / "simb_spe", &ok)) {
    if (std::isalnum(static_cast<unsigned char>(k[0])) || k.size() != 1)
      Problem("simb_spe key " + k + " is not a single symbol");
    Sound s;
    CheckSample(dir, "car_spec", val, &s);
  }
  for (auto& [k, val] : voice::ReadKeyValueDb(dir / "speciali.db", &ok)) {
    Sound s;
    CheckSample(dir, "parspec", val, &s);
  }

  // The engine: what a word text leaves to be played (bytes 1 .. UnitEnd of the data chunk,
  // which begins at byte 48 of the buffer).
  struct CountingPlatform : tastiera::tools::NativePlatform {
    void ShowError(const std::string& m) override { Problem("the engine reports: " + m); }
  } platform;
  char resolved[PATH_MAX];
  std::string programPath = realpath(dir.c_str(), resolved) ? resolved : dir.string();
  programPath += "/tastiera.exe";
  std::replace(programPath.begin(), programPath.end(), '/', '\\');
  tastiera::speech::SpeechEngine engine(platform.platform());
  engine.Start(programPath);
  engine.interjections = false;
  tastiera::speech::EngineState& st = engine.State();
  auto play = [&](const std::string& text) {
    engine.SynthWord(text);
    std::vector<uint8_t> bytes(st.UnitEnd > 0 ? size_t(st.UnitEnd) : 0);
    st.SampleBuffer.Read(48, bytes.data(), bytes.size());
    return Measure(bytes);
  };
  for (const std::string& w : CodeWords()) {
    Sound s = play(w + " ");
    if (s.seconds < 0.05 || s.seconds > 2.5 || s.rms < 800)
      Problem("the engine does not say " + w + " as a word (" + std::to_string(s.seconds) +
              " s, rms " + std::to_string(s.rms) + ")");
  }
  for (const std::string& w : SoftWords()) {
    Sound s = play(w + " ");
    if (s.seconds > 0.3 || s.rms > 600) Problem("the engine says " + w + " aloud");
  }
  // Letter names: the key recordings of the 26 letters and the names the reader spells
  // acronyms with. Each is said as a stressed name, long enough not to pass for the
  // unstressed word it sounds like ("e", "a", "i", "o").
  {
    std::string shortest;
    double shortestMs = 1e9;
    auto letterName = [&](const std::string& letter, const std::string& word) {
      const auto unit = engine.WholeWordUnit(word);
      if (!unit) {
        Problem("the letter name " + word + " of " + letter + " has no recording of its own");
        return;
      }
      std::string folder = engine.FolderName(unit->code);
      if (!folder.empty()) folder.pop_back();
      std::vector<uint8_t> b;
      if (!voice::ReadSample(dir, folder, unit->name, &b)) return;  // reported above
      const double ms = 1000.0 * Measure(b).seconds;
      if (ms < kLetterNameMinMs)
        Problem("the letter name " + word + " of " + letter + " lasts " + std::to_string(int(ms)) +
                " ms: under " + std::to_string(int(kLetterNameMinMs)) +
                " ms it passes for an unstressed word");
      if (ms < shortestMs) {
        shortestMs = ms;
        shortest = word + " (" + letter + ")";
      }
    };
    for (const tastiera::speech::KeyWord& k : tastiera::speech::KeyWords()) {
      if (k.keys[0] >= 'A' && k.keys[0] <= 'Z' && k.keys[1] == 0) letterName(k.keys, k.word);
    }
    for (char c = 'A'; c <= 'Z'; ++c) {
      const std::string letter(1, c);
      letterName(letter,
                 tastiera::speech::TrimBlanks(tastiera::UpperAscii(tastiera::LetterName(letter))));
    }
    if (!shortest.empty())
      std::cout << "voicecheck: shortest letter name: " << shortest << " " << int(shortestMs)
                << " ms\n";
  }

  for (const char* w : {"TASTIERA", "PAROLA", "CITTA'", "PERCHE'", "BUONGIORNO", "STRADA"}) {
    Sound s = play(std::string(w) + " ");
    if (s.seconds < 0.2 || s.seconds > 2.0 || s.rms < 800)
      Problem(std::string("the engine does not say ") + w + " (" + std::to_string(s.seconds) +
              " s, rms " + std::to_string(s.rms) + ")");
  }

  voice::Coverage c = voice::MeasureCoverage(wordList, v.syllables, v.endings);
  if (c.words == 0) Problem("cannot read the word list " + wordList.string());
  if (c.Percent() < 99.0)
    Problem("the word list is cut completely for only " + std::to_string(c.Percent()) + " %");

  std::cout << "voicecheck: " << dir.string() << ": " << parole.size() << " database words, "
            << v.syllables.entries.size() << " syllables, " << v.endings.entries.size()
            << " endings, " << v.wholeWords.entries.size() << " whole words; "
            << c.covered << " of " << c.words << " words cut completely; " << problems
            << " problems\n";
  return problems ? 1 : 0;
}
