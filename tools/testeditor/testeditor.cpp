// testeditor.exe: the window the end-to-end tests type into.
//
// One top-level window, "Editor di prova", holding one editor of every window class the
// keyboard knows, each a named child (see src/platform/win32/CtlName.h) at a fixed place, so the
// robot can click into it and read its text back. The classes that belong to other programs
// (TEdit, TMemo, ThunderTextBox, ...) are registered here as superclasses of the system
// control of their kind, so they behave like the real ones; "_WwG", the word processor's
// document window, is written here and, like the real one, takes Backspace, Delete, Enter and
// the arrows only as key messages.
//
// Command line (all optional, repeatable where it makes sense):
//   --text NAME=TEXT   pre-fills the editor NAME; TEXT is Windows-1252 with \xNN escapes
//   --focus NAME       gives the editor NAME the keyboard focus at start
//   --pos X,Y          places the window's top-left corner (default 0,0)
//   --class NAME=CLASS the editor NAME is created with the window class CLASS, a superclass of
//                      its own class under a name the keyboard does not know (it must then
//                      find out what the window is by asking it)
//
// `rename` is the name box of a file being renamed: it holds its whole text selected (a click
// or the focus selects it all again), copies the selection on WM_COPY and replaces it on
// WM_PASTE, as the system's rename boxes do, and shows no menu on a right click.
//
// Beside the editors lies `typekey`, a key of the editor's own that posts an "x" to `edit`
// on every mouse-down: the robot's latency mode measured against it gives the floor of
// touch-to-text (mouse input and message delivery alone) to compare the keyboard with.
//
// [SECTION] The editors
// [SECTION] Superclasses of the system controls
// [SECTION] The word processor document window (_WwG)
// [SECTION] The typing key
// [SECTION] Main window and start-up
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/win32/CtlName.h"
#include "escapes.h"

namespace {

// [SECTION] The editors ------------------------------------------------------------------

constexpr DWORD kSingleLine = ES_AUTOHSCROLL;
constexpr DWORD kMultiLine = ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL;

struct EditorSpec {
  const char* name;       // the robot's name for it (CtlName property)
  const char* className;  // the window class
  DWORD style;
  int id;                 // control ID
};

// In grid order, five to a row.
const EditorSpec kEditors[] = {
    {"edit", "Edit", kSingleLine, 101},
    {"memoedit", "Edit", kMultiLine, 102},
    {"richedit", "RICHEDIT50W", kMultiLine, 103},
    {"tedit", "TEdit", kSingleLine, 104},
    {"thundertext", "ThunderTextBox", kSingleLine, 105},
    {"tmemo", "TMemo", kMultiLine, 106},
    {"tplusmemo", "TPlusMemo", kMultiLine, 107},
    {"trichedit", "TRichEdit", kMultiLine, 108},
    {"wwg", "_WwG", 0, 109},
    {"filelist", "ThunderFileListBox", LBS_NOTIFY | LBS_HASSTRINGS | WS_VSCROLL, 110},
    {"rename", "TastieraRinomina", kSingleLine, 111},
    {"richedit20", "RichEdit20W", kMultiLine, 112},
};

constexpr int kColumns = 5;  // five columns keep every box above the keyboard on a 1280 x 800 screen
constexpr int kMargin = 10;
constexpr int kLabelHeight = 20;
constexpr int kEditorWidth = 240;
constexpr int kEditorHeight = 100;

RECT EditorRect(int index) {
  int col = index % kColumns, row = index / kColumns;
  int x = kMargin + col * (kEditorWidth + kMargin);
  int y = kMargin + row * (kLabelHeight + kEditorHeight + kMargin) + kLabelHeight;
  return RECT{x, y, x + kEditorWidth, y + kEditorHeight};
}

SIZE ClientSize() {
  int rows = (static_cast<int>(std::size(kEditors)) + kColumns - 1) / kColumns;
  return SIZE{kMargin + kColumns * (kEditorWidth + kMargin),
              kMargin + rows * (kLabelHeight + kEditorHeight + kMargin)};
}

// [SECTION] Superclasses of the system controls -------------------------------------------
// A superclass keeps the base class's procedure and window extra bytes under a new name; its
// own procedure only forwards, so the control behaves exactly as the base class does.

WNDPROC gEditProc, gListBoxProc, gRichEditProc;

LRESULT CALLBACK EditSuperProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  return CallWindowProcA(gEditProc, w, m, wp, lp);
}
LRESULT CALLBACK ListBoxSuperProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  return CallWindowProcA(gListBoxProc, w, m, wp, lp);
}
LRESULT CALLBACK RichEditSuperProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  return CallWindowProcA(gRichEditProc, w, m, wp, lp);
}

