#pragma once
// Reading a word file that another program saved in UTF-8.
//
// The program writes VocabAuto.txt in Windows-1252, one byte per character. Today's Notepad
// saves UTF-8 by default (with or without a byte-order mark), so a list edited there comes back
// with every accented letter as two or three bytes: read byte for byte, "città" would become
// "cittÃ ". The file is therefore recognised as UTF-8 when
//   - it begins with the byte-order mark EF BB BF, or
//   - it is valid UTF-8 throughout and holds at least one multi-byte sequence.
// A Windows-1252 file practically never passes the second test: its accented letters
// (à 0xE0, è 0xE8, é 0xE9, ì 0xEC, ò 0xF2, ù 0xF9, À..Ý 0xC0..0xDD) are UTF-8 lead bytes that
// would have to be followed by bytes 0x80..0xBF (€, quotes, dashes, symbols), never by the
// letter or blank that follows them in a word. A file of ASCII only reads the same either way.
//
// Lines of a UTF-8 file are turned into Windows-1252. A line with a character that has no
// Windows-1252 form (ł, ő, Greek, emoji...) is never turned into anything else: it is set aside
// with its own bytes, offered by no search, and written back unchanged after the list at every
// save, so nothing the user wrote is lost or disfigured. Such a set-aside line is recognised
// again in a Windows-1252 file (valid UTF-8 holding a character outside Windows-1252), so it
// survives any number of saves and loads. A line of a file with a byte-order mark that is not
// valid UTF-8 is kept byte for byte, as in a Windows-1252 file.
//
// Notepad can also save UTF-16 ("UTF-16 LE", "UTF-16 BE"), always with its byte-order mark
// FF FE or FE FF: such a file is read as the same text in UTF-8 (its set-aside lines are kept
// in UTF-8), instead of as bytes that the next save would cut apart at every line feed.
//
// A file that ends in NUL bytes was cut short: the keyboard adds a word by appending it to the
// file, and a power cut before the disk held the new end can leave that end read back as
// zeros (the file's new size was recorded, its bytes were not). The keyboard never writes a
// NUL, so the trailing NULs and the incomplete line they end (the bytes after the last line
// end before them) are the word being written: they are dropped, and every earlier line is
// read as always. A UTF-16 file is never cut this way (its own bytes hold NULs).
//
// No entry ever holds a control character (a code below 32). A power cut, or another program,
// can leave other shapes than a cut end: a run of NULs before a complete line, a line ended by
// a CR alone (the LF never written), which earlier versions saved back as CR CR LF. NULs are
// dropped; a run of CRs, with or without an LF after it, ends its line as CR LF does; any other
// control character (a tab typed by hand) becomes a blank. Every readable
// byte stays, and the lines that held any are reported so that the user is told once; the
// next save writes the list with a CR LF after every line.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tastiera {

struct DecodedWordFile {
  // The list, in Windows-1252, one entry per line as ParseWordFile gives them (at least one,
  // unless every line was set aside).
  std::vector<std::string> entries;
  // Lines holding a character with no Windows-1252 form, with their own bytes.
  std::vector<std::string> setAside;
  // Their line numbers in the file (1 = first line), for the message to the user.
  std::vector<std::size_t> setAsideLines;
  // The file was UTF-8 (or UTF-16): the next save writes it in Windows-1252.
  bool wasUtf8 = false;
  // How many bytes were dropped from the end of a file cut short (above); 0 for a whole file.
  std::size_t droppedTail = 0;
  // The lines that held control characters (above), numbered from 1 with a lone CR ending a
  // line.
  std::vector<std::size_t> repairedLines;
  // The bytes are exactly SerialiseWordFile(entries): Windows-1252, every line ended by CR LF,
  // nothing converted, set aside or dropped. A new entry can then be appended to the file as
  // it stands, and the file still reads back as the list.
  bool canonical = false;
};

DecodedWordFile DecodeWordFile(std::string_view bytes);

// The bytes without control characters (above): NULs dropped, a run of CRs (with the LF after
// it, if any) turned into CR LF, any other code below 32 but LF into a blank. The numbers of the lines that
// changed (from 1, in the result) are added to `repairedLines`.
std::string WithoutControlCharacters(std::string_view bytes,
                                     std::vector<std::size_t>* repairedLines);

// True when every byte belongs to a well-formed UTF-8 sequence (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// The Windows-1252 form of a valid UTF-8 text; nullopt when a character has none. The five
// byte values Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the
// control characters U+0081... of the same value, as Windows converts them.
std::optional<std::string> Utf8ToCp1252(std::string_view utf8);

// The UTF-8 form of a Windows-1252 text (the inverse of Utf8ToCp1252).
std::string Cp1252ToUtf8(std::string_view cp1252);

}  // namespace tastiera
