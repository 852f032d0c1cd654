#pragma once
// A low-level input hook (WH_MOUSE_LL, WH_KEYBOARD_LL) on a thread of its own. The system calls
// a low-level hook on the thread that installed it, from that thread's message loop: a thread
// that does nothing else answers at once, however busy the keyboard's own thread is, and the
// system never waits for the keyboard to pass input on.
//
// The object owns its thread. Its end removes the hook and waits for the thread to have ended,
// however long that takes: the state the hook procedure reads may be freed right after it.
// Every call is made from one thread (the program's user-interface thread).
#include <condition_variable>
#include <mutex>

#include "platform/win32/WinApi.h"

namespace tastiera::win32 {

class HookThread {
 public:
  HookThread(int hookType, HOOKPROC procedure) : type_(hookType), procedure_(procedure) {}
  ~HookThread();
  HookThread(const HookThread&) = delete;
  HookThread& operator=(const HookThread&) = delete;

  // Puts the hook in place, starting the thread at the first call; true once it is there.
  // False when the thread cannot start, the system refuses the hook, or the thread gives no
  // answer within kAnswerTimeoutMs. Nothing is left half-started then: a thread that never
  // became ready has ended before this returns, and an answer that comes late is followed by
  // the hook's removal.
  bool Install();
  // Takes the hook away without waiting; an Install that follows comes after the removal.
  void Remove();
  // Whether the last Install succeeded and no Remove followed.
  bool Installed() const { return installed_; }

  static constexpr DWORD kAnswerTimeoutMs = 2000;

 private:
  static DWORD WINAPI Run(void* self);
  void Loop();
  // Ends the thread and waits until it has ended.
  void EndThread();
  // Waits up to kAnswerTimeoutMs for the thread's answer to request `id` (0: being ready).
  bool Answered(unsigned id, bool* ok);

  const int type_;
  const HOOKPROC procedure_;
  HANDLE thread_ = nullptr;
  DWORD threadId_ = 0;
  bool installed_ = false;  // the owner's view
  unsigned lastRequest_ = 0;

  // Shared with the thread.
  std::mutex mutex_;
  std::condition_variable answer_;
  bool ready_ = false;     // the thread's message queue exists
  bool quit_ = false;      // end before or instead of the loop
  unsigned answered_ = 0;  // the last install request answered
  bool answerOk_ = false;
};

}  // namespace tastiera::win32