// The rename box: an edit whose whole text stays selected.
LRESULT CALLBACK RenameProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // Selecting a name brings its program to the foreground, as on the desktop (Xvfb has
      // no window manager to do it on a click).
      SetForegroundWindow(GetAncestor(w, GA_ROOT));
      SetFocus(w);
      SendMessageA(w, EM_SETSEL, 0, -1);
      return 0;
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
      return 0;
    case WM_SETFOCUS: {
      LRESULT r = CallWindowProcA(gEditProc, w, m, wp, lp);
      SendMessageA(w, EM_SETSEL, 0, -1);
      return r;
    }
    case WM_CONTEXTMENU:
      return 0;
  }
  return CallWindowProcA(gEditProc, w, m, wp, lp);
}

bool RegisterSuperclass(HINSTANCE inst, const char* base, const char* name, WNDPROC proc,
                        WNDPROC* baseProc) {
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  if (!GetClassInfoExA(nullptr, base, &wc) && !GetClassInfoExA(inst, base, &wc)) return false;
  *baseProc = wc.lpfnWndProc;
  wc.lpfnWndProc = proc;
  wc.hInstance = inst;
  wc.lpszClassName = name;
  wc.style &= ~CS_GLOBALCLASS;
  return RegisterClassExA(&wc) != 0;
}

// Editors renamed with --class: the renamed class (lower case) and its base procedure.
std::map<std::string, WNDPROC> gRenamedBase;

std::string LowerCase(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');  // class names ignore case
  return s;
}

LRESULT CALLBACK RenamedSuperProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  char name[256] = "";
  GetClassNameA(w, name, sizeof name);
  auto it = gRenamedBase.find(LowerCase(name));
  return it == gRenamedBase.end() ? DefWindowProcA(w, m, wp, lp) : CallWindowProcA(it->second, w, m, wp, lp);
}

// [SECTION] The word processor document window (_WwG) --------------------------------------
// Its text is a byte string with "\r\n" line breaks and a caret index that never splits a
// line break. Printable characters arrive as WM_CHAR; Backspace, Delete, Enter and the arrows
// only as WM_KEYDOWN (the WM_CHAR of 8 and 13 that TranslateMessage makes are ignored, as a
// word processor does). A click gives it the focus and puts the caret at the end.

struct WordDoc {
  std::string text;
  size_t caret = 0;

  bool BreakAt(size_t i) const { return i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n'; }
  size_t LineStart(size_t pos) const {
    size_t nl = pos == 0 ? std::string::npos : text.rfind('\n', pos - 1);
    return nl == std::string::npos ? 0 : nl + 1;
  }
  size_t LineEnd(size_t pos) const {
    size_t cr = text.find("\r\n", pos);
    return cr == std::string::npos ? text.size() : cr;
  }
  void Insert(const std::string& s) {
    text.insert(caret, s);
    caret += s.size();
  }
  void Back() {
    if (caret == 0) return;
    size_t n = caret >= 2 && BreakAt(caret - 2) ? 2 : 1;
    text.erase(caret - n, n);
    caret -= n;
  }
  void Delete() {
    if (caret >= text.size()) return;
    text.erase(caret, BreakAt(caret) ? 2 : 1);
  }
  void Left() {
    if (caret == 0) return;
    caret -= caret >= 2 && BreakAt(caret - 2) ? 2 : 1;
  }
  void Right() {
    if (caret >= text.size()) return;
    caret += BreakAt(caret) ? 2 : 1;
  }
  void Up() {
    size_t start = LineStart(caret);
    if (start == 0) return;
    size_t column = caret - start;
    size_t prevEnd = start - 2, prevStart = LineStart(prevEnd);
    caret = std::min(prevStart + column, prevEnd);
  }
  void Down() {
    size_t start = LineStart(caret), end = LineEnd(caret);
    if (end == text.size()) return;
    size_t column = caret - start;
    size_t nextStart = end + 2;
    caret = std::min(nextStart + column, LineEnd(nextStart));
  }
  int LineCount() const {
    int n = 1;
    for (size_t i = 0; (i = text.find("\r\n", i)) != std::string::npos; i += 2) ++n;
    return n;
  }
};

HFONT gFont;  // the editors' font

WordDoc* DocOf(HWND w) { return reinterpret_cast<WordDoc*>(GetWindowLongPtrA(w, GWLP_USERDATA)); }

void PaintDoc(HWND w, WordDoc& doc) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(w, &ps);
  RECT rc;
  GetClientRect(w, &rc);
  FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HGDIOBJ oldFont = SelectObject(dc, gFont);
  // The caret is drawn as a bar inside the text: the test's screenshots show where it is.
  std::string shown = doc.text;
  shown.insert(doc.caret, GetFocus() == w ? "|" : "\xA6");
  InflateRect(&rc, -4, -2);
  SetBkMode(dc, TRANSPARENT);
  DrawTextA(dc, shown.c_str(), static_cast<int>(shown.size()), &rc, DT_LEFT | DT_TOP | DT_NOPREFIX | DT_WORDBREAK);
  SelectObject(dc, oldFont);
  EndPaint(w, &ps);
}

