// shelldemo: a demonstration model holding every kind of control, realised by the Win32 shell
// without the keyboard program.
//
//   shelldemo                   shows the demonstration until its window is closed
//   shelldemo --selftest FILE   checks the windows against the model and the model's events
//                               against real mouse input; writes "ok ..." / "FAIL ..." lines
//                               to FILE and exits with 0 only when every check passed
//   shelldemo --bench           prints figures (creation, painting, press-to-handler time)
//
// Pictures come from "demo-pictures" beside the program: a.bmp and b.jpg (made by
// demo/run-shelldemo.sh); the missing picture is missing on purpose.
#include "platform/win32/WinApi.h"

#include <commctrl.h>
#include <mmsystem.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ctlname.h"
#include "forms/Control.h"
#include "platform/win32/PictureCache.h"
#include "platform/win32/Runtime.h"
#include "platform/win32/Shell.h"
#include "platform/win32/Win32Platform.h"

namespace {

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

// ------------------------------------------------------------------------------ the model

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

Control& Add(Control& parent, Kind kind, const std::string& name, int x, int y, int w, int h) {
  Control& c = parent.Add(kind, name);
  c.SetBounds(x, y, w, h);
  return c;
}

std::string Describe(const MouseEvent& e) {
  const char* button = e.button == MouseButton::kLeft    ? "left"
                       : e.button == MouseButton::kRight ? "right"
                                                         : "middle";
  return std::string(button) + " shift=" + std::to_string(e.shift) + " at " +
         std::to_string(e.x) + "," + std::to_string(e.y);
}

void Track(Demo& demo, Control& c) {
  const std::string name = c.Name();
  c.onMouseDown = [&demo, name](const MouseEvent& e) {
    demo.events.push_back(name + " down " + Describe(e));
  };
  c.onMouseUp = [&demo, name](const MouseEvent& e) {
    demo.events.push_back(name + " up " + Describe(e));
  };
  c.onClick = [&demo, name] { demo.events.push_back(name + " click"); };
}

void BuildDemo(Demo& demo) {
  demo.main = std::make_unique<Form>("FormDemo");
  Form& f = *demo.main;
  f.SetMain(true);
  f.SetTopMost(true);
  f.SetCaption("Prova della shell - perch\xE8 \x80");
  f.SetColor(clr::kSilver);
  f.SetBounds(20, 20, 900, 640);

  Control& top = Add(f, Kind::kPanel, "PnlTop", 0, 0, 880, 56);
  top.SetBorderWidth(1);
  top.SetColor(0xE0E0E0);
  top.SetCaption("Tastiera di prova: \xE0\xE8\xE9\xEC\xF2\xF9");
  top.SetFont({"Arial", 16, clr::kNavy, true});
  Control& inPanel = Add(top, Kind::kLabel, "LblInPanel", 8, 4, 200, 18);
  inPanel.SetCaption("etichetta nel pannello");

  Control& imA = Add(f, Kind::kImage, "ImA", 10, 66, 90, 92);
  imA.SetPicture("demo-pictures\\a.bmp");
  imA.SetHint("Il tasto A");
  Track(demo, imA);
  Control& over = Add(f, Kind::kLabel, "LblOverA", 20, 100, 60, 20);
  over.SetCaption("sopra A");
  over.SetFont({"Arial", 10, clr::kRed, true});
  Control& missing = Add(f, Kind::kImage, "ImMissing", 110, 66, 90, 92);
  missing.SetPicture("demo-pictures\\mancante.bmp");
  missing.SetColor(0x80C0FF);
  Control& plain = Add(f, Kind::kImage, "ImPlain", 210, 66, 90, 92);
  plain.SetColor(clr::kYellow);
  Control& jpg = Add(f, Kind::kImage, "ImJpg", 310, 66, 90, 92);
  jpg.SetPicture("demo-pictures\\b.jpg");

  Control& red = Add(f, Kind::kButton, "BtnRed", 420, 66, 120, 40);
  red.SetCaption("Rosso");
  red.SetFont({"Tahoma", 12, clr::kRed, true});
  Track(demo, red);
  Control& purple = Add(f, Kind::kButton, "BtnPurple", 420, 114, 120, 40);
  purple.SetCaption("Viola");
  purple.SetFont({"Tahoma", 12, clr::kPurple, true});
  purple.onClick = [] { throw std::runtime_error("prova di eccezione"); };
  Control& off = Add(f, Kind::kButton, "BtnOff", 550, 66, 120, 40);
  off.SetCaption("Spento");
  off.SetEnabled(false);
  Control& deco = Add(f, Kind::kButton, "BtnDeco", 550, 114, 120, 40);
  deco.SetCaption("Decorazione");

  Control& edit = Add(f, Kind::kEdit, "EdtA", 10, 170, 300, 24);
  edit.SetColor(clr::kWindow);
  edit.SetFont({"Tahoma", 10, clr::kBlack, false});
  edit.SetText("ciao");
  edit.onChange = [&demo] { ++demo.editChanges; };
  Control& rich = Add(f, Kind::kRichEdit, "RedA", 10, 200, 300, 80);
  rich.SetColor(clr::kWindow);
  rich.SetFont({"Tahoma", 10, clr::kBlack, false});
  rich.SetText("testo ricco");

  Control& log = Add(f, Kind::kMemo, "MemLog", 320, 170, 280, 200);
  log.SetColor(clr::kWindow);
  log.SetFont({"Courier New", 9, clr::kBlack, false});
  Control& big = Add(f, Kind::kMemo, "MemBig", 610, 170, 270, 200);
  big.SetColor(clr::kInfoBk);
  Control& list = Add(f, Kind::kListBox, "LstBig", 10, 290, 300, 210);
  list.SetColor(clr::kWindow);
  list.SetFont({"Tahoma", 11, clr::kBlack, false});
  list.onClick = [&demo, &list] {
    demo.events.push_back("LstBig click item " + std::to_string(list.ItemIndex()));
  };

  Control& bevel = Add(f, Kind::kBevel, "BvlA", 320, 380, 280, 120);
  Control& inBevel = Add(f, Kind::kImage, "ImInBevel", 340, 400, 60, 60);
  inBevel.SetColor(clr::kMaroon);
  Track(demo, inBevel);
  (void)bevel;

  Control& keys = Add(f, Kind::kPanel, "PnlKeys", 610, 380, 270, 120);
  keys.SetBorderWidth(1);
  keys.SetColor(0x808080);
  for (int i = 0; i < 8; ++i) {
    Control& key = Add(keys, Kind::kImage, "ImKey" + std::to_string(i), 6 + (i % 4) * 64,
                       6 + (i / 4) * 56, 60, 52);
    key.SetPicture(i % 2 ? "demo-pictures\\b.jpg" : "demo-pictures\\a.bmp");
    Track(demo, key);
  }

  Control& splitter = Add(f, Kind::kSplitter, "SplA", 0, 510, 880, 6);
  splitter.SetColor(clr::kNavy);
  Control& status = Add(f, Kind::kPanel, "PnlStatus", 0, 0, 880, 30);
  status.SetAlign(Align::kBottom);
  status.SetCaption("stato");
  Control& timer = f.Add(Kind::kTimer, "TmrA");
  timer.SetInterval(100);
  timer.onTimer = [&demo] { ++demo.timerTicks; };
  f.Add(Kind::kMediaPlayer, "MpA");

  demo.second = std::make_unique<Form>("FormSecond");
  Form& s = *demo.second;
  s.SetCaption("Seconda finestra");
  s.SetBounds(300, 200, 300, 200);
  s.SetColor(clr::kInfoBk);
  Add(s, Kind::kLabel, "LblSecond", 10, 10, 200, 20).SetCaption("una seconda finestra");
  s.onClose = [&demo] { ++demo.secondCloses; };
}

void FillBig(Demo& demo) {
  std::vector<std::string> lines, items;
  lines.reserve(120000);
  items.reserve(120000);
  for (int i = 0; i < 120000; ++i) {
    lines.push_back("riga " + std::to_string(i) + "\tparola\xE8");
    items.push_back("voce " + std::to_string(i));
  }
  demo.Find("MemBig").SetLines(std::move(lines));
  demo.Find("LstBig").SetItems(std::move(items));
}

// ------------------------------------------------------------------------------ helpers

double NowMs() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

tastiera::win32::Win32MessagePump pump;

// Lets the message loop run for a while.
void Settle(double ms) {
  const double end = NowMs() + ms;
  do {
    pump.ProcessMessages();
    Sleep(2);
  } while (NowMs() < end);
}

// Runs the loop until the condition holds; gives up after a generous while (a hang guard,
// not a measurement).
bool WaitFor(const std::function<bool()>& condition, double ms = 4000) {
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

void ClickAt(POINT p, DWORD down = MOUSEEVENTF_LEFTDOWN, DWORD up = MOUSEEVENTF_LEFTUP) {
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
  char text[512] = {};
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

// A one-second silent 8-bit mono wave file.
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

class SelfTest {
 public:
  SelfTest(Demo& demo, Shell& shell, std::vector<std::string>& errors, const std::string& dir)
      : demo_(demo), shell_(shell), errors_(errors), dir_(dir) {}

  void Check(bool ok, const std::string& what) {
    results_.push_back((ok ? "ok   " : "FAIL ") + what);
    if (!ok) ++failures_;
  }
  int Failures() const { return failures_; }
  const std::vector<std::string>& Results() const { return results_; }

  void Run() {
    WindowsMatchModel(*demo_.main);
    ZOrderFollowsChildOrder(*demo_.main);
    FormWindow();
    ModelChangesReachWindows();
    TypingReachesModel();
    MouseThroughDecoration();
    ButtonPressAndClick();
    ReleaseOutsideIsNoClick();
    RightButton();
    DisabledButtonGetsNothing();
    ListClickAndDrag();
    MemoRows();
    Timer();
    PictureErrorsOncePerPath();
    HandlerExceptionsBecomeErrorBoxes();
    SecondFormCloseHides();
    Hints();
    LateControlGetsWindow();
    Cursor();
    WindowSystem();
    KeyInput();
    Files();
    Audio();
    Pump();
  }

 private:
  // Every control with a window: name, parent, bounds, visibility, text.
  void WindowsMatchModel(Control& root) {
    int checked = 0, wrong = 0;
    std::string firstWrong;
    std::function<void(Control&)> visit = [&](Control& c) {
      for (auto& child : c.Children()) {
        Control& k = *child;
        if (k.GetKind() == Kind::kTimer || k.GetKind() == Kind::kMediaPlayer) {
          if (k.shellHandle != 0) ++wrong, firstWrong = k.Name() + " has a window";
          continue;
        }
        ++checked;
        HWND h = Hwnd(k);
        std::string problem;
        if (!h || !IsWindow(h)) {
          problem = "no window";
        } else {
          RECT r;
          GetWindowRect(h, &r);
          MapWindowPoints(HWND_DESKTOP, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
          const int inset = c.BorderWidth();
          if (NameOf(h) != k.Name()) problem = "name " + NameOf(h);
          else if (GetParent(h) != Hwnd(c)) problem = "parent";
          else if (r.left != k.Left() + inset || r.top != k.Top() + inset ||
                   r.right - r.left != k.Width() || r.bottom - r.top != k.Height())
            problem = "bounds " + std::to_string(r.left) + "," + std::to_string(r.top);
          else if (((GetWindowLongA(h, GWL_STYLE) & WS_VISIBLE) != 0) != k.Visible())
            problem = "visibility";
          else if (TextOf(h) != (k.GetKind() == Kind::kEdit || k.GetKind() == Kind::kRichEdit
                                     ? k.Text()
                                     : k.Label()))
            problem = "text '" + TextOf(h) + "'";
        }
        if (!problem.empty()) {
          if (!wrong) firstWrong = k.Name() + ": " + problem;
          ++wrong;
        }
        visit(k);
      }
    };
    visit(root);
    Check(wrong == 0 && checked > 20, "every control of " + root.Name() +
                                          " has a named child window placed as in the model (" +
                                          std::to_string(checked) + " checked)" +
                                          (wrong ? "; first wrong: " + firstWrong : ""));
  }

  void ZOrderFollowsChildOrder(Control& root) {
    bool ok = true;
    std::function<void(Control&)> visit = [&](Control& c) {
      std::vector<HWND> expected;
      for (auto it = c.Children().rbegin(); it != c.Children().rend(); ++it) {
        if ((*it)->shellHandle) expected.push_back(Hwnd(**it));
      }
      std::vector<HWND> actual;
      for (HWND h = GetWindow(Hwnd(c), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        actual.push_back(h);
      }
      if (actual != expected) ok = false;
      for (auto& child : c.Children()) {
        if (child->shellHandle) visit(*child);
      }
    };
    visit(root);
    Check(ok, "later children lie above earlier ones");
  }

  void FormWindow() {
    Form& f = *demo_.main;
    HWND h = Hwnd(f);
    RECT r;
    GetWindowRect(h, &r);
    Check(NameOf(h) == "FormDemo", "the form window carries the form's name");
    Check(TextOf(h) == f.Caption(), "the form's title is its caption (Windows-1252 bytes kept)");
    Check(r.left == f.Left() && r.top == f.Top() && r.right - r.left == f.Width() &&
              r.bottom - r.top == f.Height(),
          "the form's model bounds are its outer window rectangle");
    Check((GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, "a top-most form is top-most");
    f.SetTopMost(false);
    Check((GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0, "top-most can be switched off");
    f.SetTopMost(true);
    Check(IsWindowVisible(h) && !IsWindowVisible(Hwnd(*demo_.second)),
          "forms are shown as the model says");
  }

  void ModelChangesReachWindows() {
    Control& plain = demo_.Find("ImPlain");
    plain.SetBounds(215, 70, 80, 80);
    RECT r;
    GetWindowRect(Hwnd(plain), &r);
    MapWindowPoints(HWND_DESKTOP, Hwnd(*demo_.main), reinterpret_cast<POINT*>(&r), 2);
    Check(r.left == 215 && r.top == 70 && r.right - r.left == 80, "SetBounds moves the window");
    plain.SetVisible(false);
    Check(!IsWindowVisible(Hwnd(plain)), "SetVisible(false) hides the window");
    plain.SetVisible(true);
    Check(IsWindowVisible(Hwnd(plain)), "SetVisible(true) shows it again");

    Control& top = demo_.Find("PnlTop");
    top.SetCaption("nuovo titolo");
    Check(TextOf(Hwnd(top)) == "nuovo titolo", "a new caption becomes the window text");

    Control& edit = demo_.Find("EdtA");
    const int changes = demo_.editChanges;
    edit.SetText("dal modello \xE8");
    Check(TextOf(Hwnd(edit)) == "dal modello \xE8", "SetText on an edit sets its window text");
    Settle(20);
    Check(demo_.editChanges == changes + 1,
          "the model's own SetText runs onChange once (no echo from the window)");
    edit.SetEnabled(false);
    Check(!IsWindowEnabled(Hwnd(edit)), "SetEnabled(false) disables the window");
    edit.SetEnabled(true);

    Control& status = demo_.Find("PnlStatus");
    demo_.main->SetBounds(demo_.main->Left(), demo_.main->Top(), 900, 660);
    Settle(20);
    GetWindowRect(Hwnd(status), &r);
    MapWindowPoints(HWND_DESKTOP, Hwnd(*demo_.main), reinterpret_cast<POINT*>(&r), 2);
    Check(r.top == status.Top() && status.Top() == 660 - 30,
          "a bottom-aligned panel follows the form's new height");
    demo_.main->SetBounds(demo_.main->Left(), demo_.main->Top(), 900, 640);
  }

  void TypingReachesModel() {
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

  void MouseThroughDecoration() {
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

  void ButtonPressAndClick() {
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

  void ReleaseOutsideIsNoClick() {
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

  void RightButton() {
    demo_.events.clear();
    ClickAt(CentreOf(Hwnd(demo_.Find("BtnRed"))), MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    Check(demo_.events.size() == 2 &&
              demo_.events[0].rfind("BtnRed down right shift=" + std::to_string(shift::kRight),
                                    0) == 0 &&
              demo_.events[1].rfind("BtnRed up right", 0) == 0,
          "the right button runs down and up with its button, and no click: " +
              Joined(demo_.events));
  }

  void DisabledButtonGetsNothing() {
    Control& off = demo_.Find("BtnOff");
    Track(demo_, off);
    demo_.events.clear();
    ClickAt(CentreOf(Hwnd(off)));
    Check(demo_.events.empty(), "a disabled button runs nothing: " + Joined(demo_.events));
    off.onMouseDown = nullptr;
    off.onMouseUp = nullptr;
    off.onClick = nullptr;
  }

  void ListClickAndDrag() {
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

  void MemoRows() {
    Control& memo = demo_.Find("MemLog");
    HWND h = Hwnd(memo);
    memo.ClearLines();
    for (int i = 0; i < 100; ++i) memo.AddLine("evento " + std::to_string(i));
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(h, SB_VERT, &si);
    Check(si.nMax == 99 && si.nPos + static_cast<int>(si.nPage) >= 100,
          "a log memo follows its last line as lines are added");
    Check(TextOf(h) == memo.Label(), "a memo's window text is its label");
  }

  void Timer() {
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

  void PictureErrorsOncePerPath() {
    Control& missing = demo_.Find("ImMissing");
    for (int i = 0; i < 3; ++i) {
      InvalidateRect(Hwnd(missing), nullptr, FALSE);
      UpdateWindow(Hwnd(missing));
      Settle(20);
    }
    int count = 0;
    for (auto& e : errors_) {
      if (e == "Impossibile caricare l'immagine demo-pictures\\mancante.bmp") ++count;
    }
    Check(count == 1, "a missing picture is reported once (" + std::to_string(count) +
                          " times), in Italian");
    int others = 0;
    for (auto& e : errors_) {
      if (e.rfind("Impossibile caricare", 0) == 0 && e.find("mancante") == std::string::npos) {
        ++others;
      }
    }
    Check(others == 0, "the BMP and JPEG pictures load (" + Joined(errors_) + ")");
    // The missing picture's colour is painted instead.
    HDC dc = GetDC(Hwnd(missing));
    const COLORREF painted = GetPixel(dc, 45, 46);
    ReleaseDC(Hwnd(missing), dc);
    Check(painted == 0x80C0FF, "an image whose picture is missing shows its colour");
  }

  void HandlerExceptionsBecomeErrorBoxes() {
    const std::size_t before = errors_.size();
    ClickAt(CentreOf(Hwnd(demo_.Find("BtnPurple"))));
    Settle(30);
    Check(errors_.size() == before + 1 &&
              errors_.back() == "Errore interno: prova di eccezione",
          "an exception in a handler becomes an error box and the program goes on");
  }

  void SecondFormCloseHides() {
    Form& s = *demo_.second;
    s.Show();
    Settle(30);
    Check(IsWindowVisible(Hwnd(s)), "Show shows a secondary form");
    PostMessageA(Hwnd(s), WM_CLOSE, 0, 0);
    Settle(30);
    Check(demo_.secondCloses == 1 && !s.Visible() && !IsWindowVisible(Hwnd(s)) &&
              IsWindow(Hwnd(s)),
          "closing a secondary form runs its close and only hides it");
  }

  static BOOL CALLBACK FindTooltip(HWND hwnd, LPARAM param) {
    char cls[64] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    auto* found = reinterpret_cast<std::pair<HWND, HWND>*>(param);
    if (lstrcmpiA(cls, TOOLTIPS_CLASSA) == 0 && GetWindow(hwnd, GW_OWNER) == found->first) {
      found->second = hwnd;
      return FALSE;
    }
    return TRUE;
  }

  void Hints() {
    Control& imA = demo_.Find("ImA");
    std::pair<HWND, HWND> found{Hwnd(*demo_.main), nullptr};
    EnumThreadWindows(GetCurrentThreadId(), &SelfTest::FindTooltip,
                      reinterpret_cast<LPARAM>(&found));
    HWND tip = found.second;
    Check(tip && SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0) == 1,
          "a form with a hinted control has a tooltip holding one tool");
    if (!tip) return;
    char text[128] = {};
    TOOLINFOA tool = {};
    tool.cbSize = sizeof tool;
    tool.hwnd = Hwnd(*demo_.main);
    tool.uId = reinterpret_cast<UINT_PTR>(Hwnd(imA));
    tool.lpszText = text;
    SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    Check(std::string(text) == "Il tasto A", "the tool shows the control's hint");
    imA.SetHint("Il tasto \xE0");
    text[0] = '\0';
    SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    Check(std::string(text) == "Il tasto \xE0", "a new hint replaces the old one");
    imA.SetHint("");
    Check(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0) == 0, "an empty hint removes the tool");
  }

  void LateControlGetsWindow() {
    Control& late = demo_.main->Add(Kind::kImage, "ImLate");
    late.SetColor(clr::kRed);
    late.SetBounds(700, 66, 40, 40);
    HWND h = Hwnd(late);
    Check(h && NameOf(h) == "ImLate" && GetWindow(Hwnd(*demo_.main), GW_CHILD) == h,
          "a control added after realisation gets its window, on top");
    late.SetVisible(false);
  }

  void Cursor() {
    MoveTo(CentreOf(Hwnd(demo_.Find("ImPlain"))));
    shell_.SetCursorShape(tastiera::CursorShape::kAppStarting);
    Settle(20);
    const bool busy = GetCursor() == LoadCursor(nullptr, IDC_APPSTARTING);
    shell_.SetCursorShape(tastiera::CursorShape::kDefault);
    Settle(20);
    const bool normal = GetCursor() == LoadCursor(nullptr, IDC_ARROW);
    Check(busy && normal, "the busy cursor shows over the program's windows and goes away");
  }

  void WindowSystem() {
    tastiera::win32::Win32WindowSystem ws;
    HWND edit = Hwnd(demo_.Find("EdtA"));
    const auto handle = reinterpret_cast<tastiera::WindowHandle>(edit);
    ws.SetWindowText(handle, "finestra \x80");
    Check(ws.GetWindowText(handle) == "finestra \x80", "WM_SETTEXT / WM_GETTEXT round trip");
    Check(demo_.Find("EdtA").Text() == "finestra \x80",
          "text set from outside reaches the model of our own edit");
    Check(ws.GetWindowText(0).empty(), "the text of no window is empty");
    auto cls = ws.GetClassName(handle);
    Check(cls && lstrcmpiA(cls->c_str(), "Edit") == 0, "the class name of an edit is Edit");
    const POINT p = CentreOf(edit);
    Check(ws.WindowFromPoint({p.x, p.y}) == handle, "WindowFromPoint finds the edit");
    const POINT q = CentreOf(Hwnd(demo_.Find("ImKey5")));
    Check(ws.WindowFromPoint({q.x, q.y}) == reinterpret_cast<tastiera::WindowHandle>(
                                                Hwnd(demo_.Find("ImKey5"))),
          "WindowFromPoint finds a key inside a panel");
    Check(ws.SendMessage(handle, WM_GETTEXTLENGTH, 0, 0) == 10, "SendMessage returns the answer");
    Check(ws.ScreenWidth() == GetSystemMetrics(SM_CXSCREEN) && ws.ScreenWidth() > 0,
          "the screen size is the system's");
    MoveTo(POINT{5, 5});
    auto cursor = ws.GetCursorPos();
    Check(cursor && cursor->x == 5 && cursor->y == 5, "GetCursorPos");
    Check(!ws.IsLeftButtonDown(), "the left button is up");

    // A window on a thread that does not answer: the send gives up.
    Hung hung;
    HANDLE thread = CreateThread(nullptr, 0, &HungThread, &hung, 0, nullptr);
    WaitForSingleObject(hung.ready, INFINITE);
    const double start = NowMs();
    const auto answer = ws.SendMessage(reinterpret_cast<tastiera::WindowHandle>(hung.hwnd),
                                       WM_GETTEXTLENGTH, 0, 0);
    const double waited = NowMs() - start;
    SetEvent(hung.release);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    CloseHandle(hung.ready);
    CloseHandle(hung.release);
    Check(answer == 0, "a send to a window that never answers returns 0 (gave up after " +
                           std::to_string(static_cast<int>(waited)) + " ms)");
  }

  void KeyInput() {
    tastiera::win32::Win32KeyInput keys;
    BYTE state[256];
    GetKeyboardState(state);
    const BYTE saved = state[VK_CAPITAL];
    keys.SetCapsLockByte(true);
    GetKeyboardState(state);
    const bool on = state[VK_CAPITAL] == 1;
    keys.SetCapsLockByte(false);
    GetKeyboardState(state);
    const bool off = state[VK_CAPITAL] == 0;
    state[VK_CAPITAL] = saved;
    SetKeyboardState(state);
    Check(on && off, "the Caps Lock byte of the keyboard state is set and cleared");
    Check(keys.MapVirtualKey('A') == MapVirtualKeyA('A', 0) && keys.MapVirtualKey('A') != 0,
          "MapVirtualKey gives the scan code");
  }

  void Files() {
    tastiera::win32::Win32FileSystem files;
    const std::string path = dir_ + "\\selftest-file.txt";
    DeleteFileA(path.c_str());
    Check(!files.FileExists(path), "FileExists: a missing file");
    Check(!files.FileExists(dir_), "FileExists: a folder is not a file");
    std::string content = "prima riga\r\n\xE8\x80";
    Check(!files.WriteFileReplacing(path, content), "a new file is written");
    Check(files.FileExists(path), "FileExists: the written file");
    std::string error;
    auto read = files.ReadFile(path, &error);
    Check(read && *read == content, "it reads back whole");
    std::string big(3u << 20, 'x');
    Check(!files.WriteFileReplacing(path, big), "a file is replaced");
    read = files.ReadFile(path, &error);
    Check(read && *read == big, "the replacement reads back whole");
    Check(!files.FileExists(path + ".tmp"), "no temporary file is left behind");
    auto failed = files.WriteFileReplacing(dir_ + "\\cartella-assente\\x.txt", "x");
    Check(failed && failed->rfind("Impossibile scrivere il file ", 0) == 0,
          "a write into a missing folder fails with an Italian text: " + failed.value_or(""));
    read = files.ReadFile(dir_ + "\\assente.txt", &error);
    Check(!read && error.rfind("Impossibile leggere il file ", 0) == 0,
          "a missing file cannot be read: " + error);
    DeleteFileA(path.c_str());
  }

  void Audio() {
    tastiera::win32::Win32Audio audio;
    const std::string wave = dir_ + "\\selftest-tick.wav";
    WriteSilentWave(wave);
    auto error = audio.PlayAsync(wave);
    Check(!error, "a wave file plays (" + error.value_or("") + ")");
    error = audio.PlayAsync(wave);
    Check(!error, "it plays again, the previous device closed first");
    error = audio.PlayAsync(dir_ + "\\assente.wav");
    Check(error && !error->empty(), "a missing file gives the MCI error text: " +
                                        error.value_or(""));
    Settle(150);
    DeleteFileA(wave.c_str());
  }

  void Pump() {
    PostQuitMessage(7);
    pump.ProcessMessages();
    MSG msg;
    const bool kept = PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
    Check(kept && msg.wParam == 7, "ProcessMessages leaves WM_QUIT for the main loop");
  }

  struct Hung {
    HWND hwnd = nullptr;
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  };
  static DWORD WINAPI HungThread(LPVOID param) {
    auto* h = static_cast<Hung*>(param);
    h->hwnd = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    SetEvent(h->ready);
    WaitForSingleObject(h->release, INFINITE);  // never looks at its messages
    DestroyWindow(h->hwnd);
    return 0;
  }

  static std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (auto& e : v) s += (s.empty() ? "" : " | ") + e;
    return "[" + s + "]";
  }

  Demo& demo_;
  Shell& shell_;
  std::vector<std::string>& errors_;
  std::string dir_;
  std::vector<std::string> results_;
  int failures_ = 0;
};

// ------------------------------------------------------------------------------ bench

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
  std::printf("realise a form with 404 windows: %.1f ms\n", NowMs() - t);
  t = NowMs();
  f.Show();
  RedrawWindow(Shell::WindowOf(f), nullptr, nullptr,
               RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  std::printf("show and paint it all (pictures decoded): %.1f ms\n", NowMs() - t);
  t = NowMs();
  RedrawWindow(Shell::WindowOf(f), nullptr, nullptr,
               RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  std::printf("paint it all again (pictures cached): %.1f ms\n", NowMs() - t);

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
  std::printf("mouse-down input to onMouseDown: mean %.2f ms, worst %.2f ms (%d presses)\n",
              total / presses, worst, presses);

  t = NowMs();
  FillBig(demo);
  std::printf("fill a memo and a list with 120,000 rows each: %.1f ms\n", NowMs() - t);
  HWND memo = Shell::WindowOf(demo.Find("MemBig"));
  t = NowMs();
  for (int i = 0; i < 50; ++i) {
    SendMessageA(memo, WM_VSCROLL, SB_PAGEDOWN, 0);
    UpdateWindow(memo);
  }
  std::printf("memo of 120,000 lines, page down and paint: %.2f ms each\n", (NowMs() - t) / 50);
  t = NowMs();
  for (int i = 0; i < 50; ++i) {
    InvalidateRect(memo, nullptr, FALSE);
    UpdateWindow(memo);
  }
  std::printf("memo of 120,000 lines, paint only: %.2f ms each\n", (NowMs() - t) / 50);
  demo.Find("MemBig").SetLines(std::vector<std::string>(2000, "riga"));
  t = NowMs();
  for (int i = 0; i < 50; ++i) {
    SendMessageA(memo, WM_VSCROLL, SB_PAGEDOWN, 0);
    UpdateWindow(memo);
  }
  std::printf("memo of 2,000 lines, page down and paint: %.2f ms each\n", (NowMs() - t) / 50);

  tastiera::win32::Win32Audio audio;
  const std::string wave = tastiera::win32::FolderOf(tastiera::win32::ProgramPath()) +
                           "\\bench-tick.wav";
  WriteSilentWave(wave);
  t = NowMs();
  for (int i = 0; i < 10; ++i) audio.PlayAsync(wave);
  std::printf("tick plays, each starting while the previous one plays: %.2f ms each\n",
              (NowMs() - t) / 10);
  Settle(300);
  double slowest = 0;
  for (int i = 0; i < 5; ++i) {
    t = NowMs();
    audio.PlayAsync(wave);
    slowest = std::max(slowest, NowMs() - t);
    Settle(250);
  }
  std::printf("tick plays at typing speed: slowest %.2f ms\n", slowest);
  Settle(200);
  DeleteFileA(wave.c_str());
}

}  // namespace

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
  if (mode == "--selftest" || mode == "--bench") {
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
    std::string out;
    for (auto& line : test.Results()) out += line + "\n";
    out += test.Failures() ? "FAILED " + std::to_string(test.Failures()) + "\n" : "PASSED\n";
    w::Win32FileSystem().WriteFileReplacing(resultFile.empty() ? dir + "\\selftest.txt"
                                                               : resultFile,
                                            out);
    code = test.Failures() ? 1 : 0;
  } else if (mode == "--bench") {
    Bench(shell, demo);
    std::fflush(stdout);
  } else {
    FillBig(demo);
    code = w::RunMessageLoop();
  }
  shell.DestroyWindows();
  return code;
}
