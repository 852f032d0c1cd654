// Shell self-test. Windowless controls: a row of keys drawn by the row's window, touched
// through it with real mouse input, found by the robot's query, with hints of their own.
#include "SelfTest.h"

#include <commctrl.h>

#include "platform/win32/CtlName.h"

namespace shelldemo {

namespace {

// Where the form says its windowless control is: the window drawing it and its rectangle on
// the screen; empty when the form has none of that name.
struct Placed {
  HWND host = nullptr;
  RECT rect{};
  bool visible = false;
  std::string label;
};

Placed Query(HWND form, const std::string& name) {
  Placed p;
  const ATOM atom = GlobalAddAtomA(name.c_str());
  auto ask = [&](LPARAM what) { return SendMessageA(form, ControlQueryMessage(), atom, what); };
  p.host = reinterpret_cast<HWND>(ask(kQueryHost));
  if (p.host) {
    const LRESULT origin = ask(kQueryOrigin), size = ask(kQuerySize);
    POINT at{static_cast<short>(LOWORD(origin)), static_cast<short>(HIWORD(origin))};
    ClientToScreen(p.host, &at);
    p.rect = RECT{at.x, at.y, at.x + LOWORD(size), at.y + HIWORD(size)};
    p.visible = ask(kQueryVisible) == 1;
    const LRESULT length = ask(kQueryLabelLength);
    for (LRESULT i = 0; i + 1 < length; ++i) {
      p.label += static_cast<char>(ask(kQueryLabelByte + 16 * i) - 1);
    }
  }
  GlobalDeleteAtom(atom);
  return p;
}

POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

COLORREF PixelAt(POINT screen) {
  HWND w = WindowFromPoint(screen);
  UpdateWindow(w);
  ScreenToClient(w, &screen);
  HDC dc = GetDC(w);
  const COLORREF c = GetPixel(dc, screen.x, screen.y);
  ReleaseDC(w, dc);
  return c;
}

}  // namespace

void SelfTest::WindowlessKeys() {
  const HWND form = Hwnd(*demo_.main);
  const HWND row = Hwnd(demo_.Find("PnlRow"));
  Control& keyA = demo_.Find("PnlWlA");
  Control& mirror = demo_.Find("MirWlA");

  Placed face = Query(form, "imwla");  // names compare without regard to case
  Placed panel = Query(form, "PnlWlA");
  RECT rowRect;
  GetWindowRect(row, &rowRect);
  const RECT wantFace{rowRect.left + 4 + 1, rowRect.top + 2 + 1, rowRect.left + 4 + 1 + 88,
                      rowRect.top + 2 + 1 + 42};
  Check(row && face.host == row && panel.host == row && EqualRect(&face.rect, &wantFace) &&
            face.visible && face.label == "tasto A",
        "the form tells which window draws a windowless control, where, and its label");
  Check(!Query(form, "PnlRow").host && !Query(form, "Nessuno").host,
        "the form answers nothing for a control with a window or for a name it lacks");

  Check(PixelAt(Centre(face.rect)) == 0x000080 &&
            PixelAt(POINT{face.rect.left + 10, face.rect.bottom + 3}) == clr::kNavy &&
            PixelAt(Centre(Query(form, "ImWlB").rect)) == 0x008080,
        "the row's window paints its keys, their faces and their strips");

  // A touch on a face reaches the face, in its own coordinates; on the strip (a decoration
  // without events) it reaches the key beneath it.
  demo_.events.clear();
  const POINT centre = Centre(face.rect);
  ClickAt(centre);
  const std::string at = " at " + std::to_string(centre.x - face.rect.left) + "," +
                         std::to_string(centre.y - face.rect.top);
  const std::vector<std::string> expected = {
      "ImWlA down left shift=" + std::to_string(shift::kLeft) + at, "ImWlA up left shift=0" + at,
      "ImWlA click"};
  Check(demo_.events == expected,
        "a touch on a windowless face runs its down, up and click: " + Joined(demo_.events));
  demo_.events.clear();
  ClickAt(POINT{face.rect.left + 10, face.rect.bottom + 3});
  Check(demo_.events.size() == 3 && demo_.events[0].rfind("PnlWlA down left", 0) == 0 &&
            demo_.events[2] == "PnlWlA click",
        "a touch on a strip reaches the key it lies in: " + Joined(demo_.events));

  // Pressed on one key and released on the next: the release is the first key's, no click.
  demo_.events.clear();
  MoveTo(centre);
  MouseButtonEvent(MOUSEEVENTF_LEFTDOWN);
  WaitFor([&] { return !demo_.events.empty(); });
  Check(GetCapture() == row, "a pressed windowless key holds the mouse through its row");
  MoveTo(Centre(Query(form, "ImWlB").rect));
  MouseButtonEvent(MOUSEEVENTF_LEFTUP);
  WaitFor([&] { return demo_.events.size() >= 2; });
  Settle(30);
  Check(demo_.events.size() == 2 && demo_.events[1].rfind("ImWlA up", 0) == 0 &&
            GetCapture() == nullptr,
        "a press released on another key is the pressed key's release, without a click: " +
            Joined(demo_.events));

  demo_.events.clear();
  ClickAt(Centre(Query(form, "ImWlC").rect));
  Check(demo_.events.empty(), "a disabled windowless key runs nothing: " + Joined(demo_.events));

  // The key moves: it and all it holds are painted in the new place, the row where it was.
  const POINT oldCentre = centre;
  keyA.SetBounds(4, 2, 90, 50);  // unchanged: nothing to do
  keyA.SetTop(6);
  keyA.SetHeight(46);
  Settle(30);
  Placed moved = Query(form, "ImWlA");
  Check(moved.rect.top == face.rect.top + 4 && PixelAt(POINT{oldCentre.x, face.rect.top + 1}) == 0x808080 &&
            PixelAt(Centre(moved.rect)) == 0x000080,
        "a moved windowless key takes its face along and the row repaints where it was");
  keyA.SetBounds(4, 2, 90, 50);

  mirror.SetBounds(0, 10, 88, 20);
  Settle(30);
  Placed mir = Query(form, "MirWlA");
  Check(!mirror.shellHandle && mir.visible && PixelAt(Centre(mir.rect)) == clr::kRed,
        "a control in a windowless key given an area is painted, still without a window");
  demo_.events.clear();
  ClickAt(Centre(mir.rect));
  Check(demo_.events.size() == 3 && demo_.events[0].rfind("ImWlA down", 0) == 0,
        "a touch on a decoration over the face reaches the face: " + Joined(demo_.events));
  mirror.SetBounds(0, 48, 88, 0);

  keyA.SetVisible(false);
  Settle(30);
  Check(!Query(form, "ImWlA").visible && PixelAt(centre) == 0x808080,
        "a hidden windowless key is not painted, nor is what it holds");
  demo_.events.clear();
  ClickAt(centre);
  Check(demo_.events.empty(), "a hidden windowless key takes no touch: " + Joined(demo_.events));
  keyA.SetVisible(true);
  Settle(30);
  Check(Query(form, "ImWlA").visible && PixelAt(centre) == 0x000080,
        "shown again, it is painted again");

  // A hint of a windowless control is a rectangle of its row's tool.
  Control& faceB = demo_.Find("ImWlB");
  faceB.SetHint("Il tasto B");
  std::pair<HWND, HWND> found{form, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), &SelfTest::FindTooltip, reinterpret_cast<LPARAM>(&found));
  HWND tip = found.second;
  auto toolRect = [&](RECT& r) {
    TOOLINFOA tool = {};
    tool.cbSize = sizeof tool;
    char text[128] = {};
    tool.lpszText = text;
    const LRESULT count = tip ? SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0) : 0;
    for (LRESULT i = 0; i < count; ++i) {
      if (SendMessageA(tip, TTM_ENUMTOOLSA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tool)) &&
          tool.hwnd == row && std::string(text) == "Il tasto B") {
        r = tool.rect;
        return true;
      }
    }
    return false;
  };
  RECT r{};
  RECT want = Query(form, "ImWlB").rect;
  MapWindowPoints(HWND_DESKTOP, row, reinterpret_cast<POINT*>(&want), 2);
  Check(toolRect(r) && EqualRect(&r, &want), "a windowless control's hint covers its place in its row");
  demo_.Find("PnlWlB").SetLeft(110);
  want = Query(form, "ImWlB").rect;
  MapWindowPoints(HWND_DESKTOP, row, reinterpret_cast<POINT*>(&want), 2);
  Check(toolRect(r) && EqualRect(&r, &want), "the hint follows the control when its key moves");
  demo_.Find("PnlWlB").SetLeft(100);
  faceB.SetHint("");
  Check(!toolRect(r), "an empty hint removes the windowless control's tool");

  // Controls added later: a picture in a key is drawn by the row; a windowless image straight
  // on the form is drawn by the form; an edit cannot live in a key, and that is told.
  struct Late {
    Control& parent;
    const char* name;
    tastiera::Color color;
    int left, top;
    HWND drawnBy;
    const char* what;
  };
  const Late lates[] = {
      {demo_.Find("PnlWlB"), "ImWlDot", clr::kYellow, 30, 10, row,
       "a control added to a windowless key later is drawn by its row"},
      {*demo_.main, "ImWlForm", clr::kPurple, 820, 66, form,
       "a windowless control straight on a form is drawn by the form"},
  };
  for (const Late& late : lates) {
    Control& c = late.parent.Add(Kind::kImage, late.name);
    c.SetWindowless(true);
    c.SetColor(late.color);
    c.SetBounds(late.left, late.top, 20, 20);
    Settle(30);
    const Placed at = Query(form, late.name);
    Check(!c.shellHandle && at.host == late.drawnBy && PixelAt(Centre(at.rect)) == late.color,
          late.what);
    c.SetVisible(false);
  }
  const std::size_t before = errors_.size();
  Control& edit = demo_.Find("PnlWlB").Add(Kind::kEdit, "EdtInKey");
  edit.SetBounds(0, 0, 40, 20);
  WaitFor([&] { return errors_.size() > before; }, 2000);
  Check(!edit.shellHandle && errors_.size() == before + 1 &&
            errors_.back().find("EdtInKey") != std::string::npos,
        "an edit put in a windowless key gets no window, and an internal error says so");
}

