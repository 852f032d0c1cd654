// The WAV image, BUFFER21.WAV and the wait for the end of its play.
#include <cstring>
#include <map>

#include "speech/backend/VoiceFormat.h"
#include "speech/EngineFixture.h"

namespace tastiera::testing {
namespace {

std::uint32_t Le32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + std::size_t(i)]);
  return v;
}

class Playback : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // parole.db names parlun\ALET.PCM for ALET, as for every key's word
    voice.Sample("parlun", "ALET", std::string(2000, 'a'));
  }
  std::string Wav() { return fake.files.at(std::string(kDir) + "BUFFER21.WAV"); }
  // Speaks a word the way the reading routine does.
  void Speak(const std::string& word) {
    engine->SynthWord(word);
    engine->PlayBuffer(st().UnitEnd + st().WritePos);
  }
};

TEST_F(Playback, TheFileIsAValidCanonicalWavHoldingTheWord) {
  Start();
  fake.playsEndAtPump = true;
  Speak("ALET ");
  const std::string wav = Wav();
  const std::int32_t size = st().UnitEnd + st().WritePos;
  const std::size_t data = std::size_t(size) + 10000 - 44;
  ASSERT_EQ(wav.size(), 44 + data - data % 2);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(Le32(wav, 4), wav.size() - 8) << "RIFF size: 36 + data";
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Le32(wav, 24), voice::kSampleRate);
  EXPECT_EQ(Le32(wav, 28), 88200u) << "byte rate: rate x block alignment";
  EXPECT_EQ(wav.substr(36, 4), "data");
  EXPECT_EQ(Le32(wav, 40), wav.size() - 44);
  // the lead-in silence, then the word's recording at cell 56 (data byte 176)
  EXPECT_EQ(wav.substr(44, 176), std::string(176, '\0'));
  EXPECT_EQ(wav.substr(44 + 176, 2000), std::string(2000, 'a'));
  // played from byte 1 to UnitEnd
  const auto plays = fake.CallsOf("mciplay");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].b, 1u);
  EXPECT_EQ(plays[0].c, st().UnitEnd);
  EXPECT_EQ(plays[0].text, std::string(kDir) + "BUFFER21.WAV");
}

TEST_F(Playback, PlayBufferOfZeroWritesTenThousandBytesAndPlaysNothingWhenUnitEndIsZero) {
  Start();
  engine->PlayBuffer(0);
  EXPECT_EQ(Wav().size(), 10000u);
  EXPECT_EQ(Le32(Wav(), 40), 10000u - 44);
  EXPECT_TRUE(fake.CallsOf("mciplay").empty()) << "an empty range is never played";
  EXPECT_EQ(host.label1, "finito");
}

TEST_F(Playback, AnOddSizeGivesWholeSampleFrames) {
  Start();
  engine->PlayBuffer(1);
  EXPECT_EQ(Wav().size(), 10000u) << "10,001 bytes less the odd one";
  EXPECT_EQ(Le32(Wav(), 40) % 2, 0u);
}

TEST_F(Playback, TheStatusLabelShowsTheWriteResultThenEmptiesThenFinito) {
  Start();
  fake.playsEndAtPump = true;
  host.statuses.clear();
  Speak("ALET ");
  EXPECT_EQ(host.statuses, (std::vector<std::string>{"errore nel file 0", "", "finito"}));
}

TEST_F(Playback, PlayBufferReturnsWhenTheNotificationReportsTheEnd) {
  Start();
  bool returned = false;
  int pumps = 0;
  fake.onPump = [&] {
    if (!fake.PlayPending()) return;
    ++pumps;
    EXPECT_EQ(st().Playing, 1);
    if (pumps == 2) {
      // A superseded notification before the end changes nothing.
      fake.EndPlay(PlayEnd::kSuperseded, 5);
      EXPECT_EQ(st().Playing, 1);
      fake.playsEndAtPump = true;  // the next pump ends the play
    }
  };
  Speak("ALET ");
  returned = true;
  EXPECT_TRUE(returned);
  EXPECT_EQ(st().Playing, 0);
  EXPECT_FALSE(fake.playerOpen) << "stacco closes the player";
}

TEST_F(Playback, APositionAtTheEndReleasesTheWaitWhateverTheNotificationSays) {
  Start();
  fake.onPump = [&] {
    if (fake.PlayPending()) fake.EndPlay(PlayEnd::kAborted, st().UnitEnd);
  };
  Speak("ALET ");
  EXPECT_EQ(st().Playing, 0);
}

TEST_F(Playback, AMissingNotificationEndsTheWaitSoonAfterThePlaysLength) {
  Start();
  const std::uint64_t before = fake.clockMs;
  Speak("ALET ");  // the fake's device never reports
  EXPECT_EQ(st().Playing, 0);
  const std::uint64_t waited = fake.clockMs - before;
  const std::uint64_t playMs = std::uint64_t(st().UnitEnd) * 1000 / 88200;
  EXPECT_GE(waited, playMs + 2000);
  EXPECT_LE(waited, playMs + 2100);
  EXPECT_FALSE(fake.playerOpen);
  EXPECT_TRUE(fake.errors.empty());
}

