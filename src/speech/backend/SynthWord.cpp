// Word synthesis: the interjection, the word loop, pauses, accented finals and syllable
// segmentation.
#include <algorithm>

#include "speech/backend/SpeechEngine.h"
#include "speech/backend/VoiceFormat.h"

namespace tastiera::speech {

std::string TrimBlanks(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
  return s.substr(a, b - a);
}

std::string TrimLeftBlanks(const std::string& s) {
  std::size_t a = 0;
  while (a < s.size() && static_cast<unsigned char>(s[a]) <= ' ') ++a;
  return s.substr(a);
}

std::string UpperAscii(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  return s;
}

namespace {

// The interjection tokens: a space, six capitals, a space; the voice data gives each a soft,
// short non-word sound.
std::string Token(int k) { return std::string(" HMMHM") + char('A' + k - 1) + " "; }

// The digit the clock text offers, or `fallback`.
int ClockOffset(const std::string& t, int fallback) {
  if (t.empty()) return fallback;
  const char last = t.back();
  if (last >= '1' && last <= '9') return last - '0';
  if (last == 'M') {
    if (t.size() >= 4) {
      const char d = t[t.size() - 4];
      if (d >= '1' && d <= '9') return d - '0';
    }
    return 4;
  }
  return fallback;
}

// The accented final vowels (DOS and Windows code pages) and their plain capitals.
char PlainVowel(unsigned char c) {
  switch (c) {
    case 130: case 138: case 232: case 233: return 'E';
    case 133: case 224: return 'A';
    case 141: case 236: return 'I';
    case 149: case 242: return 'O';
    case 151: case 249: return 'U';
    default: return 0;
  }
}

std::int32_t ClampPos(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -(std::int64_t(1) << 30),
                                                            std::int64_t(kBufferCells)));
}

}  // namespace

bool SpeechEngine::ZeroCells(std::int64_t firstCell, std::int64_t cells) {
  if (cells <= 0) return true;
  const std::size_t at = std::size_t(firstCell) * voice::kCellBytes;
  const std::size_t bytes = std::size_t(cells) * voice::kCellBytes;
  if (firstCell < 0 || !st_.SampleBuffer.Fits(at, bytes)) {
    Report("Testo troppo lungo: il buffer della voce \xE8 pieno.");
    return false;
  }
  return st_.SampleBuffer.Zero(at, bytes);
}

void SpeechEngine::LayGapAfterUnits() {
  ZeroCells(st_.UnitEnd, std::int64_t(st_.GapSetting) + 1);
  st_.WritePos = ClampPos(std::int64_t(st_.UnitEnd) + st_.GapSetting + 1);
}

void SpeechEngine::LoadAndGap(int count) {
  st_.UnitEnd = LoadUnits(st_.WritePos, count);
  LayGapAfterUnits();
}

void SpeechEngine::Pause(char ch) {
  std::int64_t cells = 0;
  const std::int64_t gap = st_.GapSetting;
  const std::int64_t perGap = voice::PauseSamplesPerGap(ch);
  if (perGap > 0) cells = gap * perGap + 1;
  if (!ZeroCells(st_.WritePos, cells)) cells = 0;
  st_.UnitEnd = ClampPos(st_.WritePos + cells);
  LayGapAfterUnits();
}

void SpeechEngine::Interjection(std::string& text) {
  if (st_.callCounter >= 3) st_.callCounter = 0;
  if (st_.charTotal >= 300) st_.charTotal = 0;
  st_.charTotal = int(std::min<std::size_t>(std::size_t(st_.charTotal) + text.size(), 1 << 30));
  if (st_.callCounter < 3) ++st_.callCounter;
  if (!(st_.callCounter >= 3 || st_.charTotal >= 20) || text.empty() || text == "   . ") return;

  st_.boundaries.fill(0);
  int count = 0;
  bool seen = false;
  for (std::size_t i = 0; i < text.size() && count < 30; ++i) {
    if (text[i] != ' ') {
      seen = true;
    } else if (seen) {
      st_.boundaries[std::size_t(count++)] = int(i + 1);
    }
  }
  const int n = count ? count : 1;
  int chosen = 0;
  std::uniform_int_distribution<int> pick(1, n);
  for (int d = 0; d < n + 5; ++d) chosen = st_.boundaries[std::size_t(pick(rng_) - 1)];

  if (count <= 6) {
    bool build = false;
    for (int& a : st_.agreement) {
      ++a;
      if (a > 2) build = true;
    }
    if (build) {
      const int offset = ClockOffset(timeText ? timeText() : std::string(), 0);
      std::uniform_int_distribution<int> draw(0, 16);
      int k = 0;
      for (int tries = 0; tries < 1000 && (k < 1 || k > 18); ++tries) k = draw(rng_) + offset;
      if (k < 1 || k > 18) k = 1;
      st_.token = Token(k);
      st_.agreement.fill(0);
    }
    text.insert(std::size_t(std::max(chosen - 1, 0)), st_.token);
    st_.token.clear();
  }
}

