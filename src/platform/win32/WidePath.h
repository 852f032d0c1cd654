#pragma once
// File names at the Win32 calls: the program keeps paths in UTF-8 and every file call takes
// them through here, as UTF-16 for the "W" function and, past 247 characters, in the "\\?\"
// form that no length limit applies to (the manifest's longPathAware does the same on systems
// where long paths are switched on; the prefix works everywhere). Shared by both programs.
#include <windows.h>

#include <string>

#include "platform/PathText.h"

namespace tastiera::win32 {

inline std::wstring Widen(const std::string& utf8) {
  const std::u16string w = text::Utf16FromUtf8(utf8);
  return std::wstring(w.begin(), w.end());
}

inline std::string Narrow(const wchar_t* utf16) {
  const std::wstring w(utf16);
  return text::Utf8FromUtf16(std::u16string(w.begin(), w.end()));
}

// The path for a file call: UTF-16, long form when it needs it.
inline std::wstring FilePath(const std::string& utf8) {
  const std::u16string w = text::LongPathForm(text::Utf16FromUtf8(utf8));
  return std::wstring(w.begin(), w.end());
}

// A message of the program (Windows-1252 text naming UTF-8 paths) as UTF-16, for the boxes.
inline std::wstring MessageText(const std::string& message) {
  const std::u16string w = text::Utf16FromMessage(message);
  return std::wstring(w.begin(), w.end());
}

}  // namespace tastiera::win32
