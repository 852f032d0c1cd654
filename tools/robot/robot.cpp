// robot.exe: drives the keyboard and the test editor under Wine (or Windows) as a person
// would: real mouse input on named controls, and reads other windows' text.
//
//   robot.exe SCENARIO.scn           runs a scenario file (commands: tests/e2e/README.md)
//   robot.exe -c "COMMAND" ...       runs the given commands, one per -c
//
// File paths of the commands are taken from the program folder copy: the folder named by the
// environment variable E2E_FOLDER when it is set (a folder of any name or length, where Wine
// cannot start a program's working folder), else the working folder.
//   robot.exe latency EDITOR KEY... [--count N] [--clear-every N] [--gap MS] [--arm ADDR]
//                                    times touch-to-text for the keys and prints the figures
//                                    (--gap: the pause after each lift, 10 ms unless told;
//                                    --arm: a control tapped before touching the editor)
//
// Windows are found by the name each carries in its "CtlName" property (src/platform/win32/CtlName.h): an
// address is "Form.Control" (a child window anywhere below the form) or "Form" alone. Either
// part may be "@CLASS" instead, a window of that class (for programs whose windows carry no
// names, e.g. "@Notepad.@Edit").
// Exit status: 0 when every command passed, 1 at the first failure, 2 on bad usage.
//
// [SECTION] Small helpers
// [SECTION] Finding windows by name
// [SECTION] Mouse input
// [SECTION] Waiting for the programs
// [SECTION] Reading state
// [SECTION] Commands
// [SECTION] Scenario runner
// [SECTION] Latency benchmark
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/CtlName.h"
#include "platform/win32/WidePath.h"
#include "Accessible.h"
#include "escapes.h"

namespace {

// [SECTION] Small helpers ---------------------------------------------------------------

// A command's failure: the message says what was expected and what was found.
struct Failure {
  std::string message;
};

std::string Format(const char* fmt, ...) {
  char buf[1024];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  return buf;
}

[[noreturn]] void Fail(const std::string& message) { throw Failure{message}; }

double NowMs() {
  static LARGE_INTEGER freq = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(freq.QuadPart);
}

// Settings a scenario can change with "set NAME MS".
struct Settings {
  int holdMs = 30;        // between mouse down and up of a tap
  int clickHoldMs = 150;  // the same for a click: an ordinary touch of a finger
  int afterMs = 50;       // after every mouse action
  // How long expect-* commands retry. A state that is right comes at once; the wait is long
  // for a machine whose cores are both busy (scripts/e2e-loaded.sh), where a program started
  // or a file written may take seconds.
  int timeoutMs = 15000;
  int pollMs = 25;        // how often they retry
};
Settings gSettings;

// Retries `check` until it returns an empty string or the time is up; then fails with the
// last message. The other programs handle posted messages asynchronously, so a state that a
// touch causes appears a little later.
void Eventually(const std::function<std::string()>& check, int timeoutMs = -1) {
  if (timeoutMs < 0) timeoutMs = gSettings.timeoutMs;
  double deadline = NowMs() + timeoutMs;
  for (;;) {
    std::string problem = check();
    if (problem.empty()) return;
    if (NowMs() >= deadline) Fail(problem);
    Sleep(gSettings.pollMs);
  }
}

// [SECTION] Finding windows by name ------------------------------------------------------

std::string NameOf(HWND w) {
  char buf[256];
  GetControlName(w, buf, sizeof buf);
  return buf;
}

std::string ClassOf(HWND w) {
  char buf[256] = "";
  GetClassNameA(w, buf, sizeof buf);
  return buf;
}

std::string Describe(HWND w) {
  if (!w) return "no window";
  std::string name = NameOf(w);
  return Format("%s (class %s, %p)", name.empty() ? "an unnamed window" : name.c_str(), ClassOf(w).c_str(),
                static_cast<void*>(w));
}

struct NameSearch {
  std::string name;
  std::vector<HWND> found;
};

// A name "@CLASS" stands for a window of that class: other programs' windows carry no names.
BOOL CALLBACK CollectNamed(HWND w, LPARAM lp) {
  auto* s = reinterpret_cast<NameSearch*>(lp);
  const bool byClass = !s->name.empty() && s->name[0] == '@';
  const std::string have = byClass ? ClassOf(w) : NameOf(w);
  const char* want = s->name.c_str() + (byClass ? 1 : 0);
  if (_stricmp(have.c_str(), want) == 0) s->found.push_back(w);  // atoms and classes ignore case
  return TRUE;
}

// The visible one when there are several of that name (a program may keep a hidden copy).
HWND PickVisible(const std::vector<HWND>& found) {
  for (HWND w : found)
    if (IsWindowVisible(w)) return w;
  return found.empty() ? nullptr : found.front();
}

// Top-level windows found by class: "settle" waits for their programs too.
std::vector<HWND> gFormsByClass;

HWND FindForm(const std::string& name) {
  NameSearch s{name, {}};
  EnumWindows(CollectNamed, reinterpret_cast<LPARAM>(&s));
  HWND w = PickVisible(s.found);
  if (w && name[0] == '@' && std::find(gFormsByClass.begin(), gFormsByClass.end(), w) == gFormsByClass.end())
    gFormsByClass.push_back(w);
  return w;
}

HWND FindChild(HWND parent, const std::string& name) {
  NameSearch s{name, {}};
  EnumChildWindows(parent, CollectNamed, reinterpret_cast<LPARAM>(&s));
  return PickVisible(s.found);
}

// "Form.Control" or "Form"; returns null when it does not exist (yet).
HWND TryFind(const std::string& address) {
  size_t dot = address.find('.');
  HWND form = FindForm(address.substr(0, dot));
  if (!form || dot == std::string::npos) return form;
  return FindChild(form, address.substr(dot + 1));
}

// Waits a little for the window to exist: a program may still be creating it.
HWND Find(const std::string& address) {
  HWND w = nullptr;
  Eventually([&] {
    w = TryFind(address);
    return w ? std::string() : "no window named " + address;
  });
  return w;
}

// A control drawn inside another window (a keyboard's key has no window of its own): its
// form's window tells which window draws it, where and what it says (CtlName.h).
struct Part {
  HWND host = nullptr;
  RECT rect{};  // on the screen
  bool visible = false;
  std::string label;
};

bool AskForm(HWND form, ATOM name, LPARAM what, DWORD_PTR& answer) {
  answer = 0;
  return SendMessageTimeoutA(form, ControlQueryMessage(), name, what, SMTO_ABORTIFHUNG, 2000, &answer) != 0;
}

bool QueryPart(HWND form, const std::string& name, Part& part) {
  const ATOM atom = GlobalAddAtomA(name.c_str());
  if (atom == 0) return false;
  DWORD_PTR host = 0, origin = 0, size = 0, visible = 0, length = 0;
  bool ok = AskForm(form, atom, kQueryHost, host) && host && AskForm(form, atom, kQueryOrigin, origin) &&
            AskForm(form, atom, kQuerySize, size) && AskForm(form, atom, kQueryVisible, visible) &&
            AskForm(form, atom, kQueryLabelLength, length) && length > 0;
  std::string label;
  for (DWORD_PTR i = 0; ok && i + 1 < length; ++i) {
    DWORD_PTR byte = 0;
    ok = AskForm(form, atom, kQueryLabelByte + 16 * static_cast<LPARAM>(i), byte) && byte > 0;
    label += static_cast<char>(byte - 1);
  }
  GlobalDeleteAtom(atom);
  if (!ok) return false;
  part.host = reinterpret_cast<HWND>(host);
  POINT at = {static_cast<short>(LOWORD(origin)), static_cast<short>(HIWORD(origin))};
  ClientToScreen(part.host, &at);
  part.rect = {at.x, at.y, at.x + LOWORD(size), at.y + HIWORD(size)};
  part.visible = visible == 1 && IsWindowVisible(part.host);
  part.label = label;
  return true;
}

// What an address names: a window, or a control drawn by one.
struct Target {
  HWND w = nullptr;  // the window; for a part, the window that draws it
  bool isPart = false;
  Part part;
};

bool TryLocate(const std::string& address, Target& t) {
  t = Target{};
  t.w = TryFind(address);
  if (t.w) return true;
  const size_t dot = address.find('.');
  if (dot == std::string::npos || address[dot + 1] == '@') return false;
  HWND form = FindForm(address.substr(0, dot));
  if (!form || !QueryPart(form, address.substr(dot + 1), t.part)) return false;
  t.w = t.part.host;
  t.isPart = true;
  return true;
}

Target Locate(const std::string& address) {
  Target t;
  Eventually([&] { return TryLocate(address, t) ? std::string() : "no window named " + address; });
  return t;
}

bool IsVisible(const Target& t) { return t.isPart ? t.part.visible : IsWindowVisible(t.w) != 0; }

RECT ScreenRect(const Target& t) {
  RECT r = t.part.rect;
  if (!t.isPart) GetWindowRect(t.w, &r);
  return r;
}

// [SECTION] Mouse input ------------------------------------------------------------------

// The part of the window's rectangle that its ancestors and the screen do not cut off.
RECT VisibleRect(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  for (HWND p = GetAncestor(w, GA_PARENT); p && p != GetDesktopWindow(); p = GetAncestor(p, GA_PARENT)) {
    RECT client;
    GetClientRect(p, &client);
    MapWindowPoints(p, nullptr, reinterpret_cast<POINT*>(&client), 2);
    IntersectRect(&r, &r, &client);
  }
  RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  IntersectRect(&r, &r, &screen);
  return r;
}

bool IsSelfOrAncestor(HWND ancestor, HWND w) {
  for (; w; w = GetAncestor(w, GA_PARENT))
    if (w == ancestor) return true;
  return false;
}

// A screen point where a click reaches `w`: its centre when nothing covers it, otherwise the
// uncovered point nearest the centre. A point where the hit falls through `w` to its parent
// (a control transparent to the mouse) counts only when no better one exists.
POINT TargetPoint(HWND w, const std::string& address) {
  if (!IsWindowVisible(w)) Fail(address + " is not visible");
  RECT r = VisibleRect(w);
  if (IsRectEmpty(&r)) Fail(address + " lies outside its form or the screen");
  POINT centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  HWND hit = WindowFromPoint(centre);
  if (hit && IsSelfOrAncestor(w, hit)) return centre;
  // A decoration of the same form that lets the mouse through (HTTRANSPARENT, such as a
  // key's highlight lying over it for a moment) does not stop a real touch.
  DWORD_PTR hitTest = 0;
  if (hit && GetAncestor(hit, GA_ROOT) == GetAncestor(w, GA_ROOT) &&
      SendMessageTimeoutA(hit, WM_NCHITTEST, 0, MAKELPARAM(centre.x, centre.y), SMTO_ABORTIFHUNG,
                          10000, &hitTest) &&
      static_cast<LRESULT>(hitTest) == HTTRANSPARENT) {
    return centre;
  }

  constexpr int kSteps = 8;
  bool found = false;
  POINT best = centre;
  long bestDistance = 0;
  HWND coveredBy = hit;
  for (int i = 0; i <= kSteps; ++i) {
    for (int j = 0; j <= kSteps; ++j) {
      POINT p = {r.left + (r.right - 1 - r.left) * i / kSteps, r.top + (r.bottom - 1 - r.top) * j / kSteps};
      HWND h = WindowFromPoint(p);
      if (!h || !IsSelfOrAncestor(w, h)) continue;
      long d = (p.x - centre.x) * (p.x - centre.x) + (p.y - centre.y) * (p.y - centre.y);
      if (!found || d < bestDistance) best = p, bestDistance = d, found = true;
    }
  }
  if (found) return best;
  if (hit && IsSelfOrAncestor(hit, w)) {
    std::printf("  note: %s does not take the mouse; the click goes to %s\n", address.c_str(), Describe(hit).c_str());
    return centre;
  }
  Fail(Format("%s is covered: at its centre (%ld,%ld) is %s", address.c_str(), centre.x, centre.y,
              Describe(coveredBy).c_str()));
}

// The same for a control drawn by another window: the point must reach that window, which
// hands the touch to the control under it.
POINT TargetPoint(const Target& t, const std::string& address) {
  if (!t.isPart) return TargetPoint(t.w, address);
  if (!t.part.visible) Fail(address + " is not visible");
  RECT r;
  const RECT shown = VisibleRect(t.w);
  if (!IntersectRect(&r, &t.part.rect, &shown)) Fail(address + " lies outside its form or the screen");
  POINT centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  HWND hit = WindowFromPoint(centre);
  if (hit == t.w) return centre;
  constexpr int kSteps = 8;
  for (int i = 0; i <= kSteps; ++i) {
    for (int j = 0; j <= kSteps; ++j) {
      POINT p = {r.left + (r.right - 1 - r.left) * i / kSteps, r.top + (r.bottom - 1 - r.top) * j / kSteps};
      if (WindowFromPoint(p) == t.w) return p;
    }
  }
  Fail(Format("%s is covered: at its centre (%ld,%ld) is %s", address.c_str(), centre.x, centre.y,
              Describe(hit).c_str()));
}

void MouseButton(POINT p, bool down, bool right = false) {
  SetCursorPos(p.x, p.y);
  // The button event carries its own position: a button event without one takes the cursor's
  // position as the input queue knows it, which may still be the previous point when the
  // program under it is busy, and the touch would land on the previous key.
  INPUT in = {};
  in.type = INPUT_MOUSE;
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  in.mi.dx = static_cast<LONG>((p.x * 65535 + (width - 1) / 2) / std::max(1, width - 1));
  in.mi.dy = static_cast<LONG>((p.y * 65535 + (height - 1) / 2) / std::max(1, height - 1));
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  if (right) in.mi.dwFlags |= down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
  else in.mi.dwFlags |= down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  if (SendInput(1, &in, sizeof in) != 1) Fail(Format("SendInput failed, error %lu", GetLastError()));
}

// The pointer moved with no button down, as a head pointer or a trackball moves it: the
// program under it sees mouse moves, never a press.
void MoveCursor(POINT p) {
  SetCursorPos(p.x, p.y);
  INPUT in = {};
  in.type = INPUT_MOUSE;
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  in.mi.dx = static_cast<LONG>((p.x * 65535 + (width - 1) / 2) / std::max(1, width - 1));
  in.mi.dy = static_cast<LONG>((p.y * 65535 + (height - 1) / 2) / std::max(1, height - 1));
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &in, sizeof in);
}