LRESULT CALLBACK WordDocProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  WordDoc* doc = DocOf(w);
  switch (m) {
    case WM_NCCREATE:
      SetWindowLongPtrA(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new WordDoc));
      break;
    case WM_NCDESTROY:
      delete doc;
      SetWindowLongPtrA(w, GWLP_USERDATA, 0);
      break;
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
      SetFocus(w);
      doc->caret = doc->text.size();
      InvalidateRect(w, nullptr, TRUE);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(w, nullptr, TRUE);
      return 0;
    case WM_CHAR:
      if (static_cast<unsigned char>(wp) >= 32) {
        doc->Insert(std::string(1, static_cast<char>(wp)));
        InvalidateRect(w, nullptr, TRUE);
      }
      return 0;
    case WM_KEYDOWN:
      switch (wp) {
        case VK_BACK: doc->Back(); break;
        case VK_DELETE: doc->Delete(); break;
        case VK_RETURN: doc->Insert("\r\n"); break;
        case VK_LEFT: doc->Left(); break;
        case VK_RIGHT: doc->Right(); break;
        case VK_UP: doc->Up(); break;
        case VK_DOWN: doc->Down(); break;
        case VK_HOME: doc->caret = doc->LineStart(doc->caret); break;
        case VK_END: doc->caret = doc->LineEnd(doc->caret); break;
        default: return 0;
      }
      InvalidateRect(w, nullptr, TRUE);
      return 0;
    case WM_SETTEXT:
      doc->text = lp ? reinterpret_cast<const char*>(lp) : "";
      doc->caret = doc->text.size();
      InvalidateRect(w, nullptr, TRUE);
      return TRUE;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(doc->text.size());
    case WM_GETTEXT: {
      if (wp == 0) return 0;
      size_t n = std::min(doc->text.size(), static_cast<size_t>(wp) - 1);
      std::memcpy(reinterpret_cast<char*>(lp), doc->text.data(), n);
      reinterpret_cast<char*>(lp)[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case EM_GETLINECOUNT:
      return doc->LineCount();
    case WM_PAINT:
      PaintDoc(w, *doc);
      return 0;
  }
  return DefWindowProcA(w, m, wp, lp);
}

// [SECTION] The typing key ---------------------------------------------------------------

HWND gTypeTarget;  // the `edit` editor

LRESULT CALLBACK TypeKeyProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;  // like an on-screen keyboard: the editor keeps the focus
    case WM_LBUTTONDOWN:
      PostMessageA(gTypeTarget, WM_CHAR, 'x', 1);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(w, &ps);
      RECT rc;
      GetClientRect(w, &rc);
      FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
      DrawEdge(dc, &rc, EDGE_RAISED, BF_RECT);
      HGDIOBJ oldFont = SelectObject(dc, gFont);
      SetBkMode(dc, TRANSPARENT);
      DrawTextA(dc, "x", 1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      SelectObject(dc, oldFont);
      EndPaint(w, &ps);
      return 0;
    }
  }
  return DefWindowProcA(w, m, wp, lp);
}

// [SECTION] Main window and start-up ------------------------------------------------------

