// default.txt as any bytes: the configuration read never fails, keeps its folders and settings
// in range, and a start-up that follows rewrites the file and leaves the engine idle.
#include "speech_engine_fuzz.h"

using namespace tastiera;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tools::NativePlatform p;
  p.quiet = true;
  fuzzing::LayFolder(p);
  speech::SpeechEngine engine(p.platform());
  engine.StoreEngineConfig(std::string(fuzzing::kDir) + "t.exe");
  const std::string path = engine.ConfigPath();
  p.written[path] = std::string(reinterpret_cast<const char*>(data), size);
  engine.LoadEngineConfig();
  const auto& st = engine.State();
  fuzzing::Check(st.ConfigDir == fuzzing::kDir, "the configuration folder is the program's");
  fuzzing::Check(st.DataDir.find('\r') == std::string::npos &&
                     st.DataDir.find('\n') == std::string::npos,
                 "a folder never holds a line end");
  engine.StartEngine();
  fuzzing::Check(st.GapSetting == 10 && st.WritePos == 45 && st.UnitEnd == 0,
                 "start-up leaves the engine idle");
  return 0;
}
