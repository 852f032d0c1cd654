// Figures for the voice data of the program folder (dist/tastiera, or the folder given), read
// by the real speech engine natively (its files from disk, no window system):
//   - the share of Debian's Italian word list (/usr/share/dict/italian, package witalian)
//     whose every piece (the word cut as the reader cuts it: after an apostrophe or an accented
//     vowel) the engine's SynthWord lays completely: each piece alone, the interjection
//     switched off, and a piece counts when it lays sound (a word that some position of which
//     starts no syllable lays nothing); the enciphered samples are served cut short for this
//     count, as deciphering whole samples for 116,758 words would take many minutes;
//   - the same share by the data build's own model of the engine's cut (they must agree);
//   - the mean number of units a word takes;
//   - the engine's start-up on the full data set (configuration, 20 databases, three index
//     tables), median of 5.
// Exits non-zero when the folder or the word list cannot be read or the engine reports a
// problem at start-up.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "speech/backend/SpeechEngine.h"
#include "voice_folder.h"

namespace {

using namespace tastiera;
const char* kWordList = "/usr/share/dict/italian";
const char kProgramPath[] = "C:\\tastiera\\tastiera.exe";
const char kProgramDir[] = "C:\\tastiera\\";

// The program folder on disk, as the engine sees it at kProgramDir. Files it writes
// (default.txt, BUFFER21.WAV) stay in memory; files it reads are read once.
class DiskFiles : public IFileSystem {
 public:
  explicit DiskFiles(std::string root) : root_(std::move(root)) {}
  std::optional<std::string> ReadFile(const std::string& path, std::string* error) override {
    if (auto it = written_.find(path); it != written_.end()) return it->second;
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    std::ifstream f(Native(path), std::ios::binary);
    if (!f) {
      if (error) *error = "file not found";
      return std::nullopt;
    }
    std::string data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Deciphering costs a block of the cipher per byte: for the coverage of a whole word
    // list the enciphered samples are served cut to their first cells (the engine's cut does
    // not depend on what a sample holds, only on its being there and not empty).
    if (shortSamples && IsEnciphered(path) && data.size() > 64) data.resize(64);
    return cache_[path] = data;
  }
  bool shortSamples = false;
  std::optional<std::string> WriteFileReplacing(const std::string& path,
                                                const std::string& content) override {
    written_[path] = content;
    return std::nullopt;
  }
  bool FileExists(const std::string& path) override {
    return written_.count(path) || std::ifstream(Native(path)).good();
  }

 private:
  static bool IsEnciphered(const std::string& path) {
    for (const char* f : {"a1\\", "a2\\", "a3\\"})
      if (path.find(std::string(kProgramDir) + f) == 0) return true;
    return false;
  }
  std::string Native(std::string path) const {
    if (path.rfind(kProgramDir, 0) != 0) return "/nonexistent";
    path = path.substr(sizeof kProgramDir - 1);
    std::replace(path.begin(), path.end(), '\\', '/');
    // The engine joins a folder ending in a backslash and another backslash (default.txt).
    while (!path.empty() && path[0] == '/') path.erase(0, 1);
    return root_ + "/" + path;
  }
  std::string root_;
  std::map<std::string, std::string> written_, cache_;
};

struct NoWindows : IWindowSystem {
  bool PostMessage(WindowHandle, unsigned, std::uintptr_t, std::intptr_t) override { return false; }
  std::intptr_t SendMessage(WindowHandle, unsigned, std::uintptr_t, std::intptr_t) override {
    return 0;
  }
  std::string GetWindowText(WindowHandle) override { return {}; }
  void SetWindowText(WindowHandle, const std::string&) override {}
  WindowHandle WindowFromPoint(Point) override { return 0; }
  std::optional<std::string> GetClassName(WindowHandle) override { return std::nullopt; }
  bool IsLeftButtonDown() override { return false; }
  std::optional<Point> GetCursorPos() override { return std::nullopt; }
  int ScreenWidth() override { return 1024; }
  int ScreenHeight() override { return 768; }
};
struct NoKeys : IKeyInput {
  void KeybdEvent(unsigned, unsigned, unsigned) override {}
  unsigned MapVirtualKey(unsigned) override { return 0; }
  void SetCapsLockByte(bool) override {}
};
struct NoPump : IMessagePump {
  void ProcessMessages() override {}
  void Sleep(unsigned) override {}
  std::uint64_t TickCount() override {
    return std::uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count());
  }
};
struct NoAudio : IAudio {
  std::optional<std::string> PlayAsync(const std::string&) override { return std::nullopt; }
};
struct CountingUi : IUserInterface {
  std::vector<std::string> errors;
  void ShowError(const std::string& m) override { errors.push_back(m); }
  void SetCursor(CursorShape) override {}
  void FocusControl(forms::Control&) override {}
};
struct NoPlayer : IMediaPlayer {
  std::optional<std::string> Open(const std::string&) override { return std::string("none"); }
  std::optional<std::string> Play(std::int64_t, std::int64_t,
                                  std::function<void(PlayEnd)>) override {
    return std::string("none");
  }
  std::int64_t Position() override { return 0; }
  void Close() override {}
};

