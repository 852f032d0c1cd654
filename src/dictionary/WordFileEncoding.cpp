#include "dictionary/WordFileEncoding.h"

#include "dictionary/WordList.h"

namespace tastiera {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The characters of Windows-1252's bytes 0x80..0x9F; the undefined five are the C1 controls
// of the same value.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

unsigned Byte(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// Reads one well-formed sequence at `i` and moves past it; false (and `i` unchanged) when the
// bytes there are not one.
bool NextCodePoint(std::string_view s, std::size_t& i, char32_t& cp) {
  const unsigned b0 = Byte(s, i);
  if (b0 < 0x80) {
    cp = b0;
    ++i;
    return true;
  }
  std::size_t length;
  unsigned low = 0x80, high = 0xBF;  // the range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    if (b0 == 0xE0) low = 0xA0;   // no overlong forms
    if (b0 == 0xED) high = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return false;
  }
  if (s.size() - i < length) return false;
  const unsigned b1 = Byte(s, i + 1);
  if (b1 < low || b1 > high) return false;
  char32_t value = (b0 & (0x7F >> length)) << 6 | (b1 & 0x3F);
  for (std::size_t k = 2; k < length; ++k) {
    const unsigned b = Byte(s, i + k);
    if (b < 0x80 || b > 0xBF) return false;
    value = value << 6 | (b & 0x3F);
  }
  cp = value;
  i += length;
  return true;
}

std::optional<char> Cp1252Byte(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (unsigned k = 0; k < 32; ++k) {
    if (kHighControls[k] == cp) return static_cast<char>(0x80 + k);
  }
  return std::nullopt;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | cp >> 6));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | cp >> 12));
    out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | cp >> 18));
    out.push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// UTF-16 text (after its byte-order mark) as UTF-8. An unpaired surrogate or a last odd byte
// becomes U+FFFD, which has no Windows-1252 form: its line is set aside, not disfigured.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  auto unit = [&](std::size_t i) -> char32_t {
    const unsigned a = Byte(bytes, i), b = Byte(bytes, i + 1);
    return bigEndian ? a << 8 | b : b << 8 | a;
  };
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    char32_t cp = unit(i);
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
    AppendUtf8(out, cp);
  }
  if (i < bytes.size()) AppendUtf8(out, 0xFFFD);
  return out;
}

bool HasHighByte(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

// The file without the NULs it ends in and the incomplete line they end (see the header).
std::string_view WithoutCutEnd(std::string_view bytes) {
  if (bytes.empty() || bytes.back() != '\0') return bytes;
  const std::size_t last = bytes.find_last_not_of('\0');
  if (last == std::string_view::npos) return bytes.substr(0, 0);
  const std::size_t lineEnd = bytes.rfind('\n', last);
  return bytes.substr(0, lineEnd == std::string_view::npos ? 0 : lineEnd + 1);
}

// True when a byte below 32 stands anywhere but in a line end (LF, or CR LF).
bool HasControlCharacters(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c >= 32 || c == '\n') continue;
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    return true;
  }
  return false;
}

}  // namespace

std::string WithoutControlCharacters(std::string_view bytes,
                                     std::vector<std::size_t>* repairedLines) {
  std::string out;
  out.reserve(bytes.size() + 16);
  std::size_t line = 1;
  bool lineRepaired = false;
  auto repaired = [&] {
    if (!lineRepaired && repairedLines) repairedLines->push_back(line);
    lineRepaired = true;
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '\n') {
      out.push_back(c);
      ++line;
      lineRepaired = false;
    } else if (c == '\r') {
      // A run of CRs, with or without the LF after it, is one line end: CR LF.
      std::size_t end = i;
      while (end < bytes.size() && bytes[end] == '\r') ++end;
      const bool lf = end < bytes.size() && bytes[end] == '\n';
      if (end - i > 1 || !lf) repaired();
      out += "\r\n";
      i = lf ? end : end - 1;
      ++line;
      lineRepaired = false;
    } else if (c == '\0') {
      repaired();
    } else if (u < 32) {
      repaired();
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  char32_t cp;
  while (i < bytes.size()) {
    if (!NextCodePoint(bytes, i, cp)) return false;
  }
  return true;
}

std::optional<std::string> Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  char32_t cp;
  while (i < utf8.size()) {
    if (!NextCodePoint(utf8, i, cp)) return std::nullopt;
    const auto b = Cp1252Byte(cp);
    if (!b) return std::nullopt;
    out.push_back(*b);
  }
  return out;
}

std::string Cp1252ToUtf8(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size() * 2);
  for (char c : cp1252) {
    const unsigned b = static_cast<unsigned char>(c);
    AppendUtf8(out, b >= 0x80 && b <= 0x9F ? kHighControls[b - 0x80] : b);
  }
  return out;
}

DecodedWordFile DecodeWordFile(std::string_view bytes) {
  DecodedWordFile file;
  bool marked = bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark;
  if (marked) bytes.remove_prefix(kByteOrderMark.size());
  // Notepad's "UTF-16 LE" and "UTF-16 BE": read as the same text in UTF-8.
  std::string fromUtf16;
  const std::string_view start = bytes.substr(0, 2);
  if (!marked && (start == "\xFF\xFE" || start == "\xFE\xFF")) {
    fromUtf16 = Utf16ToUtf8(bytes.substr(2), start == "\xFE\xFF");
    bytes = fromUtf16;
    marked = true;
  } else {
    const std::string_view whole = WithoutCutEnd(bytes);
    file.droppedTail = bytes.size() - whole.size();
    bytes = whole;
  }
  // NUL runs, lines ended by a CR alone, other control characters.
  std::string withoutControls;
  if (HasControlCharacters(bytes)) {
    withoutControls = WithoutControlCharacters(bytes, &file.repairedLines);
    bytes = withoutControls;
  }
  // A valid file of ASCII only has no multi-byte sequence: it reads the same either way.
  file.wasUtf8 = marked || (HasHighByte(bytes) && IsValidUtf8(bytes));
  std::vector<std::string> lines = ParseWordFile(bytes);
  file.entries.reserve(lines.size());
  for (std::size_t n = 0; n < lines.size(); ++n) {
    std::string& line = lines[n];
    // Only a line holding a byte >= 0x80 can read differently.
    if (HasHighByte(line) && IsValidUtf8(line)) {
      auto converted = Utf8ToCp1252(line);
      if (!converted) {
        file.setAside.push_back(std::move(line));
        file.setAsideLines.push_back(n + 1);
        continue;
      }
      if (file.wasUtf8) line = std::move(*converted);
    }
    file.entries.push_back(std::move(line));
  }
  file.canonical = !marked && !file.wasUtf8 && file.setAside.empty() && file.droppedTail == 0 &&
                   file.repairedLines.empty() && IsSerialisedWordFile(bytes);
  return file;
}

}  // namespace tastiera
