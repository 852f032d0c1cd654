#pragma once
// The platform for the native speech tools: real files (Windows paths of the engine turned into
// Linux paths), writes kept in memory so a program folder is only read, a media player that
// ends each play at the next pump, and problems printed on standard error.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sys/stat.h>
#include <thread>

#include "platform/Platform.h"

namespace tastiera::tools {

class NativePlatform : public IWindowSystem,
                       public IKeyInput,
                       public IMessagePump,
                       public IAudio,
                       public IFileSystem,
                       public IUserInterface,
                       public IMediaPlayer,
                       public IClipboard,
                       public IForeignFocus {
 public:
  NativePlatform()
      : platform_{*this, *this, *this, *this, *this, *this, *this, *this, *this} {}
  Platform& platform() { return platform_; }

  // Engine paths use backslashes; on this side they are slashes.
  static std::string Native(std::string path) {
    for (char& c : path) {
      if (c == '\\') c = '/';
    }
    return path;
  }
  // The files the engine wrote (default.txt, BUFFER21.WAV), by engine path.
  std::map<std::string, std::string> written;
  bool quiet = false;

  // IWindowSystem: no windows here.
  bool PostMessage(WindowHandle, unsigned, std::uintptr_t, std::intptr_t) override { return false; }
  std::intptr_t SendMessage(WindowHandle, unsigned, std::uintptr_t, std::intptr_t) override {
    return 0;
  }
  std::string GetWindowText(WindowHandle) override { return {}; }
  void SetWindowText(WindowHandle, const std::string&) override {}
  WindowHandle WindowFromPoint(Point) override { return 0; }
  bool IsWindow(WindowHandle) override { return false; }
  std::optional<std::string> GetClassName(WindowHandle) override { return std::nullopt; }
  bool IsLeftButtonDown() override { return false; }
  std::optional<Point> GetCursorPos() override { return std::nullopt; }
  bool IsOwnWindow(WindowHandle) override { return false; }
  int ScreenWidth() override { return 1280; }
  int ScreenHeight() override { return 800; }
  // IKeyInput
  void KeybdEvent(unsigned, unsigned, unsigned) override {}
  unsigned MapVirtualKey(unsigned) override { return 0; }
  void SetCapsLockByte(bool) override {}
  // IMessagePump: a pending play ends here.
  void ProcessMessages() override {
    if (notify_) {
      auto n = std::move(notify_);
      notify_ = nullptr;
      position_ = to_;
      n(PlayEnd::kSuccessful);
    }
  }
  void Sleep(unsigned ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  void WaitForMessages(unsigned) override {}
  std::uint64_t TickCount() override {
    return std::uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count());
  }
  // IAudio
  std::optional<std::string> PlayAsync(const std::string&) override { return std::nullopt; }
  // IFileSystem
  std::optional<std::string> ReadFile(const std::string& path, std::string* error) override {
    if (auto it = written.find(path); it != written.end()) return it->second;
    // A folder opens as a stream on Linux, and reading it throws: it is no file to read, as
    // on Windows.
    struct stat st;
    std::ifstream f;
    if (stat(Native(path).c_str(), &st) == 0 && S_ISREG(st.st_mode)) f.open(Native(path), std::ios::binary);
    if (!f.is_open()) {
      if (error) *error = "file non trovato";
      return std::nullopt;
    }
    try {
      return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
      if (error) *error = "errore di lettura";
      return std::nullopt;
    }
  }
  // Writes are kept in memory: the program folder on disk is never changed.
  WriteResult WriteFileReplacing(const std::string& path, const std::string& content) override {
    written[path] = content;
    return {};
  }
  PathKind Probe(const std::string& path) override {
    if (written.count(path)) return PathKind::kFile;
    struct stat st;
    if (stat(Native(path).c_str(), &st) != 0) return PathKind::kMissing;
    return S_ISREG(st.st_mode) ? PathKind::kFile : PathKind::kNotAFile;
  }
  std::optional<std::uint64_t> FileSize(const std::string& path) override {
    if (auto it = written.find(path); it != written.end()) return it->second.size();
    struct stat st;
    if (stat(Native(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return std::uint64_t(st.st_size);
  }
  // IUserInterface
  void ShowError(const std::string& message) override {
    if (!quiet) std::cerr << "messaggio: " << message << "\n";
  }
  void SetCursor(CursorShape) override {}
  // IMediaPlayer: plays end at once.
  std::optional<std::string> Open(const std::string&) override { return std::nullopt; }
  std::optional<std::string> OpenWritten(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> Play(std::int64_t, std::int64_t to,
                                  std::function<void(PlayEnd)> notify) override {
    to_ = to;
    notify_ = std::move(notify);
    return std::nullopt;
  }
  std::int64_t Position() override { return position_; }
  void Close() override { notify_ = nullptr; }
  // IClipboard and IForeignFocus: the engine uses neither.
  std::optional<std::string> GetText() override { return std::string(); }
  bool SetText(const std::string&) override { return false; }
  bool Empty() override { return false; }
  std::optional<ClipboardContent> Save() override { return std::nullopt; }
  bool Restore(const ClipboardContent&) override { return false; }
  WindowHandle GetForegroundWindow() override { return 0; }
  std::uint32_t GetWindowThread(WindowHandle) override { return 0; }
  bool AttachInput(std::uint32_t, bool) override { return false; }
  WindowHandle GetFocus() override { return 0; }
  void BringToForeground(WindowHandle) override {}
  bool IsRightButtonDown() override { return false; }

 private:
  Platform platform_;
  std::function<void(PlayEnd)> notify_;
  std::int64_t to_ = 0;
  std::int64_t position_ = 0;
};

// UTF-8 text (as a terminal gives it) to Windows-1252: code points up to 255 as themselves, the
// euro sign as 0x80, anything else as '?'. Text that is not valid UTF-8 is taken as it is.
inline std::string ToWindows1252(const std::string& in) {
  std::string out;
  for (std::size_t i = 0; i < in.size();) {
    const unsigned char c = static_cast<unsigned char>(in[i]);
    if (c < 0x80) {
      out += char(c);
      ++i;
      continue;
    }
    int len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || i + std::size_t(len) > in.size()) return in;
    std::uint32_t cp = c & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
      const unsigned char d = static_cast<unsigned char>(in[i + std::size_t(k)]);
      if ((d & 0xC0) != 0x80) return in;
      cp = (cp << 6) | (d & 0x3F);
    }
    out += cp <= 0xFF ? char(cp) : cp == 0x20AC ? char(0x80) : '?';
    i += std::size_t(len);
  }
  return out;
}

}  // namespace tastiera::tools
