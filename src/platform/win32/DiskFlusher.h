#pragma once
// Flushes written files to disk on a thread of its own, so that the user-interface thread
// never waits for the disk: a word appended to the word list is in the system's cache when
// the append returns, and on the disk (FlushFileBuffers) a few milliseconds later.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace tastiera::win32 {

class DiskFlusher {
 public:
  // `learnProbe`: a file that gets a line per flush, "append WRITTEN FLUSHED" (milliseconds of
  // PerformanceCounterMs), for the benchmarks; empty for none.
  explicit DiskFlusher(std::string learnProbe) : probe_(std::move(learnProbe)) {}
  DiskFlusher(const DiskFlusher&) = delete;
  DiskFlusher& operator=(const DiskFlusher&) = delete;
  // Flushes and closes every handle still waiting, then ends the thread: nothing handed over
  // is left unflushed when the program ends.
  ~DiskFlusher();

  // Takes over a handle of `path` open for writing, to which `bytes` were just written: the
  // thread flushes it and closes it. `writtenMs` is when the bytes were written
  // (PerformanceCounterMs), for the learn probe.
  void FlushAndClose(void* handle, const std::string& path, const std::string& bytes,
                     double writtenMs);
  // Returns once no handle of `path` is waiting or being flushed: the file may be replaced
  // (a handle still open would make the replacement fail).
  void WaitFor(const std::string& path);
  // The system's error code of the first flush of `path` that failed since the last call (0
  // for none), then forgotten: a later append reports it, a whole rewrite makes it moot.
  unsigned long TakeFailure(const std::string& path);

  // A failed flush nobody has taken: the file, the system's error code, and the bytes of the
  // writes of that file whose flush failed since (they may be missing from the disk).
  struct Unflushed {
    std::string path;
    unsigned long code = 0;
    std::string bytes;
  };
  // Flushes and closes every handle still waiting and ends the thread (a later handle starts
  // it again); then the failure no append or rewrite has taken, which would otherwise end
  // with the program unheard.
  std::optional<Unflushed> Finish();

 private:
  struct Job {
    void* handle;
    std::string path;
    std::string bytes;
    double writtenMs;
  };
  void Run();
  bool Pending(const std::string& path) const;

  std::mutex mutex_;
  std::condition_variable wake_;  // a job or the end, for the thread
  std::condition_variable done_;  // a job finished, for WaitFor and the destructor
  std::deque<Job> jobs_;
  std::string flushing_;  // the path of the job being flushed; empty when none
  bool stop_ = false;
  unsigned long failure_ = 0;
  std::string failurePath_;
  std::string failureBytes_;
  std::thread thread_;  // started by the first job
  const std::string probe_;
};

}  // namespace tastiera::win32
