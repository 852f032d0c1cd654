#pragma once
// Process-wide state of one run, gathered in one place so each test can build a fresh one.
// Flags are bytes holding 0 or 1 and are always tested against 1 or 0 exactly.
#include <cstdint>
#include <string>

#include "platform/WinConstants.h"

namespace tastiera {

using Flag = std::uint8_t;

// The shared keyboard state of both keyboards, the dictionary hand-over, desktop writing and
// the speech front end.
struct KeyboardState {
  Flag ShiftOn = 0;              // upper case / shifted symbols selected on screen
  unsigned char PendingChar = 0; // Windows-1252 byte to post; 0 = nothing
  unsigned char PendingVk = 0;   // virtual key for desktop writing; 0 = none
  Flag PendingShifted = 0;       // desktop writing: synthesise PendingVk with Shift held
  WindowHandle TargetWnd = 0;    // the picked editor; 0 = none
  Flag TargetClosed = 0;         // the picked editor was closed and no new one picked yet
  Flag DesktopMode = 0;          // keys go to the desktop-writing edit box
  Flag PredictionOn = 0;         // letters are appended to the dictionary's search box
  Flag DictionaryOpen = 0;       // the dictionary was opened by a keyboard's dictionary key
  Flag MirrorOn = 0;             // mirror highlight of the pressed key (1 after start-up)
  Flag SoundOn = 0;              // typewriter tick (1 after start-up)
  Flag SpellingOn = 0;           // keys are spelled aloud
  std::int32_t TaskbarMargin = 0;
  std::string SpeakText;         // the text last handed to the speech front end
  std::string AppDir;            // the program folder, ending in a backslash (or empty); UTF-8
  // The program folder refuses new files (a read-only folder, Program Files): the voice stays
  // silent and new words are kept for the session only. Told once at start.
  Flag FolderReadOnly = 0;
};

// State of the predictive dictionary shared with the keyboards.
struct DictionaryState {
  std::string TextBeforeWord;  // target text before the word being typed, plus one blank
  std::string MirrorWord;      // last word rebuilt from the mirrored text
  Flag MirrorWordOff = 0;      // mirror changes do not rebuild the search word
  Flag EnterPending = 0;       // the key last reported to the dictionary was Enter
  Flag WordPicked = 0;         // a suggestion was chosen since the last word boundary
  std::string ChosenWord;      // the suggestion last taken, with its trailing blank
  std::string UndoText;        // target text before the last insertion
  bool HasUndoText = false;    // an insertion happened in this run (UndoText is meaningful)
  std::uint16_t SpaceKeyCode = 0;  // 32 once a space bar was pressed
  // Correction mode of the word list: no key is delivered while it is on. The dictionary's
  // correction button shows it (caption purple while on, red while off).
  Flag CorrectionOn = 0;
  // Correction mode was entered from the compact keyboard: it comes back, alone, when
  // correction ends (the extended one otherwise).
  Flag CorrectingFromCompact = 0;
};

// Placement state of the compact keyboard.
struct CompactState {
  Flag KeyboardAtLeft = 0;      // "Sin/Dest" put the compact keyboard at the screen's left edge
  Flag NumericBlockHidden = 0;  // the numeric block and the right column are cut off
};

// Picking the editor to write in ("TakeFocus").
struct PickerState {
  // While picking is armed the system records where the left button goes down, so a touch is
  // taken where it landed however late the tick runs; false when it cannot (the tick then
  // samples the button and the cursor).
  bool recordingPresses = false;
};

struct AppState {
  KeyboardState kb;
  PickerState picker;
  DictionaryState dict;
  CompactState compact;
  // The tick's failure is shown once per run; keys go on being delivered and spoken.
  bool tickErrorShown = false;
  // The number of lines of the target kept by the caret-to-end routine.
  int targetLineCount = 0;
};

}  // namespace tastiera
