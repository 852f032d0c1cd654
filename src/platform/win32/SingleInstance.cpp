#include "platform/win32/SingleInstance.h"

#include <cstdint>
#include <cstdio>

#include "platform/win32/WidePath.h"

namespace tastiera::win32 {

namespace {

// The folder as a short key: FNV-1a of its UTF-8 bytes with ASCII letters folded to lower
// case (Windows' file names ignore case), in 16 hexadecimal digits. Any characters a folder
// name may hold become a valid object name this way.
std::string FolderKey(const std::string& programDir) {
  std::uint64_t hash = 1469598103934665603ull;
  std::string dir = programDir;
  while (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
  for (char ch : dir) {
    unsigned char c = static_cast<unsigned char>(ch == '/' ? '\\' : ch);
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char key[17];
  std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(hash));
  return key;
}

}  // namespace

SingleInstance::SingleInstance(const std::string& programDir)
    : folderKey_(FolderKey(programDir)) {
  const std::string name = "Local\\Tastiera." + folderKey_;
  mutex_ = CreateMutexW(nullptr, FALSE, Widen(name).c_str());
  first_ = !(mutex_ && GetLastError() == ERROR_ALREADY_EXISTS);
}

SingleInstance::~SingleInstance() {
  if (mutex_) CloseHandle(mutex_);
}

void SingleInstance::BringRunningToFront() const {
  // The running copy may raise its windows above the one that has the focus now.
  AllowSetForegroundWindow(ASFW_ANY);
  const UINT msg = RegisterWindowMessageA(("Tastiera.InPrimoPiano." + folderKey_).c_str());
  if (msg != 0) PostMessageA(HWND_BROADCAST, msg, 0, 0);
}

UINT BringToFrontMessage(const std::string& programDir) {
  return RegisterWindowMessageA(("Tastiera.InPrimoPiano." + FolderKey(programDir)).c_str());
}

}  // namespace tastiera::win32
