#include "platform/win32/Win32Desktop.h"

#include <cstring>

namespace tastiera::win32 {

namespace {

// Formats whose clipboard handle is a global memory block that can be copied byte for byte.
bool IsMemoryFormat(UINT format) {
  switch (format) {
    case CF_BITMAP:
    case CF_METAFILEPICT:
    case CF_PALETTE:
    case CF_ENHMETAFILE:
    case CF_OWNERDISPLAY:
    case CF_DSPBITMAP:
    case CF_DSPMETAFILEPICT:
    case CF_DSPENHMETAFILE:
      return false;
    default:
      break;
  }
  if (format >= CF_PRIVATEFIRST && format <= CF_PRIVATELAST) return false;
  if (format >= CF_GDIOBJFIRST && format <= CF_GDIOBJLAST) return false;
  return true;
}

// Opens the clipboard for the duration of one call.
class OpenClipboardScope {
 public:
  explicit OpenClipboardScope(HWND owner) : open_(OpenClipboard(owner) != 0) {}
  ~OpenClipboardScope() {
    if (open_) CloseClipboard();
  }
  OpenClipboardScope(const OpenClipboardScope&) = delete;
  OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
  bool IsOpen() const { return open_; }

 private:
  bool open_;
};

bool PutMemory(UINT format, const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.empty() ? 1 : bytes.size());
  if (!block) return false;
  void* p = GlobalLock(block);
  if (!p) {
    GlobalFree(block);
    return false;
  }
  if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
  GlobalUnlock(block);
  if (!SetClipboardData(format, block)) {
    GlobalFree(block);  // still ours when the clipboard did not take it
    return false;
  }
  return true;
}

}  // namespace

Win32Clipboard::Win32Clipboard() {
  owner_ = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

Win32Clipboard::~Win32Clipboard() {
  if (owner_) DestroyWindow(owner_);
}

std::optional<std::string> Win32Clipboard::GetText() {
  OpenClipboardScope open(owner_);
  if (!open.IsOpen()) return std::nullopt;
  if (!IsClipboardFormatAvailable(CF_TEXT)) return std::string();
  HANDLE h = GetClipboardData(CF_TEXT);
  if (!h) return std::string();
  const char* p = static_cast<const char*>(GlobalLock(h));
  if (!p) return std::string();
  // The text ends at its NUL, and never beyond the block.
  std::string text(p, strnlen(p, GlobalSize(h)));
  GlobalUnlock(h);
  return text;
}

bool Win32Clipboard::SetText(const std::string& text) {
  OpenClipboardScope open(owner_);
  if (!open.IsOpen()) return false;
  EmptyClipboard();
  std::string bytes = text;
  bytes.push_back('\0');
  return PutMemory(CF_TEXT, bytes);
}

bool Win32Clipboard::Empty() {
  OpenClipboardScope open(owner_);
  return open.IsOpen() && EmptyClipboard() != 0;
}

std::optional<ClipboardContent> Win32Clipboard::Save() {
  OpenClipboardScope open(owner_);
  if (!open.IsOpen()) return std::nullopt;
  ClipboardContent content;
  for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
    HANDLE h = GetClipboardData(format);
    if (!h) continue;
    if (format == CF_ENHMETAFILE) {
      const auto metafile = static_cast<HENHMETAFILE>(h);
      const UINT size = GetEnhMetaFileBits(metafile, 0, nullptr);
      if (size == 0) continue;
      std::string bits(size, '\0');
      if (GetEnhMetaFileBits(metafile, size, reinterpret_cast<BYTE*>(&bits[0])) != size) continue;
      content.push_back({format, std::move(bits)});
      continue;
    }
    if (!IsMemoryFormat(format)) continue;
    const SIZE_T size = GlobalSize(h);
    const void* p = GlobalLock(h);
    if (!p) continue;
    content.push_back({format, std::string(static_cast<const char*>(p), size)});
    GlobalUnlock(h);
  }
  return content;
}

