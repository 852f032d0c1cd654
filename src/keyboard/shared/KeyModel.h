#pragma once
// The extended keyboard as data: its rows and the behaviour of every character key, one row
// per key. The key handlers read these rows; nothing here is specific to one key.
#include <string>
#include <vector>

namespace tastiera {

// A keystroke made by a character key's press, right after its character is chosen.
struct Keystroke {
  enum Kind {
    kDesktop,   // K(n): SendKeyDesktop(n), acts only in desktop-writing mode
    kShifted,   // S(n): SendShiftedKey(n), every mode
    kAltGr,     // G(n): SendAltGrKey(n), every mode
    kMark,      // PendingShifted := 1
    // Desktop-writing mode only, for keys that send no keystroke of their own: the delivery
    // types virtual key n (with Shift held for the second kind) into the desktop edit box.
    kDesktopVk,
    kDesktopShiftedVk,
  };
  Kind kind;
  unsigned vk = 0;
};

enum class PressPicture {
  kMirror,        // the key's mirror rises in the key above
  kMirrorCopied,  // the mirror first receives a copy of the key's face
  kClearFace,     // the clear face covers the key's own face
};

// One character key. Index [0] is ShiftOn = 0, [1] is ShiftOn = 1.
struct CharKeyRow {
  std::string name;           // face control is "Im" + name
  unsigned char ch[2];        // Windows-1252 byte to type
  int vk[2];                  // PendingVk to set, or -1 to leave it unchanged
  std::vector<Keystroke> strokes[2];
  bool dictionary;            // appended to the search box while prediction is on
  PressPicture press;
  std::string spoken[2];      // token handed to ReadText
  bool enterUp;               // release begins with an Enter key-up
};

// All character keys: letters, digit row, punctuation, accented vowels, euro, numeric pad.
const std::vector<CharKeyRow>& CharKeyTable();
const CharKeyRow* FindCharKey(const std::string& name);

// What a layout slot holds.
enum class SlotKind {
  kKey,       // a picture key: panel "Pnl"+name (unless panel given), face "Im"+name, strip "Mov"+name
  kCaptioned, // a plain captioned panel (Exit, TakeFocus, Lateral, Mirror, Sound)
  kSplitter,  // 2-pixel info-background splitter of the control column
};

struct LayoutSlot {
  SlotKind kind;
  std::string name;       // key name without "Im", or the panel's control name
  int units;              // width in normal keys: 1, 2 (wide) or 5 (space bar)
  std::string label;      // UTF-8 legend drawn on the face (picture generation, accessible label)
  std::string panel;      // panel control name when it is not "Pnl" + name
};

struct LayoutRow {
  std::vector<LayoutSlot> slots;
};

// The five rows from the top, left to right, control column and numeric pad included.
const std::vector<LayoutRow>& ExtendedLayout();

}  // namespace tastiera
