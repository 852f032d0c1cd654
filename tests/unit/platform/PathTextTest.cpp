// The conversions at the window system's edge: UTF-8 paths to UTF-16 and back, the program's
// messages (Windows-1252 text naming UTF-8 paths) and the long form of a path.
#include <gtest/gtest.h>

#include "platform/PathText.h"

namespace tastiera::text {
namespace {

// "C:\Users\Nicolò\Très ☃\" and the treble clef (outside the basic plane), in UTF-8 and UTF-16.
constexpr char kFolderUtf8[] = "C:\\Users\\Nicol\xC3\xB2\\Tr\xC3\xA8s \xE2\x98\x83\\";
const std::u16string kFolderUtf16 = u"C:\\Users\\Nicol\u00F2\\Tr\u00E8s \u2603\\";

TEST(PathText, WellFormedUtf8RoundTripsThroughUtf16) {
  const struct {
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"", u""},
      {"C:\\Prog\\VocabAuto.txt", u"C:\\Prog\\VocabAuto.txt"},
      {kFolderUtf8, kFolderUtf16},
      {"\xF0\x9D\x84\x9E", u"\U0001D11E"},  // a surrogate pair
      {"\xD0\x9C\xD0\xB0\xD1\x80\xD0\xB8\xD1\x8F", u"\u041C\u0430\u0440\u0438\u044F"},  // Мария
      {"\xE7\x94\xB0\xE4\xB8\xAD", u"\u7530\u4E2D"},                                    // 田中
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8) << c.utf8;
  }
}

TEST(PathText, MalformedInputBecomesReplacementCharactersNeverLostBytesAround) {
  const struct {
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"a\xE8z", u"a\uFFFDz"},                            // a Windows-1252 è is no UTF-8
      {"\x80", u"\uFFFD"},                                // a lone continuation byte
      {"\xC3", u"\uFFFD"},                                // a sequence cut at the end
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // over-long "/"
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // a surrogate written in UTF-8
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16) << c.utf8;
  EXPECT_EQ(Utf8FromUtf16(u"a\xD800z"), "a\xEF\xBF\xBDz") << "a lone surrogate";
}

TEST(PathText, AMessageReadsItsItalianTextAsWindows1252AndItsPathsAsUtf8) {
  const struct {
    std::string message;
    std::u16string shown;
  } cases[] = {
      {"La voce non \xE8 completa", u"La voce non \u00E8 completa"},
      {"Costa 5 \x80", u"Costa 5 \u20AC"},
      {std::string("Impossibile scrivere il file ") + kFolderUtf8 + "default.txt: \xE8 pieno",
       u"Impossibile scrivere il file " + kFolderUtf16 + u"default.txt: \u00E8 pieno"},
      {"pi\xF9 di " + std::string(kFolderUtf8) + "\n", u"pi\u00F9 di " + kFolderUtf16 + u"\n"},
      // Windows-1252 letters before the bytes 0x80..0xBF that are never in its texts.
      {"perch\xE9 \xAB", u"perch\u00E9 \u00AB"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf16FromMessage(c.message), c.shown) << c.message;
    EXPECT_EQ(Utf16FromUtf8(Utf8FromMessage(c.message)), c.shown) << c.message;
  }
}

TEST(PathText, AbsolutePathsPastTheLimitTakeTheLongForm) {
  const std::u16string deep = u"C:\\" + std::u16string(250, u'x') + u"\\VocabAuto.txt";
  const std::u16string share = u"\\\\server\\share\\" + std::u16string(250, u'y') + u"\\a.txt";
  const struct {
    std::u16string path;
    std::u16string form;
  } cases[] = {
      {u"C:\\Prog\\VocabAuto.txt", u"C:\\Prog\\VocabAuto.txt"},  // short: as it is
      {kFolderUtf16 + u"VocabAuto.txt", kFolderUtf16 + u"VocabAuto.txt"},
      {deep, u"\\\\?\\" + deep},
      {u"c:/" + std::u16string(250, u'x') + u"/./a/../VocabAuto.txt",
       u"\\\\?\\c:\\" + std::u16string(250, u'x') + u"\\VocabAuto.txt"},
      {share, u"\\\\?\\UNC\\server\\share\\" + std::u16string(250, u'y') + u"\\a.txt"},
      {u"\\\\?\\" + deep, u"\\\\?\\" + deep},                  // already long
      {std::u16string(300, u'r'), std::u16string(300, u'r')},  // relative: the system's
      {u"C:\\" + std::u16string(250, u'x') + u"\\",
       u"\\\\?\\C:\\" + std::u16string(250, u'x') + u"\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LongPathForm(c.path), c.form) << Utf8FromUtf16(c.path);
  }
  // ".." never climbs above the drive or the share.
  EXPECT_EQ(LongPathForm(u"C:\\..\\..\\a", 1), u"\\\\?\\C:\\a");
  EXPECT_EQ(LongPathForm(u"\\\\srv\\sh\\..\\..\\a", 1), u"\\\\?\\UNC\\srv\\sh\\a");
}

}  // namespace
}  // namespace tastiera::text
