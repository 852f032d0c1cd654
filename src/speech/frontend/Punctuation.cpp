#include "speech/frontend/Punctuation.h"

#include "speech/frontend/SpeechBackend.h"

namespace tastiera {

namespace {

const char* const kLetterNames[26] = {
    " a ",  " bi ",    " ci ",    " di ",   " e ",    " effe ", " gi ",       " acca ", " i ",
    " gei ", " cappa ", " elle ", " emme ", " enne ", " o ",    " pi ",       " cu ",   " erre ",
    " esse ", " ti ",   " u ",     " vi ",   " doppiavu ", " ics ", " ipsilon ", " zeta ",
};

}  // namespace

std::string UpperAscii(std::string s) {
  for (char& ch : s) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return s;
}

std::string LowerAscii(std::string s) {
  for (char& ch : s) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return s;
}

std::string MarkSymbol(unsigned char c, ISpeechBackend& backend) {
  const std::uint8_t before = backend.LookupFound();
  backend.SetLookupFound(0);
  const char mapped = c == '^' ? '|' : c == '_' ? ' ' : static_cast<char>(c);
  const std::string key(1, mapped);
  const std::optional<std::string> name = backend.FindSymbol(key);
  if (name) {
    backend.SetSymbolName(*name);
    backend.SetLookupFound(1);
    return " " + key + " ";
  }
  backend.SetSymbolName("");
  backend.SetLookupFound(before);
  return key;
}

std::string StripPhrase(const std::string& phrase, const CharStep& step) {
  std::string out;
  out.reserve(phrase.size());
  for (const char ch : phrase) {
    if (step) step();
    const auto u = static_cast<unsigned char>(ch);
    if (ch != '-' && u >= 32) out += ch;
  }
  return out;
}

std::string SpacePunctuation(const std::string& phrase, ISpeechBackend& backend,
                             const CharStep& step) {
  const std::string text = phrase + " ";  // look-ahead only
  std::string out;
  bool afterMark = false;
  auto token = [&](char mark) {
    out += "  ";
    out += mark;
    out += ' ';
    afterMark = true;
  };
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (step) step();
    const char c = text[i];
    const char n = text[i + 1];
    switch (c) {
      case ' ':
        if (n >= '0' && n <= '9') {
          out += "  - ";
          afterMark = true;
        } else if (n == ',' || n == '.') {
          // a space before a comma or a period always goes
        } else if (!afterMark) {
          out += ' ';
        }
        break;
      case '\'':
        if (backend.NotInTables() == 1) {
          out += '\'';
        } else {
          out += '\'';
          backend.SetTextToApostrophe(out);
          out += ' ';
        }
        afterMark = true;
        break;
      case '!': case '"': case '(': case ')': case ',': case '-':
      case '.': case ':': case ';': case '?':
        token(c);
        break;
      case '~':
        break;
      default:
        out += c;
        afterMark = false;
        break;
    }
  }
  return out;
}

std::string LetterName(const std::string& letter) {
  if (letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'Z') return kLetterNames[letter[0] - 'A'];
  return "";
}

}  // namespace tastiera