bool Win32Clipboard::Restore(const ClipboardContent& content) {
  OpenClipboardScope open(owner_);
  if (!open.IsOpen()) return false;
  EmptyClipboard();
  bool all = true;
  for (const ClipboardItem& item : content) {
    if (item.format == CF_ENHMETAFILE) {
      HENHMETAFILE metafile = SetEnhMetaFileBits(
          static_cast<UINT>(item.data.size()), reinterpret_cast<const BYTE*>(item.data.data()));
      if (!metafile || !SetClipboardData(CF_ENHMETAFILE, metafile)) {
        if (metafile) DeleteEnhMetaFile(metafile);
        all = false;
      }
      continue;
    }
    if (!PutMemory(item.format, item.data)) all = false;
  }
  return all;
}

WindowHandle Win32ForeignFocus::GetForegroundWindow() {
  return reinterpret_cast<WindowHandle>(::GetForegroundWindow());
}

std::uint32_t Win32ForeignFocus::GetWindowThread(WindowHandle wnd) {
  if (wnd == 0) return 0;
  return GetWindowThreadProcessId(reinterpret_cast<HWND>(wnd), nullptr);
}

bool Win32ForeignFocus::AttachInput(std::uint32_t thread, bool attach) {
  if (thread == 0) return false;
  return AttachThreadInput(GetCurrentThreadId(), thread, attach ? TRUE : FALSE) != 0;
}

WindowHandle Win32ForeignFocus::GetFocus() { return reinterpret_cast<WindowHandle>(::GetFocus()); }

void Win32ForeignFocus::BringToForeground(WindowHandle wnd) {
  const HWND h = reinterpret_cast<HWND>(wnd);
  if (h && ::GetForegroundWindow() != h) SetForegroundWindow(h);
}

bool Win32ForeignFocus::IsRightButtonDown() {
  const int vk = GetSystemMetrics(SM_SWAPBUTTON) ? VK_LBUTTON : VK_RBUTTON;
  return (GetAsyncKeyState(vk) & 0x8000) != 0;
}

namespace {

bool OfAnotherProgram(HWND w) {
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  return pid != 0 && pid != GetCurrentProcessId();
}

// A window a person writes in: shown, of another program, not a tool window, not the desktop
// or the task bar.
bool IsUsersWindow(HWND w) {
  if (!IsWindowVisible(w) || !OfAnotherProgram(w)) return false;
  if (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) return false;
  char cls[64] = "";
  GetClassNameA(w, cls, sizeof cls);
  for (const char* shell : {"Progman", "WorkerW", "Shell_TrayWnd", "Shell_SecondaryTrayWnd"}) {
    if (lstrcmpiA(cls, shell) == 0) return false;
  }
  return true;
}

}  // namespace

WindowHandle Win32ForeignFocus::FocusOfLastActiveWindow() {
  // The foreground window when it is another program's; otherwise the highest of the others
  // (the keyboard's own windows never take the activation away from them for long).
  HWND top = ::GetForegroundWindow();
  if (!top || !IsUsersWindow(top)) {
    top = nullptr;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
      if (IsUsersWindow(w)) {
        top = w;
        break;
      }
    }
  }
  if (!top) return 0;
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  const DWORD thread = GetWindowThreadProcessId(top, nullptr);
  if (GetGUIThreadInfo(thread, &info) && info.hwndFocus && IsChild(top, info.hwndFocus)) {
    if (lastFocus_.size() > 64) lastFocus_.clear();
    lastFocus_[top] = info.hwndFocus;
    return reinterpret_cast<WindowHandle>(info.hwndFocus);
  }
  auto seen = lastFocus_.find(top);
  if (seen != lastFocus_.end() && IsWindow(seen->second) && IsChild(top, seen->second)) {
    return reinterpret_cast<WindowHandle>(seen->second);
  }
  return reinterpret_cast<WindowHandle>(top);
}

std::string Win32ForeignFocus::TitleOf(WindowHandle wnd) {
  // The title of the window holding it (a control's own text is what it holds).
  HWND root = GetAncestor(reinterpret_cast<HWND>(wnd), GA_ROOT);
  char title[256] = "";
  const int n = GetWindowTextA(root ? root : reinterpret_cast<HWND>(wnd), title, sizeof title);
  return std::string(title, n > 0 ? n : 0);
}

}  // namespace tastiera::win32
