#pragma once
// A speech engine on the recording fake, with a voice folder the test fills and a host that
// records what the engine shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "fake/FakePlatform.h"
#include "fake/VoiceFolder.h"
#include "speech/backend/SpeechEngine.h"

namespace tastiera::testing {

struct RecordingHost : speech::IEngineHost {
  std::string label1, label4, edit, caption;
  std::vector<std::string> statuses;  // every Label1 text in order
  bool hidden = false;
  void SetStatus(const std::string& t) override {
    label1 = t;
    statuses.push_back(t);
  }
  std::string Status() override { return label1; }
  void SetWordStatus(const std::string& t) override { label4 = t; }
  void SetEditText(const std::string& t) override { edit = t; }
  void SetCaption(const std::string& t) override { caption = t; }
  void Hide() override { hidden = true; }
};

// One unit as laid: folder code, sample name, bytes.
using Laid = std::tuple<std::int32_t, std::string, std::int64_t>;

class EngineFixture : public ::testing::Test {
 protected:
  static constexpr const char* kDir = "C:\\Prog\\";

  void SetUp() override { voice.LayEmpty(); }

  // Starts the engine on the voice folder as laid so far; the interjection is off unless asked.
  void Start(bool interjections = false) {
    engine = std::make_unique<speech::SpeechEngine>(fake.platform(), &host);
    engine->timeText = [] { return std::string("10:00:05"); };
    engine->Random().seed(1);
    engine->interjections = interjections;
    engine->onUnitLaid = [this](std::int32_t code, const std::string& name, std::int64_t n) {
      laid.emplace_back(code, name, n);
    };
    engine->Start(std::string(kDir) + "tastiera.exe");
    fake.ClearCalls();
  }

  speech::EngineState& st() { return engine->State(); }

  // The units one word text lays.
  std::vector<Laid> Units(const std::string& text) {
    laid.clear();
    engine->SynthWord(text);
    return laid;
  }

  // Bytes of the synthesis buffer from a byte address.
  std::string BufferBytes(std::size_t at, std::size_t n) {
    std::string out(n, '\0');
    st().SampleBuffer.Read(at, out.data(), n);
    return out;
  }

  FakePlatform fake;
  RecordingHost host;
  VoiceFolder voice{fake, kDir};
  std::unique_ptr<speech::SpeechEngine> engine;
  std::vector<Laid> laid;
};

}  // namespace tastiera::testing
