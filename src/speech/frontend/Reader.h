#pragma once
// The one entry through which the program speaks.
#include <string>

namespace tastiera {

class Application;

// Speaks a text (a key's spelling token or any text): keeps it in SpeakText, cuts any sound
// still playing, lays the text's samples and, while SpellingOn is 1, plays them to the end.
void ReadText(Application& app, const std::string& text);

}  // namespace tastiera
