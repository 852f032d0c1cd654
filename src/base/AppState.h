#pragma once
// Process-wide state of one run, gathered in one place so each test can build a fresh one.
// Flags are bytes holding 0 or 1 and are always tested against 1 or 0 exactly.
#include <cstdint>
#include <string>
#include <vector>

#include "base/Settings.h"
#include "platform/Platform.h"
#include "platform/WinConstants.h"

namespace tastiera {

using Flag = std::uint8_t;

// The two keyboards: the extended one (TFormTst1) and the compact "ABCD" one (TFormTst2).
enum class KeyboardId { kExtended, kCompact };

// The shared keyboard state of both keyboards, the dictionary hand-over, desktop writing and
// the speech front end.
struct KeyboardState {
  Flag ShiftOn = 0;              // upper case / shifted symbols selected on screen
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
  // No key has reached delivery yet: the word list may still be corrected in this run (the
  // correction button is enabled while it is 1).
  Flag CorrectionAllowed = 1;
};

// Desktop writing: its phase (the edit box's text colour shows it) and what the last lookup of
// the foreground program found (its labels show them).
enum class DesktopPhase {
  kCapture,  // waiting for a selection on the desktop (window text)
  kEdit,     // the name is being edited (maroon)
  kReplace,  // waiting for the right button on the name to replace (red)
};
struct DesktopState {
  DesktopPhase Phase = DesktopPhase::kCapture;
  // The window was opened by a keyboard's desktop-writing key (its edit box lit): only then
  // does a capture tick ask the foreground program for its selection.
  Flag OpenedByKey = 0;
  // The focused control of the foreground program was looked up (or the replace phase began):
  // a capture tick with a name in the edit box then stops.
  Flag FocusLookedUp = 0;
};

// What one keyboard's own switches show. Each keyboard has its own: a switch touched on one
// keyboard leaves the other's look as it was until that one is shown again.
struct KeyboardLook {
  Flag SoundLit = 1;   // "Sound" lit (info background): the tick was chosen on
  Flag MirrorLit = 1;  // "Mirror" lit: the highlight was chosen on
  // Caps shows upper case off (info background). At start the key has its plain colour, as
  // when lit: upper case chosen on the other keyboard is then switched off by this Caps too.
  Flag CapsShownOff = 0;
  Flag TakeFocusArmed = 0;  // TakeFocus red: a touch on another program's window picks it
};

// "Lateral" of the extended keyboard: the third and fourth rows staggered like a typewriter's.
enum class LateralState {
  kAligned,    // the rows as designed (the panel in its plain colour)
  kStaggered,  // staggered (the panel lit)
  kLocked,     // the rows were found realigned by hand: the key is disabled for good
};

// Placement state of the compact keyboard.
struct CompactState {
  Flag KeyboardAtLeft = 0;      // "Sin/Dest" put the compact keyboard at the screen's left edge
  Flag NumericBlockHidden = 0;  // the numeric block and the right column are cut off
};

// Picking the editor to write in ("TakeFocus").
struct PickerState {
  // The picking timer runs: a touch may pick a window.
  bool Picking = false;
  // The class name of the picked window, "" when none was read (the class record of the
  // picker window shows it).
  std::string TargetClass;
  // While picking is armed the system records where the left button goes down, so a touch is
  // taken where it landed however late the tick runs; false when it cannot (the tick then
  // samples the button and the cursor).
  bool recordingPresses = false;
  // The target's text as last read back (empty included), to tell whether a key just posted
  // has reached it.
  std::string targetTextRead;
  // The last key's read-back waited in vain: the editor takes no characters (it is full or
  // read-only), so the next keys do not wait for theirs.
  bool keysUnseen = false;
  // Where the pointer rested for the dwell time on other programs' windows since the last
  // tick: each picks as a touch there would.
  std::vector<Point> restedAt;
};

// The user's settings (impostazioni.ini) and what became of their file.
struct SettingsState {
  Settings current;
  // Lines of the file that were not understood (or kept from earlier), written back at its end.
  std::vector<std::string> keptLines;
  // The file's own lines (comments, blank lines, settings' lines), kept in their place.
  std::vector<SettingsLine> ownLines;
  // The file is never written in this run: it could not be read (writing would lose what it
  // holds), or something that is not a file stands in its place. Told at start.
  bool writeBlocked = false;
  // A failed write was told; the next successful one clears it.
  bool writeFailureTold = false;
};

struct AppState {
  KeyboardState kb;
  SettingsState settings;
  PickerState picker;
  DictionaryState dict;
  CompactState compact;
  DesktopState desk;
  KeyboardLook extendedLook;
  KeyboardLook compactLook;
  LateralState lateral = LateralState::kAligned;
  // The tick's failure is shown once per run; keys go on being delivered and spoken.
  bool tickErrorShown = false;
  // The number of lines of the target kept by the caret-to-end routine.
  int targetLineCount = 0;

  KeyboardLook& LookOf(KeyboardId id) {
    return id == KeyboardId::kCompact ? compactLook : extendedLook;
  }
};

}  // namespace tastiera
