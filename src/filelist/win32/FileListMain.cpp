// filelist.exe: one window with a button and a list; each press of the button appends the
// names of the entries of C:\WINDOWS\ that are not plain folders.
//
// The window ("TForm1") and its two controls ("Button1", "ListBox1") carry their names for
// the test robot and assistive technology, as every window of the project's programs does:
// the window property "CtlName" holding a global atom of the name.
#include <windows.h>

#include <string>
#include <vector>

#include "filelist/FolderListing.h"
#include "platform/win32/WidePath.h"

namespace {

constexpr char kFolder[] = "C:\\WINDOWS\\";

void SetControlName(HWND hwnd, const char* name) {
  if (ATOM atom = GlobalAddAtomA(name)) {
    SetPropA(hwnd, "CtlName", reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(atom)));
  }
}
constexpr int kButtonId = 1;
constexpr int kListId = 2;

// FindFirstFileW / FindNextFileW / FindClose, names in UTF-8 (a name outside Windows-1252,
// "Très ☃.txt", is listed as it is). The attribute mask leaves out the entries
// whose hidden, system, volume-label or directory bits it lacks, as the classic search does.
class Win32FolderSearch : public filelist::IFolderSearch {
 public:
  ~Win32FolderSearch() override { Close(); }

  bool First(const std::string& pattern, std::uint32_t mask, filelist::FolderEntry& entry) override {
    Close();
    mask_ = mask;
    WIN32_FIND_DATAW data;
    handle_ = FindFirstFileW(tastiera::win32::FilePath(pattern).c_str(), &data);
    if (handle_ == INVALID_HANDLE_VALUE) return false;
    if (Take(data, entry)) return true;
    if (Next(entry)) return true;
    Close();
    return false;
  }

  bool Next(filelist::FolderEntry& entry) override {
    if (handle_ == INVALID_HANDLE_VALUE) return false;
    WIN32_FIND_DATAW data;
    while (FindNextFileW(handle_, &data)) {
      if (Take(data, entry)) return true;
    }
    return false;
  }

  void Close() override {
    if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  bool Take(const WIN32_FIND_DATAW& data, filelist::FolderEntry& entry) const {
    constexpr std::uint32_t kFiltered = filelist::attr::kHidden | filelist::attr::kSystem |
                                        filelist::attr::kVolumeLabel | filelist::attr::kDirectory;
    if (data.dwFileAttributes & kFiltered & ~mask_) return false;
    entry.name = tastiera::win32::Narrow(data.cFileName);
    entry.attributes = data.dwFileAttributes;
    return true;
  }

  HANDLE handle_ = INVALID_HANDLE_VALUE;
  std::uint32_t mask_ = 0;
};

HWND gList;
HWND gButton;

// Per-monitor DPI aware (the manifest): the layout below is in pixels of a 96-DPI screen and
// is scaled here by the resolution of the window's screen.
constexpr UINT kWmDpiChanged = 0x02E0;  // WM_DPICHANGED (Windows 8.1 and later)
int gDpi = 96;
HFONT gFont;

int Scaled(int pixels) { return MulDiv(pixels, gDpi, 96); }

int WindowDpi(HWND hwnd) {
  // GetDpiForWindow: Windows 10 and later; before it, the system's resolution.
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  const auto forWindow = reinterpret_cast<GetDpiForWindowFn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
  int dpi = forWindow && hwnd ? static_cast<int>(forWindow(hwnd)) : 0;
  if (dpi <= 0) {
    HDC screen = GetDC(nullptr);
    dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
  }
  return dpi > 0 ? dpi : 96;
}

// The dialog font (8 points) at the window's resolution, given to both controls.
void ApplyFont() {
  LOGFONTA lf;
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  lf.lfHeight = -MulDiv(8, gDpi, 72);
  const HFONT font = CreateFontIndirectA(&lf);
  if (!font) return;
  SendMessageA(gButton, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  SendMessageA(gList, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  if (gFont) DeleteObject(gFont);
  gFont = font;
}

void Button1Click() {
  Win32FolderSearch search;
  std::vector<std::string> names;
  filelist::ListFolder(search, kFolder, names);
  SendMessageA(gList, WM_SETREDRAW, FALSE, 0);
  for (const std::string& name : names) {
    const std::wstring wide = tastiera::win32::Widen(name);
    SendMessageW(gList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  }
  SendMessageA(gList, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(gList, nullptr, TRUE);
}

void Layout(HWND main) {
  RECT rc;
  GetClientRect(main, &rc);
  MoveWindow(gButton, Scaled(10), Scaled(10), Scaled(160), Scaled(30), TRUE);
  MoveWindow(gList, Scaled(10), Scaled(50), rc.right - Scaled(20), rc.bottom - Scaled(60), TRUE);
}

LRESULT CALLBACK MainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
      gButton = CreateWindowExA(0, "BUTTON", "Elenca C:\\WINDOWS",
                                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0, w,
                                    reinterpret_cast<HMENU>(kButtonId), cs->hInstance, nullptr);
      // A Unicode list: the names are shown with every character they have.
      gList =
          CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                          WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_HASSTRINGS |
                              LBS_NOINTEGRALHEIGHT | LBS_NOTIFY,
                          0, 0, 0, 0, w, reinterpret_cast<HMENU>(kListId), cs->hInstance, nullptr);
      if (!gButton || !gList) return -1;
      ApplyFont();
      SetControlName(gButton, "Button1");
      SetControlName(gList, "ListBox1");
      Layout(w);
      return 0;
    }
    case WM_SIZE:
      if (gList) Layout(w);
      return 0;
    case kWmDpiChanged: {
      // Moved to a screen of another resolution, or its scale changed: the size Windows
      // suggests, and the controls and font at the new resolution.
      gDpi = HIWORD(wp) > 0 ? HIWORD(wp) : 96;
      ApplyFont();
      const RECT* r = reinterpret_cast<const RECT*>(lp);
      SetWindowPos(w, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      Layout(w);
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wp) == kButtonId && HIWORD(wp) == BN_CLICKED) Button1Click();
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(w, m, wp, lp);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = MainProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));  // the program's icon
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "TForm1";
  if (!RegisterClassExA(&wc)) return 1;
  gDpi = WindowDpi(nullptr);
  HWND main = CreateWindowExA(0, wc.lpszClassName, "Elenco dei file", WS_OVERLAPPEDWINDOW,
                              CW_USEDEFAULT, CW_USEDEFAULT, Scaled(420), Scaled(480), nullptr,
                              nullptr, instance, nullptr);
  if (!main) return 1;
  SetControlName(main, "TForm1");
  ShowWindow(main, show);
  UpdateWindow(main);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (IsDialogMessageA(main, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return static_cast<int>(msg.wParam);
}
