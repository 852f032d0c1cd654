#pragma once
// The symbol list file (simb_spe): key=value lines, CR LF or LF ends, Windows-1252 text.
#include <map>
#include <string>
#include <vector>

namespace tastiera::tools {

struct SymbolFile {
  // Each key with the value of its first line (keys cut to 17 bytes, values to 9).
  std::map<std::string, std::string> symbols;
  // One Italian message per line that was left out.
  std::vector<std::string> problems;
};

// Reads the list from the file's bytes; `name` only appears in the messages.
SymbolFile ParseSymbolFile(const std::string& bytes, const std::string& name);

// A byte string as a C string literal's body: printable ASCII as it is, quote and backslash
// escaped, \r \n \t, any other byte as \xNN (a following hex digit starts a new literal, "" ).
std::string CEscape(const std::string& bytes);

// UTF-8 text to Windows-1252 bytes; false when a character has no Windows-1252 byte.
bool Utf8ToWindows1252(const std::string& utf8, std::string* out);

}  // namespace tastiera::tools
