#include "tick_sound.h"

#include <algorithm>
#include <cmath>

namespace assets {

namespace {

// xorshift32: small, and the same on every compiler.
struct Noise {
  uint32_t state = 0x2545F491u;
  double Next() {  // uniform in [-1, 1)
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;
  }
};

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

std::vector<int16_t> TypewriterTick(int sampleRate) {
  const double kPi = 3.14159265358979323846;
  const int count = sampleRate * 25 / 1000;
  std::vector<double> wave(count);
  Noise noise;
  double lowPassed = 0;
  for (int i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / sampleRate;
    // The type bar striking: a few samples of a loud, alternating impulse.
    double click = i < sampleRate / 2000 ? (i % 2 == 0 ? 1.0 : -0.7) * (1.0 - i / (sampleRate / 2000.0)) : 0.0;
    // The clatter: noise, softened a little, dying away in a few milliseconds.
    lowPassed += 0.45 * (noise.Next() - lowPassed);
    double burst = 0.8 * lowPassed * std::exp(-t / 0.004);
    // The carriage's ring, quieter and a little longer.
    double ring = 0.25 * std::sin(2 * kPi * 2700 * t) * std::exp(-t / 0.007);
    // A short fade at the end so the file does not end on a step.
    double fade = std::min(1.0, (count - 1 - i) / (sampleRate * 0.002));
    wave[i] = (click + burst + ring) * fade;
  }
  double peak = 0;
  for (double v : wave) peak = std::max(peak, std::fabs(v));
  std::vector<int16_t> samples(count);
  for (int i = 0; i < count; ++i) samples[i] = static_cast<int16_t>(std::lround(wave[i] / peak * 0.85 * 32767));
  return samples;
}

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  PutLe(out, 36 + dataBytes, 4);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutLe(out, 16, 4);              // chunk size
  PutLe(out, 1, 2);               // PCM
  PutLe(out, 1, 2);               // mono
  PutLe(out, sampleRate, 4);
  PutLe(out, sampleRate * 2, 4);  // bytes per second
  PutLe(out, 2, 2);               // bytes per frame
  PutLe(out, 16, 2);              // bits per sample
  PutTag(out, "data");
  PutLe(out, dataBytes, 4);
  for (int16_t s : samples) PutLe(out, static_cast<uint16_t>(s), 2);
  return out;
}

}  // namespace assets
