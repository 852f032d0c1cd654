#pragma once
// The program folder, the gap kept above the taskbar and windows kept on the screen.
#include <cstdint>
#include <string>

namespace tastiera {

// Removes characters from the end of the program's path until the last one is a backslash or
// nothing remains: "C:\\Prog\\tastiera.exe" gives "C:\\Prog\\", a bare name gives "".
// The path is UTF-8, like every path of the program: the folder may have any name.
std::string ComputeAppDir(const std::string& programPath);

// The one message of a program folder that refuses new files: which folder, what does not work
// there (the voice, saving words and settings), what to do; then the system's reason.
std::string ReadOnlyFolderText(const std::string& folder, const std::string& reason);

// The taskbar margin for a screen height: 30 for 720..864, 48 for 865..1100, otherwise 35.
// `previous` is the margin computed last time; the rule keeps nothing else from it.
std::int32_t TaskbarMarginFor(int screenHeight, std::int32_t previous);

// A window's left edge kept on a screen `screenWidth` wide: within it, or at 0 for a window
// as wide as the screen or wider (its left part, where the title bar begins, stays in reach).
int LeftOnScreen(int left, int width, int screenWidth);

}  // namespace tastiera