// In a straight line from where the pointer is to `to`, at `speed` pixels a second (0: at
// once), a step every 10 ms, on the clock (a late step moves further).
void Glide(POINT to, int speed) {
  POINT from{};
  GetCursorPos(&from);
  const double dx = to.x - from.x, dy = to.y - from.y;
  const double totalMs = speed > 0 ? std::sqrt(dx * dx + dy * dy) * 1000.0 / speed : 0;
  const double start = NowMs();
  for (double t = 0; t < totalMs; t = NowMs() - start) {
    const double f = t / totalMs;
    MoveCursor(POINT{from.x + static_cast<LONG>(std::lround(dx * f)),
                     from.y + static_cast<LONG>(std::lround(dy * f))});
    Sleep(10);
  }
  MoveCursor(to);
}

BOOL CALLBACK CollectAll(HWND w, LPARAM lp) {
  reinterpret_cast<std::vector<HWND>*>(lp)->push_back(w);
  return TRUE;
}

// [SECTION] Waiting for the programs -----------------------------------------------------

BOOL CALLBACK CollectNamedForms(HWND w, LPARAM lp) {
  if (!NameOf(w).empty()) reinterpret_cast<std::vector<HWND>*>(lp)->push_back(w);
  return TRUE;
}

// Waits until the programs whose windows carry names have handled what they were sent: each
// process is waited on until it is idle, and each named form must answer a message.
void Settle(int ms) {
  Sleep(ms);
  std::vector<HWND> forms;
  EnumWindows(CollectNamedForms, reinterpret_cast<LPARAM>(&forms));
  for (HWND w : gFormsByClass)
    if (IsWindow(w)) forms.push_back(w);
  std::vector<DWORD> pids;
  for (HWND w : forms) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid && std::find(pids.begin(), pids.end(), pid) == pids.end()) pids.push_back(pid);
  }
  for (DWORD pid : pids) {
    if (HANDLE h = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, pid)) {
      WaitForInputIdle(h, 2000);
      CloseHandle(h);
    }
  }
  for (HWND w : forms) {
    DWORD_PTR result;
    SendMessageTimeoutA(w, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &result);
  }
}

// [SECTION] Reading state ----------------------------------------------------------------

// The window's text as WM_GETTEXT gives it, in the ANSI code page.
bool ReadText(HWND w, std::string& text) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(w, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 1000, &length)) return false;
  std::vector<char> buf(length + 64);  // ANSI length may be an overestimate; never an underestimate
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutA(w, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()), SMTO_ABORTIFHUNG, 1000,
                           &copied))
    return false;
  text.assign(buf.data(), std::min<size_t>(copied, buf.size()));
  return true;
}

std::string ReadCaption(HWND w) {
  char buf[4096] = "";
  int n = GetWindowTextA(w, buf, sizeof buf);
  return std::string(buf, n > 0 ? n : 0);
}

// A file path of a command (Windows-1252, as the scenarios' texts): a relative one is taken
// from E2E_FOLDER when that is set. UTF-16, in the long form past the system's limit.
std::wstring CommandPath(const std::string& path) {
  std::u16string full = tastiera::text::Utf16FromCp1252(path);
  const bool absolute =
      path.size() >= 2 && (path[1] == ':' || (path[0] == '\\' && path[1] == '\\'));
  wchar_t folder[32768];
  const DWORD n = GetEnvironmentVariableW(L"E2E_FOLDER", folder, 32768);
  if (!absolute && n > 0 && n < 32768) {
    std::u16string base(folder, folder + n);
    if (base.back() != u'\\') base += u'\\';
    full = base + full;
  }
  const std::u16string form = tastiera::text::LongPathForm(full);
  return std::wstring(form.begin(), form.end());
}

