#pragma once
// The one entry through which the program speaks.
#include <string>

namespace tastiera {

class Application;

// Speaks a text (a key's spelling token or any text). Until the speech engine is built in,
// the text is only kept in SpeakText.
void ReadText(Application& app, const std::string& text);

}  // namespace tastiera
