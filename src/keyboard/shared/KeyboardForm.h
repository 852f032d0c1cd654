#pragma once
// What both on-screen keyboards share: picture keys (panel, face, press strip, mirror or clear
// face) found by key name, and the key behaviour the compact keyboard takes over unchanged
// from the extended one: table-driven character keys, the space bar with the dictionary's word
// boundary, Shift and Caps, the editing and arrow keys chosen by the target's class, the
// desktop-writing key, and the zoom arithmetic.
#include <map>
#include <string>
#include <vector>

#include "base/AppForm.h"
#include "keyboard/shared/KeyModel.h"

namespace tastiera {

// The controls of one picture key.
struct KeyControls {
  forms::Control* panel = nullptr;
  forms::Control* face = nullptr;   // "Im" + name
  forms::Control* strip = nullptr;  // "Mov" + name
  forms::Control* mirror = nullptr; // "Mir" + name (in the key above, or in the key's own panel)
  forms::Control* clear = nullptr;  // "Im" + name + "cl"
};

// One rule of a caption font table: a width band (inclusive) and the font size it gives.
struct FontBand {
  int from, to, size;
};
// The font size a table gives a panel of width `width`: the rules are applied in their order,
// a later matching band overriding an earlier one; no band: `current`.
int FontSizeForWidth(const std::vector<FontBand>& table, int width, int current);

class KeyboardForm : public AppForm {
 public:
  // `capsKey` names the Caps key ("Caps" on the extended keyboard, "2Caps" on the compact).
  KeyboardForm(Application& app, std::string name, std::string capsKey);

  const KeyControls& Key(const std::string& name) const;
  bool HasKey(const std::string& name) const { return keys_.count(name) != 0; }
  const std::map<std::string, KeyControls>& Keys() const { return keys_; }

  // Character keys, by their table row (the key's name is the row's name).
  void CharKeyDown(const CharKeyRow& row, const forms::MouseEvent& ev);
  void CharKeyUp(const CharKeyRow& row, const forms::MouseEvent& ev);
  // The space bar `key`, its own mirror `mirror` (a control name).
  void SpaceMouseDown(const std::string& key);
  void SpaceMouseUp(const std::string& key, const forms::MouseEvent& ev);
  void ShiftMouseDown(const std::string& key);
  void ShiftMouseUp(const std::string& key);
  void CapsClick();
  void SetCapsLook(bool lit);
  forms::Control& CapsPanel() { return *Key(capsKey_).panel; }

  // Editing and arrow keys, the same on both keyboards; `key` names the key pressed.
  void BackspaceMouseDown(const std::string& key, const forms::MouseEvent& ev);
  // `enterUp`: the release begins with an Enter key-up; `postMove`: a WM_MOVE goes to the target.
  void BackspaceMouseUp(const std::string& key, bool enterUp, bool postMove);
  void DelMouseDown(const std::string& key, const forms::MouseEvent& ev);
  void DelMouseUp(const std::string& key);
  void EnterMouseDown(const std::string& key, const forms::MouseEvent& ev, bool enterUp);
  void EnterMouseUp(const std::string& key);
  void ArrowMouseDown(const std::string& key, unsigned vkCode);
  void ArrowMouseUp(const std::string& key, unsigned vkCode);
  // Opens or closes desktop writing; its window is placed above this keyboard.
  void DesktopKeyMouseDown(const std::string& key);

  void StripDown(const std::string& key);
  void StripUp(const std::string& key);

 protected:
  void OwnMirrorDown(const std::string& key);
  void OwnMirrorUp(const std::string& key);
  void EditingKeyFeedback(const std::string& key);
  void CaptureTextBeforeWord();
  // Binds press and release to the whole key panel and its face.
  void BindKey(const std::string& name, std::function<void(const forms::MouseEvent&)> down,
               std::function<void(const forms::MouseEvent&)> up);
  void BindClick(const std::string& name, std::function<void()> click);
  // Builds one picture key at x in `row` and records it under the slot's name: its panel, press
  // strip and face, its own mirror when `ownMirror` names one, the clear face of a key that
  // presses with one (`charKey`), the Caps indicator, and the panel colours of the arrow and
  // zoom keys. `plainName` is the slot's name without the keyboard's prefix ("Caps", "FrSin").
  KeyControls& PlaceKey(forms::Control& row, const LayoutSlot& slot, int x, int width,
                        int height, const std::string& ownMirror, const CharKeyRow* charKey,
                        const std::string& plainName);

  // Scales the row panels (and everything in them) by m/d and stacks them again from the top.
  void ScaleRows(const std::vector<std::string>& rows, int m, int d);
  int RowsHeight(const std::vector<std::string>& rows);
  // The desktop-writing window, when shown, is moved to sit on this keyboard's top edge.
  void CarryDesktopWindow();

  std::map<std::string, KeyControls> keys_;
  std::string capsKey_;
};

}  // namespace tastiera
