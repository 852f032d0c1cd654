#include "forms/Picture.h"

#include <algorithm>
#include <cstddef>

namespace tastiera::forms {

namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::uint32_t kInfoHeader = 40;
constexpr std::int64_t kMaxSide = 8192;

std::uint32_t U32(std::string_view s, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}

std::uint16_t U16(std::string_view s, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) |
                                    static_cast<unsigned char>(s[at + 1]) << 8);
}

}  // namespace

bool DecodeBmp(std::string_view file, Pixels& out) {
  if (file.size() < kFileHeader + kInfoHeader || file[0] != 'B' || file[1] != 'M') return false;
  const std::uint32_t offset = U32(file, 10);
  const std::uint32_t header = U32(file, 14);
  if (header < kInfoHeader || header > file.size() - kFileHeader) return false;
  const std::int64_t width = static_cast<std::int32_t>(U32(file, 18));
  const std::int64_t signedHeight = static_cast<std::int32_t>(U32(file, 22));
  const std::uint16_t planes = U16(file, 26);
  const std::uint16_t bits = U16(file, 28);
  const std::uint32_t compression = U32(file, 30);
  const std::int64_t height = signedHeight < 0 ? -signedHeight : signedHeight;
  if (planes != 1 || (bits != 24 && bits != 32) || compression != 0) return false;
  if (width <= 0 || width > kMaxSide || height <= 0 || height > kMaxSide) return false;
  const std::int64_t stride = (width * bits + 31) / 32 * 4;
  if (offset < kFileHeader + header ||
      static_cast<std::int64_t>(offset) + stride * height > static_cast<std::int64_t>(file.size())) {
    return false;
  }
  const std::size_t bytesPerPixel = bits / 8;
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.rgb.assign(static_cast<std::size_t>(width * height), 0);
  for (std::int64_t y = 0; y < height; ++y) {
    // Rows are stored bottom row first unless the height is negative.
    const std::int64_t row = signedHeight > 0 ? height - 1 - y : y;
    const char* p = file.data() + offset + row * stride;
    std::uint32_t* dst = out.rgb.data() + y * width;
    for (std::int64_t x = 0; x < width; ++x, p += bytesPerPixel) {
      dst[x] = static_cast<std::uint32_t>(static_cast<unsigned char>(p[0])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(p[1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(p[2])) << 16;
    }
  }
  return true;
}

Pixels Shrink(const Pixels& source, int width, int height) {
  Pixels out;
  width = std::clamp(width, 1, std::max(1, source.width));
  height = std::clamp(height, 1, std::max(1, source.height));
  out.width = width;
  out.height = height;
  out.rgb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  if (source.rgb.empty()) return out;
  // The source columns and rows each pixel of the result covers.
  auto span = [](int i, int from, int to) {
    const int begin = static_cast<int>(static_cast<long long>(i) * from / to);
    const int end = static_cast<int>(static_cast<long long>(i + 1) * from / to);
    return std::pair<int, int>{begin, std::max(begin + 1, end)};
  };
  std::vector<std::pair<int, int>> columns(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) columns[static_cast<std::size_t>(x)] = span(x, source.width, width);
  for (int y = 0; y < height; ++y) {
    const auto [top, bottom] = span(y, source.height, height);
    for (int x = 0; x < width; ++x) {
      const auto [left, right] = columns[static_cast<std::size_t>(x)];
      std::uint64_t r = 0, g = 0, b = 0;
      for (int sy = top; sy < bottom; ++sy) {
        const std::uint32_t* row = source.rgb.data() + static_cast<std::size_t>(sy) * source.width;
        for (int sx = left; sx < right; ++sx) {
          r += row[sx] >> 16 & 0xFF;
          g += row[sx] >> 8 & 0xFF;
          b += row[sx] & 0xFF;
        }
      }
      const std::uint64_t n = static_cast<std::uint64_t>(bottom - top) * (right - left);
      out.rgb[static_cast<std::size_t>(y) * width + x] =
          static_cast<std::uint32_t>((r + n / 2) / n << 16 | (g + n / 2) / n << 8 | (b + n / 2) / n);
    }
  }
  return out;
}

}  // namespace tastiera::forms