// Every slot a word may use starts empty. A cut leaves the slot of a position where no
// syllable starts as it finds it, and the loader stops at an empty slot; a slot left by a longer
// earlier word would instead be played there, so what a word says would depend on what was said
// before it.
void SpeechEngine::ResetUnitSlots() {
  for (int k = 1; k <= kUnitSlots; ++k) st_.UnitList[std::size_t(k)] = UnitSlot{};
}

void SpeechEngine::Segment(std::string w) {
  static const char* const kMarks[] = {",", ";", ":", "\"", "?", "!", ".", "(", ")"};
  if (w <= " ") return;
  for (const char* m : kMarks) {
    if (w == m) return;
  }
  w = TrimBlanks(w);
  ResetUnitSlots();
  if (w.empty()) return;
  const int n = int(std::min<std::size_t>(w.size(), 255));
  w.resize(std::size_t(n));

  bool tooLong = false;
  auto setSlot = [&](int i, const std::string& name, std::int32_t code) {
    if (i < 1 || i > kUnitSlots) {
      tooLong = true;
      return;
    }
    st_.UnitList[std::size_t(i)] = UnitSlot{name.substr(0, kUnitNameMax), code};
  };
  const IndexTable& syl = st_.SyllableTable;
  const IndexTable& fin = st_.FinalTable;
  // Entries LetterIndex[L] .. LetterIndex[L + 1] of a table, inclusive.
  auto block = [](const IndexTable& t, int L, auto&& each) {
    const std::int64_t from = std::max<std::int64_t>(t.LetterIndex[std::size_t(L)], 1);
    const std::int64_t to = std::min<std::int64_t>(t.LetterIndex[std::size_t(L) + 1],
                                                   std::int64_t(t.names.size()) - 1);
    for (std::int64_t k = from; k <= to; ++k) each(k);
  };

  int c = 1, i = 1, start = 1, L = 1;
  std::string best, rest;
  auto endingCheck = [&](const std::string& piece) {
    int lf = L;
    if (!rest.empty()) {
      const unsigned char ch = static_cast<unsigned char>(rest[0]);
      if (ch >= 'A' && ch <= 'Z') lf = ch - 'A' + 1;
      if (ch >= 'a' && ch <= 'z') lf = 1;
    }
    L = lf;
    block(fin, L, [&](std::int64_t k) {
      if (fin.names[std::size_t(k)] == rest) {
        best = piece;
        setSlot(i, fin.codes[std::size_t(k)], kFolderFinal);
      }
    });
  };

  while (c <= n) {
    for (int e = 1; e <= n; ++e) {
      Pump();
      const std::string piece = w.substr(std::size_t(c - 1), std::size_t(e));
      std::string code;
      bool written = false;
      const Flag saved = st_.LookupFound;
      const auto symbol = FindInDb(piece, st_.SymbolDb);
      st_.LookupFound = saved;
      st_.SymbolName = symbol ? *symbol : std::string();
      if (symbol) {
        setSlot(i, *symbol, kFolderSymbol);
        written = true;
        ++i;
      }
      endingCheck(piece);
      if (!piece.empty()) {
        const unsigned char ch = static_cast<unsigned char>(piece[0]);
        if (ch >= 'A' && ch <= 'Z') L = ch - 'A' + 1;
        if (ch >= 'a' && ch <= 'z') L = 26;
        block(syl, L, [&](std::int64_t k) {
          if (syl.names[std::size_t(k)] == piece) {
            best = piece;
            start = c;
            written = true;
            code += syl.codes[std::size_t(k)];
          }
        });
      }
      if (written) setSlot(i, code, kFolderSyllable);
      rest = w.substr(std::size_t(start - 1), 30);
      endingCheck(piece);
    }
    c += int(best.size());
    ++i;
    if (best.empty()) break;
  }
  if (tooLong) {
    host_->SetWordStatus("parola troppo lunga: pronunciate le prime " +
                         std::to_string(kUnitSlots) + " parti");
  }
  const int count = n <= 1 ? 1 : std::min(i - 1, kUnitSlots);
  if (onSegmented) onSegmented(count);
  LoadAndGap(count);
}