void SelfTest::Overlays() {
  const HWND form = Hwnd(*demo_.main);
  const HWND row = Hwnd(demo_.Find("PnlRow"));
  Control& keyA = demo_.Find("PnlWlA");
  const Placed key = Query(form, "PnlWlA");
  const COLORREF frameRed = RGB(220, 0, 0), barBlue = RGB(0, 84, 214);
  // Just inside the key's top-left corner (the frame is at least 4 pixels thick), and in the
  // bottom band of its face, on the left (the face takes the touch, and its time runs there).
  const Placed face = Query(form, "ImWlA");
  const POINT corner{key.rect.left + 1, key.rect.top + 1};
  const POINT barStart{face.rect.left + 3, face.rect.bottom - 3};
  const COLORREF plainCorner = PixelAt(corner), plainBar = PixelAt(barStart);
  auto repaintRow = [&] { RedrawWindow(row, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); };

  shell_.SetScanHighlight({{&keyA, -1}});
  Check(PixelAt(corner) == frameRed, "the scanning frame is drawn over the key");
  repaintRow();
  Check(PixelAt(corner) == frameRed, "a repaint of the row draws the frame again, at once");
  shell_.SetScanHighlight({});
  Check(PixelAt(corner) == plainCorner, "a frame taken away leaves the key as it was");

  // A press on the key with a hold time: its time runs as a bar along its bottom edge.
  tastiera::forms::PointerOptions hold;
  hold.holdMs = 3000;
  shell_.SetPointerOptions(hold);
  MoveTo(Centre(key.rect));
  MouseButtonEvent(MOUSEEVENTF_LEFTDOWN);
  const bool barShown = WaitFor([&] { return PixelAt(barStart) == barBlue; });
  Check(barShown, "a held key shows its time running as a bar along its bottom edge (" +
                      std::to_string(PixelAt(barStart)) + ")");
  repaintRow();
  Check(PixelAt(barStart) == barBlue, "a repaint of the row draws the bar again, at once");
  MouseButtonEvent(MOUSEEVENTF_LEFTUP);
  Check(WaitFor([&] { return PixelAt(barStart) == plainBar; }),
        "the bar goes when the finger lifts, and the key is as it was");
  shell_.SetPointerOptions(tastiera::forms::PointerOptions{});
  Settle(30);
}

}  // namespace shelldemo
