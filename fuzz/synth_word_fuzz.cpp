// SynthWord on any bytes, after a real start-up on a small voice: positions stay inside the
// buffer, the unit list keeps its limits, and the WAV written after it is valid.
#include "speech_engine_fuzz.h"

using namespace tastiera;

namespace {

std::uint32_t Le32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + std::size_t(i)]);
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tools::NativePlatform* p = [] {
    auto* np = new tools::NativePlatform;
    np->quiet = true;
    fuzzing::LayFolder(*np);
    return np;
  }();
  speech::SpeechEngine engine(p->platform());
  engine.Random().seed(size);
  engine.timeText = [] { return std::string("10:00:07"); };
  engine.Start(std::string(fuzzing::kDir) + "t.exe");
  // The first byte picks the gap, so pauses of every size are met.
  std::string text(reinterpret_cast<const char*>(data), size);
  if (!text.empty()) {
    engine.State().GapSetting = static_cast<std::uint16_t>(static_cast<unsigned char>(text[0]) * 257);
    text.erase(0, 1);
  }
  for (int round = 0; round < 2; ++round) {
    const std::int32_t end = engine.SynthWord(text);
    const auto& st = engine.State();
    fuzzing::Check(end == st.WritePos, "SynthWord returns WritePos");
    fuzzing::Check(st.WritePos <= speech::kBufferCells && st.UnitEnd <= speech::kBufferCells,
                   "positions inside the buffer");
    fuzzing::Check(st.SampleBuffer.Backed() <= speech::kBufferBytes, "nothing past the buffer");
    for (const auto& slot : st.UnitList) {
      fuzzing::Check(slot.name.size() <= speech::kUnitNameMax, "unit names of 39");
    }
  }
  const auto& st = engine.State();
  if (st.UnitEnd + st.WritePos < 2'000'000) {
    engine.PlayBuffer(st.UnitEnd + st.WritePos);
    const std::string& wav = engine.lastWav;
    fuzzing::Check(wav.size() >= 44 && wav.compare(0, 4, "RIFF") == 0, "a WAV");
    fuzzing::Check(Le32(wav, 4) == wav.size() - 8 && Le32(wav, 40) == wav.size() - 44,
                   "sizes describe the file");
  }
  return 0;
}