// Reads a whole file, sharing it with every kind of access: the robot's polling must never
// stop the program from replacing the file it watches (a replace over a file that another
// process holds open without delete sharing fails with "access denied").
bool ReadFile(const std::string& path, std::string& bytes) {
  const HANDLE h = CreateFileW(CommandPath(path).c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  bytes.clear();
  char buf[65536];
  DWORD got = 0;
  bool ok = true;
  while ((ok = ::ReadFile(h, buf, sizeof buf, &got, nullptr) != 0) && got > 0) bytes.append(buf, got);
  CloseHandle(h);
  return ok;
}

std::string Quote(const std::string& bytes) { return "\"" + escapes::Escape(bytes) + "\""; }

// The event listener's log (tools/eventlog): its lines, and where each log's next expected
// events start.
std::map<std::string, std::size_t> gEventMarks;

std::vector<std::string> EventLines(const std::string& path) {
  std::string bytes;
  std::vector<std::string> lines;
  if (!ReadFile(path, bytes)) return lines;
  std::size_t start = 0;
  for (std::size_t nl; (nl = bytes.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(bytes.substr(start, nl - start));
  return lines;
}

// A line "EVENT OBJECT CHILD \"NAME\" STATE" of that event and that name (any, when empty).
bool EventIs(const std::string& line, const std::string& event, const std::string& name) {
  if (line.compare(0, event.size() + 1, event + " ") != 0) return false;
  if (name.empty()) return true;
  const std::size_t open = line.find('"');
  const std::size_t close = line.rfind('"');
  return open != std::string::npos && close > open &&
         line.substr(open + 1, close - open - 1) == name;
}

// The visible message boxes (dialog class "#32770") titled `title`, of any program, with the
// text of their static controls joined.
std::vector<std::pair<HWND, std::string>> MessageBoxes(const std::string& title) {
  struct Found {
    std::string title;
    std::vector<std::pair<HWND, std::string>> boxes;
  } found{title, {}};
  EnumWindows(
      [](HWND w, LPARAM p) -> BOOL {
        auto* f = reinterpret_cast<Found*>(p);
        char cls[64] = {}, caption[256] = {};
        GetClassNameA(w, cls, sizeof cls);
        GetWindowTextA(w, caption, sizeof caption);
        if (std::string(cls) != "#32770" || !IsWindowVisible(w) || f->title != caption) return TRUE;
        std::string text;
        EnumChildWindows(
            w,
            [](HWND c, LPARAM t) -> BOOL {
              char k[64] = {}, buf[2048] = {};
              GetClassNameA(c, k, sizeof k);
              if (_stricmp(k, "Static") == 0 && GetWindowTextA(c, buf, sizeof buf) > 0) {
                *reinterpret_cast<std::string*>(t) += buf;
              }
              return TRUE;
            },
            reinterpret_cast<LPARAM>(&text));
        f->boxes.emplace_back(w, text);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found.boxes;
}

// A list box's item count and items, by the standard list-box messages.
int ListCount(HWND w) {
  DWORD_PTR count = 0;
  if (!SendMessageTimeoutA(w, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 1000, &count)) return -1;
  return static_cast<int>(static_cast<LRESULT>(count));
}

bool ListItem(HWND w, int index, std::string& text) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(w, LB_GETTEXTLEN, index, 0, SMTO_ABORTIFHUNG, 1000, &length)) return false;
  if (static_cast<LRESULT>(length) == LB_ERR) return false;
  // Asked in UTF-16: Wine carries list-box text between processes as wide characters and
  // hands an ANSI caller the wide bytes. Converted back to the Windows-1252 code page here.
  std::vector<wchar_t> wide(length + 64);
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(w, LB_GETTEXT, index, reinterpret_cast<LPARAM>(wide.data()), SMTO_ABORTIFHUNG, 1000,
                           &copied))
    return false;
  if (static_cast<LRESULT>(copied) == LB_ERR) return false;
  const int n = static_cast<int>(std::min<size_t>(copied, wide.size()));
  std::vector<char> bytes(n * 2 + 8);
  const int got = WideCharToMultiByte(1252, 0, wide.data(), n, bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                      nullptr);
  text.assign(bytes.data(), got > 0 ? got : 0);
  return true;
}

// [SECTION] Commands ---------------------------------------------------------------------

using Args = std::vector<std::string>;

int ToInt(const std::string& s, const char* what) {
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 0);
  if (s.empty() || *end) Fail(Format("%s must be a number, got \"%s\"", what, s.c_str()));
  return static_cast<int>(v);
}

void Tap(const std::string& address, bool down, bool up, int holdMs = gSettings.holdMs,
         bool right = false) {
  POINT p = TargetPoint(Locate(address), address);
  if (down) MouseButton(p, true, right);
  if (down && up) Sleep(holdMs);
  if (up) MouseButton(p, false, right);
  Sleep(gSettings.afterMs);
}

// A finger that lands on one control and slides onto another with the button down: STEPS
// moves along the straight line between their points, one every 20 ms, then the lift. Both
// points are taken before the finger lands.
void Slide(const std::string& from, const std::string& to, int steps) {
  const POINT a = TargetPoint(Locate(from), from);
  const POINT b = TargetPoint(Locate(to), to);
  MouseButton(a, true);
  for (int i = 1; i <= steps; ++i) {
    Sleep(20);
    MoveCursor(POINT{a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps});
  }
  Sleep(20);
  MouseButton(b, false);
  Sleep(gSettings.afterMs);
}

// The clipboard, opened by a window of the robot's own (an ownerless clipboard cannot take
// new data once emptied); the keyboard may hold it for a moment, so opening is retried. The
// owner window lives on a thread of its own that answers messages at once: a program that
// empties the clipboard waits until its owner has handled WM_DESTROYCLIPBOARD, and the
// robot's own thread spends its time sleeping between checks.
HWND ClipboardOwner() {
  static HWND owner = [] {
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    static HWND created = nullptr;
    CreateThread(nullptr, 0, [](LPVOID event) -> DWORD {
      created = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
      SetEvent(static_cast<HANDLE>(event));
      MSG msg;
      while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
      return 0;
    }, ready, 0, nullptr);
    WaitForSingleObject(ready, 5000);
    CloseHandle(ready);
    return created;
  }();
  return owner;
}

void OpenClipboardOrFail() {
  Eventually([] { return OpenClipboard(ClipboardOwner()) ? std::string() : "cannot open the clipboard"; });
}

// The clipboard's CF_TEXT; false when it holds no text.
bool ReadClipboardText(std::string& text) {
  if (!OpenClipboard(ClipboardOwner())) return false;
  bool found = false;
  if (HANDLE h = GetClipboardData(CF_TEXT)) {
    if (const char* p = static_cast<const char*>(GlobalLock(h))) {
      text.assign(p, strnlen(p, GlobalSize(h)));
      found = true;
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  return found;
}

void WriteClipboardText(const std::string& text) {
  OpenClipboardOrFail();
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  bool ok = false;
  if (block) {
    char* p = static_cast<char*>(GlobalLock(block));
    std::memcpy(p, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    ok = SetClipboardData(CF_TEXT, block) != nullptr;
    if (!ok) GlobalFree(block);
  }
  CloseClipboard();
  if (!ok) Fail(Format("cannot put text on the clipboard, error %lu", GetLastError()));
}

// A registered clipboard format's bytes (up to the first NUL); false when absent.
bool ReadClipboardFormat(const std::string& name, std::string& bytes) {
  const UINT format = RegisterClipboardFormatA(name.c_str());
  if (!format || !OpenClipboard(ClipboardOwner())) return false;
  bool found = false;
  if (HANDLE h = GetClipboardData(format)) {
    if (const char* p = static_cast<const char*>(GlobalLock(h))) {
      bytes.assign(p, strnlen(p, GlobalSize(h)));
      found = true;
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  return found;
}

// Adds a registered format beside what the robot last put on the clipboard.
void AddClipboardFormat(const std::string& name, const std::string& bytes) {
  const UINT format = RegisterClipboardFormatA(name.c_str());
  if (!format) Fail("cannot register the clipboard format " + name);
  OpenClipboardOrFail();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
  bool ok = false;
  if (block) {
    char* p = static_cast<char*>(GlobalLock(block));
    std::memcpy(p, bytes.c_str(), bytes.size() + 1);
    GlobalUnlock(block);
    ok = SetClipboardData(format, block) != nullptr;
    if (!ok) GlobalFree(block);
  }
  CloseClipboard();
  if (!ok) Fail(Format("cannot put the format %s on the clipboard, error %lu", name.c_str(), GetLastError()));
}

// The names the file lister shows for a folder: every entry whose attribute value is not
// exactly FILE_ATTRIBUTE_DIRECTORY, in the order the file system gives them.
std::vector<std::string> FolderListing(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA data;
  HANDLE h = FindFirstFileA((folder + "*.*").c_str(), &data);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    if (data.dwFileAttributes != FILE_ATTRIBUTE_DIRECTORY) names.push_back(data.cFileName);
  } while (FindNextFileA(h, &data));
  FindClose(h);
  return names;
}

// Posts a button message straight into the control's queue: a second finger, which the one
// real mouse cannot give while its button is held elsewhere. Not real input.
void PostButton(const std::string& address, UINT message) {
  const Target t = Locate(address);
  RECT r = ScreenRect(t);
  POINT centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ScreenToClient(t.w, &centre);
  PostMessageA(t.w, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(centre.x, centre.y));
  Sleep(gSettings.afterMs);
}

void ExpectText(const std::string& address, const std::string& want) {
  Eventually([&]() -> std::string {
    HWND w = TryFind(address);
    if (!w) return "no window named " + address;
    std::string got;
    if (!ReadText(w, got)) return address + " does not answer WM_GETTEXT";
    if (got == want) return "";
    return Format("text of %s\n    expected %s\n    found    %s", address.c_str(), Quote(want).c_str(),
                  Quote(got).c_str());
  });
}

// The text becomes `want` and stays so for `ms` (what must not happen by itself meanwhile,
// such as a key typed under a resting pointer): fails at the first change.
void ExpectTextStays(const std::string& address, const std::string& want, int ms) {
  ExpectText(address, want);
  const double end = NowMs() + ms;
  while (NowMs() < end) {
    HWND w = TryFind(address);
    std::string got;
    if (!w || !ReadText(w, got)) Fail("no window named " + address + " answers WM_GETTEXT");
    if (got != want) {
      Fail(Format("text of %s changed\n    expected %s\n    found    %s", address.c_str(),
                  Quote(want).c_str(), Quote(got).c_str()));
    }
    Sleep(gSettings.pollMs);
  }
}

// The window's text holds `part` somewhere (a guide's long text, checked by a phrase of it).
void ExpectTextContains(const std::string& address, const std::string& part) {
  Eventually([&]() -> std::string {
    HWND w = TryFind(address);
    if (!w) return "no window named " + address;
    std::string got;
    if (!ReadText(w, got)) return address + " does not answer WM_GETTEXT";
    if (got.find(part) != std::string::npos) return "";
    return Format("text of %s\n    expected to contain %s\n    found    %s", address.c_str(),
                  Quote(part).c_str(), Quote(got.substr(0, 200)).c_str());
  });
}

void ExpectCaption(const std::string& address, const std::string& want) {
  Eventually([&]() -> std::string {
    Target t;
    if (!TryLocate(address, t)) return "no window named " + address;
    std::string got = t.isPart ? t.part.label : ReadCaption(t.w);
    if (got == want) return "";
    return Format("caption of %s\n    expected %s\n    found    %s", address.c_str(), Quote(want).c_str(),
                  Quote(got).c_str());
  });
}

void ExpectVisible(const std::string& address, bool visible) {
  Eventually([&]() -> std::string {
    Target t;
    if (!TryLocate(address, t)) return "no window named " + address;
    if (IsVisible(t) == visible) return "";
    return address + (visible ? " is hidden" : " is visible");
  });
}

// Nothing lies over any part of the control on the screen: at every point of a grid over its
// rectangle the window under the point is the control (or, for a control drawn by another
// window, that window). Checks that another program's window never covers a key.
void ExpectUncovered(const std::string& address) {
  Eventually([&]() -> std::string {
    Target t;
    if (!TryLocate(address, t)) return "no window named " + address;
    if (!IsVisible(t)) return address + " is hidden";
    const RECT r = ScreenRect(t);
    constexpr int kSteps = 6;
    for (int i = 0; i <= kSteps; ++i) {
      for (int j = 0; j <= kSteps; ++j) {
        const POINT p = {r.left + (r.right - 1 - r.left) * i / kSteps,
                         r.top + (r.bottom - 1 - r.top) * j / kSteps};
        const HWND h = WindowFromPoint(p);
        const bool reaches = t.isPart ? h == t.w : (h && IsSelfOrAncestor(t.w, h));
        if (!reaches) {
          return Format("%s is covered at (%ld,%ld) by %s", address.c_str(), p.x, p.y,
                        Describe(h).c_str());
        }
      }
    }
    return "";
  });
}

void ExpectFile(const std::string& path, const std::string& want, bool whole) {
  Eventually([&]() -> std::string {
    std::string got;
    if (!ReadFile(path, got)) return "cannot read file " + path;
    if (whole ? got == want : got.find(want) != std::string::npos) return "";
    return Format("file %s\n    expected %s %s\n    found    %s", path.c_str(), whole ? "" : "to contain",
                  Quote(want).c_str(), Quote(got).c_str());
  });
}

std::uint32_t Le32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + std::size_t(i)]);
  return v;
}

// A canonical PCM WAV file whose size fields describe the file exactly.
void ExpectWav(const std::string& path) {
  Eventually([&]() -> std::string {
    std::string w;
    if (!ReadFile(path, w)) return "cannot read file " + path;
    if (w.size() < 44) return Format("%s: %u bytes, shorter than a WAV header", path.c_str(),
                                     unsigned(w.size()));
    if (w.compare(0, 4, "RIFF") || w.compare(8, 8, "WAVEfmt ") || w.compare(36, 4, "data")) {
      return path + ": not a canonical WAV header";
    }
    const unsigned blockAlign = static_cast<unsigned char>(w[32]) | (static_cast<unsigned char>(w[33]) << 8);
    if (Le32(w, 4) != w.size() - 8) return Format("%s: RIFF size %u, file %u bytes", path.c_str(), Le32(w, 4), unsigned(w.size()));
    if (Le32(w, 40) != w.size() - 44) return Format("%s: data size %u, file %u bytes", path.c_str(), Le32(w, 40), unsigned(w.size()));
    if (Le32(w, 28) != Le32(w, 24) * blockAlign) return path + ": byte rate is not rate x block alignment";
    if (w[20] != 1 || w[21] != 0) return path + ": not PCM";
    return "";
  });
}

// Another writer: adds the bytes at the file's end, as a second copy of the keyboard or a
// person with an editor would, sharing the file with every kind of access.
void AppendFile(const std::string& path, const std::string& bytes) {
  const HANDLE h = CreateFileW(CommandPath(path).c_str(), FILE_APPEND_DATA,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) Fail("cannot open file " + path + " to append to it");
  DWORD written = 0;
  const BOOL ok = WriteFile(h, bytes.data(), DWORD(bytes.size()), &written, nullptr);
  CloseHandle(h);
  if (!ok || written != bytes.size()) Fail("cannot append to file " + path);
}

// The first file holds the bytes of the second one, in one piece.
void ExpectFileIncludes(const std::string& path, const std::string& part) {
  Eventually([&]() -> std::string {
    std::string whole, piece;
    if (!ReadFile(path, whole)) return "cannot read file " + path;
    if (!ReadFile(part, piece)) return "cannot read file " + part;
    if (!piece.empty() && whole.find(piece) != std::string::npos) return "";
    return Format("file %s does not hold the %u bytes of %s", path.c_str(), unsigned(piece.size()),
                  part.c_str());
  });
}

// The window's rectangle (left, top, width, height) must be this one.
void ExpectRect(const std::string& address, int left, int top, int width, int height) {
  Eventually([&]() -> std::string {
    Target t;
    if (!TryLocate(address, t)) return "no window named " + address;
    const RECT r = ScreenRect(t);
    if (r.left == left && r.top == top && r.right - r.left == width && r.bottom - r.top == height) {
      return "";
    }
    return Format("rectangle of %s\n    expected left %d top %d width %d height %d\n    found    left %ld top %ld "
                  "width %ld height %ld",
                  address.c_str(), left, top, width, height, r.left, r.top, r.right - r.left, r.bottom - r.top);
  });
}

// Saves the whole screen as a 24-bit BMP named NAME.bmp in the folder given by the environment
// variable E2E_SHOTS (the working folder when it is not set).
void Screenshot(const std::string& name) {
  const int w = GetSystemMetrics(SM_CXSCREEN);
  const int h = GetSystemMetrics(SM_CYSCREEN);
  // The pointer goes to a corner first, so that no tooltip covers what is shown.
  SetCursorPos(w - 1, h - 1);
  Sleep(700);
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(mem, bitmap);
  BitBlt(mem, 0, 0, w, h, screen, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = w;
  info.biHeight = h;  // bottom-up rows, as BMP files store them
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  const int stride = (w * 3 + 3) & ~3;
  std::vector<char> pixels(static_cast<size_t>(stride) * h);
  GetDIBits(mem, bitmap, 0, h, pixels.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  const char* dir = std::getenv("E2E_SHOTS");
  const std::string path = (dir && *dir ? std::string(dir) + "\\" : std::string()) + name + ".bmp";
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) Fail("cannot write " + path);
  std::fwrite(&file, sizeof file, 1, f);
  std::fwrite(&info, sizeof info, 1, f);
  std::fwrite(pixels.data(), 1, pixels.size(), f);
  if (std::fclose(f) != 0) Fail("cannot write " + path);
  std::printf("  screenshot %s\n", path.c_str());
}

struct Command {
  int minArgs, maxArgs;
  const char* usage;
  std::function<void(const Args&)> run;
};

unsigned SwitchVk(const std::string& key) {
  std::string k;
  for (char c : key) k += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (k == "space" || k == "spazio") return VK_SPACE;
  if (k == "enter" || k == "invio") return VK_RETURN;
  if (k.size() >= 2 && k[0] == 'f') return VK_F1 + static_cast<unsigned>(std::atoi(k.c_str() + 1)) - 1;
  return static_cast<unsigned>(std::strtoul(k.c_str(), nullptr, 0));
}

// How many times the keyboard's scanning highlight has moved (0: no keyboard scanning).
UINT_PTR ScanMoves() {
  HWND w = FindForm("TFormTst1");
  return w ? reinterpret_cast<UINT_PTR>(GetPropA(w, "TastieraScanMoves")) : 0;
}

// How many switch presses the keyboard's scanning has taken.
UINT_PTR SwitchPresses() {
  HWND w = FindForm("TFormTst1");
  return w ? reinterpret_cast<UINT_PTR>(GetPropA(w, "TastieraSwitchPresses")) : 0;
}

void SendSwitchKey(const std::string& key) {
  const UINT_PTR movesBefore = ScanMoves();
  const UINT_PTR pressesBefore = SwitchPresses();
  const unsigned vk = SwitchVk(key);
  if (vk == 0 || vk > 0xFE) Fail("no key " + key);
  INPUT in[2] = {};
  for (INPUT& i : in) {
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = static_cast<WORD>(vk);
    i.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, 0));
  }
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  if (SendInput(1, &in[0], sizeof(INPUT)) != 1) Fail("SendInput failed");
  Sleep(30);
  if (SendInput(1, &in[1], sizeof(INPUT)) != 1) Fail("SendInput failed");
  // A scanning keyboard has handled the switch once it has counted the press and its
  // highlight has moved. The count is what fails a press the keyboard ignored: with one switch
  // the highlight moves by itself anyway.
  if (movesBefore != 0) {
    Eventually([&]() -> std::string {
      return SwitchPresses() != pressesBefore ? "" : "the keyboard has not taken the switch press";
    });
    Eventually([&]() -> std::string {
      return ScanMoves() != movesBefore ? "" : "the keyboard has not handled the switch";
    });
  }
  Sleep(gSettings.afterMs);
}

// The name the keyboard's scanning highlight rests on first ("" when none).
std::string ScanHighlight(const std::string& form) {
  HWND w = FindForm(form);
  if (!w) return "";
  const auto atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropA(w, "TastieraScan")));
  char name[256] = "";
  if (atom == 0 || GlobalGetAtomNameA(atom, name, sizeof name) == 0) return "";
  return name;
}

