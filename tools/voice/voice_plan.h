// The plan of the voice data: which units exist, what each one says, and how the engine cuts a
// word into them. Used by the `voicedata` build tool (which writes the plan out and turns the
// synthesiser's output into samples) and by the coverage figure of the benchmarks.
//
// All text here is single-byte Windows-1252, as the program folder's files are.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace voice {

// UTF-8 to Windows-1252; characters that have no byte there become '?'.
std::string Utf8ToCp1252(const std::string& utf8);

// A word of the word list as the reader hands it to the word synthesis: the ASCII letters
// upper-cased, every accented vowel written as the plain vowel and an apostrophe, and the word
// cut after every apostrophe (the reader spaces an apostrophe off, and an accented vowel ends a
// word). Empty pieces are dropped.
std::vector<std::string> ReaderPieces(const std::string& cp1252Word);

// Cuts a piece into the units of the inventory: an onset (the consonants that can begin an
// Italian syllable) with its vowel nucleus and an apostrophe that follows it, or a lone
// consonant where the consonants between two vowels cannot all begin a syllable.
std::vector<std::string> SyllableUnits(const std::string& piece);

// An index table as the engine holds it: entries in file order; the engine searches the
// block of a first letter.
struct IndexTable {
  std::vector<std::pair<std::string, std::string>> entries;  // key, sample code
  std::map<std::string, std::string> byKey;
  void Add(const std::string& key, const std::string& code);
  const std::string* Find(const std::string& key) const;
};

// One unit the engine would lay: folder code 1 (syllable, "a2") or 2 (ending, "a3"), and
// the index key it came from.
struct Unit {
  int folder = 0;
  std::string key;
};

// The engine's greedy segmentation of one word: at each syllable start the longest prefix that
// is a syllable decides the unit, and when the whole rest of the word from that start is an
// ending, the ending's unit replaces it and ends the word. complete is false when some
// position starts no syllable (the engine then lays nothing for the word) or the word needs
// more than 40 units.
struct Segmentation {
  std::vector<Unit> units;
  bool complete = false;
};
Segmentation Segment(const std::string& word, const IndexTable& syllables,
                     const IndexTable& endings);

}  // namespace voice
