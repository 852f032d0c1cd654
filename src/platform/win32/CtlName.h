#pragma once
// Names of windows for the test robot and for assistive technology.
//
// Every form (top-level window) and every control (child window) of the programs carries its
// name as a window property "CtlName" whose value is a global atom of the name. A global atom
// is readable from any process, so the robot finds a window by name with GetPropA +
// GlobalGetAtomNameA without knowing its class or its position.
//
// Atoms are case-insensitive and shared with other users of the global atom table (Wine
// keeps window class names there too): GlobalAddAtomA("edit") returns the atom "Edit" when
// that exists, and the name then reads back as "Edit". Compare names without regard to case;
// a form's control names must differ by more than case.
//
// The atom is never deleted: names are few and live as long as the session, and a deleted
// atom could be reused under another name while a robot still holds the old handle.
#include <windows.h>

// Attaches `name` to `hwnd`. Returns false when the atom or the property cannot be made.
inline bool SetControlName(HWND hwnd, const char* name) {
  ATOM atom = GlobalAddAtomA(name);
  if (atom == 0) return false;
  return SetPropA(hwnd, "CtlName", reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(atom))) != 0;
}

// Copies the name of `hwnd` into buf (size bytes, NUL-terminated) and returns its length, or
// 0 (with buf empty) when the window has no name.
inline int GetControlName(HWND hwnd, char* buf, int size) {
  if (size <= 0) return 0;
  buf[0] = '\0';
  ATOM atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropA(hwnd, "CtlName")));
  if (atom == 0) return 0;
  return static_cast<int>(GlobalGetAtomNameA(atom, buf, size));
}

// A control drawn inside an ancestor's window (a keyboard's key: forms::Control::Windowless)
// has no window to carry its name. Its form's window answers where it is: send it
// ControlQueryMessage() with wParam a global atom of the control's name and lParam one of
// ControlQuery. The answer is 0 when the form has no windowless control of that name.
enum ControlQuery : LPARAM {
  kQueryHost = 0,     // the window that draws it (as an LRESULT)
  kQueryOrigin = 1,   // MAKELONG(left, top) of its rectangle in that window's client area
  kQuerySize = 2,     // MAKELONG(width, height); 0 when it has no area on the screen
  kQueryVisible = 3,  // 1 when it and its windowless ancestors are visible, else 2
  kQueryLabelLength = 4,  // 1 + the length of its readable label (what a window of its own
                          // would carry as its text)
  kQueryLabelByte = 5,    // 1 + the label's byte at index i, asked as kQueryLabelByte + 16 * i
};

inline UINT ControlQueryMessage() {
  static const UINT message = RegisterWindowMessageA("TastieraControlQuery");
  return message;
}