// The screen point at the middle of a list's item (shown in the list), waiting for the item.
POINT ItemPoint(const Args& a) {
  HWND w = Find(a[0]);
  int index = -1;
  Eventually([&]() -> std::string {
    int count = ListCount(w);
    for (int i = 0; i < count; ++i) {
      std::string item;
      if (ListItem(w, i, item) && item == a[1]) {
        index = i;
        return "";
      }
    }
    return a[0] + " has no item " + Quote(a[1]);
  });
  DWORD_PTR top = 0, height = 0;
  SendMessageTimeoutA(w, LB_GETTOPINDEX, 0, 0, SMTO_ABORTIFHUNG, 1000, &top);
  SendMessageTimeoutA(w, LB_GETITEMHEIGHT, 0, 0, SMTO_ABORTIFHUNG, 1000, &height);
  RECT client;
  GetClientRect(w, &client);
  const int row = index - static_cast<int>(top);
  const int h = static_cast<int>(height);
  if (h <= 0 || row < 0 || (row + 1) * h > client.bottom)
    Fail(Format("item %d of %s is not in view", index, a[0].c_str()));
  POINT p = {client.right / 2, row * h + h / 2};
  ClientToScreen(w, &p);
  return p;
}

const std::map<std::string, Command>& Commands() {
  static const std::map<std::string, Command> commands = {
      {"wait-window", {1, 2, "wait-window FORM [TIMEOUT_MS]", [](const Args& a) {
         int timeout = a.size() > 1 ? ToInt(a[1], "timeout") : 30000;
         Eventually([&]() -> std::string {
           HWND w = FindForm(a[0]);
           if (w && IsWindowVisible(w)) return "";
           return w ? a[0] + " exists but is not visible" : "no window named " + a[0];
         }, timeout);
       }}},
      {"expect-gone", {1, 2, "expect-gone FORM [TIMEOUT_MS]", [](const Args& a) {
         int timeout = a.size() > 1 ? ToInt(a[1], "timeout") : gSettings.timeoutMs;
         Eventually([&] { return FindForm(a[0]) ? a[0] + " still exists" : std::string(); }, timeout);
       }}},
      // Starts a program (a path, relative to the working folder) and waits until it has ended
      // by itself: a second copy of the keyboard must end at once.
      {"run-program", {1, 2, "run-program PATH [TIMEOUT_MS]", [](const Args& a) {
         const int timeout = a.size() > 1 ? ToInt(a[1], "timeout") : gSettings.timeoutMs;
         STARTUPINFOA si = {};
         si.cb = sizeof si;
         PROCESS_INFORMATION pi = {};
         std::string command = "\"" + a[0] + "\"";
         if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &si, &pi)) {
           Fail("could not start " + a[0]);
         }
         CloseHandle(pi.hThread);
         const DWORD waited = WaitForSingleObject(pi.hProcess, static_cast<DWORD>(timeout));
         if (waited != WAIT_OBJECT_0) {
           TerminateProcess(pi.hProcess, 1);
           CloseHandle(pi.hProcess);
           Fail(a[0] + " was still running after " + std::to_string(timeout) + " ms");
         }
         CloseHandle(pi.hProcess);
       }}},
      // How many top-level windows carry NAME, in all programs (a form of each copy of a program).
      {"expect-window-count", {2, 2, "expect-window-count FORM N", [](const Args& a) {
         const std::size_t want = static_cast<std::size_t>(ToInt(a[1], "count"));
         Eventually([&]() -> std::string {
           NameSearch search{a[0], {}};
           EnumWindows(CollectNamed, reinterpret_cast<LPARAM>(&search));
           return search.found.size() == want
                      ? ""
                      : std::to_string(search.found.size()) + " windows named " + a[0];
         });
       }}},
      {"press", {1, 1, "press ADDR", [](const Args& a) { Tap(a[0], true, false); }}},
      {"release", {1, 1, "release ADDR", [](const Args& a) { Tap(a[0], false, true); }}},
      {"tap", {1, 1, "tap ADDR", [](const Args& a) { Tap(a[0], true, true); }}},
      // A key of the computer's keyboard pressed and released, as a switch interface sends it:
      // space, enter, f1...f12, or a virtual key number.
      {"switch-key", {1, 1, "switch-key KEY", [](const Args& a) { SendSwitchKey(a[0]); }}},
      // Waits until the keyboard's scanning highlight rests on NAME first ("PnlQ", "ListBoxPred#0").
      {"wait-scan", {2, 3, "wait-scan FORM NAME [TIMEOUT_MS]", [](const Args& a) {
         const int timeout = a.size() > 2 ? ToInt(a[2], "timeout") : 30000;
         Eventually([&]() -> std::string {
           const std::string now = ScanHighlight(a[0]);
           return now == a[1] ? "" : "the highlight is on " + Quote(now) + ", not " + Quote(a[1]);
         }, timeout);
       }}},
      // Two switches: presses the stepping key until the highlight rests on NAME (at most 60).
      {"scan-to", {3, 3, "scan-to FORM NAME STEPKEY", [](const Args& a) {
         for (int i = 0; i < 60; ++i) {
           std::string now;
           Eventually([&]() -> std::string {
             now = ScanHighlight(a[0]);
             return now.empty() ? "no scanning highlight" : "";
           });
           if (now == a[1]) return;
           SendSwitchKey(a[2]);
           // The step is taken when the highlight has moved.
           Eventually([&]() -> std::string {
             return ScanHighlight(a[0]) != now ? "" : "the highlight stays on " + Quote(now);
           });
         }
         Fail("the highlight never came to " + a[1]);
       }}},
      {"hold", {2, 2, "hold ADDR MS", [](const Args& a) { Tap(a[0], true, true, ToInt(a[1], "MS")); }}},
      // Two landings on a control, the second GAP_MS after the first (a tremor's double touch).
      {"double-tap", {2, 2, "double-tap ADDR GAP_MS", [](const Args& a) {
         const POINT p = TargetPoint(Locate(a[0]), a[0]);
         const double start = NowMs();
         MouseButton(p, true);
         Sleep(20);
         MouseButton(p, false);
         while (NowMs() - start < ToInt(a[1], "GAP_MS")) Sleep(1);
         MouseButton(p, true);
         Sleep(20);
         MouseButton(p, false);
         Sleep(gSettings.afterMs);
       }}},
      {"slide", {2, 3, "slide FROM TO [STEPS]", [](const Args& a) {
         const int steps = a.size() > 2 ? ToInt(a[2], "STEPS") : 12;
         if (steps < 1) Fail("slide: STEPS must be at least 1");
         Slide(a[0], a[1], steps);
       }}},
      {"hover", {1, 2, "hover ADDR [SPEED]", [](const Args& a) {
         Glide(TargetPoint(Locate(a[0]), a[0]), a.size() > 1 ? ToInt(a[1], "SPEED") : 0);
       }}},
      {"hover-at", {2, 3, "hover-at X Y [SPEED]", [](const Args& a) {
         Glide(POINT{ToInt(a[0], "X"), ToInt(a[1], "Y")}, a.size() > 2 ? ToInt(a[2], "SPEED") : 0);
       }}},
      {"click", {1, 1, "click ADDR", [](const Args& a) { Tap(a[0], true, true, gSettings.clickHoldMs); }}},
      {"rpress", {1, 1, "rpress ADDR", [](const Args& a) { Tap(a[0], true, false, 0, true); }}},
      {"rrelease", {1, 1, "rrelease ADDR", [](const Args& a) { Tap(a[0], false, true, 0, true); }}},
      {"set-clipboard", {1, 1, "set-clipboard \"TEXT\"", [](const Args& a) { WriteClipboardText(a[0]); }}},
      {"expect-clipboard", {1, 1, "expect-clipboard \"TEXT\"", [](const Args& a) {
         Eventually([&]() -> std::string {
           std::string got;
           if (!ReadClipboardText(got)) return "the clipboard holds no text (or cannot be opened)";
           return got == a[0] ? "" : "the clipboard holds " + Quote(got) + ", expected " + Quote(a[0]);
         });
       }}},
      {"add-clipboard-format", {2, 2, "add-clipboard-format NAME \"DATA\"", [](const Args& a) {
         AddClipboardFormat(a[0], a[1]);
       }}},
      {"expect-clipboard-format", {2, 2, "expect-clipboard-format NAME \"DATA\"", [](const Args& a) {
         Eventually([&]() -> std::string {
           std::string got;
           if (!ReadClipboardFormat(a[0], got)) return "the clipboard holds no format " + a[0];
           return got == a[1] ? "" : "the format " + a[0] + " holds " + Quote(got) + ", expected " + Quote(a[1]);
         });
       }}},
      {"expect-folder-items", {3, 3, "expect-folder-items ADDR \"FOLDER\" TIMES", [](const Args& a) {
         const int times = ToInt(a[2], "TIMES");
         const std::vector<std::string> names = FolderListing(a[1]);
         if (names.empty()) Fail("the folder " + Quote(a[1]) + " lists nothing here");
         std::printf("  %zu entries in %s\n", names.size(), a[1].c_str());
         Eventually([&]() -> std::string {
           HWND w = Find(a[0]);
           const int count = ListCount(w);
           if (count != times * static_cast<int>(names.size()))
             return Format("%s has %d items, expected %d x %zu", a[0].c_str(), count, times, names.size());
           for (int i = 0; i < count; ++i) {
             std::string item;
             if (!ListItem(w, i, item)) return Format("%s has no item %d", a[0].c_str(), i);
             const std::string& want = names[static_cast<size_t>(i) % names.size()];
             if (item != want) return Format("item %d is %s, expected %s", i, Quote(item).c_str(), Quote(want).c_str());
           }
           return "";
         });
       }}},
      {"click-at", {2, 2, "click-at X Y", [](const Args& a) {
         POINT p = {ToInt(a[0], "X"), ToInt(a[1], "Y")};
         MouseButton(p, true);
         Sleep(gSettings.clickHoldMs);
         MouseButton(p, false);
         Sleep(gSettings.afterMs);
       }}},
      {"activate", {1, 1, "activate FORM", [](const Args& a) {
         // What a window manager does with a window that is touched: it becomes the active one
         // and is raised to the top of the windows that are not topmost.
         HWND w = Find(a[0]);
         SetForegroundWindow(w);
         if (!SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE))
           Fail(Format("cannot raise %s, error %lu", a[0].c_str(), GetLastError()));
         Sleep(gSettings.afterMs);
       }}},
      {"move", {5, 5, "move FORM X Y WIDTH HEIGHT", [](const Args& a) {
         // Another program's window, out of the keyboard's way: without a window manager a
         // clicked window is raised above the keyboard and would hide its keys.
         HWND w = Find(a[0]);
         if (!SetWindowPos(w, nullptr, ToInt(a[1], "X"), ToInt(a[2], "Y"), ToInt(a[3], "WIDTH"), ToInt(a[4], "HEIGHT"),
                           SWP_NOZORDER | SWP_NOACTIVATE))
           Fail(Format("cannot move %s, error %lu", a[0].c_str(), GetLastError()));
         Sleep(gSettings.afterMs);
       }}},
      {"post-press", {1, 1, "post-press ADDR", [](const Args& a) { PostButton(a[0], WM_LBUTTONDOWN); }}},
      {"post-release", {1, 1, "post-release ADDR", [](const Args& a) { PostButton(a[0], WM_LBUTTONUP); }}},
      {"post-char", {2, 2, "post-char ADDR BYTE", [](const Args& a) {
         int byte = ToInt(a[1], "BYTE");
         if (byte < 0 || byte > 255) Fail("BYTE must be 0..255");
         PostMessageA(Find(a[0]), WM_CHAR, static_cast<WPARAM>(byte), 1);
       }}},
      {"post-key", {2, 2, "post-key ADDR VK", [](const Args& a) {
         HWND w = Find(a[0]);
         WPARAM vk = static_cast<WPARAM>(ToInt(a[1], "VK"));
         PostMessageA(w, WM_KEYDOWN, vk, 1);
         PostMessageA(w, WM_KEYUP, vk, 1 | (1u << 30) | (1u << 31));
       }}},
      {"expect-boxes", {2, 2, "expect-boxes TITLE N", [](const Args& a) {
         const int want = ToInt(a[1], "N");
         Eventually([&]() -> std::string {
           const int n = static_cast<int>(MessageBoxes(a[0]).size());
           return n == want ? std::string() : Format("%d message boxes titled %s, not %d", n, a[0].c_str(), want);
         });
       }}},
      {"expect-box-text", {2, 2, "expect-box-text TITLE \"TEXT\"", [](const Args& a) {
         Eventually([&]() -> std::string {
           for (auto& box : MessageBoxes(a[0])) {
             if (box.second.find(a[1]) != std::string::npos) return {};
           }
           return "no message box titled " + a[0] + " says " + Quote(a[1]);
         });
       }}},
      {"close-boxes", {1, 1, "close-boxes TITLE", [](const Args& a) {
         for (auto& box : MessageBoxes(a[0])) PostMessageA(box.first, WM_COMMAND, IDOK, 0);
       }}},
      {"type-burst", {2, 2, "type-burst FORM \"TEXT\"", [](const Args& a) {
         // Touches the keys of TEXT (letters a-z and blanks) on the keyboard FORM as fast as the
         // hold and after pauses allow, never waiting for the keyboard: the points are taken
         // once, before the first touch, so a keyboard busy saving cannot slow the finger.
         // The extended keyboard's keys are ImA ... ImBarraSp2, the compact one's Im2A ...
         // Im2BarraSp: whichever the form has.
         Find(a[0]);
         Target probe;
         const bool compact = TryLocate(a[0] + ".Im2BarraSp", probe);
         std::map<char, POINT> points;
         for (char ch : a[1]) {
           if (points.count(ch)) continue;
           std::string key;
           if (ch == ' ') key = compact ? "Im2BarraSp" : "ImBarraSp2";
           else if (ch >= 'a' && ch <= 'z') key = (compact ? "Im2" : "Im") + std::string(1, static_cast<char>(ch - 'a' + 'A'));
           else Fail(Format("type-burst types letters a-z and blanks, not %s", Quote(std::string(1, ch)).c_str()));
           const std::string address = a[0] + "." + key;
           points[ch] = TargetPoint(Locate(address), address);
         }
         for (char ch : a[1]) {
           MouseButton(points[ch], true);
           Sleep(gSettings.holdMs);
           MouseButton(points[ch], false);
           Sleep(gSettings.afterMs);
         }
       }}},
      {"fill", {2, 2, "fill ADDR N", [](const Args& a) {
         // N characters of Italian prose in paragraphs of some 400 characters (CR LF between
         // them): a long document. Multi-line editors only, for the line breaks.
         const int n = ToInt(a[1], "N");
         static const char kProse[] = "la casa sul mare ha una porta verde e tre finestre ";
         std::string text;
         text.reserve(static_cast<size_t>(n));
         for (int sentence = 1; static_cast<int>(text.size()) < n; ++sentence) {
           text += kProse;
           if (sentence % 8 == 0) text += "\r\n";
         }
         text.resize(static_cast<size_t>(n));
         DWORD_PTR ignored = 0;
         SendMessageTimeoutA(Find(a[0]), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                             SMTO_ABORTIFHUNG, 10000, &ignored);
       }}},
      {"close", {1, 1, "close ADDR", [](const Args& a) {
         // WM_CLOSE: a form closes as by its close box; a child control is destroyed by the
         // default handling, like an editor closed under a keyboard that still points at it.
         PostMessageA(Find(a[0]), WM_CLOSE, 0, 0);
       }}},
      {"set-text", {2, 2, "set-text ADDR \"TEXT\"", [](const Args& a) {
         DWORD_PTR result;
         if (!SendMessageTimeoutA(Find(a[0]), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(a[1].c_str()), SMTO_ABORTIFHUNG,
                                  2000, &result))
           Fail(a[0] + " does not answer WM_SETTEXT");
       }}},
      {"expect-text", {2, 2, "expect-text ADDR \"TEXT\"", [](const Args& a) { ExpectText(a[0], a[1]); }}},
      {"expect-text-stays", {3, 3, "expect-text-stays ADDR \"TEXT\" MS", [](const Args& a) {
         ExpectTextStays(a[0], a[1], ToInt(a[2], "MS"));
       }}},
      {"expect-text-contains", {2, 2, "expect-text-contains ADDR \"TEXT\"", [](const Args& a) { ExpectTextContains(a[0], a[1]); }}},
      {"expect-caption", {2, 2, "expect-caption ADDR \"TEXT\"", [](const Args& a) { ExpectCaption(a[0], a[1]); }}},
      {"expect-visible", {1, 1, "expect-visible ADDR", [](const Args& a) { ExpectVisible(a[0], true); }}},
      {"expect-hidden", {1, 1, "expect-hidden ADDR", [](const Args& a) { ExpectVisible(a[0], false); }}},
      {"expect-uncovered", {1, 1, "expect-uncovered ADDR", [](const Args& a) { ExpectUncovered(a[0]); }}},
      {"expect-topmost", {1, 1, "expect-topmost FORM", [](const Args& a) {
         Eventually([&]() -> std::string {
           HWND w = FindForm(a[0]);
           if (!w) return "no form named " + a[0];
           return (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TOPMOST) ? "" : a[0] + " is not topmost";
         });
       }}},
      {"expect-focus", {1, 1, "expect-focus ADDR", [](const Args& a) {
         Eventually([&]() -> std::string {
           HWND w = TryFind(a[0]);
           if (!w) return "no window named " + a[0];
           GUITHREADINFO info = {};
           info.cbSize = sizeof info;
           if (!GetGUIThreadInfo(GetWindowThreadProcessId(w, nullptr), &info)) return "cannot read the focus of " + a[0];
           return info.hwndFocus == w ? "" : "the focus is on " + Describe(info.hwndFocus) + ", not " + a[0];
         });
       }}},
      {"expect-lines", {2, 2, "expect-lines ADDR N", [](const Args& a) {
         int want = ToInt(a[1], "N");
         Eventually([&]() -> std::string {
           DWORD_PTR got = 0;
           if (!SendMessageTimeoutA(Find(a[0]), EM_GETLINECOUNT, 0, 0, SMTO_ABORTIFHUNG, 1000, &got))
             return a[0] + " does not answer EM_GETLINECOUNT";
           return static_cast<int>(got) == want ? "" : Format("%s has %d lines, expected %d", a[0].c_str(), (int)got, want);
         });
       }}},
      {"expect-selected", {2, 2, "expect-selected ADDR INDEX", [](const Args& a) {
         int want = ToInt(a[1], "INDEX");
         Eventually([&]() -> std::string {
           DWORD_PTR got = 0;
           if (!SendMessageTimeoutA(Find(a[0]), LB_GETCURSEL, 0, 0, SMTO_ABORTIFHUNG, 1000, &got))
             return a[0] + " does not answer LB_GETCURSEL";
           int index = static_cast<int>(static_cast<LRESULT>(got));
           return index == want ? "" : Format("%s has item %d selected, expected %d", a[0].c_str(), index, want);
         });
       }}},
      {"expect-count", {2, 2, "expect-count ADDR N", [](const Args& a) {
         int want = ToInt(a[1], "N");
         Eventually([&]() -> std::string {
           int got = ListCount(Find(a[0]));
           return got == want ? "" : Format("%s has %d items, expected %d", a[0].c_str(), got, want);
         });
       }}},
      {"expect-item", {3, 3, "expect-item ADDR INDEX \"TEXT\"", [](const Args& a) {
         int index = ToInt(a[1], "INDEX");
         Eventually([&]() -> std::string {
           std::string got;
           if (!ListItem(Find(a[0]), index, got)) return Format("%s has no item %d", a[0].c_str(), index);
           return got == a[2] ? "" : "item " + a[1] + " is " + Quote(got) + ", expected " + Quote(a[2]);
         });
       }}},
      {"tap-item", {2, 2, "tap-item ADDR \"TEXT\"", [](const Args& a) {
         const POINT p = ItemPoint(a);
         MouseButton(p, true);
         Sleep(gSettings.holdMs);
         MouseButton(p, false);
         Sleep(gSettings.afterMs);
       }}},
      {"hold-item", {3, 3, "hold-item ADDR \"TEXT\" MS", [](const Args& a) {
         const POINT p = ItemPoint(a);
         MouseButton(p, true);
         Sleep(ToInt(a[2], "MS"));
         MouseButton(p, false);
         Sleep(gSettings.afterMs);
       }}},
      {"hover-item", {2, 3, "hover-item ADDR \"TEXT\" [SPEED]", [](const Args& a) {
         Glide(ItemPoint(a), a.size() > 2 ? ToInt(a[2], "SPEED") : 0);
       }}},
      {"expect-wav", {1, 1, "expect-wav PATH", [](const Args& a) { ExpectWav(a[0]); }}},
      {"expect-file-includes", {2, 2, "expect-file-includes PATH PART",
                                [](const Args& a) { ExpectFileIncludes(a[0], a[1]); }}},
      {"append-file", {2, 2, "append-file PATH \"TEXT\"", [](const Args& a) { AppendFile(a[0], a[1]); }}},
      {"expect-file", {2, 2, "expect-file PATH \"TEXT\"", [](const Args& a) { ExpectFile(a[0], a[1], true); }}},
      {"expect-file-contains", {2, 2, "expect-file-contains PATH \"TEXT\"",
                                [](const Args& a) { ExpectFile(a[0], a[1], false); }}},
      {"expect-no-file", {1, 1, "expect-no-file PATTERN", [](const Args& a) {
         WIN32_FIND_DATAW data;
         const HANDLE found = FindFirstFileW(CommandPath(a[0]).c_str(), &data);
         if (found == INVALID_HANDLE_VALUE) return;
         FindClose(found);
         Fail(Format("%s matches %s", a[0].c_str(),
                     tastiera::win32::Narrow(data.cFileName).c_str()));
       }}},
      {"settle", {0, 1, "settle [MS]", [](const Args& a) { Settle(a.empty() ? 100 : ToInt(a[0], "MS")); }}},
      {"sleep", {1, 1, "sleep MS", [](const Args& a) { Sleep(ToInt(a[0], "MS")); }}},
      {"set", {2, 2, "set hold|click-hold|after|timeout MS", [](const Args& a) {
         int v = ToInt(a[1], "MS");
         if (a[0] == "hold") gSettings.holdMs = v;
         else if (a[0] == "click-hold") gSettings.clickHoldMs = v;
         else if (a[0] == "after") gSettings.afterMs = v;
         else if (a[0] == "timeout") gSettings.timeoutMs = v;
         else Fail("unknown setting " + a[0]);
       }}},
      {"list", {1, 1, "list FORM", [](const Args& a) {
         std::vector<HWND> children;
         EnumChildWindows(Find(a[0]), CollectAll, reinterpret_cast<LPARAM>(&children));
         for (HWND w : children) {
           RECT r;
           GetWindowRect(w, &r);
           std::printf("  %s, %s, rect (%ld,%ld)-(%ld,%ld)\n", Describe(w).c_str(), IsWindowVisible(w) ? "visible" : "hidden",
                       r.left, r.top, r.right, r.bottom);
         }
       }}},
      {"expect-rect", {5, 5, "expect-rect ADDR LEFT TOP WIDTH HEIGHT", [](const Args& a) {
         ExpectRect(a[0], ToInt(a[1], "LEFT"), ToInt(a[2], "TOP"), ToInt(a[3], "WIDTH"), ToInt(a[4], "HEIGHT"));
       }}},
      {"screenshot", {1, 1, "screenshot NAME", [](const Args& a) { Screenshot(a[0]); }}},
      {"print", {1, 1, "print ADDR", [](const Args& a) {
         const Target t = Locate(a[0]);
         if (t.isPart) {
           const RECT& r = t.part.rect;
           std::printf("  %s: drawn by %s, %s, rect (%ld,%ld)-(%ld,%ld), label %s\n", a[0].c_str(),
                       Describe(t.w).c_str(), t.part.visible ? "visible" : "hidden", r.left, r.top, r.right, r.bottom,
                       Quote(t.part.label).c_str());
           return;
         }
         HWND w = t.w;
         std::string text;
         ReadText(w, text);
         RECT r;
         GetWindowRect(w, &r);
         std::printf("  %s: %s, %s, rect (%ld,%ld)-(%ld,%ld), text %s\n", a[0].c_str(), Describe(w).c_str(),
                     IsWindowVisible(w) ? "visible" : "hidden", r.left, r.top, r.right, r.bottom, Quote(text).c_str());
       }}},
      // Assistive technology's view (Accessible.h): names are UTF-8.
      {"acc-list", {1, 1, "acc-list FORM", [](const Args& a) {
         std::vector<robot_access::Item> items;
         Eventually([&] { return robot_access::List(Find(a[0]), items); });
         for (const robot_access::Item& item : items) {
           const RECT& r = item.rect;
           auto part = [](const char* what, const std::string& text) {
             return text.empty() ? std::string() : std::string(", ") + what + " \"" + text + "\"";
           };
           std::printf("  %*s\"%s\": %s, %s, rect (%ld,%ld)-(%ld,%ld)%s%s%s\n", 2 * item.depth, "",
                       item.name.c_str(), robot_access::RoleText(item.role).c_str(),
                       robot_access::StateText(item.state).c_str(), r.left, r.top, r.right, r.bottom,
                       part("value", item.value).c_str(), part("action", item.defaultAction).c_str(),
                       part("description", item.description).c_str());
         }
       }}},
      {"acc-expect", {2, 2, "acc-expect FORM \"NAME\"", [](const Args& a) {
         Eventually([&]() -> std::string {
           HWND w = TryFind(a[0]);
           if (!w) return "no window named " + a[0];
           std::vector<robot_access::Item> items;
           std::string problem = robot_access::List(w, items, false);
           return problem.empty() ? robot_access::ExpectShown(w, a[1], items) : problem;
         });
       }}},
      // STATE: a state word (pressed, checked, selected, unavailable, invisible, offscreen) that
      // must be reported, or with "!" before it, must not.
      {"acc-expect-state", {3, 3, "acc-expect-state FORM \"NAME\" [!]STATE", [](const Args& a) {
         const bool wanted = a[2][0] != '!';
         const std::string word = wanted ? a[2] : a[2].substr(1);
         const std::map<std::string, long> bits = {
             {"pressed", STATE_SYSTEM_PRESSED},       {"checked", STATE_SYSTEM_CHECKED},
             {"selected", STATE_SYSTEM_SELECTED},     {"unavailable", STATE_SYSTEM_UNAVAILABLE},
             {"invisible", STATE_SYSTEM_INVISIBLE},   {"offscreen", STATE_SYSTEM_OFFSCREEN}};
         const auto bit = bits.find(word);
         if (bit == bits.end()) Fail("unknown state " + word);
         Eventually([&]() -> std::string {
           HWND w = TryFind(a[0]);
           if (!w) return "no window named " + a[0];
           robot_access::Item item;
           std::string problem = robot_access::Find(w, a[1], item);
           if (!problem.empty()) return problem;
           if (((item.state & bit->second) != 0) == wanted) return "";
           return "\"" + a[1] + "\" is " + robot_access::StateText(item.state);
         });
       }}},
      {"acc-press", {2, 2, "acc-press FORM \"NAME\"", [](const Args& a) {
         Eventually([&]() -> std::string {
           HWND w = TryFind(a[0]);
           return w ? robot_access::Press(w, a[1]) : "no window named " + a[0];
         });
         Settle(gSettings.afterMs);
       }}},
      // The form's object says the element at the control's centre is NAME (accHitTest).
      {"acc-hit", {2, 2, "acc-hit ADDR \"NAME\"", [](const Args& a) {
         const POINT p = TargetPoint(Locate(a[0]), a[0]);
         const std::string form = a[0].substr(0, a[0].find('.'));
         Eventually([&]() -> std::string {
           robot_access::Item item;
           std::string problem = robot_access::HitTest(Find(form), p, item);
           if (!problem.empty() || item.name == a[1]) return problem;
           return Format("at (%ld,%ld) is %s, not %s", p.x, p.y, Quote(item.name).c_str(), Quote(a[1]).c_str());
         });
       }}},
      // The window events a screen reader hears (tools/eventlog): a listener of its own process
      // hooks every program's events and logs those of FORM's program to FILE.
      {"listen-events", {2, 2, "listen-events FORM FILE", [](const Args& a) {
         Find(a[0]);
         wchar_t self[MAX_PATH] = L"";
         GetModuleFileNameW(nullptr, self, MAX_PATH);
         std::wstring tool = self;
         tool = tool.substr(0, tool.find_last_of(L'\\') + 1) + L"..\\eventlog\\eventlog.exe";
         const std::wstring log = CommandPath(a[1]);
         std::wstring command = L"\"" + tool + L"\" " +
                                std::wstring(a[0].begin(), a[0].end()) + L" \"" + log + L"\"";
         STARTUPINFOW si = {};
         si.cb = sizeof si;
         PROCESS_INFORMATION pi = {};
         if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &si, &pi)) {
           Fail(Format("could not start the event listener, error %lu", GetLastError()));
         }
         CloseHandle(pi.hThread);
         CloseHandle(pi.hProcess);
         gEventMarks[a[1]] = 0;
         Eventually([&]() -> std::string {
           const std::vector<std::string> lines = EventLines(a[1]);
           return !lines.empty() && lines[0] == "listening" ? "" : "the event listener is not listening";
         });
         gEventMarks[a[1]] = 1;
       }}},
      // From here on only events logged after this moment count.
      {"events-mark", {1, 1, "events-mark FILE", [](const Args& a) {
         gEventMarks[a[0]] = EventLines(a[0]).size();
       }}},
      // Each "EVENT NAME" (NAMECHANGE Sound, ...) is logged after the mark, in this order, with
      // any others between them; the mark then moves past the last one.
      {"expect-events", {2, 100, "expect-events FILE \"EVENT NAME\"...", [](const Args& a) {
         std::size_t end = 0;
         Eventually([&]() -> std::string {
           const std::vector<std::string> lines = EventLines(a[0]);
           std::size_t at = gEventMarks[a[0]];
           for (std::size_t want = 1; want < a.size(); ++want) {
             const std::size_t blank = a[want].find(' ');
             const std::string event = a[want].substr(0, blank);
             const std::string name =
                 blank == std::string::npos ? std::string() : a[want].substr(blank + 1);
             while (at < lines.size() && !EventIs(lines[at], event, name)) ++at;
             if (at == lines.size()) {
               std::string seen;
               for (std::size_t i = gEventMarks[a[0]]; i < lines.size() && seen.size() < 1500; ++i)
                 seen += "\n    " + lines[i];
               return "no " + a[want] + " logged after the events before it; logged:" + seen;
             }
             ++at;
           }
           end = at;
           return "";
         });
         gEventMarks[a[0]] = end;
       }}},
      // No event is logged after the mark for MS milliseconds (a touch that did nothing).
      {"expect-no-events", {2, 2, "expect-no-events FILE MS", [](const Args& a) {
         const double until = NowMs() + ToInt(a[1], "time");
         do {
           const std::vector<std::string> lines = EventLines(a[0]);
           if (lines.size() > gEventMarks[a[0]])
             Fail("an event was logged: " + lines[gEventMarks[a[0]]]);
           Sleep(25);
         } while (NowMs() < until);
       }}},
      // Every object and element of the form that is not hidden lies whole on the screen (and
      // inside the form's window): nothing of a keyboard is cut off or out of reach.
      {"acc-on-screen", {1, 1, "acc-on-screen FORM", [](const Args& a) {
         std::size_t counted = 0;
         Eventually([&]() -> std::string {
           HWND w = TryFind(a[0]);
           if (!w) return "no window named " + a[0];
           std::vector<robot_access::Item> items;
           std::string problem = robot_access::List(w, items, false);
           if (!problem.empty()) return problem;
           RECT frame;
           GetWindowRect(w, &frame);
           const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
           std::string outside;
           counted = 0;
           for (const robot_access::Item& item : items) {
             if (item.state & STATE_SYSTEM_INVISIBLE) continue;
             ++counted;
             const RECT& r = item.rect;
             const bool onScreen = !IsRectEmpty(&r) && r.left >= screen.left && r.top >= screen.top &&
                                   r.right <= screen.right && r.bottom <= screen.bottom;
             const bool inFrame = r.left >= frame.left && r.top >= frame.top &&
                                  r.right <= frame.right && r.bottom <= frame.bottom;
             if ((!onScreen || !inFrame) && outside.size() < 1500)
               outside += Format("\n    \"%s\" (%ld,%ld)-(%ld,%ld)", item.name.c_str(), r.left, r.top,
                                 r.right, r.bottom);
           }
           if (counted == 0) return a[0] + " shows no element";
           // The window too, its title bar by which it is moved included.
           if (frame.left < screen.left || frame.top < screen.top || frame.right > screen.right ||
               frame.bottom > screen.bottom)
             outside = Format("\n    the window itself (%ld,%ld)-(%ld,%ld)", frame.left, frame.top,
                              frame.right, frame.bottom) + outside;
           if (outside.empty()) return "";
           return Format("not whole on the %ldx%ld screen or outside the window (%ld,%ld)-(%ld,%ld):",
                         screen.right, screen.bottom, frame.left, frame.top, frame.right,
                         frame.bottom) + outside;
         });
         std::printf("  acc-on-screen %s: %zu elements on the screen\n", a[0].c_str(), counted);
       }}},
      // Every window of FORM's program (each top-level window carrying a name, shown or not)
      // and every object and element a client reaches below it: each has a name, and no two
      // in one window share one (a screen reader user could not tell them apart). Prints each
      // window's count, and every fault found.
      {"acc-names", {1, 1, "acc-names FORM", [](const Args& a) {
         HWND form = Find(a[0]);
         DWORD program = 0;
         GetWindowThreadProcessId(form, &program);
         struct Windows {
           DWORD program;
           std::vector<HWND> found;
         } windows{program, {}};
         EnumWindows(
             [](HWND w, LPARAM lp) -> BOOL {
               auto* s = reinterpret_cast<Windows*>(lp);
               DWORD pid = 0;
               GetWindowThreadProcessId(w, &pid);
               if (pid == s->program && !NameOf(w).empty()) s->found.push_back(w);
               return TRUE;
             },
             reinterpret_cast<LPARAM>(&windows));
         std::string faults;
         for (HWND w : windows.found) {
           std::vector<robot_access::Item> items;
           const std::string problem = robot_access::List(w, items, false);
           if (!problem.empty()) {
             faults += "\n    " + NameOf(w) + ": " + problem;
             continue;
           }
           robot_access::Item self;
           if (robot_access::Describe(w, self).empty() && self.name.empty())
             faults += "\n    " + NameOf(w) + ": the window's own object has no name";
           std::map<std::string, int> seen;
           for (const robot_access::Item& item : items) ++seen[item.name];
           for (const auto& [name, count] : seen) {
             if (name.empty())
               faults += Format("\n    %s: %d elements without a name", NameOf(w).c_str(), count);
             else if (count > 1)
               faults += Format("\n    %s: %d elements named \"%s\"", NameOf(w).c_str(), count,
                                name.c_str());
           }
           std::printf("  acc-names %s: %zu elements%s\n", NameOf(w).c_str(), items.size(),
                       IsWindowVisible(w) ? "" : " (hidden)");
         }
         if (windows.found.empty()) Fail("no named window of the program of " + a[0]);
         if (!faults.empty()) Fail("names missing or shared:" + faults);
       }}},
      // Every key of the keyboard (its tables' names) is there and shown: prints how many.
      {"acc-keys", {2, 200, "acc-keys FORM \"NAME\"...", [](const Args& a) {
         const std::vector<std::string> names(a.begin() + 1, a.end());
         std::size_t found = 0;
         try {
           Eventually([&]() -> std::string {
             HWND w = TryFind(a[0]);
             if (!w) return "no window named " + a[0];
             std::vector<robot_access::Item> items;
             std::string problem = robot_access::List(w, items, false);
             if (!problem.empty()) return problem;
             std::string missing;
             found = 0;
             for (const std::string& name : names) {
               const std::string why = robot_access::ExpectShown(w, name, items);
               if (why.empty()) ++found;
               else if (missing.size() < 2000) missing += "\n    " + why.substr(0, 200);
             }
             return missing.empty() ? "" : "keys not found:" + missing;
           });
         } catch (const Failure&) {
           std::printf("  acc-keys %s: %zu of %zu keys found\n", a[0].c_str(), found, names.size());
           throw;
         }
         std::printf("  acc-keys %s: %zu of %zu keys found\n", a[0].c_str(), found, names.size());
       }}},
  };
  return commands;
}

