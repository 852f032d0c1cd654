// The WAV image at the head of the synthesis buffer, BUFFER21.WAV and its playback.
#include <algorithm>
#include <cstring>

#include "speech/backend/SpeechEngine.h"

namespace tastiera::speech {

namespace {

constexpr std::size_t kWavAt = 4;  // byte 0 of the WAV file is byte 4 of the buffer
constexpr std::size_t kHeaderBytes = 44;
// How long past a play's own length the engine waits for the device's notification.
constexpr std::uint64_t kNotifyGraceMs = 2000;

void Put32(std::uint8_t* p, std::uint32_t v) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
  p[2] = std::uint8_t(v >> 16);
  p[3] = std::uint8_t(v >> 24);
}

// A canonical header for 16-bit mono PCM, used where the template cannot be read.
const std::uint8_t kCanonicalHeader[kHeaderBytes] = {
    'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
    16,  0,   0,   0,   1, 0, 1, 0, 0x44, 0xAC, 0, 0, 0x88, 0x58, 0x01, 0,
    2,   0,   16,  0,   'd', 'a', 't', 'a', 0, 0, 0, 0};

}  // namespace

void SpeechEngine::PrepareHeader(std::int64_t n) {
  std::uint8_t header[kHeaderBytes];
  std::memcpy(header, kCanonicalHeader, kHeaderBytes);
  std::string error;
  auto tmpl = platform_.files.ReadFile(st_.DataDir + "HEAD4_16.WAV", &error);
  if (!tmpl) {
    ReportFileProblem("Errore nel caricamento del file head4_16.wav");
  } else {
    // The voice's files can be read (again): a new problem with them is told.
    fileProblemTold_ = false;
    // The template gives the tags and the format; its first 43 bytes are taken.
    std::memcpy(header, tmpl->data(), std::min<std::size_t>(tmpl->size(), 43));
  }
  n = std::clamp<std::int64_t>(n, 0, 0xFFFFFFFFll - 36);
  // A valid canonical header: RIFF size 36 + n, byte rate = rate x block alignment.
  std::uint32_t blockAlign = std::uint32_t(header[32]) | (std::uint32_t(header[33]) << 8);
  if (blockAlign == 0) {
    const std::uint32_t channels = std::uint32_t(header[22]) | (std::uint32_t(header[23]) << 8);
    const std::uint32_t bits = std::uint32_t(header[34]) | (std::uint32_t(header[35]) << 8);
    blockAlign = std::max<std::uint32_t>(1, channels * ((bits + 7) / 8));
  }
  blockAlign_ = blockAlign;
  Put32(header + 4, std::uint32_t(36 + n));
  Put32(header + 40, std::uint32_t(n));
  Put32(header + 24, st_.SampleRate);
  Put32(header + 28, st_.SampleRate * blockAlign);
  st_.SampleBuffer.Write(kWavAt, header, kHeaderBytes);
}

void SpeechEngine::ClearBuffer(std::int32_t cell) {
  if (cell < 0) cell = 0;
  const std::int64_t n = std::int64_t(kClearBytes) - cell;
  if (n <= 0) return;
  const std::size_t from = std::size_t(cell) * 4;
  st_.SampleBuffer.Zero(from, std::min<std::size_t>(std::size_t(n), kBufferBytes - from));
}

