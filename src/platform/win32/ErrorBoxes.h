#pragma once
// Error boxes: a warning box now, or once the current message has been handled (one box at a
// time, never during a press nor before the keyboard shows), and one text for all the
// pictures that could not be loaded.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/WinApi.h"

namespace tastiera::win32 {

class ErrorBoxes {
 public:
  // programDir: the folder relative picture paths are taken from. mayShow: the waiting boxes
  // may be shown now (no press is running and the keyboard is on the screen).
  ErrorBoxes(HINSTANCE instance, std::string programDir, std::function<bool()> mayShow);
  // Shows the boxes still waiting: nothing else will once the program ends.
  ~ErrorBoxes();
  ErrorBoxes(const ErrorBoxes&) = delete;
  ErrorBoxes& operator=(const ErrorBoxes&) = delete;

  // A warning box over the program, now (a nested message loop runs while it is open).
  void ShowErrorBox(const std::string& text);
  // Sends error texts somewhere else than a message box (the shell's self-test reads them).
  void SetErrorDisplay(std::function<void(const std::string&)> display) {
    errorDisplay_ = std::move(display);
  }
  // The same box once the current message has been handled. Identical pending texts are
  // shown once.
  void ReportErrorLater(const std::string& text);
  // A picture that could not be loaded: told once, in one message, whatever their number.
  void PictureMissing(const std::string& path);
  // Asks again for the boxes still waiting (a press has ended, the keyboard is shown).
  void ShowSoon();

 private:
  static LRESULT CALLBACK MessageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void ShowPendingErrors();
  std::string MissingPicturesText() const;

  std::string programDir_;
  std::function<bool()> mayShow_;
  HWND messageWindow_ = nullptr;
  std::deque<std::string> pendingErrors_;
  bool showingError_ = false;
  std::vector<std::string> missingPictures_;
  bool missingPicturesTold_ = false;
  std::function<void(const std::string&)> errorDisplay_;
};

}  // namespace tastiera::win32
