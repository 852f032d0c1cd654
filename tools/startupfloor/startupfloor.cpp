// startupfloor: the smallest Win32 window program, for the floor of the start-up figure. It
// registers a class, creates and shows one top-most window with one child, paints it, and runs
// the keyboard's own message loop, which writes the time from process start to the first empty
// queue into the file named by TASTIERA_STARTUP_PROBE. Whatever the keyboard takes beyond this
// program's figure is its own start-up cost.
#include "platform/win32/WinApi.h"

#include "platform/win32/Runtime.h"

namespace {

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  tastiera::win32::StartupTrace("WinMain");
  WNDCLASSA wc = {};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "StartupFloor";
  if (!RegisterClassA(&wc)) return 1;
  HWND main = CreateWindowExA(WS_EX_TOPMOST, "StartupFloor", "startupfloor",
                              WS_OVERLAPPEDWINDOW, 100, 100, 400, 200, nullptr, nullptr,
                              instance, nullptr);
  if (!main) return 1;
  CreateWindowExA(0, "STATIC", "pronto", WS_CHILD | WS_VISIBLE, 10, 10, 200, 20, main, nullptr,
                  instance, nullptr);
  ShowWindow(main, SW_SHOW);
  UpdateWindow(main);
  return tastiera::win32::RunMessageLoop();
}