TEST_F(Playback, AFailingDeviceIsReportedOnceAndTheKeysGoOn) {
  Start();
  fake.playerOpenError = "nessun dispositivo audio";
  Speak("ALET ");
  Speak("ALET ");
  ASSERT_EQ(fake.errors.size(), 1u);
  EXPECT_NE(fake.errors[0].find("nessun dispositivo audio"), std::string::npos);
  EXPECT_NE(fake.errors[0].find("I tasti continuano a funzionare"), std::string::npos);
  EXPECT_EQ(st().Playing, 0);
  // A device that reports failure at once ends the wait at once.
  fake.playerOpenError.reset();
  const std::uint64_t before = fake.clockMs;
  fake.onPump = [&] {
    if (fake.PlayPending()) fake.EndPlay(PlayEnd::kFailed, 0);
  };
  Speak("ALET ");
  EXPECT_EQ(fake.clockMs, before);
  EXPECT_EQ(fake.errors.size(), 1u);
}

TEST_F(Playback, ANewerReadingThatClosesThePlayerEndsTheOlderWait) {
  Start();
  bool nested = false;
  fake.onPump = [&] {
    if (nested || !fake.PlayPending()) return;
    nested = true;
    // a key touched while the word plays: the newer reading closes the player, speaks its
    // word (its play ends), and returns here
    engine->ClosePlayer();
    fake.playsEndAtPump = true;
    Speak("ALET ");
  };
  Speak("ALET ");
  EXPECT_EQ(fake.CallsOf("mciplay").size(), 2u);
  EXPECT_EQ(st().Playing, 0);
  EXPECT_LE(fake.clockMs, 1000u + 100u) << "no wait for a notification that never comes";
}

TEST_F(Playback, AFileThatCannotBeWrittenIsReportedAndTheWordIsStillHeard) {
  Start();
  fake.writeError = "disco pieno";
  fake.playsEndAtPump = true;
  Speak("ALET ");
  EXPECT_EQ(fake.CallsOf("mciplay").size(), 1u) << "the sound had started before the write";
  ASSERT_EQ(fake.errors.size(), 1u);
  EXPECT_NE(fake.errors[0].find("BUFFER21.WAV"), std::string::npos);
  EXPECT_NE(fake.errors[0].find("disco pieno"), std::string::npos);
  EXPECT_EQ(st().Playing, 0);
}

TEST_F(Playback, TheSoundStartsBeforeTheFileIsWrittenAndTheFileHoldsTheBytesPlayed) {
  Start();
  fake.playsEndAtPump = true;
  fake.files[std::string(kDir) + "BUFFER21.WAV"] = "an older utterance";
  engine->SynthWord("ALET ");
  fake.ClearCalls();
  engine->PlayBuffer(st().UnitEnd + st().WritePos);
  // Nothing between the call and the start of the sound but the header template's read: no
  // pump, no write.
  std::vector<std::string> before;
  for (const auto& call : fake.calls) {
    if (call.kind == "mciplay") break;
    before.push_back(call.kind);
  }
  ASSERT_EQ(fake.CallsOf("mciplay").size(), 1u);
  EXPECT_EQ(before, (std::vector<std::string>{"read", "mciopen"}));
  // The file is written every time, with exactly the bytes played.
  ASSERT_EQ(fake.CallsOf("write").size(), 1u);
  EXPECT_EQ(fake.playedBytes, Wav());
  EXPECT_EQ(Wav().substr(0, 4), "RIFF");
}

TEST_F(Playback, PrepareHeaderTakesTheTemplateAndAMissingTemplateIsReported) {
  std::string tmpl = VoiceFolder::HeaderTemplate();
  tmpl[22] = 2;  // two channels, block alignment 4
  tmpl[32] = 4;
  voice.File("HEAD4_16.WAV", tmpl);
  Start();
  engine->PrepareHeader(1000);
  const std::string h = BufferBytes(4, 44);
  EXPECT_EQ(Le32(h, 4), 1036u);
  EXPECT_EQ(Le32(h, 28), voice::kSampleRate * 4);
  EXPECT_EQ(Le32(h, 40), 1000u);
  EXPECT_EQ(h[22], 2);

  fake.files.erase(std::string(kDir) + "HEAD4_16.WAV");
  engine->PrepareHeader(1000);
  ASSERT_EQ(fake.errors.size(), 1u);
  EXPECT_EQ(fake.errors[0], "Errore nel caricamento del file head4_16.wav");
  EXPECT_EQ(BufferBytes(4, 4), "RIFF") << "a canonical header stands in for it";
}

// The program folder renamed away while the keyboard runs: the header template, the word's
// recording and BUFFER21.WAV all fail at every word; the user gets one box, not one per word
// (each problem still shows in the status line).
TEST_F(Playback, AVoiceFolderGoneWhileRunningIsOneBoxNotOnePerWord) {
  Start();
  fake.playsEndAtPump = true;
  Speak("ALET ");
  ASSERT_TRUE(fake.errors.empty());
  const std::map<std::string, std::string> laidFiles = fake.files;
  fake.files.clear();
  fake.readOnlyFolders.insert(kDir);
  for (int word = 0; word < 3; ++word) Speak("ALET ");
  EXPECT_EQ(fake.errors.size(), 1u);
  // Back in place: the voice speaks again, silently.
  fake.files = laidFiles;
  fake.readOnlyFolders.clear();
  fake.ClearCalls();
  Speak("ALET ");
  EXPECT_EQ(fake.CallsOf("mciplay").size(), 1u);
  EXPECT_EQ(fake.errors.size(), 1u);
}

TEST_F(Playback, StartUpClearsTheBufferWithoutTakingItsMemory) {
  Start();
  // The header, the lead-in silence, nothing more: the 240 MB area costs nothing until used.
  EXPECT_LE(st().SampleBuffer.Backed(), 4096u);
  EXPECT_EQ(Le32(BufferBytes(4, 44), 40), 60'000'000u);
}

}  // namespace
}  // namespace tastiera::testing
