#include "platform/win32/Runtime.h"

#include <cstdio>
#include <cstring>

#include "platform/win32/WinApi.h"
// After WinApi.h: commctrl.h needs the types of windows.h.
#include <commctrl.h>

#include "platform/win32/WidePath.h"

namespace tastiera::win32 {

namespace {

unsigned long long FileTimeTicks(const FILETIME& t) {
  return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

void WriteStartupProbe(const std::string& file) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f\n", MillisecondsSinceProcessStart());
  WriteProbeFile(file, text, false);
}

}  // namespace

std::string EnvironmentValue(const char* name) {
  // UTF-8, like every path of the program (the probes' values are file names).
  wchar_t value[1024];
  const DWORD n = GetEnvironmentVariableW(Widen(name).c_str(), value, 1024);
  if (n == 0 || n >= 1024) return {};
  return Narrow(value);
}

double PerformanceCounterMs() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return 1000.0 * static_cast<double>(now.QuadPart) / frequency;
}

void RaisePriority() {
  if (EnvironmentValue("TASTIERA_PRIORITY") == "normal") return;
  SetPriorityClass(GetCurrentProcess(), ABOVE_NORMAL_PRIORITY_CLASS);
}

void InitSystemControls() {
  INITCOMMONCONTROLSEX icc = {};
  icc.dwSize = sizeof icc;
  icc.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
  InitCommonControlsEx(&icc);
  LoadLibraryA("msftedit.dll");
}

std::string ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      // A program started by its "\\?\" name keeps the prefix here; the program's paths are
      // plain, and get the prefix back at each file call that needs it.
      if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0) {
        path = L"\\" + path.substr(7);
      } else if (path.compare(0, 4, L"\\\\?\\") == 0) {
        path = path.substr(4);
      }
      return Narrow(path.c_str());
    }
    path.resize(path.size() * 2);  // a long path: try again with room
  }
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

double MillisecondsSinceProcessStart() {
  FILETIME created, exited, kernel, user, now;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return -1;
  GetSystemTimeAsFileTime(&now);
  const long long ticks = static_cast<long long>(FileTimeTicks(now) - FileTimeTicks(created));
  return static_cast<double>(ticks) / 10000.0;  // 100-ns ticks
}

void WriteProbe(const char* variable, double milliseconds) {
  const std::string file = EnvironmentValue(variable);
  if (file.empty()) return;
  char text[64];
  std::snprintf(text, sizeof text, "%.2f\n", milliseconds);
  WriteProbeFile(file, text, false);
}

void WriteProbeFile(const std::string& file, const std::string& text, bool append) {
  const HANDLE h = CreateFileW(FilePath(file).c_str(), append ? FILE_APPEND_DATA : GENERIC_WRITE,
                               FILE_SHARE_READ, nullptr, append ? OPEN_ALWAYS : CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(h);
}

void StartupTrace(const char* what) {
  static const std::string file = EnvironmentValue("TASTIERA_STARTUP_TRACE");
  if (file.empty()) return;
  char text[256];
  std::snprintf(text, sizeof text, "%.1f %s\r\n", MillisecondsSinceProcessStart(), what);
  WriteProbeFile(file, text, true);
}

int RunMessageLoop() {
  std::string probe = EnvironmentValue("TASTIERA_STARTUP_PROBE");
  MSG msg;
  for (;;) {
    if (!probe.empty() && !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      WriteStartupProbe(probe);
      StartupTrace("message loop idle");
      probe.clear();
    }
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(msg.wParam);
    if (got == -1) return 1;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace tastiera::win32
