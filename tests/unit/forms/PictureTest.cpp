#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "forms/Picture.h"

namespace tastiera::forms {
namespace {

void Put32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i) & 0xFF);
}

void Put16(std::string& s, std::size_t at, std::uint16_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}

// A bitmap file of the given size whose pixel (x, y) (top row 0) is pixel(x, y), stored as
// the writer of the key pictures stores it: rows bottom first (height > 0) or top first.
std::string Bmp(int width, int height, int bits, std::uint32_t (*pixel)(int, int)) {
  const int rows = height < 0 ? -height : height;
  const int stride = (width * bits + 31) / 32 * 4;
  std::string s(54 + static_cast<std::size_t>(stride) * rows, '\0');
  s[0] = 'B';
  s[1] = 'M';
  Put32(s, 2, static_cast<std::uint32_t>(s.size()));
  Put32(s, 10, 54);
  Put32(s, 14, 40);
  Put32(s, 18, static_cast<std::uint32_t>(width));
  Put32(s, 22, static_cast<std::uint32_t>(height));
  Put16(s, 26, 1);
  Put16(s, 28, static_cast<std::uint16_t>(bits));
  for (int y = 0; y < rows; ++y) {
    const int stored = height > 0 ? rows - 1 - y : y;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t c = pixel(x, y);
      const std::size_t at = 54 + static_cast<std::size_t>(stored) * stride + x * (bits / 8);
      s[at] = static_cast<char>(c & 0xFF);
      s[at + 1] = static_cast<char>(c >> 8 & 0xFF);
      s[at + 2] = static_cast<char>(c >> 16 & 0xFF);
    }
  }
  return s;
}

std::uint32_t Gradient(int x, int y) {
  return static_cast<std::uint32_t>(x * 40) << 16 | static_cast<std::uint32_t>(y * 50) << 8 | 7;
}

TEST(Picture, DecodesBothRowOrdersAndDepthsWithRowPadding) {
  // 3 pixels of 24 bits leave a row of 9 bytes padded to 12.
  for (int bits : {24, 32}) {
    for (int height : {2, -2}) {
      Pixels p;
      ASSERT_TRUE(DecodeBmp(Bmp(3, height, bits, Gradient), p)) << bits << " bits, " << height;
      ASSERT_EQ(p.width, 3);
      ASSERT_EQ(p.height, 2);
      for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(p.rgb[y * 3 + x], Gradient(x, y)) << x << "," << y;
      }
    }
  }
}

TEST(Picture, RefusesWhatItCannotReadSafely) {
  const std::string good = Bmp(4, 4, 24, Gradient);
  struct Case {
    const char* what;
    std::string file;
  };
  std::string truncated = good.substr(0, good.size() - 1);
  std::string paletted = good;
  Put16(paletted, 28, 8);
  std::string compressed = good;
  Put32(compressed, 30, 1);
  std::string huge = good;
  Put32(huge, 18, 100000);
  std::string zeroWide = good;
  Put32(zeroWide, 18, 0);
  std::string pixelsBeforeHeader = good;
  Put32(pixelsBeforeHeader, 10, 20);
  std::string headerPastEnd = good;
  Put32(headerPastEnd, 14, 0xFFFFFFF0u);
  std::string pixelsPastEnd = good;
  Put32(pixelsPastEnd, 10, 0xFFFFFF00u);
  const Case cases[] = {
      {"empty", ""},
      {"not a bitmap", "GIF89a" + std::string(60, '\0')},
      {"short by a byte", truncated},
      {"8 bits with a palette", paletted},
      {"compressed", compressed},
      {"wider than 8192", huge},
      {"no width", zeroWide},
      {"pixels inside the header", pixelsBeforeHeader},
      {"header past the end", headerPastEnd},
      {"pixels past the end", pixelsPastEnd},
  };
  for (const Case& c : cases) {
    Pixels p;
    EXPECT_FALSE(DecodeBmp(c.file, p)) << c.what;
  }
}

TEST(Picture, ShrinkAveragesTheSourcePixelsEachCovers) {
  Pixels source;
  source.width = 4;
  source.height = 2;
  // Two 2x2 blocks: black and white on the left, red and blue on the right.
  source.rgb = {0x000000, 0xFFFFFF, 0xFF0000, 0x0000FF,  //
                0xFFFFFF, 0x000000, 0xFF0000, 0x0000FF};
  const Pixels half = Shrink(source, 2, 1);
  ASSERT_EQ(half.rgb.size(), 2u);
  EXPECT_EQ(half.rgb[0], 0x808080u);
  EXPECT_EQ(half.rgb[1], 0x800080u);

  const Pixels same = Shrink(source, 4, 2);
  EXPECT_EQ(same.rgb, source.rgb);

  // A key picture of 129 pixels a side on a face of 43 x 39: a flat colour stays flat.
  Pixels flat;
  flat.width = flat.height = 129;
  flat.rgb.assign(129 * 129, 0x336699);
  const Pixels face = Shrink(flat, 43, 39);
  ASSERT_EQ(face.width, 43);
  ASSERT_EQ(face.height, 39);
  for (std::uint32_t c : face.rgb) ASSERT_EQ(c, 0x336699u);
}

}  // namespace
}  // namespace tastiera::forms
