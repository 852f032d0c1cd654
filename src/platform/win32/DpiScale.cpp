#include "platform/win32/DpiScale.h"

namespace tastiera::win32::dpi {

namespace {

int current = kModelDpi;

// GetDpiForMonitor of shcore.dll (Windows 8.1 and later), looked up at run time.
using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI

}  // namespace

int PrimaryScreenDpi() {
  if (HMODULE shcore = LoadLibraryA("shcore.dll")) {
    // Through void*: a procedure address of the wrong type is not a warning.
    const auto getDpi = reinterpret_cast<GetDpiForMonitorFn>(
        reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
    UINT x = 0, y = 0;
    const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    if (getDpi && primary && SUCCEEDED(getDpi(primary, kEffectiveDpi, &x, &y)) && y > 0) {
      return static_cast<int>(y);
    }
  }
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kModelDpi;
}

int Current() { return current; }

void SetCurrent(int dpi) { current = dpi > 0 ? dpi : kModelDpi; }

int ToScreen(int v) { return MulDiv(v, current, kModelDpi); }

int ToModel(int v) { return MulDiv(v, kModelDpi, current); }

RECT ToScreen(const RECT& r) {
  return RECT{ToScreen(r.left), ToScreen(r.top), ToScreen(r.right), ToScreen(r.bottom)};
}

RECT ToModel(const RECT& r) {
  return RECT{ToModel(r.left), ToModel(r.top), ToModel(r.right), ToModel(r.bottom)};
}

}  // namespace tastiera::win32::dpi
