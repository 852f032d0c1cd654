#pragma once
// <windows.h> for the Win32 shell, made safe to mix with the portable headers.
//
// The program's texts are Windows-1252 bytes, so the shell calls the "A" functions by name for
// windows' texts; file names are UTF-8 and go to the "W" functions (WidePath.h). The generic-name
// macros of <windows.h> (SendMessage -> SendMessageA, ...) would rename the members of the platform
// interfaces that share those names, so they are undefined here; include this header instead of
// <windows.h>.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// Excluded by WIN32_LEAN_AND_MEAN but needed by the shell; included here so that the macros
// below are undefined after them.
#include <commdlg.h>
#include <mmsystem.h>

#undef PostMessage
#undef SendMessage
#undef GetWindowText
#undef SetWindowText
#undef GetClassName
#undef MapVirtualKey
#undef ChooseFont
#undef DrawText
#undef CreateWindow
