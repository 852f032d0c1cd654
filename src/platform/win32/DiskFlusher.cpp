#include "platform/win32/DiskFlusher.h"

#include <cstdio>

#include "platform/win32/Runtime.h"
#include "platform/win32/WinApi.h"

namespace tastiera::win32 {

DiskFlusher::~DiskFlusher() { Finish(); }

std::optional<DiskFlusher::Unflushed> DiskFlusher::Finish() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  stop_ = false;
  if (failure_ == 0) return std::nullopt;
  Unflushed unflushed{failurePath_, failure_, failureBytes_};
  failure_ = 0;
  failurePath_.clear();
  failureBytes_.clear();
  return unflushed;
}

void DiskFlusher::FlushAndClose(void* handle, const std::string& path, const std::string& bytes,
                                double writtenMs) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back({handle, path, bytes, writtenMs});
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

bool DiskFlusher::Pending(const std::string& path) const {
  if (flushing_ == path) return true;
  for (const Job& job : jobs_) {
    if (job.path == path) return true;
  }
  return false;
}

void DiskFlusher::WaitFor(const std::string& path) {
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [&] { return !Pending(path); });
}

unsigned long DiskFlusher::TakeFailure(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (failure_ == 0 || failurePath_ != path) return 0;
  const unsigned long code = failure_;
  failure_ = 0;
  failurePath_.clear();
  failureBytes_.clear();
  return code;
}

void DiskFlusher::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // Whatever is queued is flushed before the thread ends.
    wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
    if (jobs_.empty()) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    flushing_ = job.path;
    lock.unlock();
    const HANDLE handle = static_cast<HANDLE>(job.handle);
    const DWORD error = FlushFileBuffers(handle) ? 0 : GetLastError();
    const double flushedMs = PerformanceCounterMs();
    CloseHandle(handle);
    if (!probe_.empty()) {
      char line[96];
      std::snprintf(line, sizeof line, "append %.3f %.3f\r\n", job.writtenMs, flushedMs);
      WriteProbeFile(probe_, line, true);
    }
    lock.lock();
    if (error != 0 && failure_ == 0) {
      failure_ = error;
      failurePath_ = job.path;
    }
    if (error != 0 && failurePath_ == job.path) failureBytes_ += job.bytes;
    flushing_.clear();
    done_.notify_all();
  }
}

}  // namespace tastiera::win32
