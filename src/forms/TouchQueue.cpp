#include "forms/TouchQueue.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace tastiera::forms {

namespace {

// Counts a touch as running for as long as it runs, whatever it throws.
class RunningScope {
 public:
  explicit RunningScope(int& running) : running_(running) { ++running_; }
  ~RunningScope() { --running_; }
  RunningScope(const RunningScope&) = delete;
  RunningScope& operator=(const RunningScope&) = delete;

 private:
  int& running_;
};

}  // namespace

TouchQueue::TouchQueue(int maxNesting) : maxNesting_(maxNesting) {
  assert(maxNesting >= 1 && "a touch queue must let at least one touch run");
}

void TouchQueue::Submit(std::function<void()> touch) {
  if (!touch) return;
  // Something waits: this touch comes after it, whatever the nesting now.
  if (running_ >= maxNesting_ || !waiting_.empty()) {
    waiting_.push_back(std::move(touch));
    mostWaiting_ = std::max(mostWaiting_, waiting_.size());
    return;
  }
  try {
    Run(touch);
  } catch (...) {
    RunWaiting();
    throw;
  }
  RunWaiting();
  if (running_ == 0 && waiting_.empty() && whenIdle_) {
    auto task = std::move(whenIdle_);
    whenIdle_ = nullptr;
    task();
  }
}

void TouchQueue::RunWhenIdle(std::function<void()> task) {
  if (running_ == 0 && waiting_.empty()) {
    whenIdle_ = nullptr;
    if (task) task();
    return;
  }
  whenIdle_ = std::move(task);
}

void TouchQueue::Run(const std::function<void()>& touch) {
  RunningScope scope(running_);
  deepest_ = std::max(deepest_, running_);
  touch();
}

void TouchQueue::RunWaiting() {
  // The loop that runs the waiting touches may itself be below a touch that is running one of
  // them; touches that come then join the queue and this loop takes them in turn.
  if (runningWaiting_) return;
  runningWaiting_ = true;
  while (!waiting_.empty() && running_ < maxNesting_) {
    std::function<void()> next = std::move(waiting_.front());
    waiting_.pop_front();
    try {
      Run(next);
    } catch (...) {
      // Its caller is gone; the touches after it still run.
    }
  }
  runningWaiting_ = false;
}

void TouchQueue::ResetCounts() {
  deepest_ = running_;
  mostWaiting_ = waiting_.size();
}

}  // namespace tastiera::forms
