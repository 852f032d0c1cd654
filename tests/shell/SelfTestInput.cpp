// Shell self-test. Real mouse and keyboard input reaching the model's events.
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

void SelfTest::TypingReachesModel() {
  Control& edit = demo_.Find("EdtA");
  HWND h = Hwnd(edit);
  SetFocus(h);
  SendMessageA(h, EM_SETSEL, 0, -1);
  const int changes = demo_.editChanges;
  for (char ch : std::string("scritto \xE0")) {
    SendMessageA(h, WM_CHAR, static_cast<unsigned char>(ch), 1);
  }
  Check(edit.Text() == "scritto \xE0", "typing in an edit updates the model's text ('" +
                                           edit.Text() + "')");
  Check(demo_.editChanges > changes, "typing in an edit runs onChange");

  Control& rich = demo_.Find("RedA");
  HWND rh = Hwnd(rich);
  SetFocus(rh);
  SendMessageA(rh, EM_SETSEL, 0, -1);
  for (char ch : std::string("ricco \xF9")) {
    SendMessageA(rh, WM_CHAR, static_cast<unsigned char>(ch), 1);
  }
  Check(rich.Text() == "ricco \xF9", "typing in a rich edit updates the model's text ('" +
                                        rich.Text() + "')");
  rich.SetText("riga uno");
  Check(TextOf(rh) == "riga uno", "SetText on a rich edit sets its window text");
  char cls[64];
  GetClassNameA(rh, cls, sizeof cls);
  Check(lstrcmpiA(cls, "RICHEDIT50W") == 0, std::string("a rich edit is a RICHEDIT50W (") +
                                                cls + ")");
}

void SelfTest::MouseThroughDecoration() {
  Control& over = demo_.Find("LblOverA");
  HWND label = Hwnd(over);
  const POINT p = CentreOf(label);
  Check(SendMessageA(label, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)) == HTTRANSPARENT,
        "a label without mouse events is transparent to hit-testing");
  demo_.events.clear();
  ClickAt(p);
  RECT ra;
  GetWindowRect(Hwnd(demo_.Find("ImA")), &ra);
  const std::string down = "ImA down left shift=" + std::to_string(shift::kLeft) + " at " +
                           std::to_string(p.x - ra.left) + "," + std::to_string(p.y - ra.top);
  const std::vector<std::string> expected = {down, "ImA up left shift=0 at " +
                                                       std::to_string(p.x - ra.left) + "," +
                                                       std::to_string(p.y - ra.top),
                                             "ImA click"};
  Check(demo_.events == expected,
        "a touch on a label over a key lands on the key beneath: " + Joined(demo_.events));

  // A press on a button with no events lands on the form beneath it.
  Form& form = *demo_.main;
  Track(demo_, form);
  demo_.events.clear();
  ClickAt(CentreOf(Hwnd(demo_.Find("BtnDeco"))));
  Check(demo_.events.size() == 3 && demo_.events[0].rfind("FormDemo down left", 0) == 0 &&
            demo_.events[2] == "FormDemo click",
        "a button with no events lets the press through to the form: " +
            Joined(demo_.events));
  form.onMouseDown = nullptr;
  form.onMouseUp = nullptr;
  form.onClick = nullptr;

  // The inside of a bevel belongs to what lies in it.
  demo_.events.clear();
  ClickAt(CentreOf(Hwnd(demo_.Find("ImInBevel"))));
  Check(demo_.events.size() == 3 && demo_.events[2] == "ImInBevel click",
        "a control inside a bevel gets its presses: " + Joined(demo_.events));
}

