// Reads the voice data of a program folder back as the engine finds it: the deciphered index
// tables, the word databases and the samples. Used by the data check and the benchmarks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "voice_plan.h"

namespace voice {

struct VoiceFolder {
  std::filesystem::path dir;
  IndexTable syllables, endings, wholeWords;  // sillabe, finali, paco
  // Raw deciphered lines of each index file, in order, up to and with "ZZZZZZZ".
  std::map<std::string, std::vector<std::string>> indexLines;
  std::string error;  // empty when everything could be read
};

// Deciphers and parses the three index files of `dir`. On failure `error` says what.
VoiceFolder LoadVoiceFolder(const std::filesystem::path& dir);

// A key=value database: keys in file order with their first value.
std::vector<std::pair<std::string, std::string>> ReadKeyValueDb(const std::filesystem::path& p,
                                                                bool* ok);
// A sample's bytes, deciphered when its folder is "a1", "a2" or "a3".
bool ReadSample(const std::filesystem::path& dir, const std::string& folder,
                const std::string& name, std::vector<uint8_t>* bytes);

// Share of the word list's words (in percent) whose every piece the engine cuts completely,
// and the mean number of units a word takes.
struct Coverage {
  size_t words = 0, covered = 0, units = 0;
  double Percent() const { return words ? 100.0 * double(covered) / double(words) : 0; }
};
Coverage MeasureCoverage(const std::filesystem::path& wordList, const IndexTable& syllables,
                         const IndexTable& endings);

}  // namespace voice
