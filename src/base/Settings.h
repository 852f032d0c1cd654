#pragma once
// The user's settings and their file, impostazioni.ini in the program folder.
//
// Every setting is one row of one table (SettingRows): its key in the file, its label and
// explanation in the settings window, its kind and range, and how it is read from and written
// to the Settings struct. The file, the window and the messages are all made from the table,
// so a new setting is a field of Settings and a row.
//
// The file is plain text, one setting a line, "chiave=valore" (blanks around both are
// ignored, keys in any case), in Windows-1252 with CR LF line ends as the program writes it;
// LF alone, a UTF-8 byte-order mark and UTF-8 "s\xC3\xAC" are read too. Lines beginning with
// ';' or '#' are comments, blank lines are ignored. Times are milliseconds, "0" for off (a
// trailing "ms" is allowed); yes/no settings are "si" or "no" ("s\xEC", "1" and "0" also
// read); a choice is one of its words ("uno", "f5"), in any case.
//
// Reading never throws and never gives up on the whole file: a line that is not understood
// (no '=', an unknown key, a value that is no number, outside its range or no word of its
// choices, a key given a second time, the key of the switch that steps the same as the one
// that chooses) leaves that setting at its default, is named in one message, and is kept: the
// program writes it back at the end of the file, commented out under a heading, so nothing
// the user wrote is lost. The first line of a key decides; a later one is a repeat. Every
// other line (comments, blank lines, the settings' own lines) stays in its place when the
// program writes the file; settings the file did not give are added at its end.
#include <cstddef>
#include <string>
#include <vector>

#include "forms/Shell.h"
#include "platform/Platform.h"

namespace tastiera {

// The file's name in the program folder.
inline constexpr char kSettingsFileName[] = "impostazioni.ini";

// How the dictionary suggests words.
struct PredictionOptions {
  // False: the entries that begin with the word typed, in the word list's order, every one of
  // them. True: the words most likely here first (the user's counts, then the base model of
  // Italian), the next word offered after a blank, at most `maxRows` of them.
  bool ranked = false;
  // Ranked suggestions shown at most; 0: as many as the list shows at once.
  unsigned maxRows = 0;

  bool operator==(const PredictionOptions& o) const {
    return ranked == o.ranked && maxRows == o.maxRows;
  }
  bool operator!=(const PredictionOptions& o) const { return !(*this == o); }
};

struct Settings {
  forms::PointerOptions pointer;
  forms::ScanOptions scan;
  PredictionOptions prediction;

