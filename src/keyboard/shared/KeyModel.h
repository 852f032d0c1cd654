#pragma once
// The keyboard model both keyboards are made of: a keyboard is a table of rows of slots (keys,
// captioned panels, splitters) and a table of character keys, one row per key. The shared
// form (KeyboardForm) builds the windows and runs the keys from these tables; a keyboard's own
// folder holds only its tables and what is its own.
#include <string>
#include <vector>

#include "forms/Control.h"

namespace tastiera {

// A keystroke made by a character key's press, right after its character is chosen.
struct Keystroke {
  enum Kind {
    kDesktop,   // K(n): SendKeyDesktop(n), acts only in desktop-writing mode
    kShifted,   // S(n): SendShiftedKey(n), every mode
    kAltGr,     // G(n): SendAltGrKey(n), every mode
    kMark,      // the delivery types the virtual key with Shift held (TypedKey::shifted)
    // Desktop-writing mode only, for keys that send no keystroke of their own: the delivery
    // types virtual key n (with Shift held for the second kind) into the desktop edit box.
    kDesktopVk,
    kDesktopShiftedVk,
  };
  Kind kind;
  unsigned vk = 0;
};

constexpr Keystroke Mark() { return {Keystroke::kMark, 0}; }

enum class PressPicture {
  kMirror,        // the key's mirror rises in the key above
  kMirrorCopied,  // the mirror first receives a copy of the key's face
  kClearFace,     // the clear face covers the key's own face
};

// One character key. Index [0] is ShiftOn = 0, [1] is ShiftOn = 1.
struct CharKeyRow {
  std::string name;           // face control is "Im" + name
  unsigned char ch[2];        // Windows-1252 byte to type
  int vk[2];                  // the virtual key typed in desktop writing, or -1: none (0)
  std::vector<Keystroke> strokes[2];
  bool dictionary;            // appended to the search box while prediction is on
  PressPicture press;
  std::string spoken[2];      // token handed to ReadText
  bool enterUp;               // release begins with an Enter key-up
};

// The row of `table` named `name`, or null.
const CharKeyRow* FindCharKeyIn(const std::vector<CharKeyRow>& table, const std::string& name);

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
  // The highlight lying in the key's own panel at the face's full height (space bar, editing
  // keys), by its control name; empty: none (a character key's mirror lies in the key above).
  std::string ownMirror;
  // A captioned panel's font.
  forms::Font font{"Tahoma", 9, clr::kNavy, false};
  // What assistive technology calls the key when its legend is a symbol, a picture or an
  // abbreviation (Named); empty: the legend is that name.
  std::string accessibleName;
};

// A picture key; `panel` names its panel when that is not "Pnl" + name.
LayoutSlot Key(std::string name, std::string label, int units = 1, std::string panel = {});
// The same key with its highlight in its own panel, "Mir" + name unless `mirror` names it.
LayoutSlot OwnMirror(LayoutSlot key, std::string mirror = {});
LayoutSlot Captioned(std::string name, std::string caption, int units = 1,
                     forms::Font font = {"Tahoma", 9, clr::kNavy, false});
LayoutSlot Split(std::string name);
// The same slot with the Italian name screen readers and switch programs give its key:
// "Maiuscolo" for a Shift key, "Freccia su" for an arrow.
LayoutSlot Named(LayoutSlot slot, std::string name);
// What assistive technology calls the slot's key: its own name, or its legend when that is
// a word. UTF-8.
const std::string& SlotName(const LayoutSlot& slot);

struct LayoutRow {
  std::string name;      // the row panel
  std::string leftEdge;  // the splitters at both ends of the row
  std::string rightEdge;
  int keyHeight = 0;  // designed height of the row's keys (the row is 2 pixels taller)
  std::vector<LayoutSlot> slots;
};

// One keyboard as data.
struct KeyboardLayout {
  std::string keyPrefix;  // what its key names begin with ("2" on the compact keyboard)
  int keyWidth = 0;       // designed width of one key unit
  int edgeWidth = 0;      // the splitters at the rows' ends
  std::vector<LayoutRow> rows;
  const std::vector<CharKeyRow>* charKeys = nullptr;
  // The captioned switches of the control column, by their panels' names.
  std::string takeFocusPanel;
  std::string soundPanel;
  std::string mirrorPanel;
  // Scanning: each row's first this many blocks (between splitters) are the row's group; each
  // later block, down all the rows, is a group of its own (the control column, the numeric
  // block).
  int scanRowBlocks = 1;

  const CharKeyRow* FindCharKey(const std::string& name) const {
    return FindCharKeyIn(*charKeys, name);
  }
  // A key's name without the keyboard's prefix: "2Caps" is "Caps".
  std::string PlainName(const std::string& name) const { return name.substr(keyPrefix.size()); }
};

}  // namespace tastiera
