// Real mouse input, message-loop waits and small files for the shell's self-test and benchmark.
#include "ShellDemo.h"

#include <cstdint>

#include "platform/win32/CtlName.h"

namespace shelldemo {
void Settle(double ms) {
  const double end = NowMs() + ms;
  do {
    pump.ProcessMessages();
    Sleep(2);
  } while (NowMs() < end);
}

bool WaitFor(const std::function<bool()>& condition, double ms) {
  const double end = NowMs() + ms;
  while (!condition()) {
    if (NowMs() > end) return false;
    pump.ProcessMessages();
    Sleep(2);
  }
  return true;
}

void MouseButtonEvent(DWORD flags) {
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flags;
  SendInput(1, &in, sizeof in);
}

POINT CentreOf(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void MoveTo(POINT p) {
  SetCursorPos(p.x, p.y);
  Settle(30);
}

void ClickAt(POINT p, DWORD down, DWORD up) {
  MoveTo(p);
  MouseButtonEvent(down);
  Settle(30);
  MouseButtonEvent(up);
  Settle(30);
}

HWND Hwnd(const Control& c) { return Shell::WindowOf(c); }

std::string NameOf(HWND hwnd) {
  char name[256];
  GetControlName(hwnd, name, sizeof name);
  return name;
}

std::string TextOf(HWND hwnd) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(hwnd, &text[0], static_cast<int>(text.size()))));
  return text;
}

void WriteSilentWave(const std::string& path) {
  const std::uint32_t rate = 8000, samples = 800;
  std::string data(samples, '\x80');
  std::string wave = "RIFF";
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) wave += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto u16 = [&](std::uint16_t v) {
    wave += static_cast<char>(v & 0xFF);
    wave += static_cast<char>(v >> 8);
  };
  u32(36 + samples);
  wave += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate);
  u16(1);
  u16(8);
  wave += "data";
  u32(samples);
  wave += data;
  tastiera::win32::Win32FileSystem().WriteFileReplacing(path, wave);
}

// ------------------------------------------------------------------------------ self-test
}  // namespace shelldemo
