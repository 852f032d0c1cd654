#include "platform/win32/HookThread.h"

#include <chrono>

namespace tastiera::win32 {

namespace {

// Thread messages of the hook's thread; an install carries its request's number.
constexpr UINT kInstall = WM_APP + 1;
constexpr UINT kRemove = WM_APP + 2;

}  // namespace

HookThread::~HookThread() { EndThread(); }

DWORD WINAPI HookThread::Run(void* self) {
  static_cast<HookThread*>(self)->Loop();
  return 0;
}

void HookThread::Loop() {
  MSG msg;
  PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // the thread's queue exists now
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ready_ = true;
    // An owner that gave up waiting for the queue has no way to post the end: it said so here.
    if (quit_) return;
  }
  answer_.notify_all();
  HHOOK hook = nullptr;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.hwnd) {
      DispatchMessageA(&msg);
    } else if (msg.message == kInstall) {
      if (!hook) hook = SetWindowsHookExA(type_, procedure_, GetModuleHandleA(nullptr), 0);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        answered_ = static_cast<unsigned>(msg.wParam);
        answerOk_ = hook != nullptr;
      }
      answer_.notify_all();
    } else if (msg.message == kRemove) {
      if (hook) UnhookWindowsHookEx(hook);
      hook = nullptr;
    }
  }
  if (hook) UnhookWindowsHookEx(hook);
}

bool HookThread::Answered(unsigned id, bool* ok) {
  std::unique_lock<std::mutex> lock(mutex_);
  const bool in = answer_.wait_for(lock, std::chrono::milliseconds(kAnswerTimeoutMs), [&] {
    return id == 0 ? ready_ : answered_ >= id;
  });
  if (ok) *ok = in && answerOk_;
  return in;
}

bool HookThread::Install() {
  if (installed_) return true;
  if (!thread_) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ready_ = quit_ = false;
    }
    thread_ = CreateThread(nullptr, 0, Run, this, 0, &threadId_);
    if (!thread_) return false;
    if (!Answered(0, nullptr)) {
      EndThread();
      return false;
    }
    // Input reaches the hook's thread before any window sees it: let it run ahead of a busy
    // keyboard.
    SetThreadPriority(thread_, THREAD_PRIORITY_HIGHEST);
  }
  const unsigned id = ++lastRequest_;
  bool ok = false;
  if (!PostThreadMessageA(threadId_, kInstall, id, 0)) return false;
  if (!Answered(id, &ok)) {
    // The thread installs it when it gets there: taken away again right after.
    PostThreadMessageA(threadId_, kRemove, 0, 0);
    return false;
  }
  installed_ = ok;
  return ok;
}

void HookThread::Remove() {
  if (!thread_ || !installed_) return;
  installed_ = false;
  PostThreadMessageA(threadId_, kRemove, 0, 0);
}

void HookThread::EndThread() {
  installed_ = false;
  if (!thread_) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  // Posted to a thread whose queue exists; one that has none yet sees quit_ first.
  PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
  WaitForSingleObject(thread_, INFINITE);
  CloseHandle(thread_);
  thread_ = nullptr;
  threadId_ = 0;
}

}  // namespace tastiera::win32
