#pragma once
// The sound format of the voice, which the voice tools (tools/voice) write and the engine
// reads, plays and measures: one place for both. Changing the sample rate here changes the
// samples the tools make, the header they lay, the rate the engine writes into each WAV and
// the pauses below.
#include <cstddef>
#include <cstdint>

namespace tastiera::voice {

inline constexpr std::uint32_t kSampleRate = 44100;  // samples per second
inline constexpr std::uint16_t kChannels = 1;        // mono
inline constexpr std::uint16_t kBitsPerSample = 16;  // signed, little-endian PCM
inline constexpr std::uint16_t kBytesPerSample = kBitsPerSample / 8;
inline constexpr std::uint16_t kBlockAlign = kChannels * kBytesPerSample;
// The engine lays silence in cells of four bytes (two samples).
inline constexpr std::size_t kCellBytes = 4;

// The silence after a punctuation mark, in cells per step of the engine's gap setting.
inline constexpr std::int64_t PauseSamplesPerGap(char mark) {
  switch (mark) {
    case ',':
      return 300;
    case ';':
      return 450;
    case ':':
      return 500;
    case '?':
    case '!':
      return 600;
    case '"':
    case '(':
    case ')':
      return 400;
    default:
      return 0;
  }
}

}  // namespace tastiera::voice
