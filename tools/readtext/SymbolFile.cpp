#include "SymbolFile.h"

namespace tastiera::tools {

SymbolFile ParseSymbolFile(const std::string& bytes, const std::string& name) {
  SymbolFile f;
  std::size_t start = 0;
  int lineNo = 0;
  while (start <= bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++lineNo;
    start = end + 1;
    if (line.empty()) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 >= line.size()) {
      f.problems.push_back(name + ", riga " + std::to_string(lineNo) +
                           ": serve una riga chiave=valore (almeno un carattere prima e dopo il "
                           "segno =); riga ignorata");
      continue;
    }
    const std::string key = line.substr(0, eq).substr(0, 17);
    const std::string value = line.substr(eq + 1).substr(0, 9);
    f.symbols.emplace(key, value);  // the first line of a key keeps its value
  }
  return f;
}

std::string CEscape(const std::string& bytes) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  bool afterHex = false;
  for (const char ch : bytes) {
    const auto u = static_cast<unsigned char>(ch);
    const bool hexDigit = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
    if (afterHex && hexDigit) out += "\"\"";
    afterHex = false;
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default:
        if (u >= 32 && u < 127) {
          out += ch;
        } else {
          out += "\\x";
          out += kHex[u >> 4];
          out += kHex[u & 15];
          afterHex = true;
        }
    }
  }
  return out;
}

bool Utf8ToWindows1252(const std::string& utf8, std::string* out) {
  // Code points of the bytes 0x80..0x9F (0 where Windows-1252 has no character).
  static const unsigned kHigh[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  out->clear();
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    unsigned cp = 0;
    int extra = 0;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07;
      extra = 3;
    } else {
      return false;
    }
    if (i + extra >= utf8.size()) return false;  // cut short
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(utf8[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    i += 1 + extra;
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      *out += static_cast<char>(cp);
      continue;
    }
    bool found = false;
    for (unsigned k = 0; k < 32; ++k) {
      if (kHigh[k] != 0 && kHigh[k] == cp) {
        *out += static_cast<char>(0x80 + k);
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}

}  // namespace tastiera::tools
