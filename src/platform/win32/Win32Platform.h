#pragma once
// The Win32 implementations of the platform interfaces (platform/Platform.h). Each class is a
// thin, stateless-as-possible wrapper over the Windows functions named in its comments; the
// program's behaviour lives in the core.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include <thread>

#include "platform/Platform.h"
#include "platform/win32/PressRecorder.h"
#include "platform/win32/DiskFlusher.h"

namespace tastiera::win32 {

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
  bool IsWindow(WindowHandle wnd) override;
  WindowHandle WindowFromPoint(Point p) override;
  std::optional<std::string> GetClassName(WindowHandle wnd) override;
  // The logical left button: the physical right one when the user swapped the buttons.
  bool IsLeftButtonDown() override;
  std::optional<Point> GetCursorPos() override;
  // A low-level mouse hook on a thread of its own (PressRecorder).
  bool RecordLeftButtonDowns(bool on) override;
  std::vector<Point> TakeLeftButtonDowns() override;
  // The window's process is this one.
  bool IsOwnWindow(WindowHandle wnd) override;
  int ScreenWidth() override;
  int ScreenHeight() override;

 private:
  PressRecorder presses_;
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
  void ProcessMessagesWhile(const std::function<bool()>& waiting) override;
  void ProcessMessagesButPaint() override;
  // ProcessMessagesButPaint when kStepMessagesMs have passed since the last look. Under Wine
  // each look at the queue asks the Wine server, and on a machine whose cores are all busy
  // about one in three waits for a scheduler's tick: the seventeen steps of reading a key's
  // name cost 20 ms there, where a touch now waits at most kStepMessagesMs of work for its turn.
  void StepMessages() override;
  static constexpr std::uint64_t kStepMessagesMs = 10;
  void Sleep(unsigned milliseconds) override;
  // MsgWaitForMultipleObjects on the thread's queue.
  void WaitForMessages(unsigned milliseconds) override;
  // GetTickCount64.
  std::uint64_t TickCount() override;
  // Runs before the queue is pumped (the shell applies its held-back window moves).
  std::function<void()> beforePump;
  // Whether touches wait their turn (the shell's).
  std::function<bool()> inputWaiting;
  bool InputWaiting() override { return inputWaiting && inputWaiting(); }
  // Whether a touch's handler runs, and running a task once none does (the shell's).
  std::function<bool()> insideTouch;
  std::function<void(std::function<void()>)> runAfterTouches;
  bool InsideTouch() override { return insideTouch && insideTouch(); }
  void RunAfterTouches(std::function<void()> task) override {
    if (runAfterTouches) {
      runAfterTouches(std::move(task));
    } else if (task) {
      task();
    }
  }

 private:
  // Dispatches until no message passes `filter` (PM_QS_ flags; 0 for all) or `waiting` (when
  // given) turns false.
  void Pump(unsigned filter, const std::function<bool()>& waiting);
  // When the queue was last looked at (GetTickCount64).
  std::uint64_t lastPump_ = 0;
  bool pumped_ = false;
};

// The tick, driven by a thread of its own so that a key press never waits for the sound
// system. Each file is read once into memory; it plays through a few wave-out devices kept
// open ("voices"), so that ticks close together overlap, and only when every voice still
// plays is the oldest cut short. Under Wine an MCI device opened and closed for every tick
// cost the keyboard some 5 ms of processor time a touch; a voice kept open costs a reset and
// a write. PlayAsync waits only for the first tick of a file (which is where a missing,
// unreadable or unplayable file shows).
class Win32Audio : public IAudio {
 public:
  static constexpr std::size_t kMaxDevices = 4;

  Win32Audio();
  ~Win32Audio() override;
  Win32Audio(const Win32Audio&) = delete;
  Win32Audio& operator=(const Win32Audio&) = delete;

  // nullopt when the file was read and its play handed on; otherwise the error text (the
  // caller adds the prefix). A play that failed after an earlier call returned is reported by
  // the next call, which then plays nothing.
  std::optional<std::string> PlayAsync(const std::string& path) override;

 private:
  struct Clip;
  struct Voice;
  void Run();  // the audio thread
  // On the audio thread: plays a file, or says why it cannot.
  std::optional<std::string> Play(const std::string& path);

  std::mutex mutex_;
  std::condition_variable wake_;    // a request or the end, for the audio thread
  std::condition_variable opened_;  // the answer to a request, for the caller
  std::optional<std::string> request_;
  std::uint64_t requested_ = 0;
  std::uint64_t answered_ = 0;
  std::string openedPath_;  // a file that played once: its ticks no longer wait
  std::optional<std::string> openError_;
  std::optional<std::string> playError_;
  bool stop_ = false;
  std::thread thread_;
};

