#pragma once
// The shell's self-test: checks the real windows against the demonstration model, and the
// model's events against real mouse input. Each check adds an "ok ..." or "FAIL ..." line.
#include "ShellDemo.h"

struct IAccessible;

namespace shelldemo {

class SelfTest {
 public:
  SelfTest(Demo& demo, Shell& shell, std::vector<std::string>& errors, const std::string& dir)
      : demo_(demo), shell_(shell), errors_(errors), dir_(dir) {}

  void Check(bool ok, const std::string& what);
  int Failures() const { return failures_; }
  const std::vector<std::string>& Results() const { return results_; }
  // Every check, in an order where each leaves the demonstration as the next expects it.
  void Run();
  // After the windows are gone (Shell::DestroyWindows): an accessible object a client still
  // holds answers, without the windows it stood for.
  void AccessibleObjectOutlivesItsWindow();

 private:
  struct Hung {
    HWND hwnd = nullptr;
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  };
  // Every control with a window: name, parent, bounds, visibility, text.
  void WindowsMatchModel(Control& root);
  void ZOrderFollowsChildOrder(Control& root);
  void FormWindow();
  void ModelChangesReachWindows();
  void TypingReachesModel();
  void MouseThroughDecoration();
  void ButtonPressAndClick();
  void PressHoldsWindowChanges();
  void ReleaseOutsideIsNoClick();
  void RightButton();
  void DisabledButtonGetsNothing();
  void ListClickAndDrag();
  void MemoRows();
  void PressDecorations();
  void Timer();
  void PictureErrorsOncePerPath();
  void HandlerExceptionsBecomeErrorBoxes();
  void SecondFormCloseHides();
  static BOOL CALLBACK FindTooltip(HWND hwnd, LPARAM param);
  void Hints();
  void WindowlessKeys();
  // The scanning frames and the bar of a running time, painted with the window.
  void Overlays();
  void Accessibility();
  void LateControlGetsWindow();
  void Cursor();
  void WindowSystem();
  void KeyInput();
  void Files();
  void UnflushedWritesAreTold();
  void HookThreads();
  void Audio();
  void Pump();
  void NewResolution();
  static DWORD WINAPI HungThread(LPVOID param);
  static std::string Joined(const std::vector<std::string>& v);

  Demo& demo_;
  Shell& shell_;
  std::vector<std::string>& errors_;
  std::string dir_;
  std::vector<std::string> results_;
  int failures_ = 0;
  IAccessible* heldObject_ = nullptr;  // the form's, held past the windows' end
};

}  // namespace shelldemo
