#pragma once
// The Win32 implementations of the platform interfaces (platform/Platform.h). Each class is a
// thin, stateless-as-possible wrapper over the Windows functions named in its comments; the
// program's behaviour lives in the core.
#include <string>

#include "platform/Platform.h"

namespace tastiera::win32 {

class Shell;

// Windows of this and other programs. Messages that wait for an answer go through
// SendMessageTimeoutA, so a hung foreign program cannot freeze the keyboard for more than
// kSendTimeoutMs.
class Win32WindowSystem : public IWindowSystem {
 public:
  static constexpr unsigned kSendTimeoutMs = 5000;

  bool PostMessage(WindowHandle wnd, unsigned msg, std::uintptr_t wParam,
                   std::intptr_t lParam) override;
  // 0 when the window does not answer in time or does not exist.
  std::intptr_t SendMessage(WindowHandle wnd, unsigned msg, std::uintptr_t wParam,
                            std::intptr_t lParam) override;
  std::string GetWindowText(WindowHandle wnd) override;
  void SetWindowText(WindowHandle wnd, const std::string& text) override;
  WindowHandle WindowFromPoint(Point p) override;
  std::optional<std::string> GetClassName(WindowHandle wnd) override;
  // The logical left button: the physical right one when the user swapped the buttons.
  bool IsLeftButtonDown() override;
  std::optional<Point> GetCursorPos() override;
  int ScreenWidth() override;
  int ScreenHeight() override;
};

class Win32KeyInput : public IKeyInput {
 public:
  void KeybdEvent(unsigned vk, unsigned scan, unsigned flags) override;
  unsigned MapVirtualKey(unsigned vk) override;
  void SetCapsLockByte(bool on) override;
};

class Win32MessagePump : public IMessagePump {
 public:
  // Dispatches until the queue is empty. A WM_QUIT met on the way is posted again for the
  // main loop, and this returns at once.
  void ProcessMessages() override;
  void Sleep(unsigned milliseconds) override;
};

// The tick through MCI: one waveaudio device under the alias "tick", closed before the next
// file is opened. Plays never wait.
class Win32Audio : public IAudio {
 public:
  ~Win32Audio() override;
  // nullopt when playing started; otherwise the MCI error text (the caller adds the prefix).
  std::optional<std::string> PlayAsync(const std::string& path) override;

 private:
  bool open_ = false;
};

class Win32FileSystem : public IFileSystem {
 public:
  std::optional<std::string> ReadFile(const std::string& path, std::string* error) override;
  // Writes "<path>.tmp" beside the file, flushes it, then moves it over the file.
  std::optional<std::string> WriteFileReplacing(const std::string& path,
                                                const std::string& content) override;
  // True for an existing file (a folder is not a file).
  bool FileExists(const std::string& path) override;
};

// Error boxes, the cursor, focus and the font dialog; the shell knows the windows.
class Win32UserInterface : public IUserInterface {
 public:
  explicit Win32UserInterface(Shell& shell) : shell_(shell) {}
  void ShowError(const std::string& message) override;
  void SetCursor(CursorShape shape) override;
  void FocusControl(forms::Control& control) override;
  std::optional<std::pair<std::string, int>> ChooseFont() override;

 private:
  Shell& shell_;
};

// The system's text for an error code (GetLastError), in the system's language, without the
// trailing line break.
std::string SystemMessage(unsigned long code);

}  // namespace tastiera::win32
