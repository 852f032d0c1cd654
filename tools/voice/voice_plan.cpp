#include "voice_plan.h"

#include <cstring>

namespace voice {

namespace {

bool IsVowel(char c) { return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U'; }

// Windows-1252 bytes of the code points 0x80..0x9F that it places there.
struct HighMap {
  unsigned cp;
  unsigned char byte;
};
const HighMap kHigh[] = {{0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84},
                         {0x2026, 0x85}, {0x2020, 0x86}, {0x2021, 0x87}, {0x02C6, 0x88},
                         {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
                         {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93},
                         {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97},
                         {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
                         {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F}};

// Plain vowel of an accented Windows-1252 vowel, or 0.
char PlainVowel(unsigned char c) {
  switch (c) {
    case 0xC0: case 0xC1: case 0xE0: case 0xE1: return 'A';
    case 0xC8: case 0xC9: case 0xE8: case 0xE9: return 'E';
    case 0xCC: case 0xCD: case 0xEC: case 0xED: return 'I';
    case 0xD2: case 0xD3: case 0xF2: case 0xF3: return 'O';
    case 0xD9: case 0xDA: case 0xF9: case 0xFA: return 'U';
    default: return 0;
  }
}

bool IsOnset(const std::string& k) {
  static const char* const kPairs[] = {"PR", "BR", "TR", "DR", "CR", "GR", "FR", "VR", "PL",
                                       "BL", "CL", "GL", "FL", "CH", "GH", "GN", "SC"};
  if (k.size() <= 1) return true;
  for (const char* p : kPairs)
    if (k == p) return true;
  // s followed by a consonant cluster that can itself begin a syllable: sta, stra, sfr, sch.
  return k[0] == 'S' && k.size() <= 4 && IsOnset(k.substr(1));
}

}  // namespace

std::string Utf8ToCp1252(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    unsigned cp = 0;
    size_t len = 1;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0 && i + 1 < s.size()) {
      cp = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
      len = 2;
    } else if ((b & 0xF0) == 0xE0 && i + 2 < s.size()) {
      cp = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
           (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
      len = 3;
    } else {
      cp = '?';
      len = (b & 0xF8) == 0xF0 ? 4 : 1;
    }
    i += len;
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      out += static_cast<char>(cp);
      continue;
    }
    char c = '?';
    for (const HighMap& h : kHigh)
      if (h.cp == cp) c = static_cast<char>(h.byte);
    out += c;
  }
  return out;
}

std::vector<std::string> ReaderPieces(const std::string& word) {
  std::vector<std::string> pieces;
  std::string cur;
  auto flush = [&] {
    if (!cur.empty()) pieces.push_back(cur);
    cur.clear();
  };
  for (char ch : word) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (char v = PlainVowel(c)) {
      cur += v;
      cur += '\'';
      flush();
    } else if (c == '\'') {
      cur += '\'';
      flush();
    } else if (c >= 'a' && c <= 'z') {
      cur += static_cast<char>(c - 'a' + 'A');
    } else {
      cur += ch;
    }
  }
  flush();
  return pieces;
}

std::vector<std::string> SyllableUnits(const std::string& w) {
  std::vector<std::string> units;
  const size_t n = w.size();
  size_t i = 0;
  while (i < n) {
    size_t j = i;
    while (j < n && !IsVowel(w[j]) && w[j] != '\'') ++j;
    const std::string cons = w.substr(i, j - i);
    if (j == n || w[j] == '\'') {
      // No vowel follows: every consonant stands alone; an apostrophe joins the last unit.
      for (char c : cons) units.push_back(std::string(1, c));
      if (j < n) {
        if (units.empty()) units.push_back("");
        units.back() += '\'';
      }
      i = j + 1;
      continue;
    }
    size_t s = 0;
    while (!IsOnset(cons.substr(s))) ++s;
    for (size_t k = 0; k < s; ++k) units.push_back(std::string(1, cons[k]));
    // The nucleus: one vowel, or two where exactly two vowels stand together (pia, cuo).
    size_t e = j + 1;
    if (e < n && IsVowel(w[e]) && !(e + 1 < n && IsVowel(w[e + 1]))) ++e;
    std::string unit = cons.substr(s) + w.substr(j, e - j);
    if (e < n && w[e] == '\'') {
      unit += '\'';
      ++e;
    }
    units.push_back(unit);
    i = e;
  }
  return units;
}

void IndexTable::Add(const std::string& key, const std::string& code) {
  if (byKey.count(key)) return;
  entries.emplace_back(key, code);
  byKey[key] = code;
}

const std::string* IndexTable::Find(const std::string& key) const {
  auto it = byKey.find(key);
  return it == byKey.end() ? nullptr : &it->second;
}

Segmentation Segment(const std::string& w, const IndexTable& syllables,
                     const IndexTable& endings) {
  // Slots as the engine fills them; index 0 unused. Empty key = empty slot.
  std::vector<Unit> slots(w.size() + 2);
  const size_t n = w.size();
  size_t c = 1, i = 1, start = 1;
  std::string best, rest;
  auto endingCheck = [&](const std::string& piece) {
    if (!rest.empty() && endings.Find(rest)) {
      best = piece;
      slots[i] = Unit{2, rest};
    }
  };
  while (c <= n) {
    for (size_t e = 1; e <= n; ++e) {
      const std::string piece = w.substr(c - 1, e);
      endingCheck(piece);
      if (!piece.empty() && syllables.Find(piece)) {
        best = piece;
        start = c;
        slots[i] = Unit{1, piece};
      }
      rest = w.substr(start - 1, 30);
      endingCheck(piece);
    }
    c += best.size();
    ++i;
    if (best.empty()) break;
  }
  Segmentation out;
  size_t count = n <= 1 ? 1 : i - 1;
  out.complete = count <= 40;
  for (size_t k = 1; k <= count; ++k) {
    if (slots[k].key.empty()) {
      out.complete = false;
      break;
    }
    out.units.push_back(slots[k]);
  }
  return out;
}

}  // namespace voice
