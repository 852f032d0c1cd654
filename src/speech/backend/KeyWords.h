#pragma once
// The words the keys of both keyboards hand to the engine to be spelled ("qlet " for Q), as
// the engine looks them up: upper case, without the trailing blank. The voice must say each of
// them with a recording of its own; start-up and voicecheck check that it does.
#include <vector>

namespace tastiera::speech {

struct KeyWord {
  const char* word;  // "QLET"
  const char* keys;  // the keys that say it, as the user reads them (Windows-1252): "Q"
};

// Every word a key hands over, once each.
const std::vector<KeyWord>& KeyWords();

}  // namespace tastiera::speech
