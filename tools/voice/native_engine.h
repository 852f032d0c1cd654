// The speech engine run natively on a program folder on disk: its files read from the folder
// (as if the program stood at kProgramPath), what it writes kept in memory, no window system,
// no sound device. Used by the voice data check and the voice benchmark.
#pragma once

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace voice {

using namespace tastiera;

inline const char kProgramPath[] = "C:\\tastiera\\tastiera.exe";
inline const char kProgramDir[] = "C:\\tastiera\\";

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

}  // namespace voice
