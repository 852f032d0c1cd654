#pragma once
// Screen resolution. The forms are laid out in the pixels of a 96-DPI screen: the model's
// units. The programs declare themselves per-monitor DPI aware (their manifest), so Windows
// neither stretches their windows (which blurs keys and text) nor scales their coordinates:
// on a screen at 200 % every window is placed and sized at twice the model's coordinates
// here, mouse points and screen sizes come back divided by two, and fonts take the same
// resolution (Painter::FontFor). At 96 DPI every conversion is the identity.
#include "platform/win32/WinApi.h"

namespace tastiera::win32::dpi {

// The resolution the forms are designed at.
constexpr int kModelDpi = 96;

// The resolution of the primary screen, where the keyboards stand: the monitor's own scale
// where Windows tells it (8.1 and later), else the system's.
int PrimaryScreenDpi();
// The resolution in force: 96 until the shell sets it at start, again when Windows reports a
// new one (WM_DPICHANGED).
int Current();
void SetCurrent(int dpi);

// Model units to screen pixels and back, to the nearest pixel.
int ToScreen(int v);
int ToModel(int v);
// Each edge on its own, so that controls touching in the model touch on the screen.
RECT ToScreen(const RECT& model);
RECT ToModel(const RECT& screen);

}  // namespace tastiera::win32::dpi
