// The program's entry to the reader, kept apart so the reader itself builds without the forms
// (the command-line tool and the fuzz target use it alone).
#include "base/Program.h"
#include "speech/frontend/Reader.h"

namespace tastiera {

void ReadText(Program& app, const std::string& text) {
  const std::string copy = text;  // `text` may be SpeakText itself
  app.State().kb.SpeakText = copy;
  if (ISpeaker* speaker = app.Speaker()) speaker->ReadText(copy);
}

std::uint64_t SpeechRequests(Program& app) {
  const ISpeaker* speaker = app.Speaker();
  return speaker ? speaker->Requests() : 0;
}

}  // namespace tastiera