// [SECTION] Scenario runner --------------------------------------------------------------

// Splits a line into words; a word in double quotes may hold blanks and escapes (decoded
// here), a bare word is taken as it is. Returns false with a message on a malformed line.
bool SplitLine(const std::string& line, Args& words, std::string& error) {
  words.clear();
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    if (line[i] == '"') {
      std::string raw;
      size_t j = i + 1;
      for (; j < line.size() && line[j] != '"'; ++j) {
        raw += line[j];
        if (line[j] == '\\' && j + 1 < line.size()) raw += line[++j];
      }
      if (j >= line.size()) {
        error = "unterminated quoted text";
        return false;
      }
      std::string bytes;
      if (!escapes::Unescape(raw, bytes, error)) return false;
      words.push_back(bytes);
      i = j + 1;
    } else {
      size_t j = line.find_first_of(" \t\r", i);
      if (j == std::string::npos) j = line.size();
      words.push_back(line.substr(i, j - i));
      i = j;
    }
  }
  return true;
}

// Runs a command given as words; throws Failure.
void RunWords(const Args& words) {
  if (words[0] == "expect-fail") {
    // The robot's own check: the command after it must fail, and quickly.
    if (words.size() < 2) Fail("usage: expect-fail COMMAND...");
    Settings saved = gSettings;
    gSettings.timeoutMs = std::min(gSettings.timeoutMs, 300);
    std::string message;
    try {
      RunWords(Args(words.begin() + 1, words.end()));
    } catch (const Failure& f) {
      message = f.message;
    }
    gSettings = saved;
    if (message.empty()) Fail("the command passed, but it was expected to fail");
    std::printf("  failed as expected: %s\n", message.c_str());
    return;
  }
  auto it = Commands().find(words[0]);
  if (it == Commands().end()) Fail("unknown command " + words[0]);
  Args args(words.begin() + 1, words.end());
  const Command& c = it->second;
  if (static_cast<int>(args.size()) < c.minArgs || static_cast<int>(args.size()) > c.maxArgs)
    Fail(std::string("usage: ") + c.usage);
  c.run(args);
}