  bool operator==(const Settings& o) const {
    return pointer == o.pointer && scan == o.scan && prediction == o.prediction;
  }
  bool operator!=(const Settings& o) const { return !(*this == o); }
};

enum class SettingKind {
  kMilliseconds,       // 0 (off) or minimum..maximum, in steps of `step`
  kMillisecondsNoOff,  // minimum..maximum, in steps of `step`: a time that is never off
  kYesNo,              // 0 (no) or 1 (yes)
  kChoice,             // one of the row's choices
  kCount,              // 0 (as many as fit) or minimum..maximum, in steps of `step`
};

// The page of the settings window a row is on.
enum class SettingPage { kTouch, kScan, kDictionary };

// One value a choice can hold.
struct SettingChoice {
  unsigned value;       // as Settings holds it (a virtual key, a number of switches)
  const char* word;     // in the file: lower-case ASCII ("spazio", "f5")
  const char* caption;  // in the window (Windows-1252): "Spazio", "F5"
};

struct SettingRow {
  const char* key;          // in the file: lower-case ASCII
  const char* name;         // the mnemonic of its controls in the window: "Tenuta" -> BtnTenutaPiu
  const char* label;        // what the window calls it (Windows-1252)
  const char* explanation;  // one line under it in the window, and in the file (Windows-1252)
  SettingPage page;
  SettingKind kind;
  unsigned minimum = 0;  // milliseconds: the smallest time (for kMilliseconds, that is not off)
  unsigned maximum = 1;
  unsigned step = 1;   // "+" and "-" move by this much
  unsigned start = 1;  // "+" from off gives this
  unsigned (*get)(const Settings&) = nullptr;
  void (*set)(Settings&, unsigned) = nullptr;
  // kChoice: the values, in the order "Cambia" steps through them.
  std::vector<SettingChoice> choices = {};
  // kChoice: the key of an earlier row whose value this one may never hold too (the two
  // switches' keys). A file that gives both the same has this row's line wrong; the window
  // steps either row past the other's value.
  const char* differsFrom = nullptr;
};

// The table, in the order of the window and the file.
const std::vector<SettingRow>& SettingRows();
// The row of a key (compared without regard to ASCII case); null when there is none.
const SettingRow* FindSettingRow(const std::string& key);

// Whether a value is one the setting can hold (0 is off, or no; a choice, one of its values).
bool SettingValueAllowed(const SettingRow& row, unsigned value);
// "+" and "-" of a time: "+" from off gives the row's start and stops at the maximum; "-"
// stops at off, and a time that would fall below the minimum turns the setting off (a time
// that is never off stops at its minimum); a count steps as a time does, 0 standing for off.
// Of a choice: the next one and the one before, round the list.
unsigned SettingStepUp(const SettingRow& row, unsigned value);
unsigned SettingStepDown(const SettingRow& row, unsigned value);
// "Cambia" of a choice: the next value, round the list, that no row it must differ from holds.
unsigned SettingNextChoice(const SettingRow& row, const Settings& settings);
// The value as the window shows it: "Spento", "500 ms", "S\xEC", "No", "Spazio", "Automatico",
// "5 righe".
std::string SettingValueText(const SettingRow& row, unsigned value);
// The range as the file's comments and the messages give it: "0 = spento, oppure da 100 a
// 3000 ms", "da 300 a 5000 ms", "si oppure no", "uno oppure due", "0 = quante ne stanno,
// oppure da 1 a 20".
std::string SettingRangeText(const SettingRow& row);

// One line of the file that was not understood.
struct SettingsProblem {
  enum class What {
    kNoEquals,
    kUnknownKey,
    kNotANumber,
    kOutOfRange,
    kNotYesNo,
    kNotAChoice,
    kRepeated,
    kSameAsOther,  // a choice given the value of the row it must differ from (differsFrom)
  };
  What what = What::kNoEquals;
  std::size_t line = 0;       // 1 for the first line
  std::string key;            // trimmed as written (empty for a line without '=')
  std::string value;          // trimmed as written (the whole line for a line without '=')
  std::size_t firstLine = 0;  // kRepeated: the line that decides
};

// A line of the file (above the heading of kept lines) that the next write keeps in its place:
// a comment or a blank line as written, or the line that gave a setting its value, written
// again as it was while the value is the same and as "key=value" once it changed.
struct SettingsLine {
  std::string text;   // as written, without its line end
  int row = -1;       // the setting's index in SettingRows(), or -1 for a comment or blank line
  unsigned value = 0; // the value the line gave (row >= 0)
  bool operator==(const SettingsLine& o) const {
    return text == o.text && row == o.row && value == o.value;
  }
};

struct SettingsFile {
  Settings settings;  // the file's good values, the defaults for the rest
  std::vector<SettingsProblem> problems;
  // Lines kept for the next write, already commented out: the lines not understood, and
  // those kept by an earlier write (below the heading of kept lines).
  std::vector<std::string> keptLines;
  // The file's own lines in their order: comments, blank lines, and the lines of the settings
  // it gave (the lines not understood are in keptLines instead).
  std::vector<SettingsLine> ownLines;
};

// Reads the file's bytes. Never throws; any bytes at all give a result.
SettingsFile ParseSettingsFile(const std::string& bytes);

// The bytes the program writes: the file's own lines in their place (a setting's line with its
// value now), or a heading comment for a new file; then every setting the file did not give,
// with its comment; then the kept lines under their own heading. ParseSettingsFile gives the
// settings, the kept lines and the own lines back (the settings added at the end among them),
// with no problem; a second write of what it gives writes the same bytes.
std::string SerialiseSettingsFile(const Settings& settings,
                                  const std::vector<std::string>& keptLines,
                                  const std::vector<SettingsLine>& ownLines = {});

// The one message about a file with problems: the file, each bad key (or line) with its value
// cut to a readable length and what is wrong with it, that the defaults hold for those and the
// file's other settings stay, and what becomes of the lines (kept at its end as comments).
std::string SettingsProblemsText(const std::string& path,
                                 const std::vector<SettingsProblem>& problems);

}  // namespace tastiera
