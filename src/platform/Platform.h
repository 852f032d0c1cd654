#pragma once
// The narrow interfaces through which the portable core reaches the window system.
// platform/win32 implements them for real (the user interface through the Win32 shell,
// shell/win32, which knows the program's windows); the unit tests pass a recording fake.
// Every call here is made on the user-interface thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/WinConstants.h"

namespace tastiera {

struct Point {
  int x = 0;
  int y = 0;
};

// Windows of other programs (and of this one, by handle): messages, text, picking. Screen
// points and sizes are in the forms' units, the pixels of a 96-DPI screen (the Win32 shell
// converts them on screens of other resolutions).
class IWindowSystem {
 public:
  virtual ~IWindowSystem() = default;
  // PostMessageA / SendMessageA with plain numeric parameters (never pointers).
  virtual bool PostMessage(WindowHandle wnd, unsigned msg, std::uintptr_t wParam,
                           std::intptr_t lParam) = 0;
  virtual std::intptr_t SendMessage(WindowHandle wnd, unsigned msg, std::uintptr_t wParam,
                                    std::intptr_t lParam) = 0;
  // WM_GETTEXTLENGTH then WM_GETTEXT with length + 1 bytes; an empty string when the window
  // reports no text or does not exist.
  virtual std::string GetWindowText(WindowHandle wnd) = 0;
  // WM_SETTEXT, sent synchronously.
  virtual void SetWindowText(WindowHandle wnd, const std::string& text) = 0;
  // Whether the handle still names a window (IsWindow): an editor picked earlier may have been
  // closed since.
  virtual bool IsWindow(WindowHandle wnd) = 0;
  // The deepest child window containing the screen point; 0 when there is none.
  virtual WindowHandle WindowFromPoint(Point p) = 0;
  // The window class name (up to 255 bytes); nullopt when it cannot be read.
  virtual std::optional<std::string> GetClassName(WindowHandle wnd) = 0;
  // High bit of the left button's asynchronous key state.
  virtual bool IsLeftButtonDown() = 0;
  virtual std::optional<Point> GetCursorPos() = 0;
  // Starts (true) or stops (false) recording where the left button goes down anywhere on the
  // screen, each press with the point the system delivered it at, however late the program
  // looks; starting forgets earlier presses. Returns whether presses are being recorded: false
  // when the system cannot record them (the caller then samples the button and the cursor).
  virtual bool RecordLeftButtonDowns(bool on) { return false; }
  // The presses recorded since the last call, oldest first; they are forgotten.
  virtual std::vector<Point> TakeLeftButtonDowns() { return {}; }
  // Whether the window is one of this program's own (a form or any control in one).
  virtual bool IsOwnWindow(WindowHandle wnd) = 0;
  virtual int ScreenWidth() = 0;
  virtual int ScreenHeight() = 0;
};

// Synthesised keyboard input of this thread.
class IKeyInput {
 public:
  virtual ~IKeyInput() = default;
  // keybd_event(vk, scan, flags, 0).
  virtual void KeybdEvent(unsigned vk, unsigned scan, unsigned flags) = 0;
  // MapVirtualKeyA(vk, 0): virtual key to scan code.
  virtual unsigned MapVirtualKey(unsigned vk) = 0;
  // Reads the thread's 256-byte keyboard state, sets the Caps Lock byte to 1 or 0, writes it back.
  virtual void SetCapsLockByte(bool on) = 0;
};

// The message loop and time.
class IMessagePump {
 public:
  virtual ~IMessagePump() = default;
  // Processes the pending messages of this thread once (handlers may run nested inside).
  virtual void ProcessMessages() = 0;
  // Lets the message loop run in the middle of a long computation (a text cut into phrases, a
  // word put together from its samples): at every call where a look at the queue is cheap, at
  // most every few milliseconds where each look is a round trip to another process; painting
  // may wait for the next waiting loop or the main loop.
  virtual void StepMessages() { ProcessMessages(); }
  // ProcessMessages, except that painting waits for the next full look (a key's delivery: its
  // text and its spoken name come first, its pictures right after).
  virtual void ProcessMessagesButPaint() { ProcessMessages(); }
  // ProcessMessages for a waiting loop: stops as soon as `waiting` turns false (a message
  // handled ended the wait; the rest are handled at the next look), so the loop goes on at once.
  virtual void ProcessMessagesWhile(const std::function<bool()>& waiting) {
    (void)waiting;
    ProcessMessages();
  }
  virtual void Sleep(unsigned milliseconds) = 0;
  // Waits until a message arrives or `milliseconds` pass, whichever is first (the waiting
  // loops pump after it without spinning the processor).
  virtual void WaitForMessages(unsigned milliseconds) { Sleep(milliseconds); }
  // A monotonic clock in milliseconds (bounds of waits).
  virtual std::uint64_t TickCount() = 0;
  // True while a touch waits for the handlers running now to end (touches take turns): a
  // handler that waits for something long, a name being read aloud, should stop waiting.
  virtual bool InputWaiting() { return false; }
  // True while a touch's handler runs (a press, a release, a switch press, a default action of
  // assistive technology), at any depth.
  virtual bool InsideTouch() { return false; }
  // Runs `task` as soon as no touch's handler runs any more (at once when none does); a later
  // call before that replaces it. A key's name is read aloud from there, so touches that come
  // while it is heard run inside the reading and cut it, never wait behind it.
  virtual void RunAfterTouches(std::function<void()> task) { task(); }
};

// How a play with notification ended.
enum class PlayEnd { kSuccessful, kSuperseded, kAborted, kFailed };

// The speech engine's media player: one wave-audio device at a time, positions in bytes of the
// data chunk. The notification of a play runs on the user-interface thread, from the message
// pump, once per play (not at all for a play that was closed first, on some systems).
class IMediaPlayer {
 public:
  virtual ~IMediaPlayer() = default;
  // Opens a WAV file; an error text (the system's) when it cannot be opened.
  virtual std::optional<std::string> Open(const std::string& path) = 0;
  // Opens `bytes`, the whole WAV file the caller writes to `path` once the play has started
  // (a touch waits for its spoken name, not for the file): the player takes the bytes and
  // never reads the file, which may still hold an older sound.
  virtual std::optional<std::string> OpenWritten(const std::string& path,
                                                 const std::string& bytes) = 0;
  // Plays bytes [from, to) of the open file and returns at once; `notify` reports the end.
  virtual std::optional<std::string> Play(std::int64_t from, std::int64_t to,
                                          std::function<void(PlayEnd)> notify) = 0;
  // The current position in bytes (0 when nothing is open).
  virtual std::int64_t Position() = 0;
  // Stops and closes the device; nothing happens when none is open.
  virtual void Close() = 0;
};

// The tick sound. Starts playing and returns at once; an error text when the file cannot be
// opened or played (nothing is played then).
class IAudio {
 public:
  virtual ~IAudio() = default;
  virtual std::optional<std::string> PlayAsync(const std::string& path) = 0;
};

// What stands at a path, as far as reading and replacing it go.
enum class PathKind {
  kMissing,       // nothing (or the folder that should hold it is missing): writing creates it
  kFile,          // a regular file: it may be read and replaced
  kReadOnlyFile,  // a regular file its owner marked read-only: it may be read, never replaced
  kNotAFile,      // a folder, a device, a link or anything else that is not a regular file:
                  // never read as a file, moved, renamed or replaced
  kUnknown,       // it cannot be examined (access to the folder refused...): reading may fail
};

// The outcome of WriteFileReplacing.
enum class WriteStatus {
  kWritten,
  kReadOnly,   // the file is read-only: left as it is, nothing written
  kNotAFile,   // something that is not a regular file stands there: left as it is
  kFailed,     // any other failure (disk full, folder missing, file locked...)
};
struct WriteResult {
  WriteStatus status = WriteStatus::kWritten;
  // What went wrong, in Italian, naming the file; empty when written.
  std::string error;
  bool Written() const { return status == WriteStatus::kWritten; }
};

// The outcome of AppendToFile.
enum class AppendStatus {
  kAppended,
  kNotAppended,  // the file is not a regular writable file of the size the caller knew
                 // (missing, read-only, a folder or link, grown or cut by someone else, held
                 // by another program...): nothing was written, the caller rewrites it whole
  kFailed,       // the write itself failed (disk full...): the file was cut back as it was
};
struct AppendResult {
  AppendStatus status = AppendStatus::kAppended;
  // What went wrong, in Italian, naming the file; empty unless kFailed.
  std::string error;
  bool Appended() const { return status == AppendStatus::kAppended; }
};

// Whole-file access. Paths are UTF-8, as built from AppDir (the program folder may have any
// name the system allows, "C:\Users\Nicolò\Très ☃\", and any length); error texts are
// Italian and name the path as it is (Windows-1252 text, the path in UTF-8, as every message).
class IFileSystem {
 public:
  virtual ~IFileSystem() = default;
  // nullopt with an error text in `error` when the file cannot be read.
  virtual std::optional<std::string> ReadFile(const std::string& path, std::string* error) = 0;
  // Writes beside the file and replaces it, so the file on disk is always the old or the new
  // content, never a part. A read-only file, and anything that is not a regular file, is never
  // replaced, moved or renamed: the write is refused before anything is created. A refused or
  // failed write leaves nothing beside the file (no temporary file of any name). A replaced
  // file keeps its hidden and system attributes.
  virtual WriteResult WriteFileReplacing(const std::string& path, const std::string& content) = 0;
  // The same for a file the program makes again whenever it needs it (the voice's
  // BUFFER21.WAV): replaced the same way, without waiting for the disk to hold it.
  virtual WriteResult WriteScratchFile(const std::string& path, const std::string& content) {
    return WriteFileReplacing(path, content);
  }
  // Adds `bytes` at the end of the file in one write, only when `path` is a regular file
  // that may be written and whose size is exactly `expectedSize`; otherwise writes nothing and
  // says kNotAppended. The cost does not depend on the file's size. The call returns once the
  // system holds the bytes; they reach the disk shortly after without the caller waiting (the
  // platform flushes the file on a thread of its own, and the program's end waits for that).
  // A platform that cannot append says kNotAppended, and its callers rewrite the file whole.
  virtual AppendResult AppendToFile(const std::string& path, const std::string& bytes,
                                    std::uint64_t expectedSize) {
    return {AppendStatus::kNotAppended, {}};
  }
  // What stands at `path`.
  virtual PathKind Probe(const std::string& path) = 0;
  // A regular file, read-only or not.
  bool FileExists(const std::string& path) {
    const PathKind kind = Probe(path);
    return kind == PathKind::kFile || kind == PathKind::kReadOnlyFile;
  }
  // The size of a file in bytes; nullopt when it cannot be found (or is not known).
  virtual std::optional<std::uint64_t> FileSize(const std::string& path) { return std::nullopt; }
  // Whether a new file may be made in `folder` (a path ending in a backslash): a file of the
  // platform's own is made there and removed at once. nullopt when it may; otherwise the
  // reason, as the system gives it.
  virtual std::optional<std::string> CannotCreateIn(const std::string& folder) {
    return std::nullopt;
  }
};

enum class CursorShape { kDefault, kAppStarting };

// What the user sees outside the program's windows: error boxes, the cursor, the font dialog.
class IUserInterface {
 public:
  virtual ~IUserInterface() = default;
  // A message box with an Italian text; the program goes on.
  virtual void ShowError(const std::string& message) = 0;
  virtual void SetCursor(CursorShape shape) = 0;
  // Runs the font dialog; the chosen font name and size, or nullopt if cancelled.
  virtual std::optional<std::pair<std::string, int>> ChooseFont() { return std::nullopt; }
};

// One clipboard format with its data, as the clipboard held it.
struct ClipboardItem {
  unsigned format = 0;  // the clipboard format number (CF_TEXT = 1, registered ones >= 0xC000)
  std::string data;     // the bytes of the format's memory block
  bool operator==(const ClipboardItem& o) const { return format == o.format && data == o.data; }
};
using ClipboardContent = std::vector<ClipboardItem>;

// The system clipboard. Every call opens the clipboard and closes it again before returning;
// when another program holds it open the call fails at once (nullopt or false) and changes
// nothing, so the caller may try again a moment later.
class IClipboard {
 public:
  virtual ~IClipboard() = default;
  // The clipboard's text (CF_TEXT, Windows-1252); "" when it holds no text.
  virtual std::optional<std::string> GetText() = 0;
  // Empties the clipboard and puts the text on it.
  virtual bool SetText(const std::string& text) = 0;
  virtual bool Empty() = 0;
  // Every format whose data can be copied out and put back later, in the clipboard's order.
  virtual std::optional<ClipboardContent> Save() = 0;
  // Empties the clipboard and puts back what Save returned (nothing: the clipboard stays empty).
  virtual bool Restore(const ClipboardContent& content) = 0;
};

// The window in the foreground and the control that has the keyboard focus in it, which may
// belong to another program: desktop writing reads and writes names through that control.
class IForeignFocus {
 public:
  virtual ~IForeignFocus() = default;
  virtual WindowHandle GetForegroundWindow() = 0;
  // The identifier of the thread that created the window; 0 when there is none.
  virtual std::uint32_t GetWindowThread(WindowHandle wnd) = 0;
  // AttachThreadInput(this thread, thread, attach): while attached, GetFocus reports the
  // other thread's focused control. False when the system refuses (the same thread, no thread).
  virtual bool AttachInput(std::uint32_t thread, bool attach) = 0;
  // The focused window of this thread's (possibly attached) input; 0 when none.
  virtual WindowHandle GetFocus() = 0;
  // Brings one of this program's windows to the foreground, so that synthesised keystrokes
  // reach it rather than the program the user selected a name in.
  virtual void BringToForeground(WindowHandle wnd) = 0;
  // High bit of the right button's asynchronous key state (the logical right button).
  virtual bool IsRightButtonDown() = 0;
  // The control that has the keyboard focus in the window of another program that was active
  // most recently (the window itself when none of its controls has it); 0 when there is none.
  virtual WindowHandle FocusOfLastActiveWindow() { return 0; }
  // Remembers which control has the focus in the active window of another program, while it
  // still tells: a window that lost the activation to the keyboard's own no longer reports its
  // focused control, and FocusOfLastActiveWindow answers from what was remembered then.
  virtual void RememberFocusOfActiveWindow() { FocusOfLastActiveWindow(); }
  // The title of the top-level window holding a window (for telling the user which one was
  // taken); "" when it has none.
  virtual std::string TitleOf(WindowHandle wnd) { return {}; }
};

// Everything the core needs from the platform, handed in at start-up.
struct Platform {
  IWindowSystem& windows;
  IKeyInput& input;
  IMessagePump& pump;
  IAudio& audio;
  IFileSystem& files;
  IUserInterface& ui;
  IMediaPlayer& player;
  IClipboard& clipboard;
  IForeignFocus& foreign;
};

}  // namespace tastiera
