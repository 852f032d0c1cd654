#pragma once
// Touches take turns. A key's handler lets the message loop run (it delivers the key, reads its
// name aloud, saves the word list), and a touch that comes meanwhile is handled from inside that
// loop. On a slow machine touches come faster than their handlers finish: run each inside the one
// before and the handlers nest as deep as the burst is long, until the stack runs out.
//
// The queue lets a touch run inside at most `maxNesting - 1` others. The default, 2, lets a key
// touched while another key is being read aloud cut that reading at once (the reading expects
// it), and no deeper: a touch that comes while a nested handler runs waits here, and runs as soon
// as that handler ends, before any touch that came after it. Every touch submitted runs once, in
// the order submitted, however many pile up.
//
// Portable: the shell submits the window messages of presses and releases, the switch presses
// and the assistive technology's default actions; the tests submit their touches on the fake.
#include <cstddef>
#include <deque>
#include <functional>

namespace tastiera::forms {

class TouchQueue {
 public:
  explicit TouchQueue(int maxNesting = 2);

  // Runs `touch` now when fewer than the maximum run and none waits; otherwise it waits its
  // turn. What `touch` throws reaches the caller when it ran now; a touch that ran from the
  // queue has its exception dropped (the caller that queued it has long returned): the shell's
  // touches catch their own.
  void Submit(std::function<void()> touch);

  // A touch submitted now would wait its turn.
  bool WouldWait() const { return running_ >= maxNesting_ || !waiting_.empty(); }
  // Touches running now, one inside the other (0 at the message loop's top).
  int Running() const { return running_; }
  // The most that ever ran one inside the other.
  int DeepestNesting() const { return deepest_; }
  // Touches waiting their turn.
  std::size_t Waiting() const { return waiting_.size(); }
  // The most that ever waited at once.
  std::size_t MostWaiting() const { return mostWaiting_; }
  // Forgets the deepest nesting and the longest wait seen (a measurement starts afresh).
  void ResetCounts();
  // Runs `task` once no touch runs and none waits: at once when that is so now, else when the
  // outermost touch has ended. A later call before that replaces the task.
  void RunWhenIdle(std::function<void()> task);

 private:
  void Run(const std::function<void()>& touch);
  void RunWaiting();

  int maxNesting_;
  int running_ = 0;
  int deepest_ = 0;
  bool runningWaiting_ = false;
  std::size_t mostWaiting_ = 0;
  std::deque<std::function<void()>> waiting_;
  std::function<void()> whenIdle_;
};

}  // namespace tastiera::forms
