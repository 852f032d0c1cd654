// The key tick that gensound writes: a WAVE file the program's MCI player accepts (plain PCM,
// 44,100 Hz, 16-bit mono, consistent chunk sizes), and a sound that is a tick.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "tick_sound.h"

namespace {

uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b.at(at + i);
  return v;
}

std::string Tag(const std::vector<uint8_t>& b, size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); }

// A RIFF/WAVE file taken apart the way a reader would: by walking its chunks.
struct Wave {
  std::string riff, wave;
  uint32_t riffSize = 0;
  std::map<std::string, std::pair<size_t, uint32_t>> chunks;  // tag -> (offset of body, size)
};

Wave Parse(const std::vector<uint8_t>& b) {
  Wave w;
  if (b.size() < 12) return w;
  w.riff = Tag(b, 0);
  w.riffSize = Le(b, 4, 4);
  w.wave = Tag(b, 8);
  for (size_t at = 12; at + 8 <= b.size();) {
    uint32_t size = Le(b, at + 4, 4);
    w.chunks[Tag(b, at)] = {at + 8, size};
    at += 8 + size + (size & 1);
  }
  return w;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return std::sqrt(sum / double(to - from));
}

TEST(Gensound, WritesPlainPcmWaveAt44100HzMono16Bit) {
  std::string path = ::testing::TempDir() + "Click1Tst.wav";
  std::remove(path.c_str());
  ASSERT_EQ(std::system((std::string("\"") + GENSOUND_PATH + "\" \"" + path + "\"").c_str()), 0);
  std::vector<uint8_t> b = ReadAll(path);
  Wave w = Parse(b);

  EXPECT_EQ(w.riff, "RIFF");
  EXPECT_EQ(w.wave, "WAVE");
  EXPECT_EQ(w.riffSize, b.size() - 8);
  ASSERT_EQ(w.chunks.count("fmt "), 1u);
  ASSERT_EQ(w.chunks.count("data"), 1u);
  auto [fmt, fmtSize] = w.chunks["fmt "];
  EXPECT_EQ(fmtSize, 16u);
  EXPECT_EQ(Le(b, fmt + 0, 2), 1u) << "format tag: PCM";
  EXPECT_EQ(Le(b, fmt + 2, 2), 1u) << "channels";
  EXPECT_EQ(Le(b, fmt + 4, 4), 44100u) << "sample rate";
  EXPECT_EQ(Le(b, fmt + 8, 4), 88200u) << "bytes per second";
  EXPECT_EQ(Le(b, fmt + 12, 2), 2u) << "block align";
  EXPECT_EQ(Le(b, fmt + 14, 2), 16u) << "bits per sample";
  auto [data, dataSize] = w.chunks["data"];
  EXPECT_EQ(data + dataSize, b.size()) << "the data chunk runs to the end of the file";
  double ms = dataSize / 2 / 44.1;
  EXPECT_GE(ms, 20.0);
  EXPECT_LE(ms, 30.0);
}

TEST(Gensound, EncodesSamplesLittleEndianTwosComplement) {
  std::vector<uint8_t> b = assets::EncodeWav({0, 1, -1, 32767, -32768, 0x1234}, 44100);
  ASSERT_EQ(b.size(), 44u + 12u);
  std::vector<uint8_t> data(b.begin() + 44, b.end());
  EXPECT_EQ(data, (std::vector<uint8_t>{0x00, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x80, 0x34, 0x12}));
}

TEST(Gensound, RateFieldsFollowTheSampleRate) {
  for (int rate : {8000, 22050, 44100, 48000}) {
    std::vector<uint8_t> b = assets::EncodeWav(std::vector<int16_t>(10), rate);
    Wave w = Parse(b);
    size_t fmt = w.chunks["fmt "].first;
    EXPECT_EQ(Le(b, fmt + 4, 4), uint32_t(rate)) << rate;
    EXPECT_EQ(Le(b, fmt + 8, 4), uint32_t(rate * 2)) << rate;
    EXPECT_EQ(w.chunks["data"].second, 20u) << rate;
  }
}

TEST(Gensound, TickIsLoudAtOnceThenDiesAway) {
  std::vector<int16_t> s = assets::TypewriterTick();
  ASSERT_GT(s.size(), 100u);
  int peak = 0;
  size_t peakAt = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if (std::abs(s[i]) > peak) peak = std::abs(s[i]), peakAt = i;
  EXPECT_GT(peak, 16000) << "audible on a quiet setting";
  EXPECT_LT(peak, 32767) << "not clipped";
  EXPECT_LT(peakAt, 44u) << "the loudest moment is within the first millisecond";
  size_t quarter = s.size() / 4;
  EXPECT_LT(Rms(s, 3 * quarter, s.size()), Rms(s, 0, quarter) / 8) << "decays";
  EXPECT_LT(std::abs(s.back()), 100) << "ends without a step";
}

// The build caches the tick file and rebuilds it on another machine: its bytes must not
// depend on the machine, the run or the time. A digest of the bytes as they are made today;
// a deliberate change of the sound changes it here too.
TEST(Gensound, SameBytesEveryBuild) {
  const std::vector<uint8_t> wav = assets::EncodeWav(assets::TypewriterTick(), 44100);
  std::uint64_t fnv = 1469598103934665603ull;
  for (uint8_t b : wav) fnv = (fnv ^ b) * 1099511628211ull;
  EXPECT_EQ(wav.size(), 2248u);
  EXPECT_EQ(fnv, 12877279097111608639ull);
}

}  // namespace
