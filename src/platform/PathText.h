#pragma once
// Text conversions at the edge of the window system, portable so that they are tested
// natively. The program's paths are UTF-8 (the program folder may have any name the system
// allows: "C:\Users\Nicolò\Très ☃"); the Win32 side hands them to the "W" functions as UTF-16.
// The program's own texts (captions, messages) are Windows-1252 bytes; a message that names a
// path holds that path in UTF-8, so a message is decoded with Utf16FromMessage.
#include <string>
#include <string_view>

namespace tastiera::text {

// UTF-8 to UTF-16. A byte that does not begin a well-formed sequence (a stray continuation, a
// cut sequence, an over-long or surrogate form, a code point past U+10FFFF) becomes U+FFFD.
std::u16string Utf16FromUtf8(std::string_view utf8);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8FromUtf16(std::u16string_view utf16);

// Windows-1252 to UTF-16 (the five bytes 1252 leaves undefined map to the C1 controls of the
// same value, as Windows maps them).
std::u16string Utf16FromCp1252(std::string_view cp1252);

// A message of the program: Windows-1252 text in which paths (and whatever else the system
// gave as UTF-8) are UTF-8. Every well-formed UTF-8 sequence of two or more bytes is read as
// UTF-8, every other byte as Windows-1252. The program's Italian texts never hold a letter of
// Â..ô followed by one of the symbols 0x80..0xBF, the only Windows-1252 pairs this reads
// otherwise.
std::u16string Utf16FromMessage(std::string_view text);

// The same text as UTF-8 (for a Windows-1252 byte, its character).
std::string Utf8FromMessage(std::string_view text);

// The form of an absolute path that the system takes at any length: a drive path
// ("C:\a\b") of `longFrom` characters or more becomes "\\?\C:\a\b", a network path
// ("\\server\share\a") "\\?\UNC\server\share\a". Shorter paths, relative paths and paths that
// already have a "\\?\" or "\\.\" prefix are returned as they are. Forward slashes of a
// prefixed path become backslashes (the prefix turns off the system's own clean-up, which
// would otherwise do it); "." and ".." components are resolved for the same reason.
// 248 by default: CreateDirectory already refuses 248 characters, CreateFile 260.
std::u16string LongPathForm(std::u16string_view path, std::size_t longFrom = 248);

}  // namespace tastiera::text
