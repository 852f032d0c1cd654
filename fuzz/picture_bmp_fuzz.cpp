// Fuzz target: a key picture file as a user's copy may hold it (arbitrary bytes), decoded as a
// Windows bitmap and shrunk to a key's size.
// Invariants:
//   - a decoded picture has a size of 1 to 8192 pixels a side and exactly one colour per
//     pixel, each at most 0xFFFFFF;
//   - bytes 6 and 7 (the file header's reserved field) choose a size to shrink to: the result
//     has that size (cut to the picture's), and each colour channel of every pixel lies
//     between the channel's smallest and largest value in the picture.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "forms/Picture.h"

using namespace tastiera::forms;

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  Pixels picture;
  if (!DecodeBmp(file, picture)) return 0;
  Check(picture.width >= 1 && picture.width <= 8192 && picture.height >= 1 &&
            picture.height <= 8192,
        "size of a decoded picture");
  Check(picture.rgb.size() == static_cast<std::size_t>(picture.width) * picture.height,
        "one colour per pixel");
  std::uint32_t low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
  for (std::uint32_t c : picture.rgb) {
    Check(c <= 0xFFFFFF, "a colour has no fourth byte");
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t v = c >> (8 * k) & 0xFF;
      low[k] = std::min(low[k], v);
      high[k] = std::max(high[k], v);
    }
  }
  const int width = 1 + data[6] % picture.width;
  const int height = 1 + data[7] % picture.height;
  const Pixels shrunk = Shrink(picture, width, height);
  Check(shrunk.width == width && shrunk.height == height &&
            shrunk.rgb.size() == static_cast<std::size_t>(width) * height,
        "size of a shrunk picture");
  for (std::uint32_t c : shrunk.rgb) {
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t v = c >> (8 * k) & 0xFF;
      Check(v >= low[k] && v <= high[k], "an average lies between the extremes");
    }
  }
  return 0;
}
