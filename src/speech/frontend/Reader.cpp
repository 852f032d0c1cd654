#include "speech/frontend/Reader.h"

#include "app/Application.h"
#include "app/AppState.h"

namespace tastiera {

void ReadText(Application& app, const std::string& text) { app.State().kb.SpeakText = text; }

}  // namespace tastiera