struct Options {
  std::vector<std::pair<std::string, std::string>> texts;  // editor name, bytes
  std::vector<std::pair<std::string, std::string>> classes;  // editor name, window class
  std::string focus;
  int x = 0, y = 0;
};

HWND gEditors[std::size(kEditors)];
std::string gClassNames[std::size(kEditors)];  // each editor's class, --class applied
constexpr int kTypeKeyCell = static_cast<int>(std::size(kEditors));  // the grid cell after the editors

HWND EditorByName(const std::string& name) {
  for (size_t i = 0; i < std::size(kEditors); ++i)
    if (name == kEditors[i].name) return gEditors[i];
  return nullptr;
}

void CreateEditors(HWND main, HINSTANCE inst) {
  for (size_t i = 0; i < std::size(kEditors); ++i) {
    const EditorSpec& e = kEditors[i];
    RECT r = EditorRect(static_cast<int>(i));
    char label[96];
    const char* className = gClassNames[i].c_str();
    std::snprintf(label, sizeof label, "%s  (%s, %d)", e.name, className, e.id);
    HWND l = CreateWindowExA(0, "STATIC", label, WS_CHILD | WS_VISIBLE | SS_LEFT, r.left, r.top - kLabelHeight,
                             kEditorWidth, kLabelHeight, main, nullptr, inst, nullptr);
    SendMessageA(l, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);

    HWND h = CreateWindowExA(WS_EX_CLIENTEDGE, className, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | e.style,
                             r.left, r.top, kEditorWidth, kEditorHeight, main,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(e.id)), inst, nullptr);
    if (!h) {
      std::fprintf(stderr, "testeditor: cannot create %s (class %s), error %lu\n", e.name, className,
                   GetLastError());
      continue;
    }
    if (!h) continue;
    SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(gFont), FALSE);
    // As a text editor sets it: a long document still takes typing (an edit control's own
    // limit is 32,767 typed characters).
    if (std::strcmp(className, "Edit") == 0) SendMessageA(h, EM_SETLIMITTEXT, 0, 0);
    SetControlName(h, e.name);
    gEditors[i] = h;
  }
  RECT k = EditorRect(kTypeKeyCell);
  HWND kl = CreateWindowExA(0, "STATIC", "typekey  (posts \"x\" to edit)", WS_CHILD | WS_VISIBLE | SS_LEFT, k.left,
                            k.top - kLabelHeight, kEditorWidth, kLabelHeight, main, nullptr, inst, nullptr);
  SendMessageA(kl, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  gTypeTarget = EditorByName("edit");
  HWND key = CreateWindowExA(0, "TastieraProvaTasto", "x", WS_CHILD | WS_VISIBLE, k.left, k.top, 100, kEditorHeight,
                             main, nullptr, inst, nullptr);
  SetControlName(key, "typekey");

  HWND list = EditorByName("filelist");
  if (list) {
    for (const char* item : {"uno.txt", "due.txt", "tre.txt"}) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessageA(list, LB_SETCURSEL, 0, 0);
  }
}