bool IsCommandLine(const std::string& line) {
  size_t first = line.find_first_not_of(" \t\r");
  return first != std::string::npos && line[first] != '#';
}

// Runs one line of a scenario; returns false after printing the failure.
bool RunLine(const std::string& where, const std::string& line) {
  if (!IsCommandLine(line)) return true;
  std::printf("%s: %s\n", where.c_str(), line.substr(line.find_first_not_of(" \t")).c_str());
  try {
    Args words;
    std::string error;
    if (!SplitLine(line, words, error)) Fail(error);
    RunWords(words);
  } catch (const Failure& f) {
    std::printf("FAIL %s: %s\n", where.c_str(), f.message.c_str());
    return false;
  }
  return true;
}

int RunScenario(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    std::printf("FAIL cannot open %s\n", path.c_str());
    return 2;
  }
  std::string line;
  int number = 0, commands = 0;
  while (std::getline(f, line)) {
    ++number;
    if (!RunLine(Format("%s:%d", path.c_str(), number), line)) return 1;
    if (IsCommandLine(line)) ++commands;
  }
  std::printf("robot: %d commands passed\n", commands);
  return 0;
}

// [SECTION] Latency benchmark -------------------------------------------------------------
// For each touch: the time from the mouse-down on a key until the editor's text grows. The
// figures are printed, never judged: the machines that run this are shared and noisy.

