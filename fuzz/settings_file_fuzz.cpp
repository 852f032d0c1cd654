// Fuzz target: impostazioni.ini as a user may have edited it (arbitrary bytes).
// Invariants:
//   - every setting read holds a value its row allows, and the two switches' keys differ;
//   - each problem names a line of the file, a repeat a line before it; the lines kept are
//     at least the problems;
//   - writing the settings and kept lines back and reading them gives the same settings and
//     kept lines with no problem (nothing the user wrote is lost, and nothing named twice);
//   - the message about the problems names the file and stays short whatever the lines hold.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/Settings.h"

using namespace tastiera;

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "settings file invariant broken: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const SettingsFile file = ParseSettingsFile(bytes);
  for (const SettingRow& row : SettingRows()) {
    Check(SettingValueAllowed(row, row.get(file.settings)), "a value outside its range");
  }
  Check(file.settings.scan.chooseVk != file.settings.scan.stepVk, "both switches on one key");
  std::size_t lines = 1;
  for (char c : bytes) lines += c == '\n';
  for (const SettingsProblem& p : file.problems) {
    Check(p.line >= 1 && p.line <= lines, "a problem on no line of the file");
    if (p.what == SettingsProblem::What::kRepeated) {
      Check(p.firstLine >= 1 && p.firstLine < p.line, "a repeat of no earlier line");
    }
  }
  Check(file.keptLines.size() >= file.problems.size(), "a bad line not kept");

  const SettingsFile back = ParseSettingsFile(SerialiseSettingsFile(file.settings, file.keptLines));
  Check(back.settings == file.settings, "settings read back differently");
  Check(back.problems.empty(), "a written file has problems");
  Check(back.keptLines == file.keptLines, "kept lines read back differently");

  // With the file's own lines in their place: the same settings and kept lines, the own lines
  // first in their order, and a second write writes the same bytes.
  const std::string written = SerialiseSettingsFile(file.settings, file.keptLines, file.ownLines);
  const SettingsFile again = ParseSettingsFile(written);
  Check(again.settings == file.settings, "settings read back differently with own lines");
  Check(again.problems.empty(), "a written file with own lines has problems");
  Check(again.keptLines == file.keptLines, "kept lines lost among own lines");
  Check(again.ownLines.size() >= file.ownLines.size(), "own lines lost");
  for (std::size_t i = 0; i < file.ownLines.size() && i < again.ownLines.size(); ++i) {
    Check(again.ownLines[i].row == file.ownLines[i].row, "an own line moved");
    if (file.ownLines[i].row < 0) Check(again.ownLines[i].text == file.ownLines[i].text, "an own line changed");
  }
  Check(SerialiseSettingsFile(again.settings, again.keptLines, again.ownLines) == written,
        "a second write differs");

  if (!file.problems.empty()) {
    const std::string path = "C:\\Prog\\impostazioni.ini";
    const std::string message = SettingsProblemsText(path, file.problems);
    Check(message.find(path) != std::string::npos, "the message does not name the file");
    Check(message.size() < 4000, "the message is too long to read");
  }
  return 0;
}