// The speech engine's media player: one wave-out device, opened at the first play and kept
// open while the format stays the same, on the user-interface thread. Open reads the WAV file
// into memory (so the file is free to be replaced at once); Play queues the byte range as one
// buffer whose end (MM_WOM_DONE) comes to a message-only window of this thread, so the end of
// a play reaches the engine from the message pump. Close cuts the play at once (waveOutReset).
class Win32MediaPlayer : public IMediaPlayer {
 public:
  Win32MediaPlayer();
  ~Win32MediaPlayer() override;
  Win32MediaPlayer(const Win32MediaPlayer&) = delete;
  Win32MediaPlayer& operator=(const Win32MediaPlayer&) = delete;

  std::optional<std::string> Open(const std::string& path) override;
  std::optional<std::string> OpenWritten(const std::string& path,
                                         const std::string& bytes) override;
  std::optional<std::string> Play(std::int64_t from, std::int64_t to,
                                  std::function<void(PlayEnd)> notify) override;
  std::int64_t Position() override;
  void Close() override;

  // The notification window's handler (MM_WOM_DONE): `header` is the WAVEHDR of a buffer the
  // device has finished with, played to its end or cut.
  void BufferDone(void* header);

 private:
  struct Queued;  // one play's buffer and its header, alive until the device returns it
  void ReleaseDevice();

  void* window_ = nullptr;  // HWND of the notification window
  void* device_ = nullptr;  // HWAVEOUT; null until the first play
  std::string format_;      // the device's WAVEFORMATEX bytes
  // The open file: its format chunk and its audio data; `open_` false when none is open.
  bool open_ = false;
  std::string fileFormat_;
  std::string data_;
  std::uint64_t generation_ = 0;  // of the current play; a returned buffer of another is old
  std::int64_t playFrom_ = 0;
  bool playing_ = false;
  std::vector<Queued*> queued_;  // buffers handed to the device and not yet returned
  std::function<void(PlayEnd)> notify_;
  // TASTIERA_PLAY_PROBE: a file that receives the moment every play starts (for the
  // touch-to-sound benchmark); empty when not asked for.
  std::string playProbe_;
};

class Win32FileSystem : public IFileSystem {
 public:
  Win32FileSystem();
  // Waits for the appended files still being flushed to disk.
  ~Win32FileSystem() override;
  // Waits for the appended files still being flushed to disk and says, in Italian, which file
  // a flush failed for that no later append or rewrite has reported, with the lines whose
  // flush failed; empty when every write reached the disk. The program's end asks before it
  // goes, so the last words learned are never lost unheard.
  std::string FinishWrites();
  std::optional<std::string> ReadFile(const std::string& path, std::string* error) override;
  // Writes "<path>.tmp" beside the file, flushes it, then moves it over the file. A read-only
  // file, a folder, a device, a symbolic link or a junction at `path` is refused before
  // anything is created; the temporary file is removed whenever the write fails.
  WriteResult WriteFileReplacing(const std::string& path, const std::string& content) override;
  // As WriteFileReplacing, without flushing the file or writing the move through.
  WriteResult WriteScratchFile(const std::string& path, const std::string& content) override;
  // Opens the file for writing without following a link, checks on the handle that it is a
  // regular file (no folder, device or reparse point) of the expected size, writes the bytes
  // at its end in one WriteFile and hands the handle to a thread that flushes and closes it
  // (Win32FileAppend.cpp). A write that fails is cut back off the file. A flush that failed is
  // reported by the next append (kFailed), so the caller saves the whole file again.
  AppendResult AppendToFile(const std::string& path, const std::string& bytes,
                            std::uint64_t expectedSize) override;
  PathKind Probe(const std::string& path) override;
  std::optional<std::uint64_t> FileSize(const std::string& path) override;
  std::optional<std::string> CannotCreateIn(const std::string& folder) override;

 private:
  WriteResult Replace(const std::string& path, const std::string& content, bool toDisk);
  // The flushing thread of the appends; made by the first append.
  std::unique_ptr<DiskFlusher> flusher_;
  // TASTIERA_LEARN_PROBE: a line per durable write of a file (for the benchmarks).
  std::string learnProbe_;
};

// The system's text for an error code (GetLastError), in the system's language, without the
// trailing line break.
std::string SystemMessage(unsigned long code);

// What the user is told of a flush that failed: the file, the system's reason and the lines
// that may be missing from it (Win32FileAppend.cpp).
std::string UnflushedText(const DiskFlusher::Unflushed& failed);

}  // namespace tastiera::win32
