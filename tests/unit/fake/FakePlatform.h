#pragma once
// A recording fake of the window system. It records every outgoing call in order with its
// parameters, and simulates foreign editors (text, caret, WM_CHAR, WM_KEYDOWN, WM_SETTEXT,
// WM_GETTEXT, EM_GETLINECOUNT, EM_GETTEXTMODE), files, the tick's audio device and the message
// pump.
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "forms/Activation.h"
#include "forms/PointerGate.h"
#include "forms/PointerRouting.h"
#include "forms/Shell.h"
#include "forms/SwitchRouting.h"
#include "forms/TouchQueue.h"
#include "platform/Platform.h"

namespace tastiera::testing {

// One recorded call. `kind` names the platform call ("post", "send", "keybd", "caps",
// "sleep", "pump", "focus", "play", "error", "cursor", "gettext", "settext", ...).
struct Call {
  std::string kind;
  std::uintptr_t wnd = 0;
  unsigned a = 0;  // message or virtual key
  std::uintptr_t b = 0;  // wParam or scan code
  std::intptr_t c = 0;   // lParam or flags
  std::string text;
  bool operator==(const Call& o) const {
    return kind == o.kind && wnd == o.wnd && a == o.a && b == o.b && c == o.c && text == o.text;
  }
};
std::ostream& operator<<(std::ostream& os, const Call& c);

Call Post(WindowHandle w, unsigned msg, std::uintptr_t wp, std::intptr_t lp = 0);
Call Send(WindowHandle w, unsigned msg, std::uintptr_t wp, std::intptr_t lp = 0);
Call Keybd(unsigned vk, unsigned scan, unsigned flags);

// A foreign editor window as the fake simulates it.
struct FakeEditor {
  std::string className;
  std::string text;
  std::size_t caret = 0;
  bool multiline = false;
  bool richKeys = false;  // takes backspace, delete and Enter as key messages
  bool editControl = true;  // answers EM_GETLINECOUNT (a window that is no edit control: 0)
  bool richEdit = false;    // answers EM_GETTEXTMODE with a text mode, as rich edits do
  bool full = false;        // at its length limit: typed characters are dropped
};

class FakePlatform : public IWindowSystem,
                     public IKeyInput,
                     public IMessagePump,
                     public IAudio,
                     public IFileSystem,
                     public IUserInterface,
                     public forms::IShell,
                     public IMediaPlayer,
                     public IClipboard,
                     public IForeignFocus,
                     public forms::IControlRunner,
                     public forms::IPointerActions {
 public:
  FakePlatform();
  Platform& platform() { return platform_; }

  // --- recording
  std::vector<Call> calls;
  void ClearCalls() { calls.clear(); }
  std::vector<Call> CallsOf(const std::string& kind) const;
  // Messages to or from foreign windows and keystrokes, in order (what leaves the program).
  std::vector<Call> Outgoing() const;

  // --- foreign editors
  WindowHandle AddEditor(const std::string& className, const std::string& text = "",
                         bool multiline = false);
  // The same with a handle of the test's choosing (desktop writing looks at its digits).
  WindowHandle AddEditorWithHandle(WindowHandle w, const std::string& className,
                                   const std::string& text = "");
  FakeEditor& Editor(WindowHandle w) { return editors_.at(w); }
  // Closes a window: from now on it no longer exists (IsWindow) and takes no messages.
  void CloseWindow(WindowHandle w) { closed_.insert(w); }
  // Puts a window under a screen point, for picking.
  void PlaceWindowAt(Point p, WindowHandle w) { pointWindows_[{p.x, p.y}] = w; }
  // Windows of the program itself (IsOwnWindow).
  std::set<WindowHandle> ownWindows;
  // The left button: its sampled state and the cursor, and the presses the system delivers,
  // recorded while the program asks for them ("record" calls: a = 1 on, 0 off).
  bool leftButtonDown = false;
  std::optional<Point> cursor = Point{0, 0};
  bool canRecordPresses = true;  // false: a system that records no presses
  bool recordingPresses = false;
  std::vector<Point> recordedPresses;
  // The button goes down at a point: the cursor moves there, the button is down, and the
  // press is recorded if the program records presses.
  void PressLeftButton(Point p);
  void ReleaseLeftButton() { leftButtonDown = false; }
  int screenWidth = 1280;
  int screenHeight = 800;
  // Window whose class name cannot be read.
  WindowHandle unnamedWindow = 0;

  // --- message pump: runs once per ProcessMessages, inside it (re-entrancy tests)
  std::function<void()> onPump;
  // Touches waiting in the program's input queue: each pump, at any depth, hands them to the
  // program's turns (`touches`), as the shell's message loop does, so a touch whose handler
  // pumps may run the next one inside it (a busy machine, where touches pile up while a key
  // is being handled).
  std::deque<std::function<void()>> queuedTouches;
  // The turns touches take, as the shell's (AppFixture's touches go through it too).
  forms::TouchQueue touches;
  // As in the shell, every way of choosing a control ends in the activation step, with the
  // pointer gate before it while a touch option is on: the shell's own routing parts, the
  // pointer's and the switches'. The runner runs the control's handlers as the shell's press
  // and release do (every release is inside its control: a click).
  forms::Activation activation{*this, touches};
  forms::PointerRouting routing{*this, activation};
  forms::PointerGate& gate = routing.Gate();
  forms::SwitchRouting switches;
  void RunPress(forms::Control& c, const forms::MouseEvent& ev) override;
  void RunRelease(forms::Control& c, const forms::MouseEvent& ev) override;
  // The control whose time is shown running (the gate's bar), or null.
  forms::Control* progressOn = nullptr;
  void ShowProgress(forms::Control* c, int) override { progressOn = c; }
  void RestedOutside(Point screen) override {
    if (restedOutside) restedOutside(screen);
  }
  // A finger on the program's controls, routed as the shell routes it, in the touches' turn:
  // the choosing switch while scanning takes presses on that form; typing into an edit or
  // dragging a form straight to its handlers; otherwise through the gate while a touch option
  // is on, else straight to the activation step. `under`: the control under the lifting finger
  // (null: nothing of the program).
  void FingerDown(forms::Control& c);
  void FingerUp(forms::Control& pressed, forms::Control* under);
  void FingerUp(forms::Control& c) { FingerUp(c, &c); }
  // One tick of the gate with the pointer resting over `over` (null: nothing of the program),
  // at a point of its own.
  void PointerTick(forms::Control* over, bool buttonDown = false);
  // The clock runs `ms` in the shell's 10 ms ticks, the pointer over `over`.
  void PointerTicksFor(std::uint64_t ms, forms::Control* over);

  // --- audio
  std::optional<std::string> audioError;

  // --- the speech engine's media player ("mciopen", "mciplay" with from/to in b/c, "mciclose")
  std::optional<std::string> playerOpenError;  // Open fails with this text
  std::optional<std::string> playerPlayError;  // Play fails with this text
  // A play ends successfully at the next pump (otherwise only when the test says).
  bool playsEndAtPump = false;
  // True while a play with a pending notification is going on.
  bool PlayPending() const { return static_cast<bool>(notify_); }
  // Ends the pending play: the position becomes `position` (the play's end when not given)
  // and the notification runs, as the message loop would run it.
  void EndPlay(PlayEnd how = PlayEnd::kSuccessful, std::optional<std::int64_t> position = {});
  std::int64_t playerPosition = 0;
  bool playerOpen = false;
  std::string playedPath;  // the file of the last play
  std::string playedBytes;  // the WAV bytes of the last OpenWritten

  // --- clock: advanced by Sleep and WaitForMessages
  std::uint64_t clockMs = 1000;
  // An editor starved of the processor (a loaded machine): it takes a posted message only
  // once the clock has moved this far past the post; sent messages it answers at once.
  unsigned postedLagMs = 0;

  // --- files (in memory)
  std::map<std::string, std::string> files;
  std::optional<std::string> writeError;  // next writes fail with this text
  // Files that exist but cannot be read (they must also be in `files` to exist).
  std::map<std::string, std::string> readErrors;
  // Files marked read-only (they must also be in `files` to exist), and paths where a folder
  // stands.
  std::set<std::string> readOnly;
  std::set<std::string> folders;
  // Folders (paths ending in a backslash) where no file may be made or changed, as a folder
  // of Program Files for a user: every write and append of a file directly inside fails.
  std::set<std::string> readOnlyFolders;
  // Runs inside every write (re-entrancy tests): inside WriteFileReplacing before the file is
  // replaced, while "<path>.tmp" stands beside it; inside AppendToFile before the bytes are
  // added.
  std::function<void()> onWrite;

  // IWindowSystem
  bool PostMessage(WindowHandle wnd, unsigned msg, std::uintptr_t wParam,
                   std::intptr_t lParam) override;
  std::intptr_t SendMessage(WindowHandle wnd, unsigned msg, std::uintptr_t wParam,
                            std::intptr_t lParam) override;
  std::string GetWindowText(WindowHandle wnd) override;
  void SetWindowText(WindowHandle wnd, const std::string& text) override;
  bool IsWindow(WindowHandle wnd) override;
  WindowHandle WindowFromPoint(Point p) override;
  std::optional<std::string> GetClassName(WindowHandle wnd) override;
  bool IsLeftButtonDown() override { return leftButtonDown; }
  std::optional<Point> GetCursorPos() override { return cursor; }
  bool RecordLeftButtonDowns(bool on) override;
  std::vector<Point> TakeLeftButtonDowns() override;
  bool IsOwnWindow(WindowHandle wnd) override { return ownWindows.count(wnd) != 0; }
  int ScreenWidth() override { return screenWidth; }
  int ScreenHeight() override { return screenHeight; }
  // IKeyInput
  void KeybdEvent(unsigned vk, unsigned scan, unsigned flags) override;
  unsigned MapVirtualKey(unsigned vk) override;
  void SetCapsLockByte(bool on) override;
  bool capsLockByte = false;
  // IMessagePump
  void ProcessMessages() override;
  void Sleep(unsigned ms) override;
  void WaitForMessages(unsigned ms) override;
  std::uint64_t TickCount() override { return clockMs; }
  bool InputWaiting() override { return touches.Waiting() > 0; }
  bool InsideTouch() override { return touches.Running() > 0; }
  void RunAfterTouches(std::function<void()> task) override {
    touches.RunWhenIdle(std::move(task));
  }
  // IAudio
  std::optional<std::string> PlayAsync(const std::string& path) override;
  // IFileSystem
  std::optional<std::string> ReadFile(const std::string& path, std::string* error) override;
  // Refuses read-only files and folders as the real one does; otherwise writes "<path>.tmp",
  // runs `onWrite`, then fails with `writeError` (the temporary file removed) or moves it over.
  WriteResult WriteFileReplacing(const std::string& path, const std::string& content) override;
  // Recorded as "append" with the bytes in `text` and the expected size in `b`. Appends to a
  // regular file, not read-only, of exactly the expected size; otherwise kNotAppended.
  // `writeError` makes it fail (the file left as it was).
  AppendResult AppendToFile(const std::string& path, const std::string& bytes,
                            std::uint64_t expectedSize) override;
  PathKind Probe(const std::string& path) override;
  std::optional<std::uint64_t> FileSize(const std::string& path) override;
  // Recorded as "probe-folder"; refused for `readOnlyFolders`.
  std::optional<std::string> CannotCreateIn(const std::string& folder) override;
  // IMediaPlayer
  std::optional<std::string> Open(const std::string& path) override;
  std::optional<std::string> OpenWritten(const std::string& path,
                                         const std::string& bytes) override;
  std::optional<std::string> Play(std::int64_t from, std::int64_t to,
                                  std::function<void(PlayEnd)> notify) override;
  std::int64_t Position() override { return playerPosition; }
  void Close() override;
  // IUserInterface and forms::IShell
  void ShowError(const std::string& message) override;
  void SetCursor(CursorShape shape) override;
  void FocusControl(forms::Control& control) override;
  std::vector<std::string> errors;
  // What the font dialog returns (nullopt: the user cancels it).
  std::optional<std::pair<std::string, int>> chosenFont;
  std::optional<std::pair<std::string, int>> ChooseFont() override { return chosenFont; }
  void MoveCaretToEnd(forms::Control& edit) override;
  // The pointer options last set, and the handler of a rest outside the program.
  forms::PointerOptions pointerOptions;
  std::function<void(Point)> restedOutside;
  void SetPointerOptions(const forms::PointerOptions& options) override {
    pointerOptions = options;
    gate.SetOptions(options);
  }
  void OnPointerRestedOutside(std::function<void(Point)> rested) override {
    restedOutside = std::move(rested);
  }
  // Scanning: the frames shown, the controls pressed (handlers run as a touch's), the
  // switches as the program set them (routed by `switches`).
  std::vector<std::pair<forms::Control*, int>> scanHighlight;
  forms::ScanOptions switchOptions;
  std::vector<forms::Control*> switchSurfaces;
  // A switch key pressed now (true: the choosing one), as the shell hands on its hook's
  // message: false when no switch is taken.
  bool SwitchPress(bool choose) { return switches.Press(choose, clockMs); }
  void SetScanHighlight(const std::vector<std::pair<forms::Control*, int>>& items) override {
    scanHighlight = items;
  }
  void PressControl(forms::Control& control, int row) override;
  void SetSwitches(const forms::ScanOptions& options, std::vector<forms::Control*> surfaces,
                   std::function<void(bool choose, std::uint64_t at)> pressed) override {
    switchOptions = options;
    switchSurfaces = surfaces;
    switches.Set(options, std::move(surfaces), std::move(pressed));
  }
  // The focused control of the last active window of another program (FocusOfLastActiveWindow).
  WindowHandle lastActiveFocus = 0;
  std::map<WindowHandle, std::string> titles;

  // --- clipboard ("clip-get", "clip-set", "clip-empty", "clip-save", "clip-restore"; c = 1
  // when the call succeeded). The text is format 1 without its NUL. The fake's editors hold
  // their whole text selected: WM_COPY puts it on the clipboard (nothing when the editor is
  // empty), WM_PASTE replaces it with the clipboard's text.
  ClipboardContent clipboard;
  // The next this many openings fail, as when another program holds the clipboard.
  int clipboardBusyFor = 0;
  // Every opening fails.
  bool clipboardHeld = false;
  std::string ClipboardText() const;
  void SetClipboardText(const std::string& text);
  std::optional<std::string> GetText() override;
  bool SetText(const std::string& text) override;
  bool Empty() override;
  std::optional<ClipboardContent> Save() override;
  bool Restore(const ClipboardContent& content) override;

  // --- foreign focus ("foreground", "attach" with a = thread and b = 1 attach / 0 detach,
  // "getfocus", "to-front")
  WindowHandle foreground = 0;
  std::map<WindowHandle, std::uint32_t> windowThreads;  // unknown windows: thread 0
  std::map<std::uint32_t, WindowHandle> threadFocus;    // the focused window of each thread
  std::uint32_t ownThread = 1;                          // attaching to it fails
  bool attachFails = false;
  std::uint32_t attachedTo = 0;  // the thread attached now; 0 when detached
  int attachBalance = 0;         // attachments not yet released
  bool rightButtonDown = false;
  // Runs inside a sleep, once, then clears itself (a user acting while a tick waits).
  std::function<void()> onSleep;
  WindowHandle GetForegroundWindow() override;
  std::uint32_t GetWindowThread(WindowHandle wnd) override;
  bool AttachInput(std::uint32_t thread, bool attach) override;
  WindowHandle GetFocus() override;
  void BringToForeground(WindowHandle wnd) override;
  bool IsRightButtonDown() override { return rightButtonDown; }
  WindowHandle FocusOfLastActiveWindow() override { return lastActiveFocus; }
  std::string TitleOf(WindowHandle wnd) override {
    auto it = titles.find(wnd);
    return it == titles.end() ? std::string() : it->second;
  }

 private:
  void Deliver(WindowHandle wnd, unsigned msg, std::uintptr_t wParam);
  void DeliverPosted();
  bool OpenClipboard(const char* kind, const std::string& text = {});
  std::map<WindowHandle, FakeEditor> editors_;
  std::set<WindowHandle> closed_;
  std::map<std::pair<int, int>, WindowHandle> pointWindows_;
  struct Posted {
    WindowHandle wnd;
    unsigned msg;
    std::uintptr_t wParam;
    std::uint64_t dueMs;  // the clock time from which the editor takes it
  };
  std::deque<Posted> posted_;
  WindowHandle nextWindow_ = 0x1000;
  int pumpDepth_ = 0;
  std::function<void(PlayEnd)> notify_;
  std::int64_t playTo_ = 0;
  Platform platform_;
 private:
  int choosingRow_ = -1;  // the list's row a choice is for, while it runs
};

}  // namespace tastiera::testing