void SelfTest::ButtonPressAndClick() {
  Control& red = demo_.Find("BtnRed");
  demo_.events.clear();
  const POINT p = CentreOf(Hwnd(red));
  MoveTo(p);
  MouseButtonEvent(MOUSEEVENTF_LEFTDOWN);
  WaitFor([&] { return !demo_.events.empty(); });
  Check(GetCapture() == Hwnd(red), "a pressed control captures the mouse");
  MouseButtonEvent(MOUSEEVENTF_LEFTUP);
  WaitFor([&] { return demo_.events.size() >= 3; });
  Check(GetCapture() == nullptr, "the release frees the mouse");
  Check(demo_.events.size() == 3 && demo_.events[0].rfind("BtnRed down left", 0) == 0 &&
            demo_.events[1].rfind("BtnRed up left", 0) == 0 && demo_.events[2] == "BtnRed click",
        "a press on a button runs down, up, click in that order: " + Joined(demo_.events));
}

void SelfTest::PressHoldsWindowChanges() {
  // While a press handler runs, the moves and list rows it asks for wait: the touch's key
  // reaches the editor first. Each shows at its latest once the handler is over.
  Control& red = demo_.Find("BtnRed");
  Control& plain = demo_.Find("ImPlain");
  Control& list = demo_.Find("LstBig");
  const auto savedHandler = red.onMouseDown;
  const std::vector<std::string> savedItems = list.Items();
  const int left = plain.Left();
  auto placed = [&] {
    RECT r;
    GetWindowRect(Hwnd(plain), &r);
    MapWindowPoints(nullptr, GetParent(Hwnd(plain)), reinterpret_cast<POINT*>(&r), 2);
    return r.left;
  };
  auto rowsShown = [&] {
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE;
    GetScrollInfo(Hwnd(list), SB_VERT, &si);
    return si.nMax + 1;
  };
  const int placedBefore = placed();
  const int rowsBefore = rowsShown();
  bool ran = false, movedInHandler = true, rowsInHandler = true;
  red.onMouseDown = [&](const MouseEvent&) {
    for (int step = 1; step <= 3; ++step) {
      plain.SetLeft(left + 4 * step);
      list.SetItems(std::vector<std::string>(static_cast<std::size_t>(100 * step), "voce"));
    }
    movedInHandler = placed() != placedBefore;
    rowsInHandler = rowsShown() != rowsBefore;
    ran = true;
  };
  MoveTo(CentreOf(Hwnd(red)));
  MouseButtonEvent(MOUSEEVENTF_LEFTDOWN);
  WaitFor([&] { return ran; });
  MouseButtonEvent(MOUSEEVENTF_LEFTUP);
  WaitFor([&] { return placed() != placedBefore && rowsShown() != rowsBefore; });
  Check(ran && !movedInHandler && !rowsInHandler,
        "a press handler's moves and list rows wait while it runs");
  Check(placed() == placedBefore + 12 && rowsShown() == 300,
        "after the press handler the window and the list show the latest model: " +
            std::to_string(placed() - placedBefore) + " px, " + std::to_string(rowsShown()) +
            " rows");
  red.onMouseDown = savedHandler;
  plain.SetLeft(left);
  list.SetItems(savedItems);
  demo_.events.clear();
  Settle(30);
}

void SelfTest::ReleaseOutsideIsNoClick() {
  Control& red = demo_.Find("BtnRed");
  demo_.events.clear();
  MoveTo(CentreOf(Hwnd(red)));
  MouseButtonEvent(MOUSEEVENTF_LEFTDOWN);
  WaitFor([&] { return !demo_.events.empty(); });
  MoveTo(CentreOf(Hwnd(demo_.Find("ImPlain"))));
  MouseButtonEvent(MOUSEEVENTF_LEFTUP);
  WaitFor([&] { return demo_.events.size() >= 2; });
  Settle(30);
  Check(demo_.events.size() == 2 && demo_.events[1].rfind("BtnRed up", 0) == 0,
        "a press released outside the control runs up on it and no click: " +
            Joined(demo_.events));
}

