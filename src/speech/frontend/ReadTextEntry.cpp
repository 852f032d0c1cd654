// The program's entry to the reader, kept apart so the reader itself builds without the forms
// (the command-line tool and the fuzz target use it alone).
#include "base/AppState.h"
#include "app/Application.h"
#include "speech/frontend/Reader.h"

namespace tastiera {

void ReadText(Application& app, const std::string& text) {
  const std::string copy = text;  // `text` may be SpeakText itself
  app.State().kb.SpeakText = copy;
  if (TextReader* reader = app.SpeechReader()) reader->ReadText(copy);
}

std::uint64_t SpeechRequests(Application& app) {
  const TextReader* reader = app.SpeechReader();
  return reader ? reader->Requests() : 0;
}

}  // namespace tastiera