struct NativeEngine {
  explicit NativeEngine(const std::string& dir)
      : files(dir), platform{windows, keys, pump, audio, files, ui, player} {}
  NoWindows windows;
  NoKeys keys;
  NoPump pump;
  NoAudio audio;
  DiskFiles files;
  CountingUi ui;
  NoPlayer player;
  Platform platform;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : "dist/tastiera";
  if (argc > 2) kWordList = argv[2];

  // Start-up on the full data set.
  std::vector<double> startMs;
  std::unique_ptr<NativeEngine> host;
  std::unique_ptr<speech::SpeechEngine> engine;
  for (int run = 0; run < 5; ++run) {
    host = std::make_unique<NativeEngine>(dir);
    engine = std::make_unique<speech::SpeechEngine>(host->platform);
    auto t0 = std::chrono::steady_clock::now();
    engine->Start(kProgramPath);
    startMs.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    if (!host->ui.errors.empty()) {
      std::fprintf(stderr, "voice_bench: the engine reports: %s\n", host->ui.errors[0].c_str());
      return 1;
    }
  }
  speech::EngineState& st = engine->State();
  if (st.SyllableTable.names.size() < 2) {
    std::fprintf(stderr, "voice_bench: no syllable table loaded from %s\n", dir.c_str());
    return 1;
  }

  host->files.shortSamples = true;
  // What a word lays when nothing of it can be laid: the baseline of the end position.
  auto synth = [&](const std::string& word, int* units) {
    st.callCounter = 0;  // no interjection token mixed in
    st.charTotal = 0;
    st.agreement = {};
    *units = 0;
    engine->onUnitLaid = [units](std::int32_t, const std::string&, std::int64_t) { ++*units; };
    engine->SynthWord(word);
    return st.UnitEnd;
  };
  int units = 0;
  const std::int32_t nothing = synth("\xDC", &units);

  voice::VoiceFolder folder = voice::LoadVoiceFolder(dir);
  if (!folder.error.empty()) {
    std::fprintf(stderr, "voice_bench: %s\n", folder.error.c_str());
    return 1;
  }
  std::ifstream in(kWordList);
  std::string w;
  std::size_t words = 0, engineCovered = 0, modelCovered = 0, totalUnits = 0;
  while (std::getline(in, w)) {
    if (w.empty()) continue;
    ++words;
    bool engineAll = true, modelAll = true;
    for (const std::string& piece : voice::ReaderPieces(voice::Utf8ToCp1252(w))) {
      engineAll = synth(piece, &units) > nothing && engineAll;
      totalUnits += std::size_t(units);
      modelAll = voice::Segment(piece, folder.syllables, folder.endings).complete && modelAll;
    }
    engineCovered += engineAll;
    modelCovered += modelAll;
  }
  if (words == 0) {
    std::fprintf(stderr, "voice_bench: cannot read %s\n", kWordList);
    return 1;
  }
  std::printf("bench voice_engine_startup_native: %.1f ms\n", Median(startMs));
  std::printf("bench voice_segmentation_coverage: %.2f %%\n", 100.0 * double(engineCovered) / double(words));
  std::printf("bench voice_segmentation_coverage_model: %.2f %%\n",
              100.0 * double(modelCovered) / double(words));
  std::printf("bench voice_units_per_word: %.2f units\n", double(totalUnits) / double(words));
  return 0;
}
