// shellbench: figures of the Win32 shell under Wine, on the demonstration model: realising and
// painting a keyboard-sized form, mouse-down input to the handler, big memos and lists, and the
// tick's plays. Every figure is a line "bench <name>: <value> <unit>".
//
// Pictures come from "demo-pictures" beside the program (made by tests/shell/run-shelldemo.sh).
#include "ShellDemo.h"

#include <mmsystem.h>

#include <algorithm>
#include <cstdio>

#include "shell/win32/PictureCache.h"
#include "platform/win32/Runtime.h"

namespace shelldemo {
namespace {

void Bench(Shell& shell, Demo& demo) {
  // A keyboard-sized form: 400 picture keys in panels, with captions over some of them.
  demo.keys = std::make_unique<Form>("FormKeys");
  Form& f = *demo.keys;
  f.SetBounds(0, 0, 1280, 700);
  f.SetTopMost(true);
  int pressed = 0;
  double pressAt = 0, handledAt = 0;
  for (int p = 0; p < 4; ++p) {
    Control& panel = Add(f, Kind::kPanel, "PnlRow" + std::to_string(p), 0, p * 170, 1270, 168);
    panel.SetBorderWidth(1);
    for (int i = 0; i < 100; ++i) {
      Control& key = Add(panel, Kind::kImage, "ImK" + std::to_string(p * 100 + i),
                         4 + (i % 25) * 50, 4 + (i / 25) * 40, 48, 38);
      key.SetPicture(i % 2 ? "demo-pictures\\a.bmp" : "demo-pictures\\b.jpg");
      key.onMouseDown = [&pressed, &handledAt](const MouseEvent&) {
        handledAt = NowMs();
        ++pressed;
      };
    }
  }
  double t = NowMs();
  shell.Realise(f);
  std::printf("bench shell_realise_404_windows: %.1f ms\n", NowMs() - t);
  t = NowMs();
  f.Show();
  RedrawWindow(Shell::WindowOf(f), nullptr, nullptr,
               RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  std::printf("bench shell_show_and_paint_404_windows: %.1f ms\n", NowMs() - t);
  t = NowMs();
  RedrawWindow(Shell::WindowOf(f), nullptr, nullptr,
               RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  std::printf("bench shell_repaint_404_windows_cached: %.1f ms\n", NowMs() - t);

  Settle(100);
  double total = 0, worst = 0;
  const int presses = 20;
  for (int i = 0; i < presses; ++i) {
    Control& key = demo.Find("ImK" + std::to_string(37 + i * 13));
    MoveTo(CentreOf(Shell::WindowOf(key)));
    const int before = pressed;
    pressAt = NowMs();
    MouseButtonEvent(MOUSEEVENTF_LEFTDOWN);
    WaitFor([&] { return pressed > before; });
    const double took = handledAt - pressAt;
    total += took;
    worst = std::max(worst, took);
    key.SetPicture(i % 2 ? "demo-pictures\\b.jpg" : "demo-pictures\\a.bmp");
    MouseButtonEvent(MOUSEEVENTF_LEFTUP);
    Settle(20);
  }
  std::printf("bench shell_mouse_down_to_handler_mean: %.2f ms\n", total / presses);
  std::printf("bench shell_mouse_down_to_handler_worst: %.2f ms\n", worst);

  t = NowMs();
  FillBig(demo);
  std::printf("bench shell_fill_memo_and_list_120000_rows: %.1f ms\n", NowMs() - t);
  HWND memo = Shell::WindowOf(demo.Find("MemBig"));
  t = NowMs();
  for (int i = 0; i < 50; ++i) {
    SendMessageA(memo, WM_VSCROLL, SB_PAGEDOWN, 0);
    UpdateWindow(memo);
  }
  std::printf("bench shell_memo_120000_page_down_paint: %.2f ms\n", (NowMs() - t) / 50);
  t = NowMs();
  for (int i = 0; i < 50; ++i) {
    InvalidateRect(memo, nullptr, FALSE);
    UpdateWindow(memo);
  }
  std::printf("bench shell_memo_120000_paint: %.2f ms\n", (NowMs() - t) / 50);
  demo.Find("MemBig").SetLines(std::vector<std::string>(2000, "riga"));
  t = NowMs();
  for (int i = 0; i < 50; ++i) {
    SendMessageA(memo, WM_VSCROLL, SB_PAGEDOWN, 0);
    UpdateWindow(memo);
  }
  std::printf("bench shell_memo_2000_page_down_paint: %.2f ms\n", (NowMs() - t) / 50);

  tastiera::win32::Win32Audio audio;
  const std::string wave = tastiera::win32::FolderOf(tastiera::win32::ProgramPath()) +
                           "\\bench-tick.wav";
  WriteSilentWave(wave);
  t = NowMs();
  for (int i = 0; i < 10; ++i) audio.PlayAsync(wave);
  std::printf("bench shell_tick_play_overlapping: %.2f ms\n",
              (NowMs() - t) / 10);
  Settle(300);
  double slowest = 0;
  for (int i = 0; i < 5; ++i) {
    t = NowMs();
    audio.PlayAsync(wave);
    slowest = std::max(slowest, NowMs() - t);
    Settle(250);
  }
  std::printf("bench shell_tick_play_typing_speed_slowest: %.2f ms\n", slowest);
  Settle(200);
  DeleteFileA(wave.c_str());
}


}  // namespace
}  // namespace shelldemo

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  namespace w = tastiera::win32;
  using namespace shelldemo;
  w::GdiplusSession gdiplus;
  w::InitSystemControls();
  const std::string dir = w::FolderOf(w::ProgramPath());
  Shell shell(instance, dir);
  std::vector<std::string> errors;
  shell.SetErrorDisplay([&errors](const std::string& text) { errors.push_back(text); });
  Demo demo;
  BuildDemo(demo);
  shell.Realise(*demo.main);
  shell.Realise(*demo.second);
  demo.main->onClose = [] {};
  demo.main->Show();
  Bench(shell, demo);
  std::fflush(stdout);
  shell.DestroyWindows();
  return 0;
}
