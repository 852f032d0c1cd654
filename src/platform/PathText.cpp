#include "platform/PathText.h"

#include <vector>

namespace tastiera::text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Characters of Windows-1252 bytes 0x80..0x9F (the undefined ones keep their own value).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t Cp1252Char(unsigned char b) {
  return b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b);
}

// The length of the well-formed UTF-8 sequence at `at` and its code point, or 0 when the
// bytes there are no such sequence (a lone ASCII byte counts as one).
std::size_t DecodeOne(std::string_view s, std::size_t at, char32_t* cp) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[at + i]); };
  const unsigned char lead = b(0);
  if (lead < 0x80) {
    *cp = lead;
    return 1;
  }
  std::size_t n;
  char32_t value;
  unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    value = lead & 0x0F;
    if (lead == 0xE0) lo = 0xA0;  // over-long
    if (lead == 0xED) hi = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    value = lead & 0x07;
    if (lead == 0xF0) lo = 0x90;  // over-long
    if (lead == 0xF4) hi = 0x8F;  // past U+10FFFF
  } else {
    return 0;
  }
  if (at + n > s.size()) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    const unsigned char c = b(i);
    if (i == 1 ? (c < lo || c > hi) : (c < 0x80 || c > 0xBF)) return 0;
    value = (value << 6) | (c & 0x3F);
  }
  *cp = value;
  return n;
}

void PutUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += char16_t(cp);
  } else {
    cp -= 0x10000;
    out += char16_t(0xD800 + (cp >> 10));
    out += char16_t(0xDC00 + (cp & 0x3FF));
  }
}

void PutUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::u16string Utf16FromUtf8(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t cp;
    const std::size_t n = DecodeOne(utf8, at, &cp);
    PutUtf16(out, n ? cp : kReplacement);
    at += n ? n : 1;
  }
  return out;
}

std::string Utf8FromUtf16(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t cp = utf16[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[++i] - 0xDC00);
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    PutUtf8(out, cp);
  }
  return out;
}

std::u16string Utf16FromCp1252(std::string_view cp1252) {
  std::u16string out;
  out.reserve(cp1252.size());
  for (const char c : cp1252) out += Cp1252Char(static_cast<unsigned char>(c));
  return out;
}

std::u16string Utf16FromMessage(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    char32_t cp;
    const std::size_t n = DecodeOne(text, at, &cp);
    if (n) {
      PutUtf16(out, cp);
      at += n;
    } else {
      out += Cp1252Char(static_cast<unsigned char>(text[at++]));
    }
  }
  return out;
}

std::string Utf8FromMessage(std::string_view text) { return Utf8FromUtf16(Utf16FromMessage(text)); }

std::u16string LongPathForm(std::u16string_view path, std::size_t longFrom) {
  const auto isSlash = [](char16_t c) { return c == u'\\' || c == u'/'; };
  const auto isLetter = [](char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
  };
  const bool drive = path.size() >= 3 && isLetter(path[0]) && path[1] == u':' && isSlash(path[2]);
  const bool unc = path.size() >= 3 && isSlash(path[0]) && isSlash(path[1]) && path[2] != u'?' &&
                   path[2] != u'.' && !isSlash(path[2]);
  if (path.size() < longFrom || !(drive || unc)) return std::u16string(path);

  // The components after the root, with "." dropped and ".." taking back the one before
  // (never the root: "C:\.." is "C:\", as the system reads it).
  const std::size_t rootEnd = drive ? 3 : 2;
  std::vector<std::u16string_view> parts;
  std::size_t kept = 0;  // a network path's server and share are never taken back
  for (std::size_t at = rootEnd; at <= path.size();) {
    std::size_t end = at;
    while (end < path.size() && !isSlash(path[end])) ++end;
    const std::u16string_view part = path.substr(at, end - at);
    if (part == u"..") {
      if (parts.size() > kept) parts.pop_back();
    } else if (!part.empty() && part != u".") {
      parts.push_back(part);
      if (unc && parts.size() <= 2) kept = parts.size();
    }
    at = end + 1;
  }
  std::u16string out =
      drive ? std::u16string(u"\\\\?\\") + path[0] + u":" : std::u16string(u"\\\\?\\UNC");
  for (const std::u16string_view part : parts) {
    out += u'\\';
    out += part;
  }
  if (drive && parts.empty()) out += u'\\';
  // A folder named with a final separator keeps it.
  if (!parts.empty() && isSlash(path.back())) out += u'\\';
  return out;
}

}  // namespace tastiera::text