std::optional<UnitSlot> SpeechEngine::WholeWordUnit(const std::string& word) {
  const Flag found = st_.LookupFound, notInTables = st_.NotInTables;
  const UnitSlot slot1 = st_.UnitList[1];
  std::optional<UnitSlot> unit;
  if (InList(word, st_.UserDb)) {
    unit = UnitSlot{word.substr(0, kUnitNameMax), kFolderUser};
  } else if (const int kind = ExceptionKind(word); kind != 0 && SpecialLookup(word, kind)) {
    unit = st_.UnitList[1];
  } else if (auto value = FindInDb(word, st_.WordDb)) {
    unit = UnitSlot{value->substr(0, kUnitNameMax), kFolderWordDb};
  } else if (const int k = WordTableEntry(st_.WordTable, word)) {
    unit = UnitSlot{st_.WordTable.Code(k), kFolderWordTable};
  }
  st_.LookupFound = found;
  st_.NotInTables = notInTables;
  st_.UnitList[1] = slot1;
  return unit;
}

std::int32_t SpeechEngine::SynthWord(const std::string& input) {
  std::string text = input;
  if (interjections) Interjection(text);

  Pump();
  st_.UnitEnd = 0;
  if (const std::size_t caret = text.find('^'); caret != std::string::npos) {
    text.insert(caret, " | ");
  }
  text = TrimLeftBlanks(text);
  if (text.empty()) text = " ";
  PrepareHeader(std::int64_t(st_.UnitEnd) + st_.WritePos);
  st_.WritePos = kFirstSampleCell;

  const std::size_t len = text.size();
  text.push_back('\0');
  auto at = [&](std::size_t p) -> char { return p >= 1 && p <= text.size() ? text[p - 1] : '\0'; };
  auto isSeparator = [](char ch) { return ch == ' ' || ch == '.' || ch == ',' || ch == ';'; };

  std::size_t p = 1;
  for (std::size_t pass = 0; pass <= len; ++pass) {
    // 1. the word: at least its first character, up to a separator or the end
    std::string word;
    bool last = false;
    for (;;) {
      if (at(p) == '\0') {
        last = true;
        break;
      }
      word += at(p);
      ++p;
      if (isSeparator(at(p))) break;
    }
    const std::size_t s = p;
    // 2. lone marks are looked up as words of their own
    if (word == "." || word == " ." || word == ". " || word == " . ") word = "PNTPNTT";
    if (word == "," || word == " ," || word == ", " || word == " , ") word = "VRGLVRGLL";
    // 3. the user's own recordings
    word = TrimLeftBlanks(word);
    if (InList(word, st_.UserDb)) {
      st_.UnitList[1] = UnitSlot{word.substr(0, kUnitNameMax), kFolderUser};
      LoadAndGap(1);
      p = s;
      continue;
    }
    // 4-6. exception lists and the pause of the word's last character
    const int kind = ExceptionKind(word);
    Pause(at(s - 1));
    if (kind != 0) {
      const std::string w = TrimBlanks(word);
      if (SpecialLookup(w, kind)) {
        LoadAndGap(1);
        host_->SetWordStatus("pc " + w);
        word.clear();
      } else {
        st_.NotInTables = 0;
      }
      p = s;
    } else {
      p = s + 1;
    }
    // 7-9. whole word, whole-word sample, syllables
    std::string w = TrimBlanks(word);
    if (w.empty()) w = " ";
    if (auto value = FindInDb(w, st_.WordDb)) {
      st_.UnitList[1] = UnitSlot{value->substr(0, kUnitNameMax), kFolderWordDb};
      LoadAndGap(1);
    } else if (const int k = WordTableEntry(st_.WordTable, w)) {
      st_.UnitList[1] = UnitSlot{st_.WordTable.Code(k), kFolderWordTable};
      LoadAndGap(1);
    } else if (w != " " && w > " ") {
      if (const char v = PlainVowel(static_cast<unsigned char>(w.back()))) {
        w.back() = v;
        w += '\'';
      }
      Segment(TrimBlanks(w));
    }
    if (last) break;
  }
  return st_.WritePos;
}

}  // namespace tastiera::speech
