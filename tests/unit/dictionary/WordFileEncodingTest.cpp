// Recognising a word file saved in UTF-8 (today's Notepad) and reading it as the same words.
#include <gtest/gtest.h>

#include "dictionary/WordFileEncoding.h"
#include "dictionary/WordList.h"

namespace tastiera {
namespace {

using Lines = std::vector<std::string>;

TEST(WordFileEncoding, DecodesUtf8AndLeavesWindows1252AsItIs) {
  const struct {
    const char* what;
    std::string bytes;
    Lines entries;
    Lines setAside;
    std::vector<std::size_t> lines;
    bool utf8;
  } cases[] = {
      {"empty file", "", {""}, {}, {}, false},
      {"ASCII only", "CASA \r\nMARE \r\n", {"CASA ", "MARE "}, {}, {}, false},
      {"Windows-1252 accents", "CITT\xC0 \r\nperch\xE9 \r\n\xF2", {"CITT\xC0 ", "perch\xE9 ", "\xF2"},
       {}, {}, false},
      // "Ã" and a no-break space: valid UTF-8 by chance in a line, but the file is not.
      {"Windows-1252 line that looks like UTF-8", "\xC3\xA0 \r\nperch\xE9\r\n",
       {"\xC3\xA0 ", "perch\xE9"}, {}, {}, false},
      {"UTF-8 without a mark", "CITT\xC3\x80 \r\ncitt\xC3\xA0 \r\n", {"CITT\xC0 ", "citt\xE0 "}, {},
       {}, true},
      {"UTF-8 with a mark", "\xEF\xBB\xBFPERCH\xC3\x89 \r\n\xC3\xB2\xC3\xB9", {"PERCH\xC9 ", "\xF2\xF9"},
       {}, {}, true},
      {"a mark and ASCII", "\xEF\xBB\xBF" "CASA\r\n", {"CASA"}, {}, {}, true},
      {"a mark alone", "\xEF\xBB\xBF", {""}, {}, {}, true},
      {"euro sign, quote, C1 control", "\xE2\x82\xAC \xE2\x80\x99\xC2\x81\n", {"\x80 \x92\x81"}, {}, {},
       true},
      {"a lone CR ends its line", "a\rb\xC3\xA0\n", {"a", "b\xE0"}, {}, {}, true},
      {"characters without a Windows-1252 form", "CASA \r\nPI\xC5\x81KA \r\nMARE \r\nok \xF0\x9F\x98\x80\r\n",
       {"CASA ", "MARE "}, {"PI\xC5\x81KA ", "ok \xF0\x9F\x98\x80"}, {2, 4}, true},
      {"a set-aside line in a Windows-1252 file", "CITT\xC0 \r\nPI\xC5\x81KA \r\n", {"CITT\xC0 "},
       {"PI\xC5\x81KA "}, {2}, false},
      {"every line set aside", "\xC5\x81\r\n", {}, {"\xC5\x81"}, {1}, true},
      {"a mark, then a Windows-1252 line", "\xEF\xBB\xBF" "CITT\xC3\xA0\r\nperch\xE9\r\n",
       {"CITT\xE0", "perch\xE9"}, {}, {}, true},
      {"overlong form", "\xC0\xAF\n", {"\xC0\xAF"}, {}, {}, false},
      {"surrogate", "\xED\xA0\x80\n", {"\xED\xA0\x80"}, {}, {}, false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", {"\xF4\x90\x80\x80"}, {}, {}, false},
      {"cut sequence at the end", "citt\xC3", {"citt\xC3"}, {}, {}, false},
      {"UTF-16 LE", std::string("\xFF\xFE" "C\0\xE0\0 \0\r\0\n\0A\0\x41\x01\n\0", 18), {"C\xE0 "},
       {"A\xC5\x81"}, {2}, true},
      {"UTF-16 BE with a pair", std::string("\xFE\xFF\0o\0k\xD8\x3D\xDE\x00\0\n\0\xE8", 14),
       {"\xE8"}, {"ok\xF0\x9F\x98\x80"}, {1}, true},
      {"UTF-16 with a lone surrogate and an odd byte", std::string("\xFF\xFE\x00\xDCx", 5), {},
       {"\xEF\xBF\xBD\xEF\xBF\xBD"}, {1}, true},
  };
  for (const auto& c : cases) {
    const DecodedWordFile file = DecodeWordFile(c.bytes);
    EXPECT_EQ(file.entries, c.entries) << c.what;
    EXPECT_EQ(file.setAside, c.setAside) << c.what;
    EXPECT_EQ(file.setAsideLines, c.lines) << c.what;
    EXPECT_EQ(file.wasUtf8, c.utf8) << c.what;
  }
}

TEST(WordFileEncoding, AWindows1252FileWithAccentsReadsAsParseWordFileReadsIt) {
  // Italian words as the program writes them: an accented letter is followed by a letter or
  // the blank, never by a UTF-8 continuation byte.
  const std::string bytes = "PERCH\xC9 \r\nCITT\xC0 \r\n\xE8 \r\nVIRT\xD9 \r\npi\xF9\r\nCASA \r\n";
  const DecodedWordFile file = DecodeWordFile(bytes);
  EXPECT_FALSE(file.wasUtf8);
  EXPECT_EQ(file.entries, ParseWordFile(bytes));
}

TEST(WordFileEncoding, EveryWindows1252CharacterComesBackFromUtf8) {
  std::string all;
  for (int b = 1; b < 256; ++b) {
    if (b != '\r' && b != '\n') all.push_back(static_cast<char>(b));
  }
  const std::string utf8 = Cp1252ToUtf8(all);
  ASSERT_TRUE(IsValidUtf8(utf8));
  EXPECT_EQ(Utf8ToCp1252(utf8), all);
  // Control characters are never part of a word (ControlCharacters... below).
  const Lines list = {"CITT\xC0 ", all.substr(all.find(' ')), "\x80 \x9F"};
  for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
    const DecodedWordFile file = DecodeWordFile(mark + Cp1252ToUtf8(SerialiseWordFile(list)));
    EXPECT_EQ(file.entries, list);
    EXPECT_TRUE(file.setAside.empty());
  }
}

// A power cut while a word was being appended can leave the file's new end as zeros: the
// word being written is lost, never an earlier one, and no line is misread.
TEST(WordFileEncoding, AFileCutShortLosesOnlyTheLineItsNulBytesEnd) {
  const std::string nul(1, '\0');
  const struct {
    const char* what;
    std::string bytes;
    Lines entries;
    std::size_t dropped;
  } cases[] = {
      {"the whole new line is zeros", "CASA \r\nMARE \r\n" + std::string(7, '\0'),
       {"CASA ", "MARE "}, 7},
      {"a torn line before the zeros", "CASA \r\nMARE \r\nSO" + std::string(5, '\0'),
       {"CASA ", "MARE "}, 7},
      {"a torn line with its CR", "CASA \r\nSOLE \r" + nul, {"CASA "}, 7},
      {"nothing before the zeros", std::string(4, '\0'), {""}, 4},
      {"no line end before the zeros", "SOL" + nul, {""}, 4},
      {"a NUL inside a line is dropped", "CA" + nul + "SA \r\nMARE \r\n", {"CASA ", "MARE "}, 0},
      {"a whole file ends in its line end", "CASA \r\n", {"CASA "}, 0},
      {"a UTF-8 file cut short", "CITT\xC3\x80 \r\nPERCH\xC3" + std::string(3, '\0'),
       {"CITT\xC0 "}, 9},
      // Its own last byte is a NUL: never cut.
      {"UTF-16 LE", std::string("\xFF\xFE" "A\0\r\0\n\0B\0", 10), {"A", "B"}, 0},
  };
  for (const auto& c : cases) {
    const DecodedWordFile file = DecodeWordFile(c.bytes);
    EXPECT_EQ(file.entries, c.entries) << c.what;
    EXPECT_EQ(file.droppedTail, c.dropped) << c.what;
    if (c.dropped > 0) EXPECT_FALSE(file.canonical) << c.what << ": the first save rewrites it";
  }
}

// The shapes a power cut (or another program) can leave: no entry ever holds a control
// character, every readable byte stays, the save writes one CR LF after every line, and the
// damaged lines are named for the message.
TEST(WordFileEncoding, ControlCharactersNeverReachAWordAndTheSaveEndsEveryLineWithCrLf) {
  const std::string nul(1, '\0');
  const struct {
    const char* what;
    std::string bytes;
    Lines entries;
    std::vector<std::size_t> repaired;
  } cases[] = {
      {"a last line ended by a CR alone", "PRIMA \r\nZQTAGLIO \r", {"PRIMA ", "ZQTAGLIO "}, {2}},
      {"a CR alone between lines", "PRIMA \rCASA \r\nMARE \r\n", {"PRIMA ", "CASA ", "MARE "},
       {1}},
      {"CR CR LF, as earlier saves wrote a line ended by a CR", "ZQTAGLIO \r\r\nCASA \r\n",
       {"ZQTAGLIO ", "CASA "}, {1}},
      {"CRs alone between lines", "PRIMA \r\r\rCASA \r\n", {"PRIMA ", "CASA "}, {1}},
      {"NULs before a complete line", "PRIMA \r\n" + std::string(6, '\0') + "ZQ \r\nMARE \r\n",
       {"PRIMA ", "ZQ ", "MARE "}, {2}},
      {"NULs where a line was", "PRIMA \r\n" + std::string(9, '\0') + "\r\nMARE \r\n",
       {"PRIMA ", "", "MARE "}, {2}},
      {"NULs, then a last line with no line end", "PRIMA \r\n" + nul + nul + "MARE",
       {"PRIMA ", "MARE"}, {2}},
      {"a tab and a form feed typed by hand", "ca\tsa\r\nma\fre\r\n", {"ca sa", "ma re"},
       {1, 2}},
      {"a last line without any line end is a word typed by hand", "PRIMA \r\nMARE",
       {"PRIMA ", "MARE"}, {}},
      {"UTF-8 with a lone CR", "CITT\xC3\x80 \rPERCH\xC3\x89\r\n", {"CITT\xC0 ", "PERCH\xC9"},
       {1}},
  };
  for (const auto& c : cases) {
    const DecodedWordFile file = DecodeWordFile(c.bytes);
    EXPECT_EQ(file.entries, c.entries) << c.what;
    EXPECT_EQ(file.repairedLines, c.repaired) << c.what;
    if (!c.repaired.empty()) EXPECT_FALSE(file.canonical) << c.what << ": the first save rewrites it";
    for (const std::string& e : file.entries) {
      for (char ch : e) EXPECT_GE(static_cast<unsigned char>(ch), 32u) << c.what;
    }
    // Saved and read again: the same words, one CR LF after each, nothing more to repair.
    const std::string saved = SerialiseWordFile(file.entries);
    const DecodedWordFile again = DecodeWordFile(saved);
    EXPECT_EQ(again.entries, file.entries) << c.what;
    EXPECT_TRUE(again.repairedLines.empty()) << c.what;
    EXPECT_TRUE(again.canonical) << c.what;
    EXPECT_EQ(SerialiseWordFile(again.entries), saved) << c.what << ": no CR grows at a save";
  }
}

// Only a file that is exactly the list as the program writes it may grow by appends.
TEST(WordFileEncoding, CanonicalOnlyWhenTheBytesAreTheSerialisedList) {
  const struct {
    const char* what;
    std::string bytes;
    bool canonical;
  } cases[] = {
      {"as the program writes it", "CASA \r\nCITT\xC0 \r\n", true},
      {"hand-edited lines ended by CR LF", "casa\r\n  Mare \r\n\r\n", true},
      {"a tab typed by hand", "casa\r\n  Mare\t\r\n", false},
      {"a lone CR inside a line", "A\rB\r\n", false},
      {"an empty file (one empty entry)", "", false},
      {"no line end after the last line", "CASA \r\nMARE ", false},
      {"LF line ends", "CASA \nMARE \n", false},
      {"one LF among CR LF", "CASA \r\nMARE \n", false},
      {"UTF-8", "CITT\xC3\x80 \r\n", false},
      {"a byte-order mark and ASCII", "\xEF\xBB\xBF" "CASA \r\n", false},
      {"UTF-16", std::string("\xFF\xFE" "A\0\r\0\n\0", 8), false},
      {"a set-aside line at the end", "CITT\xC0 \r\nPI\xC5\x81KA \r\n", false},
      {"a cut end", std::string("CASA \r\n\0\0", 9), false},
  };
  for (const auto& c : cases) {
    const DecodedWordFile file = DecodeWordFile(c.bytes);
    EXPECT_EQ(file.canonical, c.canonical) << c.what;
    if (file.canonical) EXPECT_EQ(SerialiseWordFile(file.entries), c.bytes) << c.what;
  }
}

}  // namespace
}  // namespace tastiera
