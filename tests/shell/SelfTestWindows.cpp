// Shell self-test. Windows: every control realised as the model says, and model changes reaching them.
#include "SelfTest.h"

#include <commctrl.h>
#include <mmsystem.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/win32/CtlName.h"
#include "platform/win32/DpiScale.h"
#include "shell/win32/PictureCache.h"
#include "platform/win32/Runtime.h"

namespace shelldemo {

namespace {

// What other programs read as a control's window text: an edit's text, a memo's lines, or
// what the control shows (its label, else its caption), never its name.
std::string ShownText(const Control& k) {
  if (k.GetKind() == Kind::kEdit || k.GetKind() == Kind::kRichEdit) return k.Text();
  if (k.GetKind() == Kind::kMemo) {
    std::string text;
    for (const std::string& line : k.Lines()) text += (text.empty() ? "" : "\r\n") + line;
    return text;
  }
  return k.OwnLabel().empty() ? k.Caption() : k.OwnLabel();
}

}  // namespace

// Every control with a window: name, parent, bounds, visibility, text.
void SelfTest::WindowsMatchModel(Control& root) {
  int checked = 0, wrong = 0;
  std::string firstWrong;
  std::function<void(Control&)> visit = [&](Control& c) {
    for (auto& child : c.Children()) {
      Control& k = *child;
      if (k.GetKind() == Kind::kTimer || k.GetKind() == Kind::kMediaPlayer) {
        if (k.shellHandle != 0) ++wrong, firstWrong = k.Name() + " has a window";
        continue;
      }
      // A plain image in a key is painted by the key; a leaf without area gets its window
      // when it has one (PressDecorations).
      const bool painted = k.GetKind() == Kind::kImage && k.Children().empty() &&
                           c.GetKind() == Kind::kPanel && k.Picture().empty() &&
                           k.OwnLabel().empty() && !k.onMouseDown && !k.onClick;
      if (k.Windowless()) {
        // Drawn by the window above it, with all it holds (WindowlessKeys).
        std::function<bool(const Control&)> noWindows = [&](const Control& w) {
          if (w.shellHandle) return false;
          for (auto& inner : w.Children()) {
            if (!noWindows(*inner)) return false;
          }
          return true;
        };
        if (!noWindows(k)) ++wrong, firstWrong = k.Name() + " or a control in it has a window";
        continue;
      }
      if (k.Children().empty() && (k.Width() <= 0 || k.Height() <= 0)) continue;
      if (painted) {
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
        // On the screen at its resolution (the model's own units at 96 DPI).
        const RECT want = tastiera::win32::dpi::ToScreen(
            RECT{k.Left() + inset, k.Top() + inset, k.Right() + inset, k.Bottom() + inset});
        if (NameOf(h) != k.Name()) problem = "name " + NameOf(h);
        else if (GetParent(h) != Hwnd(c)) problem = "parent";
        else if (!EqualRect(&r, &want))
          problem = "bounds " + std::to_string(r.left) + "," + std::to_string(r.top);
        else if (((GetWindowLongA(h, GWL_STYLE) & WS_VISIBLE) != 0) != k.Visible())
          problem = "visibility";
        else if (TextOf(h) != ShownText(k))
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

void SelfTest::ZOrderFollowsChildOrder(Control& root) {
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

void SelfTest::FormWindow() {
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

void SelfTest::ModelChangesReachWindows() {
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

  // A hidden rich edit gets its text when it is read or shown, and then holds the model's.
  Control& rich = demo_.Find("RedA");
  const std::string before = rich.Text();
  rich.SetVisible(false);
  std::string longText;
  for (int i = 0; i < 40; ++i) longText += "riga " + std::to_string(i) + " del testo nascosto ";
  rich.SetText(longText);
  rich.SetText(longText + "fine");
  std::string read(4096, '\0');
  read.resize(static_cast<std::size_t>(GetWindowTextA(Hwnd(rich), read.data(), 4096)));
  Check(read == longText + "fine", "a hidden edit's text is there when it is read");
  rich.SetText("breve");
  rich.SetVisible(true);
  Check(SendMessageA(Hwnd(rich), WM_GETTEXTLENGTH, 0, 0) == 5 && TextOf(Hwnd(rich)) == "breve",
        "a hidden edit shown again holds the model's latest text");
  rich.SetText(before);

  Control& status = demo_.Find("PnlStatus");
  demo_.main->SetBounds(demo_.main->Left(), demo_.main->Top(), 900, 660);
  Settle(20);
  GetWindowRect(Hwnd(status), &r);
  MapWindowPoints(HWND_DESKTOP, Hwnd(*demo_.main), reinterpret_cast<POINT*>(&r), 2);
  Check(r.top == status.Top() && status.Top() == 660 - 30,
        "a bottom-aligned panel follows the form's new height");
  demo_.main->SetBounds(demo_.main->Left(), demo_.main->Top(), 900, 640);
}

void SelfTest::PressDecorations() {
  Control& press = demo_.Find("PnlPress");
  Control& strip = demo_.Find("ImStrip");
  Control& mirror = demo_.Find("ImMir");
  Control& over = demo_.Find("ImOver");
  HWND panel = Hwnd(press);
  auto pixel = [&](int x, int y) {
    UpdateWindow(panel);
    HDC dc = GetDC(panel);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(panel, dc);
    return c;
  };
  Check(!Hwnd(strip) && pixel(50, 85) == clr::kNavy,
        "a plain strip has no window and its key paints it");
  strip.SetBounds(0, 84, 98, 4);
  Check(pixel(50, 82) == clr::kSilver && pixel(50, 86) == clr::kNavy,
        "a strip that shrinks is painted again where it was and where it is");
  Check(!Hwnd(mirror) && !Hwnd(over), "a control without area has no window yet");
  mirror.SetBounds(0, 10, 98, 40);
  over.SetBounds(0, 30, 98, 40);
  const HWND face = Hwnd(demo_.Find("ImFace"));
  Check(Hwnd(mirror) && Hwnd(over) && GetWindow(Hwnd(over), GW_HWNDNEXT) == Hwnd(mirror) &&
            GetWindow(Hwnd(mirror), GW_HWNDNEXT) == face,
        "controls given an area get windows in their place among their siblings");
  Check(pixel(50, 20) == clr::kRed, "the new window shows its control");
  mirror.SetBounds(0, 88, 98, 0);
  over.SetBounds(0, 88, 98, 0);
  strip.SetBounds(0, 80, 98, 8);
}

void SelfTest::MemoRows() {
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
  Check(TextOf(h) == ShownText(memo) && TextOf(h).rfind("evento 0\r\nevento 1\r\n", 0) == 0,
        "a memo's window text is its lines");
}

void SelfTest::PictureErrorsOncePerPath() {
  Control& missing = demo_.Find("ImMissing");
  for (int i = 0; i < 3; ++i) {
    InvalidateRect(Hwnd(missing), nullptr, FALSE);
    UpdateWindow(Hwnd(missing));
    Settle(20);
  }
  int count = 0;
  for (auto& e : errors_) {
    if (e.rfind("Impossibile caricare l'immagine demo-pictures\\mancante.bmp", 0) == 0) ++count;
  }
  Check(count == 1, "a missing picture is reported once (" + std::to_string(count) +
                        " times), in Italian, naming it");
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
  // a.bmp (90 x 92): a light ground (#f0f0e8) framed in grey (#808080) one pixel in.
  auto pixel = [](HWND w, int x, int y) {
    UpdateWindow(w);
    HDC wdc = GetDC(w);
    const COLORREF c = GetPixel(wdc, x, y);
    ReleaseDC(w, wdc);
    return c;
  };
  const HWND own = Hwnd(demo_.Find("ImA"));
  const HWND shrunk = Hwnd(demo_.Find("ImKey0"));  // 60 x 52
  Check(pixel(own, 10, 10) == RGB(0xF0, 0xF0, 0xE8) && pixel(own, 1, 30) == RGB(0x80, 0x80, 0x80) &&
            pixel(shrunk, 8, 8) == RGB(0xF0, 0xF0, 0xE8),
        "a bitmap is painted at its own size and shrunk to a smaller one");
  // Its second column covers the source's second (frame) and third (ground).
  const COLORREF frame = pixel(shrunk, 1, 30);
  Check(GetRValue(frame) > 0x80 && GetRValue(frame) < 0xF0,
        "a shrunk bitmap's pixel is the mean of those it covers, frame and ground (red " +
            std::to_string(GetRValue(frame)) + ")");
}

void SelfTest::SecondFormCloseHides() {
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

BOOL CALLBACK SelfTest::FindTooltip(HWND hwnd, LPARAM param) {
  char cls[64] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  auto* found = reinterpret_cast<std::pair<HWND, HWND>*>(param);
  if (lstrcmpiA(cls, TOOLTIPS_CLASSA) == 0 && GetWindow(hwnd, GW_OWNER) == found->first) {
    found->second = hwnd;
    return FALSE;
  }
  return TRUE;
}

void SelfTest::Hints() {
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

void SelfTest::LateControlGetsWindow() {
  Control& late = demo_.main->Add(Kind::kImage, "ImLate");
  late.SetColor(clr::kRed);
  late.SetBounds(700, 66, 40, 40);
  HWND h = Hwnd(late);
  Check(h && NameOf(h) == "ImLate" && GetWindow(Hwnd(*demo_.main), GW_CHILD) == h,
        "a control added after realisation gets its window, on top");
  late.SetVisible(false);
}

void SelfTest::Cursor() {
  MoveTo(CentreOf(Hwnd(demo_.Find("ImPlain"))));
  shell_.SetCursorShape(tastiera::CursorShape::kAppStarting);
  Settle(20);
  const bool busy = GetCursor() == LoadCursor(nullptr, IDC_APPSTARTING);
  shell_.SetCursorShape(tastiera::CursorShape::kDefault);
  Settle(20);
  const bool normal = GetCursor() == LoadCursor(nullptr, IDC_ARROW);
  Check(busy && normal, "the busy cursor shows over the program's windows and goes away");
}

}  // namespace shelldemo