LRESULT CALLBACK MainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_CREATE:
      CreateEditors(w, reinterpret_cast<CREATESTRUCTA*>(lp)->hInstance);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(w, m, wp, lp);
}

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool hasValue = i + 1 < argc;
    if (a == "--text" && hasValue) {
      std::string v = argv[++i], bytes, error;
      size_t eq = v.find('=');
      if (eq == std::string::npos) {
        std::fprintf(stderr, "testeditor: --text wants NAME=TEXT, got %s\n", v.c_str());
        return false;
      }
      if (!escapes::Unescape(v.substr(eq + 1), bytes, error)) {
        std::fprintf(stderr, "testeditor: --text %s: %s\n", v.c_str(), error.c_str());
        return false;
      }
      o.texts.emplace_back(v.substr(0, eq), bytes);
    } else if (a == "--class" && hasValue) {
      std::string v = argv[++i];
      size_t eq = v.find('=');
      if (eq == std::string::npos || eq + 1 == v.size()) {
        std::fprintf(stderr, "testeditor: --class wants NAME=CLASS, got %s\n", v.c_str());
        return false;
      }
      o.classes.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (a == "--focus" && hasValue) {
      o.focus = argv[++i];
    } else if (a == "--pos" && hasValue) {
      if (std::sscanf(argv[++i], "%d,%d", &o.x, &o.y) != 2) {
        std::fprintf(stderr, "testeditor: --pos wants X,Y\n");
        return false;
      }
    } else {
      std::fprintf(stderr, "testeditor: unknown or incomplete option %s\n", a.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int WINAPI WinMain(HINSTANCE inst, HINSTANCE, LPSTR, int show) {
  Options opt;
  if (!ParseOptions(__argc, __argv, opt)) return 2;

  if (!LoadLibraryA("msftedit.dll")) std::fprintf(stderr, "testeditor: msftedit.dll not loaded\n");
  if (!LoadLibraryA("riched20.dll")) std::fprintf(stderr, "testeditor: riched20.dll not loaded\n");
  bool ok = RegisterSuperclass(inst, "EDIT", "TEdit", EditSuperProc, &gEditProc) &&
            RegisterSuperclass(inst, "EDIT", "ThunderTextBox", EditSuperProc, &gEditProc) &&
            RegisterSuperclass(inst, "EDIT", "TMemo", EditSuperProc, &gEditProc) &&
            RegisterSuperclass(inst, "EDIT", "TPlusMemo", EditSuperProc, &gEditProc) &&
            RegisterSuperclass(inst, "LISTBOX", "ThunderFileListBox", ListBoxSuperProc, &gListBoxProc) &&
            RegisterSuperclass(inst, "RICHEDIT50W", "TRichEdit", RichEditSuperProc, &gRichEditProc) &&
            RegisterSuperclass(inst, "EDIT", "TastieraRinomina", RenameProc, &gEditProc);
  if (!ok) std::fprintf(stderr, "testeditor: a superclass failed to register, error %lu\n", GetLastError());

  for (size_t i = 0; i < std::size(kEditors); ++i) gClassNames[i] = kEditors[i].className;
  for (auto& [name, cls] : opt.classes) {
    size_t i = 0;
    while (i < std::size(kEditors) && name != kEditors[i].name) ++i;
    WNDPROC base = nullptr;
    if (i == std::size(kEditors) ||
        !RegisterSuperclass(inst, gClassNames[i].c_str(), cls.c_str(), RenamedSuperProc, &base)) {
      std::fprintf(stderr, "testeditor: --class %s=%s: no such editor, or the class cannot be made\n", name.c_str(),
                   cls.c_str());
      return 2;
    }
    gRenamedBase[LowerCase(cls)] = base;
    gClassNames[i] = cls;
  }

  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WordDocProc;
  wc.hInstance = inst;
  wc.hCursor = LoadCursor(nullptr, IDC_IBEAM);
  wc.lpszClassName = "_WwG";
  RegisterClassExA(&wc);

  wc.lpfnWndProc = TypeKeyProc;
  wc.hCursor = LoadCursor(nullptr, IDC_HAND);
  wc.lpszClassName = "TastieraProvaTasto";
  RegisterClassExA(&wc);

  wc.lpfnWndProc = MainProc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "TastieraEditorDiProva";
  RegisterClassExA(&wc);

  gFont = CreateFontA(-18, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Tahoma");

  SIZE client = ClientSize();
  DWORD style = WS_OVERLAPPEDWINDOW & ~(WS_THICKFRAME | WS_MAXIMIZEBOX);
  RECT frame = {0, 0, client.cx, client.cy};
  AdjustWindowRect(&frame, style, FALSE);
  HWND main = CreateWindowExA(0, wc.lpszClassName, "Editor di prova", style, opt.x, opt.y,
                              frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, inst, nullptr);
  if (!main) return 1;
  SetControlName(main, "editor");

  int status = 0;
  for (auto& [name, bytes] : opt.texts) {
    HWND h = EditorByName(name);
    if (!h) {
      std::fprintf(stderr, "testeditor: no editor named %s\n", name.c_str());
      status = 2;
      continue;
    }
    SetWindowTextA(h, bytes.c_str());
    if (name == "rename") SendMessageA(h, EM_SETSEL, 0, -1);
    else SendMessageA(h, EM_SETSEL, bytes.size(), bytes.size());
  }
  if (status) return status;

  ShowWindow(main, show);
  UpdateWindow(main);
  if (!opt.focus.empty()) {
    if (HWND h = EditorByName(opt.focus)) SetFocus(h);
  }

  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return static_cast<int>(msg.wParam);
}