void SelfTest::RightButton() {
  demo_.events.clear();
  ClickAt(CentreOf(Hwnd(demo_.Find("BtnRed"))), MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
  Check(demo_.events.size() == 2 &&
            demo_.events[0].rfind("BtnRed down right shift=" + std::to_string(shift::kRight),
                                  0) == 0 &&
            demo_.events[1].rfind("BtnRed up right", 0) == 0,
        "the right button runs down and up with its button, and no click: " +
            Joined(demo_.events));
}

void SelfTest::DisabledButtonGetsNothing() {
  Control& off = demo_.Find("BtnOff");
  Track(demo_, off);
  demo_.events.clear();
  ClickAt(CentreOf(Hwnd(off)));
  Check(demo_.events.empty(), "a disabled button runs nothing: " + Joined(demo_.events));
  off.onMouseDown = nullptr;
  off.onMouseUp = nullptr;
  off.onClick = nullptr;
}

void SelfTest::ListClickAndDrag() {
  Control& list = demo_.Find("LstBig");
  HWND h = Hwnd(list);
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  GetScrollInfo(h, SB_VERT, &si);
  Check(si.nMax == 119999, "a list of 120,000 items scrolls over all of them (max " +
                               std::to_string(si.nMax) + ")");
  const int page = static_cast<int>(si.nPage);
  RECT client;
  GetClientRect(h, &client);
  const int rowHeight = client.bottom / std::max(1, page);
  POINT row3{client.right / 2, rowHeight * 2 + rowHeight / 2};
  ClientToScreen(h, &row3);
  demo_.events.clear();
  ClickAt(row3);
  Check(list.ItemIndex() == 2, "a click on the third row selects item 2 (got " +
                                   std::to_string(list.ItemIndex()) + ")");
  Check(demo_.events == std::vector<std::string>{"LstBig click item 2"},
        "the click runs onClick after the selection: " + Joined(demo_.events));

  // A drag scrolls, like a finger on a touch screen, and selects nothing.
  demo_.events.clear();
  MoveTo(row3);
  MouseButtonEvent(MOUSEEVENTF_LEFTDOWN);
  Settle(20);
  for (int step = 1; step <= 5; ++step) {
    SetCursorPos(row3.x, row3.y - step * rowHeight);
    Settle(15);
  }
  MouseButtonEvent(MOUSEEVENTF_LEFTUP);
  Settle(30);
  GetScrollInfo(h, SB_VERT, &si);
  Check(si.nPos >= 3 && list.ItemIndex() == 2 && demo_.events.empty(),
        "dragging the list scrolls it (to " + std::to_string(si.nPos) +
            ") without selecting");

  list.SetItemIndex(100000);
  GetScrollInfo(h, SB_VERT, &si);
  Check(si.nPos <= 100000 && si.nPos + page > 100000,
        "selecting an item from the model scrolls it into view");
  SendMessageA(h, WM_KEYDOWN, VK_DOWN, 0);
  Check(list.ItemIndex() == 100001, "the down arrow selects the next item");
  list.SetItems({"a", "b"});
  Check(list.ItemIndex() == -1 && IsWindow(h), "new items clear the selection");
  std::vector<std::string> items;
  for (int i = 0; i < 120000; ++i) items.push_back("voce " + std::to_string(i));
  list.SetItems(std::move(items));
}

void SelfTest::Timer() {
  Control& timer = demo_.Find("TmrA");
  const int before = demo_.timerTicks;
  Check(WaitFor([&] { return demo_.timerTicks >= before + 2; }), "an enabled timer ticks");
  timer.SetEnabled(false);
  Settle(20);
  const int stopped = demo_.timerTicks;
  Settle(400);
  Check(demo_.timerTicks == stopped, "a disabled timer stops");
  timer.SetInterval(50);
  timer.SetEnabled(true);
  Check(WaitFor([&] { return demo_.timerTicks >= stopped + 2; }), "re-enabled, it ticks again");
}

void SelfTest::HandlerExceptionsBecomeErrorBoxes() {
  const std::size_t before = errors_.size();
  ClickAt(CentreOf(Hwnd(demo_.Find("BtnPurple"))));
  Settle(30);
  Check(errors_.size() == before + 1 &&
            errors_.back() == "Errore interno: prova di eccezione",
        "an exception in a handler becomes an error box and the program goes on");
}

}  // namespace shelldemo
