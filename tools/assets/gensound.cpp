// gensound: writes the keyboard's key tick, Click1Tst.wav (44,100 Hz, 16-bit mono PCM).
//   gensound OUTFILE
#include <cstdio>

#include "tick_sound.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gensound OUTFILE.wav\n");
    return 2;
  }
  std::vector<uint8_t> wav = assets::EncodeWav(assets::TypewriterTick(), assets::kTickSampleRate);
  std::FILE* f = std::fopen(argv[1], "wb");
  if (!f || std::fwrite(wav.data(), 1, wav.size(), f) != wav.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "gensound: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
