#pragma once
// The key texts of the enciphered voice files, from the build's voice key setting
// (data/voice.keys). The enciphering tool uses the same functions, so program and data agree.
#include <string>

namespace tastiera::speech {

// The key text of the index files "sillabe", "finali" and "paco" (54 hexadecimal characters).
std::string IndexKeyText();

// The key text of an enciphered sample folder ("a1", "a2" or "a3"): the folder's
// 16-character hexadecimal text followed by the folder's name. Empty for any other folder.
std::string FolderKeyText(const std::string& folder);

}  // namespace tastiera::speech
