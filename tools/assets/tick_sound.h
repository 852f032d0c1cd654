#pragma once
// The keyboard's key tick, made at build time: a short typewriter tick as 16-bit mono PCM,
// and the plain RIFF/WAVE file that holds it.
#include <cstdint>
#include <vector>

namespace assets {

constexpr int kTickSampleRate = 44100;

// About 25 ms: a sharp click, a decaying burst of noise and a faint metallic ring. The noise
// comes from a fixed seed, so every build writes the same bytes.
std::vector<int16_t> TypewriterTick(int sampleRate = kTickSampleRate);

// A canonical 44-byte-header WAVE file: "RIFF", "WAVE", a 16-byte "fmt " chunk (PCM, mono,
// 16 bits) and one "data" chunk.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate);

}  // namespace assets
