// The word list store on its own: the file format, keys, the add checks and the search rule.
#include <gtest/gtest.h>

#include <random>

#include "dictionary/FormPred.h"
#include "dictionary/WordList.h"

namespace tastiera::testing {
namespace {

using Lines = std::vector<std::string>;

TEST(WordFileFormat, ParsesLinesByTheReadLoopRules) {
  const struct {
    const char* name;
    std::string bytes;
    Lines entries;
  } cases[] = {
      {"empty file gives one empty entry", "", {""}},
      {"one line end after the last entry adds nothing", "CASA \r\n", {"CASA "}},
      {"last line without a line end", "CASA \r\nMARE ", {"CASA ", "MARE "}},
      {"a further empty line adds an empty entry", "CASA \r\n\r\n", {"CASA ", ""}},
      {"two further empty lines", "CASA \r\n\r\n\r\n", {"CASA ", "", ""}},
      {"bare line feeds end lines too", "CASA \nMARE \n", {"CASA ", "MARE "}},
      {"mixed line ends", "A\nB\r\nC", {"A", "B", "C"}},
      {"a lone line end is one empty entry", "\r\n", {""}},
      {"two bare line feeds", "\n\n", {"", ""}},
      {"a lone CR stays in its line", "A\rB\r\n", {"A\rB"}},
      {"only the CR before the LF belongs to the line end", "A\r\r\n", {"A\r"}},
      {"a final lone CR stays", "A\r", {"A\r"}},
      {"hand-edited lines kept byte for byte", "  casa\t\r\nperch\xE9\r\n\x1A",
       {"  casa\t", "perch\xE9", "\x1A"}},
      {"NUL bytes kept", std::string("A\0B\r\n", 5), {std::string("A\0B", 3)}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseWordFile(c.bytes), c.entries) << c.name;
  }
}

TEST(WordFileFormat, SerialisesEveryLineWithCrLfAndParsesBackTheSameEntries) {
  EXPECT_EQ(SerialiseWordFile({"CASA ", "", "mare"}), "CASA \r\n\r\nmare\r\n");
  EXPECT_EQ(SerialiseWordFile({}), "");
  for (const std::string bytes : {"", "A", "A\r\n\r\n", "A\r", "A\r\r\n", "\n\n\r\n", "x\ry"}) {
    const Lines once = ParseWordFile(bytes);
    EXPECT_EQ(ParseWordFile(SerialiseWordFile(once)), once) << "bytes: " << bytes;
  }
}

TEST(WordFileFormat, SerialisedFilesAreRecognisedExactly) {
  // The definition, on every string of up to six bytes over the bytes that matter.
  const std::string alphabet = {'A', ' ', '\r', '\n'};
  std::vector<std::string> all = {""};
  for (std::size_t from = 0, length = 0; length < 6; ++length) {
    const std::size_t to = all.size();
    for (std::size_t i = from; i < to; ++i) {
      for (char c : alphabet) all.push_back(all[i] + c);
    }
    from = to;
  }
  for (const std::string& bytes : all) {
    EXPECT_EQ(IsSerialisedWordFile(bytes), SerialiseWordFile(ParseWordFile(bytes)) == bytes)
        << "bytes of length " << bytes.size();
  }
}

TEST(WordListKey, UpperCasesEveryLetterTrimsControlsAndBlanksAndAppendsOneBlank) {
  const struct {
    std::string entry, key;
  } cases[] = {
      {"casa", "CASA "},
      {"CASA ", "CASA "},
      {"  Casa\t \r", "CASA "},
      {"", " "},
      {"   ", " "},
      {"perch\xE9", "PERCH\xC9 "},  // accented letters are folded too
      {"\x01x\x1F", "X "},
      {"\xA0x\xA0", "\xA0X\xA0 "},  // no-break space is a letter here: above 32
      {"due parole", "DUE PAROLE "},
  };
  for (const auto& c : cases) EXPECT_EQ(EntryKey(c.entry), c.key) << c.entry;
}

TEST(WordListKey, FoldsEveryWindows1252LetterThatHasTwoCasesAndNothingElse) {
  // Every byte that is a letter with a capital, and that capital.
  std::string small, capital;
  for (int c = 'a'; c <= 'z'; ++c) small += static_cast<char>(c);
  for (int c = 'A'; c <= 'Z'; ++c) capital += static_cast<char>(c);
  small += "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
           "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF8\xF9\xFA\xFB\xFC\xFD\xFE\x9A\x9C\x9E\xFF";
  capital += "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF"
             "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD8\xD9\xDA\xDB\xDC\xDD\xDE\x8A\x8C\x8E\x9F";
  ASSERT_EQ(small.size(), capital.size());
  EXPECT_EQ(UpperCase(small), capital);
  EXPECT_EQ(LowerCase(capital), small);
  EXPECT_EQ(EntryKey(small), capital + " ");
  // Everything else stays: signs (division, multiplication), sharp s, micro, digits, symbols.
  for (int c = 1; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    if (small.find(ch) != std::string::npos || capital.find(ch) != std::string::npos) continue;
    EXPECT_EQ(UpperCase(ch), ch) << c;
    EXPECT_EQ(LowerCase(ch), ch) << c;
  }
}

TEST(WordListAdd, DuplicatesAreFoundFromTheSecondEntryOn) {
  const WordList list({"PRIMA ", "casa", "  MARE", "", "PERCH\xE9 "});
  const struct {
    const char* candidate;
    AddCheck expected;
  } cases[] = {
      {"", AddCheck::kEmpty},
      {"prima ", AddCheck::kNew},  // the first entry takes no part in the test
      {"CASA ", AddCheck::kDuplicate},
      {"cAsA ", AddCheck::kDuplicate},
      {"mare ", AddCheck::kDuplicate},   // the entry is trimmed, the candidate upper-cased
      {" ", AddCheck::kDuplicate},       // the empty entry's key: tested before the refusals
      {"PERCH\xC9 ", AddCheck::kDuplicate},  // the same word in capitals
      {"perch\xE9 ", AddCheck::kDuplicate},
      {" sole ", AddCheck::kRefused},    // empty search box
      {"sole", AddCheck::kRefused},      // no trailing blank
      {"so\nle ", AddCheck::kRefused},   // would split into two lines
      {"sole ", AddCheck::kNew},
  };
  for (const auto& c : cases) EXPECT_EQ(list.Check(c.candidate), c.expected) << c.candidate;
}

TEST(WordListAdd, TheFirstEntryCountsOnceItIsRepeatedAndAppendsKeepTheIndexInStep) {
  WordList list({"CASA "});
  EXPECT_FALSE(list.IsDuplicate("casa "));
  list.Append("CASA ");
  EXPECT_TRUE(list.IsDuplicate("casa "));
  list.Append("MARE ");
  EXPECT_TRUE(list.IsDuplicate("MARE "));
  EXPECT_EQ(list.Search("ma", false), Lines{"mare "});
  EXPECT_EQ(list.Entries(), (Lines{"CASA ", "CASA ", "MARE "}));
  WordList empty;
  EXPECT_EQ(empty.Check("casa "), AddCheck::kNew);
}

TEST(WordListAdd, ManyAppendsGrowTheTableWithoutLosingKeys) {
  WordList list;
  for (int i = 0; i < 5000; ++i) list.Append("W" + std::to_string(i) + " ");
  for (int i = 1; i < 5000; i += 499) EXPECT_TRUE(list.IsDuplicate("w" + std::to_string(i) + " "));
  EXPECT_FALSE(list.IsDuplicate("W0 ")) << "the first entry";
  EXPECT_FALSE(list.IsDuplicate("W5000 "));
}

// The search rule, checked on the index against the plain scan and by expected results.
class WordListSearch : public ::testing::Test {
 protected:
  const std::string w27 = "PRECIPITEVOLISSIMEVOLMENTEX";  // 27 letters
  WordList list{Lines{"CASA ", "  casale", "cane ", "CASA ", "", "CAFF\xE8 ", "CAFF\xC8 ",
                      w27 + "A ", "MARE ", "\tcas"}};
};

TEST_F(WordListSearch, ListsMatchingKeysInListOrderWithDuplicatesCasedByShift) {
  const struct {
    std::string text;
    bool upper;
    Lines expected;
  } cases[] = {
      {"ca", false, {"casa ", "casale ", "cane ", "casa ", "caff\xE8 ", "caff\xE8 ", "cas "}},
      {"CAS", true, {"CASA ", "CASALE ", "CASA ", "CAS "}},
      {"casa", false, {"casa ", "casale ", "casa "}},
      {"casa ", false, {"casa ", "casa "}},  // the blank is compared too
      {"caff\xE8", true, {"CAFF\xC8 ", "CAFF\xC8 "}},  // è and È are one letter
      {"caff\xC8", false, {"caff\xE8 ", "caff\xE8 "}},
      {"", false, {}},
      {" ", false, {" "}},  // a leading blank only finds the empty entries
      {"x", false, {}},
      {"m", true, {"MARE "}},
      {w27, true, {w27 + "A "}},
      {w27 + "A", true, {}},  // 28 characters: nothing
  };
  ASSERT_EQ(w27.size(), kMaxSearchLength);
  for (const auto& c : cases) {
    EXPECT_EQ(list.Search(c.text, c.upper), c.expected) << "'" << c.text << "'";
    EXPECT_EQ(PlainPrefixSearch(list.Entries(), c.text, c.upper), c.expected)
        << "'" << c.text << "'";
  }
}

TEST(WordListSearchAgreement, IndexedSearchEqualsThePlainScanOnRandomLists) {
  std::mt19937 rng(20240611);
  const std::string alphabet = "aAbB cC\t\xE8\xC8\r";
  auto randomText = [&](std::size_t maxLen) {
    std::string s(rng() % (maxLen + 1), ' ');
    for (char& ch : s) ch = alphabet[rng() % alphabet.size()];
    return s;
  };
  for (int round = 0; round < 200; ++round) {
    Lines entries;
    for (int i = 0, n = static_cast<int>(rng() % 40); i < n; ++i) entries.push_back(randomText(6));
    WordList list;
    for (const auto& e : entries) list.Append(e);
    for (int q = 0; q < 20; ++q) {
      const std::string text = randomText(4);
      for (bool upper : {false, true})
        ASSERT_EQ(list.Search(text, upper), PlainPrefixSearch(entries, text, upper))
            << "round " << round << " text '" << text << "'";
    }
  }
}

TEST(TextBeforeWord, GetsOneTrailingBlankNeverTwoAndNoneAtTheStartOfALine) {
  const struct {
    std::string mirror, expected;
  } cases[] = {
      {"", ""},  // an empty editor: the word starts the text
      {"Oggi", "Oggi "},
      {"Oggi ", "Oggi "},  // the target had already taken the space
      {"Oggi  ", "Oggi  "},
      {"riga\r\n", "riga\r\n"},  // after a line break the word starts the line
      {"riga\n", "riga\n"},
      {"riga\r", "riga\r"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextWithOneTrailingBlank(c.mirror), c.expected);
}

}  // namespace
}  // namespace tastiera::testing
