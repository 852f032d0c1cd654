#pragma once
// Loading the user's settings at start, and keeping, applying and writing them when the user
// changes one. The settings live in AppState::settings; the window system is handed the
// pointer options at start and at every change, and the program is told of every change of
// the scanning ones (Program::ScanOptionsChanged; at start the program calls it itself, once
// the scanning exists), and of every change of the dictionary's ones
// (Program::PredictionOptionsChanged; at start the dictionary reads them itself).
#include <string>

#include "base/AppState.h"
#include "platform/Platform.h"

namespace tastiera {

class Program;

// impostazioni.ini in the program folder (`appDir` ends in a backslash, or is empty).
std::string SettingsFilePath(const std::string& appDir);

// Reads the file beside the program into state.settings and hands the pointer options to the
// window system. A missing file means the defaults, silently. A file with lines that are not
// understood keeps its good values and brings one message naming the others; a file that
// cannot be read, or a folder in its place, brings one message and the defaults, and the
// program never writes over it in this run.
void LoadSettings(Platform& platform, AppState& state);

// The user changed the settings: they hold at once (the window system is handed them, and
// when the scanning ones changed the program hears of it) and are written to the file. A
// write that fails is told once (not at all when the program folder was found read-only at
// start: that message says so) and the settings hold until the program ends; every later
// change tries again.
void ChangeSettings(Program& program, const Settings& settings);

}  // namespace tastiera
