#include "speech/frontend/Reader.h"

#include "app/AppState.h"
#include "app/Application.h"
#include "speech/backend/SpeechEngine.h"

namespace tastiera {

// The plain reading: the whole text is one phrase, upper-cased, laid by the engine and, while
// the spelling key is on, played. (Enough for the keys' code words; the full reading routine
// cuts texts into phrases.)
void ReadText(Application& app, const std::string& text) {
  app.State().kb.SpeakText = text;
  if (text.empty()) return;
  speech::SpeechEngine& engine = app.Speech();
  engine.ClosePlayer();
  engine.SynthWord(speech::UpperAscii(text));
  if (app.State().kb.SpellingOn == 1) {
    const auto& st = engine.State();
    engine.PlayBuffer(st.UnitEnd + st.WritePos);
  }
}

}  // namespace tastiera
