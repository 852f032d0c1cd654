// Shell self-test. A new screen resolution while the program runs (WM_DPICHANGED, as Windows
// sends it when a window moves to a screen of another scale or the user changes the scale):
// every window is laid out again at the new scale, mouse points and screen sizes come back in
// the model's units, fonts follow; back at 96 DPI everything is as it was.
#include "SelfTest.h"

#include "platform/win32/CtlName.h"
#include "platform/win32/DpiScale.h"

namespace shelldemo {

namespace dpi = tastiera::win32::dpi;

namespace {

constexpr UINT kWmDpiChanged = 0x02E0;

int EditFontHeight(const Control& edit) {
  const auto font = reinterpret_cast<HFONT>(SendMessageA(Hwnd(edit), WM_GETFONT, 0, 0));
  LOGFONTA lf = {};
  return font && GetObjectA(font, sizeof lf, &lf) ? static_cast<int>(lf.lfHeight) : 0;
}

}  // namespace

void SelfTest::NewResolution() {
  Form& form = *demo_.main;
  const HWND h = Hwnd(form);
  RECT before;
  GetWindowRect(h, &before);
  const int modelLeft = form.Left(), modelTop = form.Top();
  const int modelWidth = form.Width(), modelHeight = form.Height();

  // Windows suggests the window at the new scale where it stands.
  RECT suggested{before.left, before.top, before.left + 2 * (before.right - before.left),
                 before.top + 2 * (before.bottom - before.top)};
  SendMessageA(h, kWmDpiChanged, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
  Settle(50);
  RECT r;
  GetWindowRect(h, &r);
  Check(dpi::Current() == 192 && r.left == before.left && r.top == before.top &&
            r.right - r.left == 2 * modelWidth && r.bottom - r.top == 2 * modelHeight,
        "at 192 DPI the form stays where it stands, twice as large (" +
            std::to_string(r.right - r.left) + " x " + std::to_string(r.bottom - r.top) + ")");
  Check(form.Width() == modelWidth && form.Height() == modelHeight,
        "the model keeps its size in its own units");
  WindowsMatchModel(form);

  Control& red = demo_.Find("BtnRed");
  demo_.events.clear();
  ClickAt(CentreOf(Hwnd(red)));
  Check(!demo_.events.empty() && demo_.events[0].find(" at 60,20") != std::string::npos,
        "a touch at a button's centre reaches the model at its centre in model units: " +
            Joined(demo_.events));
  Check(EditFontHeight(demo_.Find("EdtA")) == -MulDiv(10, 192, 72),
        "an edit's 10-point font is made for 192 DPI");

  tastiera::win32::Win32WindowSystem ws;
  Check(ws.ScreenWidth() == GetSystemMetrics(SM_CXSCREEN) / 2,
        "the screen's width comes back in model units");
  MoveTo(POINT{400, 300});
  const auto cursor = ws.GetCursorPos();
  Check(cursor && cursor->x == 200 && cursor->y == 150, "the cursor comes back in model units");
  const POINT key = CentreOf(Hwnd(demo_.Find("ImPlain")));
  Check(ws.WindowFromPoint({dpi::ToModel(key.x), dpi::ToModel(key.y)}) ==
            reinterpret_cast<tastiera::WindowHandle>(Hwnd(demo_.Find("ImPlain"))),
        "WindowFromPoint takes model units");

  // A windowless key: placed at the new scale, and touched at its centre in model units.
  const HWND row = Hwnd(demo_.Find("PnlRow"));
  const ATOM face = GlobalAddAtomA("ImWlB");
  const LRESULT origin = SendMessageA(h, ControlQueryMessage(), face, kQueryOrigin);
  const LRESULT size = SendMessageA(h, ControlQueryMessage(), face, kQuerySize);
  GlobalDeleteAtom(face);
  Check(LOWORD(origin) == 2 * (100 + 1) && HIWORD(origin) == 2 * (2 + 1) &&
            LOWORD(size) == 2 * 88 && HIWORD(size) == 2 * 42,
        "a windowless key is placed at the new scale");
  // The row lies below the screen's edge at this scale: the press is sent to its window.
  demo_.events.clear();
  const LPARAM point = MAKELPARAM(LOWORD(origin) + 20, HIWORD(origin) + 10);
  SendMessageA(row, WM_LBUTTONDOWN, MK_LBUTTON, point);
  SendMessageA(row, WM_LBUTTONUP, 0, point);
  Check(!demo_.events.empty() && demo_.events[0].find("ImWlB down left") == 0 &&
            demo_.events[0].find(" at 10,5") != std::string::npos,
        "a touch on it reaches it in model units: " + Joined(demo_.events));

  SendMessageA(h, kWmDpiChanged, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&before));
  Settle(50);
  GetWindowRect(h, &r);
  Check(dpi::Current() == 96 && EqualRect(&r, &before) && form.Left() == modelLeft &&
            form.Top() == modelTop && EditFontHeight(demo_.Find("EdtA")) == -MulDiv(10, 96, 72),
        "back at 96 DPI the form, its model and its fonts are as before");
  WindowsMatchModel(form);
}

}  // namespace shelldemo
