#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "SymbolFile.h"

namespace tastiera::tools {
namespace {

struct ToolRun {
  int status;
  std::string out;
};

// Runs the tool with a shell command line of arguments; stderr goes to the test's log.
ToolRun Tool(const std::string& args) {
  const std::string cmd = std::string("'") + READTEXT_EXE + "' " + args;
  FILE* p = popen(cmd.c_str(), "r");
  EXPECT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int status = pclose(p);
  return {WEXITSTATUS(status), out};
}

std::string TempFile(const std::string& name, const std::string& bytes) {
  const std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

TEST(ReadTextTool, PrintsThePhrasesThenTheWords) {
  const ToolRun r = Tool("'Ciao, come stai? Bene'");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "phrase \"Ciao,\"\n"
            "phrase \"come stai?\"\n"
            "phrase \"Bene\"\n"
            "word \"CIAO  , \"\n"
            "word \"COME STAI  ? \"\n"
            "word \"BENE\"\n");
}

TEST(ReadTextTool, TakesWindows1252BytesAndPrintsCEscapes) {
  const std::string path = TempFile("citta.txt", "citt\xe0\r\n1\xb0");
  const ToolRun r = Tool("--file '" + path + "'");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "phrase \"citta'   primo \"\n"
            "word \"CITTA' PRIMO \"\n");
  EXPECT_EQ(Tool("--utf8 'città'").out, "phrase \"citta' \"\nword \"CITTA' \"\n");
  EXPECT_EQ(Tool("--file '" + TempFile("euro.txt", "\x80") + "'").out,
            "phrase \"\\x80\"\nword \"\\x80\"\n");
}

TEST(ReadTextTool, UsesTheGivenSymbolList) {
  const std::string symbols = TempFile("simb_spe", "#=cancell\r\nbad line\r\n=x\r\n");
  const ToolRun r = Tool("--symbols '" + symbols + "' 'a#b' 2>/dev/null");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "phrase \"a # b\"\nword \"A # B\"\n");
  EXPECT_EQ(Tool("'a#b'").out, "phrase \"a#b\"\nword \"A#B\"\n");
  EXPECT_NE(Tool("--symbols /nonexistent/simb_spe x 2>/dev/null").status, 0);
}

TEST(ReadTextTool, ASeedFixesTheFillerWords) {
  const ToolRun a = Tool("--seed 42 ' '");
  const ToolRun b = Tool("--seed 42 ' '");
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.out, b.out);
  ASSERT_EQ(a.out.size(), std::string("phrase \" \"\nword \"XXX \"\n").size()) << a.out;
  EXPECT_EQ(a.out.substr(0, 11), "phrase \" \"\n");
}

TEST(ReadTextTool, RefusesMissingTextAndBadUtf8) {
  EXPECT_EQ(Tool("2>/dev/null").status, 2);
  EXPECT_EQ(Tool("--utf8 \"$(printf '\\340')\" 2>/dev/null").status, 1);
}

TEST(SymbolFile, FirstValueWinsAndBadLinesAreReported) {
  const SymbolFile f =
      ParseSymbolFile("#=uno\r\n#=due\r\n\r\nsenzauguale\r\n=v\r\nk=\r\n"
                      "chiavelunghissimaoltre=valorelunghissimo\n",
                      "simb_spe");
  EXPECT_EQ(f.symbols.at("#"), "uno");
  EXPECT_EQ(f.symbols.at("chiavelunghissima"), "valorelun");
  EXPECT_EQ(f.symbols.size(), 2u);
  ASSERT_EQ(f.problems.size(), 3u);
  EXPECT_NE(f.problems[0].find("riga 4"), std::string::npos) << f.problems[0];
}

TEST(SymbolFile, CEscapeIsAValidCLiteralBody) {
  EXPECT_EQ(CEscape("a\"b\\c\r\n\t"), "a\\\"b\\\\c\\r\\n\\t");
  EXPECT_EQ(CEscape("\xe0" "a\xe0z"), "\\xe0\"\"a\\xe0z");
  EXPECT_EQ(CEscape(std::string("\0", 1)), "\\x00");
}

TEST(SymbolFile, Utf8ToWindows1252) {
  std::string out;
  EXPECT_TRUE(Utf8ToWindows1252("perch\xc3\xa9 \xe2\x82\xac \xe2\x80\x99", &out));
  EXPECT_EQ(out, "perch\xe9 \x80 \x92");
  EXPECT_FALSE(Utf8ToWindows1252("\xe2\x82", &out));      // cut short
  EXPECT_FALSE(Utf8ToWindows1252("\xe4\xb8\xad", &out));  // no Windows-1252 byte
}

}  // namespace
}  // namespace tastiera::tools
