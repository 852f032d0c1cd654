#pragma once
// One keyboard per program folder. Two copies of the program started from one folder (a
// start-up entry and a desktop icon make that easy) would both write its word list and its
// settings, and show two keyboards over each other. The first copy holds a named mutex for its
// folder; a later start finds it held, asks the running copy to bring its keyboard to the
// front, and ends.
#include <string>

#include "platform/win32/WinApi.h"

namespace tastiera::win32 {

class SingleInstance {
 public:
  // `programDir`: the program's folder, UTF-8 (case does not matter).
  explicit SingleInstance(const std::string& programDir);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // False when a copy of the program from the same folder is running already. When the mutex
  // cannot be made at all, this copy runs (a keyboard too many beats none).
  bool First() const { return first_; }
  // Asks the running copy to bring its keyboard to the front.
  void BringRunningToFront() const;

 private:
  HANDLE mutex_ = nullptr;
  bool first_ = true;
  std::string folderKey_;
};

// The message a later start broadcasts to the copy of this folder: "bring your keyboard to the
// front". Registered per folder, so a copy installed elsewhere leaves it alone.
UINT BringToFrontMessage(const std::string& programDir);

}  // namespace tastiera::win32
