// shelldemo: the Win32 shell on a demonstration model holding every kind of control, without
// the keyboard program.
//
//   shelldemo                   shows the demonstration until its window is closed
//   shelldemo --selftest FILE   checks the windows against the model and the model's events
//                               against real mouse input; writes "ok ..." / "FAIL ..." lines
//                               to FILE and exits with 0 only when every check passed
//
// Pictures come from "demo-pictures" beside the program: a.bmp and b.jpg (made by
// tests/shell/run-shelldemo.sh); the missing picture is missing on purpose.
#include "SelfTest.h"

#include <commctrl.h>
#include <mmsystem.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/win32/CtlName.h"
#include "shell/win32/PictureCache.h"
#include "platform/win32/Runtime.h"

namespace shelldemo {

void SelfTest::Check(bool ok, const std::string& what) {
  results_.push_back((ok ? "ok   " : "FAIL ") + what);
  if (!ok) ++failures_;
}

void SelfTest::Run() {
  WindowsMatchModel(*demo_.main);
  ZOrderFollowsChildOrder(*demo_.main);
  FormWindow();
  ModelChangesReachWindows();
  TypingReachesModel();
  MouseThroughDecoration();
  ButtonPressAndClick();
  PressHoldsWindowChanges();
  ReleaseOutsideIsNoClick();
  RightButton();
  DisabledButtonGetsNothing();
  ListClickAndDrag();
  MemoRows();
  PressDecorations();
  Timer();
  PictureErrorsOncePerPath();
  HandlerExceptionsBecomeErrorBoxes();
  SecondFormCloseHides();
  Hints();
  WindowlessKeys();
  Overlays();
  Accessibility();
  LateControlGetsWindow();
  Cursor();
  WindowSystem();
  KeyInput();
  Files();
  UnflushedWritesAreTold();
  HookThreads();
  Audio();
  Pump();
  NewResolution();
}

std::string SelfTest::Joined(const std::vector<std::string>& v) {
  std::string s;
  for (auto& e : v) s += (s.empty() ? "" : " | ") + e;
  return "[" + s + "]";
}

}  // namespace shelldemo

using namespace shelldemo;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  namespace w = tastiera::win32;
  w::GdiplusSession gdiplus;
  w::InitSystemControls();
  const std::string dir = w::FolderOf(w::ProgramPath());
  std::string mode, resultFile;
  if (__argc >= 2) mode = __argv[1];
  if (__argc >= 3) resultFile = __argv[2];

  Shell shell(instance, dir);
  std::vector<std::string> errors;
  if (mode == "--selftest") {
    shell.SetErrorDisplay([&errors](const std::string& text) { errors.push_back(text); });
  }
  Demo demo;
  BuildDemo(demo);
  shell.Realise(*demo.main);
  shell.Realise(*demo.second);
  demo.main->onClose = [] {};
  demo.main->Show();

  int code = 0;
  if (mode == "--selftest") {
    FillBig(demo);
    Settle(300);
    SelfTest test(demo, shell, errors, dir);
    test.Run();
    // Closing the main form ends the loop through the model.
    PostMessageA(Shell::WindowOf(*demo.main), WM_CLOSE, 0, 0);
    const int loop = w::RunMessageLoop();
    test.Check(loop == 0 && !demo.main->Visible(), "closing the main form ends the program");
    shell.DestroyWindows();
    test.AccessibleObjectOutlivesItsWindow();
    std::string out;
    for (auto& line : test.Results()) out += line + "\n";
    out += test.Failures() ? "FAILED " + std::to_string(test.Failures()) + "\n" : "PASSED\n";
    w::Win32FileSystem().WriteFileReplacing(resultFile.empty() ? dir + "\\selftest.txt"
                                                               : resultFile,
                                            out);
    code = test.Failures() ? 1 : 0;
  } else {
    FillBig(demo);
    code = w::RunMessageLoop();
  }
  shell.DestroyWindows();
  return code;
}

