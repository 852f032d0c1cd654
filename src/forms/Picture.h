#pragma once
// Key pictures in memory: a Windows bitmap file decoded without the window system, and a
// picture shrunk to the size of a key by averaging (each pixel of the result is the mean of
// the source pixels it covers). The keyboard paints some ninety pictures at start; reading
// them this way costs a fraction of the system's loading and stretching.
#include <cstdint>
#include <string_view>
#include <vector>

namespace tastiera::forms {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // top row first, each 0x00RRGGBB
};

// Decodes an uncompressed 24- or 32-bit Windows bitmap (BITMAPINFOHEADER or a later header,
// bottom-up or top-down), at most 8192 pixels a side. False for anything else (other depths,
// compression, palettes) and for a damaged or short file: the caller then asks the system.
bool DecodeBmp(std::string_view file, Pixels& out);

// The picture averaged down to width x height; both at least 1 and at most the source's.
Pixels Shrink(const Pixels& source, int width, int height);

}  // namespace tastiera::forms
