#include "speech/frontend/Reader.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>

#include "platform/Platform.h"
#include "speech/frontend/Numbers.h"
#include "speech/frontend/Punctuation.h"
#include "speech/frontend/SpeechBackend.h"

// [SECTION] index
//   normalisation pass ........ NormalizeText
//   filler words .............. FillerDraw
//   phrase building ........... TextReader::BuildPhrases (acronym scan, numbers, phrase ends)
//   speaking loop ............. TextReader::ReadText

namespace tastiera {

namespace {

constexpr unsigned char kLeftSingleQuote = 145;
constexpr unsigned char kRightSingleQuote = 146;
constexpr unsigned char kEllipsis = 133;
constexpr unsigned char kDegree = 176;
constexpr unsigned char kRightGuillemet = 187;

// The plain vowel of an accented vowel that the normalisation rewrites, or 0.
char PlainVowel(unsigned char c) {
  switch (c) {
    case 192: case 193: case 224: case 225: return 'a';
    case 200: case 201: case 232: case 233: return 'e';
    case 204: case 236: case 237: return 'i';
    case 210: case 211: case 242: case 243: return 'o';
    case 217: case 218: case 249: case 250: return 'u';
    default: return 0;
  }
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsVowelLetter(unsigned char c) {
  switch (c) {
    case 'A': case 'E': case 'I': case 'O': case 'U':
    case 'a': case 'e': case 'i': case 'o': case 'u': return true;
    default: return false;
  }
}
bool HasLowerCase(const std::string& s) { return s != UpperAscii(s); }
bool HasUpperCase(const std::string& s) { return s != LowerAscii(s); }

}  // namespace

// [SECTION] normalisation pass ---------------------------------------------------------------

std::string NormalizeText(const std::string& working) {
  std::string out;
  out.reserve(working.size() + working.size() / 2);
  bool quoteOpen = false;
  for (std::size_t i = 0; i + 1 < working.size(); ++i) {
    const auto c = static_cast<unsigned char>(working[i]);
    const auto n = static_cast<unsigned char>(working[i + 1]);
    if (const char vowel = PlainVowel(c)) {
      out += vowel;
      out += '\'';
      if (n == '.' || n == '!' || n == '?') {
        out += '.';
        ++i;
      }
      out += ' ';
      continue;
    }
    switch (c) {
      case 11:
        out += ' ';
        break;
      case ' ':
        out += ' ';
        if (n == '\'' || n == kLeftSingleQuote) {
          ++i;
          quoteOpen = true;
        } else if (n == ' ') {
          ++i;  // runs of spaces are halved
        }
        break;
      case '\'':
        if (quoteOpen) {
          out += "  ";
          quoteOpen = false;
        } else if (i == 0) {
          out += "  ";
          quoteOpen = true;
        } else {
          out += '\'';  // an elision keeps its apostrophe
        }
        break;
      case kRightSingleQuote:
        if (quoteOpen) {
          out += "  ";
          quoteOpen = false;
        } else {
          out += '\'';
        }
        break;
      case '(': case '[': case '{':
        out += ",  ";
        if (n == '\'' || n == kLeftSingleQuote) {
          ++i;
          quoteOpen = true;
        }
        break;
      case ')': case ']': case '}':
        out += "  ";
        break;
      case kEllipsis:
        out += ";;";
        break;
      case 147: case 148: case 171: case kRightGuillemet:
        out += ",  ";
        break;
      case 191:
        out += "?  ";
        break;
      default:
        out += static_cast<char>(c);
        break;
    }
  }
  return out;
}

// [SECTION] filler words ---------------------------------------------------------------------

FillerDraw::FillerDraw(std::function<std::string()> timeText, std::uint32_t seed)
    : timeText_(std::move(timeText)), random_(seed) {}

FillerDraw FillerDraw::FromClock() {
  auto timeText = [] {
    const std::time_t now = std::time(nullptr);
    char buf[16] = {};
    if (const std::tm* local = std::localtime(&now)) std::strftime(buf, sizeof buf, "%H:%M:%S", local);
    return std::string(buf);
  };
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  return FillerDraw(timeText, static_cast<std::uint32_t>(ticks));
}

std::string FillerDraw::Next(int& offset) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVXYZ";  // no W
  const std::string t = timeText_ ? timeText_() : std::string();
  if (!t.empty()) {
    const char last = t.back();
    if (last >= '1' && last <= '9') {
      offset = last - '0';
    } else if (last == 'M') {
      // A 12-hour format ("10:30:45 PM"): the last digit of the seconds.
      const char d = t.size() >= 4 ? t[t.size() - 4] : 0;
      offset = d >= '1' && d <= '9' ? d - '0' : 4;
    }
  }
  int k = 0;
  do {
    k = static_cast<int>(random_() % 24) + offset;
  } while (k < 1 || k > 25);
  return std::string(3, kLetters[k - 1]) + " ";
}

// [SECTION] reader ---------------------------------------------------------------------------

TextReader::TextReader(IMessagePump& pump, ISpeechBackend& backend, const std::uint8_t& spellingOn)
    : PhraseList(kPhraseSlots + 1),
      pump_(pump),
      backend_(&backend),
      spellingOn_(spellingOn),
      filler_(FillerDraw::FromClock()) {}

bool TextReader::Step(std::uint64_t reading) {
  pump_.StepMessages();
  return !Superseded(reading);
}

bool TextReader::BuildPhrases(std::string& text, std::uint64_t reading) {
  ISpeechBackend& be = *backend_;
  const long long size = static_cast<long long>(text.size());
  const long long last = size - 1;
  auto at = [&](long long k) -> unsigned char {
    return k >= 0 && k < size ? static_cast<unsigned char>(text[k]) : 0;
  };
  const CharStep step = [this] { pump_.StepMessages(); };

  long long p = -1;  // just before the first character
  do {
    std::string phrase;
    bool ended = false;
    while (!ended) {
      // 1. The phrase as it was before this character (phrases only grow, so its length says it).
      std::size_t before = phrase.size();
      ++p;
      if (!Step(reading)) return false;
      const long long cPos = p;
      // 2. Intake, with the acronym scan for anything without lower-case letters.
      std::string m = MarkSymbol(at(p), be);
      if (m != " " && !HasLowerCase(m)) {
        bool hasVowel = false;
        std::vector<std::string> letters;
        for (;;) {
          const unsigned char ch = at(p);
          m = MarkSymbol(ch, be);
          if (ch == 'A' || ch == 'E' || ch == 'I' || ch == 'O' || ch == 'U') hasVowel = true;
          if (m == ".") {  // dots between capitals are passed over
            ++p;
            m = MarkSymbol(at(p), be);
          }
          if (IsDigit(at(p)) || !HasUpperCase(m)) break;
          letters.push_back(m);
          ++p;
        }
        const std::size_t count = letters.size();
        if (count == 1) {
          // A capitalised word or a lone capital: taken like any other character.
          --p;
          m = MarkSymbol(at(p), be);
        } else if (count >= 2 && hasVowel) {
          // A word in capitals is read as a word.
          p = cPos;
          for (;;) {
            m = MarkSymbol(at(p), be);
            if (m == " " || !HasUpperCase(m)) break;
            phrase += m;
            before = phrase.size();  // so a number right after the word does not take it away
            ++p;
          }
        } else if (count >= 2 && count <= 7) {
          // An acronym is spelled letter by letter.
          for (const std::string& letter : letters) {
            phrase += LetterName(letter);
            before = phrase.size();
          }
        }
        // Eight or more capitals without a vowel are left out.
      }
      if (m == std::string(1, '\0')) {
        phrase += ' ';
      } else if (m == "\x8a") {
        phrase += "e' ";  // the grave-accented e and u of the DOS character set
      } else if (m == "\x97") {
        phrase += "u' ";
      } else if (m == "-") {
      } else if (m == "\r") {
        ++p;  // the line feed
        phrase += ' ';
      } else {
        phrase += m;
      }

      // 3. A digit run becomes number words.
      bool decimalComma = false;
      bool afterOrdinal = false;
      if (IsDigit(at(p))) {
        phrase.resize(before);
        std::string digits;
        std::string zeroPrefix;
        int dots = 0;
        for (;;) {
          digits += static_cast<char>(at(p));
          if (digits.find_first_not_of('0') == std::string::npos) zeroPrefix = ZeroPrefix(digits.size());
          ++p;
          int spaces = 0;
          while (at(p) == ' ') {
            ++p;
            ++spaces;
          }
          if (spaces > 0) break;
          if (at(p) == '.') {  // a thousands separator, and the spaces after it
            ++p;
            ++dots;
            while (at(p) == ' ') {
              ++p;
              ++dots;
            }
          }
          if (dots < 4 && IsDigit(at(p))) continue;
          break;
        }
        if (MarkSymbol(at(p), be) == std::string(1, static_cast<char>(kDegree))) {
          phrase += ReadNumber(digits, zeroPrefix, true, false);
          ++p;
          afterOrdinal = true;
        } else {
          decimalComma = at(p) == ',';
          phrase += ReadNumber(digits, zeroPrefix, false, decimalComma);
          if (!decimalComma) --p;  // the phrase end test sees the number's last character
        }
      }

      // 4. Phrase end test.
      const unsigned char c = at(p);
      const unsigned char n = at(p + 1);
      const bool closer = c == ' ' || c == '"' || c == '\'' || c == ')' || c == ']' || c == '}' ||
                          c == kRightGuillemet || IsVowelLetter(c);
      if (closer && n == '.') {
        phrase += static_cast<char>(c);  // a sentence-final vowel is doubled: "Ciaoo"
        ended = true;
        p += 1;
      } else if (c == '.' && n == '.') {
        text[static_cast<std::size_t>(p + 1)] = ' ';
        ended = true;
        p += 2;
      } else if (c == '?' || c == '!' || c == ',' || p >= last) {
        ended = true;
        if (!decimalComma) p += 1;  // fractional digits begin the next phrase
      } else if (afterOrdinal) {
        --p;  // the character after "°" is handled like any other
      }
    }
    // 5. The phrase is cleaned and stored.
    std::string cleaned = StripPhrase(phrase, step);
    if (Superseded(reading)) return false;
    if (PhraseIndex > kPhraseSlots) break;
    PhraseList[static_cast<std::size_t>(PhraseIndex)] = std::move(cleaned);
    ++PhraseIndex;
    if (PhraseIndex > kPhraseSlots) break;  // the list is full: the rest is not read
  } while (p < last);
  return true;
}

bool TextReader::Superseded(std::uint64_t reading) const {
  return readings_ != reading || pump_.InputWaiting();
}

void TextReader::ReadText(const std::string& given) {
  if (given.empty()) return;
  if (running_ || !pump_.InsideTouch()) {
    ReadNow(given, false, false);
    return;
  }
  ++requests_;
  // The sound is cut at the touch, as a reading would cut it.
  backend_->ClosePlayer();
  afterTouch_ = given;
  pump_.RunAfterTouches([this] {
    if (!afterTouch_) return;
    std::string text = std::move(*afterTouch_);
    afterTouch_.reset();
    ReadNow(text, true, true);  // the player was closed when the text was handed over
  });
}

void TextReader::ReadNow(const std::string& given, bool counted, bool playerClosedFirst) {
  if (!counted) ++requests_;
  if (running_) {
    // Called from inside the running reading (a key touched while it let the message loop
    // run): the sound is cut now, the running reading stops at its next step and reads this
    // text in its place when control comes back to it. Reading it here, one level deeper on
    // the stack at every touch, would overflow the stack when touches keep coming faster than
    // a key's name is spoken.
    ++readings_;
    backend_->ClosePlayer();
    next_ = given;
    return;
  }
  struct Running {
    TextReader& r;
    explicit Running(TextReader& reader) : r(reader) { r.running_ = true; }
    ~Running() {
      r.running_ = false;
      r.next_.reset();
    }
  } running(*this);
  std::string text = given;
  bool playerClosed = playerClosedFirst;
  for (;;) {
    ReadOne(text, playerClosed);
    if (!next_) break;
    text = std::move(*next_);
    next_.reset();
    playerClosed = true;  // closed by the call that handed the text over
  }
}

void TextReader::ReadOne(const std::string& given, bool playerClosed) {
  // Step 0. This reading now owns the phrase list; an older one sees it and stops.
  const std::uint64_t reading = ++readings_;
  std::string working = given + " ";
  for (std::int32_t i = 1; i <= kSlotsEmptied; ++i) PhraseList[static_cast<std::size_t>(i)].clear();
  if (!playerClosed) backend_->ClosePlayer();
  PhraseIndex = 1;

  // Step 1 runs without a break; step 2 lets the message loop run at every character.
  std::string text = NormalizeText(working);
  if (!BuildPhrases(text, reading)) return;

  // Step 3. The speaking loop.
  const std::int32_t count = PhraseIndex - 1;
  int fillerOffset = 0;
  const CharStep step = [this] { pump_.StepMessages(); };
  for (PhraseIndex = 1; PhraseIndex <= count; ++PhraseIndex) {
    if (!Step(reading)) return;
    const std::string t =
        SpacePunctuation(PhraseList[static_cast<std::size_t>(PhraseIndex)], *backend_, step);
    if (Superseded(reading)) return;
    if (t.empty()) continue;
    std::string u = UpperAscii(t);
    pump_.Sleep(backend_->WordPause() / 2);
    if (Superseded(reading)) return;
    if (u == " ") {
      u = filler_.Next(fillerOffset);
    } else if (u == "LL") {
      u = "lll ";
    }
    backend_->SynthWord(u);
    if (Superseded(reading)) return;
    if (spellingOn_ == 1) {
      const long long size = static_cast<long long>(backend_->UnitEnd()) + backend_->WritePos();
      backend_->PlayBuffer(static_cast<std::int32_t>(
          std::clamp<long long>(size, 0, std::numeric_limits<std::int32_t>::max())));
      if (Superseded(reading)) return;
    }
  }
}

}  // namespace tastiera
