#pragma once
// What every Win32 program of the shell does around its windows: prepare the system
// controls, find its own path, run the message loop.
#include <string>

namespace tastiera::win32 {

// Common controls and the rich edit library (msftedit.dll, "RICHEDIT50W"). Call once, first.
void InitSystemControls();

// The full path name of the running program (GetModuleFileNameW), in UTF-8.
std::string ProgramPath();
// The folder of a path name, without the final separator.
std::string FolderOf(const std::string& path);

// Milliseconds from the creation of this process until now.
double MillisecondsSinceProcessStart();

// GetMessage / TranslateMessage / DispatchMessage until WM_QUIT; returns its exit code.
// When the environment variable TASTIERA_STARTUP_PROBE names a file, the time from process
// start to the moment the loop first finds its queue empty (the forms created, shown and
// painted: the program is ready for the first touch) is written there, in milliseconds.
int RunMessageLoop();

// When the environment variable named `variable` names a file, writes `milliseconds` there
// ("%.2f" and a line end). For the benchmarks' probes.
void WriteProbe(const char* variable, double milliseconds);
// Writes (or, with append, adds to the end of) a benchmark probe file; failures are ignored.
void WriteProbeFile(const std::string& file, const std::string& text, bool append);
// The value of an environment variable (a probe's file name); empty when it is not set.
std::string EnvironmentValue(const char* name);
// The performance counter in milliseconds: the clock of the probes, which every process of a
// Wine session (the test robot's too) reads alike.
double PerformanceCounterMs();

// Puts the program above normal priority, so that a touch is answered before the background
// work of a busy machine (an update, a virus scan). The environment variable
// TASTIERA_PRIORITY=normal leaves it at normal priority (the benchmarks compare the two).
void RaisePriority();

// Where start-up time goes: when the environment variable TASTIERA_STARTUP_TRACE names a file,
// each call appends "<milliseconds since process start> <what>" to it. Costs nothing otherwise.
void StartupTrace(const char* what);

}  // namespace tastiera::win32
