#pragma once
// The shell's demonstration model (a form with every kind of control, a second form, and a
// keyboard-sized form for the benchmark) and the input helpers the self-test and the
// benchmark share. Win32 only: this is the shell's own test, run under Wine.
#include "platform/win32/WinApi.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/Control.h"
#include "shell/win32/Shell.h"
#include "platform/win32/Win32Platform.h"

namespace shelldemo {

using tastiera::forms::Align;
using tastiera::forms::Change;
using tastiera::forms::Control;
using tastiera::forms::Form;
using tastiera::forms::Kind;
using tastiera::forms::MouseButton;
using tastiera::forms::MouseEvent;
using tastiera::win32::Shell;
namespace clr = tastiera::clr;
namespace shift = tastiera::shift;

struct Demo {
  std::unique_ptr<Form> main;
  std::unique_ptr<Form> second;
  std::unique_ptr<Form> keys;  // --bench only: a form with 400 picture keys
  std::vector<std::string> events;
  int timerTicks = 0;
  int editChanges = 0;
  int secondCloses = 0;

  Control& Find(const std::string& name) {
    for (Form* f : {main.get(), second.get(), keys.get()}) {
      if (!f) continue;
      if (Control* c = f->Find(name)) return *c;
    }
    throw std::logic_error("no control named " + name);
  }
};

Control& Add(Control& parent, Kind kind, const std::string& name, int x, int y, int w, int h);
// Records the control's mouse and click events in demo.events.
void Track(Demo& demo, Control& c);
// The two demonstration forms with every kind of control, their events tracked in demo.events.
void BuildDemo(Demo& demo);
// 120,000 rows into the big memo and the big list.
void FillBig(Demo& demo);

// A millisecond clock (performance counter).
double NowMs();
extern tastiera::win32::Win32MessagePump pump;
// Lets the message loop run for a while.
void Settle(double ms);
// Runs the loop until the condition holds; gives up after a generous while (a hang guard,
// not a measurement).
bool WaitFor(const std::function<bool()>& condition, double ms = 4000);
void MouseButtonEvent(DWORD flags);
POINT CentreOf(HWND hwnd);
void MoveTo(POINT p);
void ClickAt(POINT p, DWORD down = MOUSEEVENTF_LEFTDOWN, DWORD up = MOUSEEVENTF_LEFTUP);
HWND Hwnd(const Control& c);
std::string NameOf(HWND hwnd);
std::string TextOf(HWND hwnd);
// A one-second silent 8-bit mono wave file.
void WriteSilentWave(const std::string& path);

}  // namespace shelldemo