void SpeechEngine::PlayBuffer(std::int32_t size) {
  // The file is the header and the audio after it, size + 10,000 bytes as laid, cut to whole
  // sample frames and to the buffer; the header describes exactly the data written.
  const std::int64_t fileBytes =
      std::min<std::int64_t>(std::int64_t(std::max(size, 0)) + 10000, kBufferBytes - kWavAt);
  const std::int64_t align = blockAlign_;
  std::int64_t dataBytes = fileBytes - std::int64_t(kHeaderBytes);
  dataBytes -= dataBytes % align;
  PrepareHeader(dataBytes);

  // Told at start: nothing can be written beside the program, so there is nothing to play.
  if (!folderWritable_) return;
  const std::string path = st_.DataDir + "BUFFER21.WAV";
  std::string image(std::size_t(kHeaderBytes + dataBytes), '\0');
  st_.SampleBuffer.Read(kWavAt, image.data(), image.size());

  // The sound starts first, from the bytes of the file: writing the file and letting the
  // message loop run came between the touch and its sound, and on a busy machine each of them
  // can take a scheduler's time slice. An empty range is not played: some devices never
  // report its end.
  const std::int64_t to = std::min<std::int64_t>(st_.UnitEnd, dataBytes);
  IMediaPlayer& player = platform_.player;
  std::optional<std::string> error;
  const std::uint64_t generation = ++playGeneration_;
  if (to > 1) {
    error = player.OpenWritten(path, image);
    if (!error) {
      error = player.Play(1, to, [this, generation, path](PlayEnd how) {
        if (generation != playGeneration_) return;
        if (how == PlayEnd::kFailed) {
          // The device gave up (no sound card, a driver error): the wait ends now.
          platform_.player.Close();
          st_.Playing = 0;
          DeviceProblem(path, "il dispositivo audio non riesce a riprodurre");
          return;
        }
        stacco(how);
      });
      if (error) player.Close();
    }
    if (!error) st_.Playing = 1;
  }

  // The file is written for every utterance all the same. Another program may hold
  // BUFFER21.WAV for a moment (a virus scanner, a player the file was opened in): a failed
  // replace is tried again a few times before it is reported. No messages are let through
  // meanwhile, so no newer reading can start in between.
  WriteResult written = platform_.files.WriteScratchFile(path, image);
  for (int retry = 0; retry < 8 && written.status == WriteStatus::kFailed; ++retry) {
    platform_.pump.Sleep(15);
    written = platform_.files.WriteScratchFile(path, image);
  }
  host_->SetStatus("errore nel file " + (written.Written() ? std::string("0") : written.error));
  Pump();
  if (written.Written()) {
    lastWav = std::move(image);
    Pump();
    host_->SetStatus("");
  } else {
    // Reported; the sound already started plays on.
    ReportFileProblem("NON POSSO SCRIVERE IL FILE " + path + " (" + written.error + ")");
  }

  if (to <= 1) {
    host_->SetStatus("finito");
    return;
  }
  if (error) {
    host_->SetStatus("finito");
    DeviceProblem(path, *error);
    return;
  }
  Pump();
  // The wait ends with the notification, or when a newer reading closed the player, or when
  // the device stays silent well past the play's own length.
  const std::uint64_t byteRate = std::max<std::uint64_t>(1, std::uint64_t(st_.SampleRate) * align);
  const std::uint64_t playMs = std::uint64_t(to) * 1000 / byteRate;
  const std::uint64_t deadline = platform_.pump.TickCount() + playMs + kNotifyGraceMs;
  while (st_.Playing == 1 && generation == playGeneration_) {
    const std::uint64_t now = platform_.pump.TickCount();
    // A touch that waits for this handler cuts the sound, as one handled inside it would.
    if (now >= deadline || platform_.pump.InputWaiting()) {
      player.Close();
      st_.Playing = 0;
      break;
    }
    platform_.pump.WaitForMessages(unsigned(std::min<std::uint64_t>(deadline - now, 50)));
    if (!starting_) {
      platform_.pump.ProcessMessagesWhile(
          [&] { return st_.Playing == 1 && generation == playGeneration_; });
    }
  }
  host_->SetStatus("finito");
}

void SpeechEngine::DeviceProblem(const std::string& path, const std::string& error) {
  if (deviceErrorShown_) return;
  deviceErrorShown_ = true;
  Report("Impossibile riprodurre la voce (" + path + "): " + error +
         "\nI tasti continuano a funzionare senza voce.");
}

void SpeechEngine::ClosePlayer() {
  platform_.player.Close();
  // A wait for the closed play ends when control comes back to it: the device plays nothing.
  ++playGeneration_;
  st_.Playing = 0;
}

void SpeechEngine::stacco(PlayEnd how) {
  const std::int64_t position = platform_.player.Position();
  if (position >= st_.UnitEnd || how == PlayEnd::kSuccessful) {
    platform_.player.Close();
    st_.Playing = 0;
  }
}

}  // namespace tastiera::speech