size_t TextLength(HWND w) {
  DWORD_PTR length = 0;
  SendMessageTimeoutA(w, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 1000, &length);
  return length;
}

double Percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(q * (v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

int RunLatency(const Args& args) {
  std::string editorAddress, armAddress;
  Args keys;
  int count = 100, clearEvery = 40, gapMs = 10;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--count" && i + 1 < args.size()) count = std::atoi(args[++i].c_str());
    else if (args[i] == "--gap" && i + 1 < args.size()) gapMs = std::atoi(args[++i].c_str());
    else if (args[i] == "--clear-every" && i + 1 < args.size()) clearEvery = std::atoi(args[++i].c_str());
    else if (args[i] == "--arm" && i + 1 < args.size()) armAddress = args[++i];
    else if (editorAddress.empty()) editorAddress = args[i];
    else keys.push_back(args[i]);
  }
  if (editorAddress.empty() || keys.empty() || count <= 0 || clearEvery <= 0) {
    std::fprintf(stderr, "usage: robot.exe latency EDITOR KEY... [--count N] [--clear-every N] [--gap MS] "
                 "[--arm ADDR]\n");
    return 2;
  }
  try {
    HWND editor = Find(editorAddress);
    std::vector<std::pair<HWND, POINT>> keyPoints;
    for (auto& k : keys) {
      const Target t = Locate(k);
      keyPoints.emplace_back(t.w, TargetPoint(t, k));
    }
    // Touch the editor first (after arming the keyboard's picking, when told how): that is
    // how the keyboard learns where to type.
    // On a busy machine the keyboard may arm after the editor was touched: a first key that
    // reaches the editor shows the pick took; otherwise arm and touch the editor again.
    for (int attempt = 0;; ++attempt) {
      if (!armAddress.empty()) {
        Tap(armAddress, true, true);
        Settle(100);
      }
      Tap(editorAddress, true, true, gSettings.clickHoldMs);
      SendMessageA(editor, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
      Settle(300);
      const POINT first = keyPoints.front().second;
      MouseButton(first, true);
      MouseButton(first, false);
      const double start = NowMs();
      while (TextLength(editor) == 0 && NowMs() - start < 5000) Sleep(10);
      if (TextLength(editor) > 0 || armAddress.empty() || attempt == 4) break;
    }
    SendMessageA(editor, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    Settle(300);

    std::vector<double> samples;
    int lost = 0;
    for (int i = 0; i < count; ++i) {
      if (i > 0 && i % clearEvery == 0) {
        SendMessageA(editor, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
        Settle(50);
      }
      POINT p = keyPoints[i % keyPoints.size()].second;
      size_t before = TextLength(editor);
      double start = NowMs();
      MouseButton(p, true);
      bool grew = false;
      while (NowMs() - start < 2000) {
        if (TextLength(editor) > before) {
          grew = true;
          break;
        }
        Sleep(0);
      }
      double elapsed = NowMs() - start;
      MouseButton(p, false);
      if (grew) samples.push_back(elapsed);
      else ++lost;
      Settle(gapMs);
    }
    if (samples.empty()) Fail("no touch reached the editor");
    std::printf("bench touch_to_text_samples: %zu\n", samples.size());
    std::printf("bench touch_to_text_lost: %d\n", lost);
    std::printf("bench touch_to_text_median: %.2f ms\n", Percentile(samples, 0.5));
    std::printf("bench touch_to_text_p99: %.2f ms\n", Percentile(samples, 0.99));
    return lost == 0 ? 0 : 1;
  } catch (const Failure& f) {
    std::printf("FAIL latency: %s\n", f.message.c_str());
    return 1;
  }
}

// Touch to sound: the keyboard (started with TASTIERA_PLAY_PROBE=PROBE) appends the moment of
// every play it starts to PROBE; for each touch, the time from the mouse-down on a key to the
// start of the play that the touch caused.
std::vector<double> ProbeTimes(const std::string& path) {
  std::vector<double> times;
  std::string text;
  if (!ReadFile(path, text)) return times;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) break;  // a line still being written
    const std::string line = text.substr(start, end - start);
    if (!line.empty()) times.push_back(std::atof(line.c_str()));
    start = end + 1;
  }
  return times;
}

int RunSoundLatency(const Args& args) {
  std::string probe, spellAddress;
  Args keys;
  int count = 100;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--count" && i + 1 < args.size()) count = std::atoi(args[++i].c_str());
    else if (args[i] == "--spell" && i + 1 < args.size()) spellAddress = args[++i];
    else if (probe.empty()) probe = args[i];
    else keys.push_back(args[i]);
  }
  if (probe.empty() || keys.empty() || count <= 0) {
    std::fprintf(stderr, "usage: robot.exe latency-sound PROBE KEY... [--count N] [--spell ADDR]\n");
    return 2;
  }
  try {
    std::vector<POINT> keyPoints;
    for (auto& k : keys) keyPoints.push_back(TargetPoint(Locate(k), k));
    if (!spellAddress.empty()) {
      Tap(spellAddress, true, true);
      Settle(300);
    }
    std::vector<double> samples;
    int lost = 0;
    for (int i = 0; i < count; ++i) {
      const POINT p = keyPoints[i % keyPoints.size()];
      const std::size_t before = ProbeTimes(probe).size();
      const double start = NowMs();
      MouseButton(p, true);
      double played = -1;
      while (NowMs() - start < 2000) {
        const std::vector<double> times = ProbeTimes(probe);
        if (times.size() > before) {
          played = times[before];
          break;
        }
        Sleep(1);
      }
      MouseButton(p, false);
      if (played >= 0) samples.push_back(played - start);
      else ++lost;
      Settle(10);
    }
    if (samples.empty()) Fail("no touch started a play");
    std::printf("bench touch_to_sound_samples: %zu\n", samples.size());
    std::printf("bench touch_to_sound_lost: %d\n", lost);
    std::printf("bench touch_to_sound_median: %.2f ms\n", Percentile(samples, 0.5));
    std::printf("bench touch_to_sound_p99: %.2f ms\n", Percentile(samples, 0.99));
    return lost == 0 ? 0 : 1;
  } catch (const Failure& f) {
    std::printf("FAIL latency-sound: %s\n", f.message.c_str());
    return 1;
  }
}

int Usage() {
  std::fprintf(stderr,
               "usage: robot.exe SCENARIO.scn\n"
               "       robot.exe -c \"COMMAND\" [-c \"COMMAND\" ...]\n"
               "       robot.exe latency EDITOR KEY... [--count N] [--clear-every N] [--gap MS] [--arm ADDR]\n"
               "       robot.exe latency-sound PROBE KEY... [--count N] [--spell ADDR]\n"
               "commands:\n");
  for (auto& [name, c] : Commands()) std::fprintf(stderr, "  %s\n", c.usage);
  std::fprintf(stderr, "  expect-fail COMMAND...\n");
  return 2;
}

// The pointer accommodations measured (the keyboard runs with the option set in its settings):
//   hold EDITOR ARM MS KEY...     a press held until the key's character is in the editor:
//                                 hold_activation_error_* (that time minus MS)
//   dwell EDITOR ARM MS KEY...    the pointer put on a key and left there, no button:
//                                 dwell_activation_error_* (arrival to character, minus MS)
//   sweep EDITOR ARM SPEED KEY... the pointer glides through the keys' centres at SPEED px/s:
//                                 dwell_false_activations (characters typed on the way)
//   repeats EDITOR ARM GAP KEY... a double landing GAP ms apart on each key in turn:
//                                 ignore_repeats_false_accepts (second characters), and
//                                 ignore_repeats_lost (tries that typed nothing)
int RunPointerBench(const Args& args) {
  int count = 100;
  Args rest;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--count" && i + 1 < args.size()) count = std::atoi(args[++i].c_str());
    else rest.push_back(args[i]);
  }
  if (rest.size() < 5 || count <= 0) {
    std::fprintf(stderr, "usage: robot.exe pointer-bench hold|dwell|sweep|repeats EDITOR ARM VALUE KEY... [--count N]\n");
    return 2;
  }
  const std::string mode = rest[0], editorAddress = rest[1], armAddress = rest[2];
  const int value = std::atoi(rest[3].c_str());
  try {
    HWND editor = Find(editorAddress);
    std::vector<POINT> keys;
    for (size_t i = 4; i < rest.size(); ++i) keys.push_back(TargetPoint(Locate(rest[i]), rest[i]));
    const POINT away = TargetPoint(Locate(editorAddress), editorAddress);
    // The keyboard picks the editor: TakeFocus (held long enough when presses must be held),
    // then a touch on the editor.
    Tap(armAddress, true, true, mode == "hold" ? value + 300 : gSettings.holdMs);
    Settle(200);
    Tap(editorAddress, true, true, gSettings.clickHoldMs);
    SendMessageA(editor, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    Settle(300);
    auto waitLonger = [&](size_t than, double limitMs) {
      const double start = NowMs();
      while (TextLength(editor) <= than && NowMs() - start < limitMs) Sleep(1);
      return NowMs();
    };
    auto clearEditor = [&] {
      SendMessageA(editor, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
      Settle(50);
    };
    std::vector<double> samples;
    int lost = 0, extra = 0;
    if (mode == "hold" || mode == "dwell") {
      for (int i = 0; i < count; ++i) {
        if (i % 40 == 0) clearEditor();
        const POINT key = keys[i % keys.size()];
        MoveCursor(away);
        Sleep(150);
        const size_t before = TextLength(editor);
        double start;
        if (mode == "hold") {
          SetCursorPos(key.x, key.y);
          start = NowMs();
          MouseButton(key, true);
        } else {
          start = NowMs();
          MoveCursor(key);
        }
        const double seen = waitLonger(before, value + 5000.0);
        if (mode == "hold") MouseButton(key, false);
        MoveCursor(away);
        if (TextLength(editor) <= before) {
          ++lost;
          continue;
        }
        samples.push_back(seen - start - value);
      }
      if (samples.empty()) throw std::runtime_error("no key acted");
      const std::string name = mode + "_activation_error";
      std::printf("bench %s_median: %.2f ms\n", name.c_str(), Percentile(samples, 0.5));
      std::printf("bench %s_p99: %.2f ms\n", name.c_str(), Percentile(samples, 0.99));
      std::printf("bench %s_lost: %d keys\n", name.c_str(), lost);
    } else if (mode == "sweep") {
      clearEditor();
      MoveCursor(away);
      Sleep(150);
      MoveCursor(keys.front());
      for (const POINT& key : keys) Glide(key, value);
      MoveCursor(away);
      Settle(300);
      std::printf("bench dwell_false_activations: %zu characters\n", TextLength(editor));
      std::printf("bench dwell_sweep_keys: %zu keys\n", keys.size());
    } else if (mode == "repeats") {
      clearEditor();
      for (int i = 0; i < count; ++i) {
        const POINT key = keys[i % keys.size()];
        const size_t before = TextLength(editor);
        const double start = NowMs();
        MouseButton(key, true);
        Sleep(20);
        MouseButton(key, false);
        while (NowMs() - start < value) Sleep(1);
        MouseButton(key, true);
        Sleep(20);
        MouseButton(key, false);
        waitLonger(before, 5000.0);
        // A second character would come within the delivery of the second landing.
        Settle(400);
        const size_t typed = TextLength(editor) - before;
        if (typed == 0) ++lost;
        if (typed > 1) extra += static_cast<int>(typed - 1);
      }
      std::printf("bench ignore_repeats_false_accepts: %d of %d\n", extra, count);
      std::printf("bench ignore_repeats_lost: %d of %d\n", lost, count);
    } else {
      throw std::runtime_error("unknown mode " + mode);
    }
  } catch (const Failure& f) {
    std::fprintf(stderr, "robot: pointer-bench: %s\n", f.message.c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "robot: pointer-bench: %s\n", e.what());
    return 1;
  }
  return 0;
}

// Two switches (Enter steps, Space chooses) on the extended keyboard, its editor already
// taken: each sample chooses the first row, steps to its "1" and chooses it, timed from the
// choosing key's press to the character in the editor: scan_switch_to_text_*.
int RunScanBench(const Args& args) {
  if (args.size() < 1) {
    std::fprintf(stderr, "usage: robot.exe scan-bench EDITOR [--count N]\n");
    return 2;
  }
  int count = 100;
  if (args.size() >= 3 && args[1] == "--count") count = std::atoi(args[2].c_str());
  try {
    HWND editor = Find(args[0]);
    std::vector<double> samples;
    int lost = 0;
    for (int i = 0; i < count; ++i) {
      if (i % 40 == 0) {
        SendMessageA(editor, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
        Settle(50);
      }
      Eventually([] { return ScanHighlight("TFormTst1") == "PnlInfo" ? "" : std::string("not at the first row"); });
      SendSwitchKey("space");
      for (int s = 0; s < 3; ++s) SendSwitchKey("enter");
      if (ScanHighlight("TFormTst1") != "Pnl1") Fail("the highlight is on " + ScanHighlight("TFormTst1"));
      const size_t before = TextLength(editor);
      INPUT in = {};
      in.type = INPUT_KEYBOARD;
      in.ki.wVk = VK_SPACE;
      in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(VK_SPACE, 0));
      const double start = NowMs();
      SendInput(1, &in, sizeof in);
      while (TextLength(editor) <= before && NowMs() - start < 5000) Sleep(1);
      const double seen = NowMs();
      in.ki.dwFlags = KEYEVENTF_KEYUP;
      SendInput(1, &in, sizeof in);
      if (TextLength(editor) <= before) {
        ++lost;
        continue;
      }
      samples.push_back(seen - start);
    }
    if (samples.empty()) Fail("no key typed");
    std::printf("bench scan_switch_to_text_median: %.2f ms\n", Percentile(samples, 0.5));
    std::printf("bench scan_switch_to_text_p99: %.2f ms\n", Percentile(samples, 0.99));
    std::printf("bench scan_switch_to_text_lost: %d keys\n", lost);
    return lost == 0 ? 0 : 1;
  } catch (const Failure& f) {
    std::fprintf(stderr, "robot: scan-bench: %s\n", f.message.c_str());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc < 2) return Usage();
  std::string first = argv[1];
  if (first == "latency") return RunLatency(Args(argv + 2, argv + argc));
  if (first == "latency-sound") return RunSoundLatency(Args(argv + 2, argv + argc));
  if (first == "pointer-bench") return RunPointerBench(Args(argv + 2, argv + argc));
  if (first == "scan-bench") return RunScanBench(Args(argv + 2, argv + argc));
  if (first == "-c") {
    for (int i = 1; i < argc; i += 2) {
      if (std::string(argv[i]) != "-c" || i + 1 >= argc) return Usage();
      if (!RunLine(Format("-c %d", (i + 1) / 2), argv[i + 1])) return 1;
    }
    return 0;
  }
  if (argc != 2 || first[0] == '-') return Usage();
  return RunScenario(first);
}
