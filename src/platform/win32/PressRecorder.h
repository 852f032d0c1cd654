#pragma once
// Records where the left button goes down anywhere on the screen, with the point each press
// landed at, while picking the editor waits for a touch. A low-level mouse hook sees every
// press as the system delivers it, before any window does; it runs on a thread of its own, so
// the record is right however busy the keyboard's own thread is, and the system never waits
// for that thread to pass input on.
#include <memory>
#include <vector>

#include "platform/Platform.h"

namespace tastiera::win32 {

class PressRecorder {
 public:
  PressRecorder();
  ~PressRecorder();
  PressRecorder(const PressRecorder&) = delete;
  PressRecorder& operator=(const PressRecorder&) = delete;

  // Forgets earlier presses and records from now on; false when the system refuses the hook
  // (nothing is recorded then).
  bool Start();
  // Stops recording and removes the hook (it costs every mouse move a call while installed).
  void Stop();
  // The presses recorded since the last call, oldest first, in the forms' units.
  std::vector<Point> Take();

  // The state shared with the hook's thread (PressRecorder.cpp).
  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace tastiera::win32
