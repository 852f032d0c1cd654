#pragma once
// What both on-screen keyboards share: the form built from a keyboard's tables (rows, picture
// keys with panel, face, press strip, mirror or clear face, found by key name), and the key
// behaviour both run: table-driven character keys, the space bar with the dictionary's word
// boundary, Shift and Caps, the editing and arrow keys chosen by the target's class, the
// dictionary and desktop-writing keys, the Sound, Mirror, spelling and TakeFocus switches, and
// the zoom arithmetic.
#include <functional>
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
// Sets a panel's caption font by a table.
void FitCaption(forms::Control& panel, const std::vector<FontBand>& table);

// The keyboard's caption at start and whenever it comes back.
extern const char kStartCaption[];

class KeyboardForm : public AppForm {
 public:
  KeyboardForm(Program& app, std::string name, KeyboardId id, const KeyboardLayout& layout);

  KeyboardId Id() const { return id_; }
  const KeyboardLayout& Layout() const { return layout_; }
  const KeyControls& Key(const std::string& name) const;
  bool HasKey(const std::string& name) const { return keys_.count(name) != 0; }
  const std::map<std::string, KeyControls>& Keys() const { return keys_; }

  // The switches of the control column.
  forms::Control& TakeFocusPanel() { return C(layout_.takeFocusPanel); }
  forms::Control& SoundPanel() { return C(layout_.soundPanel); }
  forms::Control& MirrorSwitch() { return C(layout_.mirrorPanel); }

  // Character keys, by their table row (the key's name is the row's name).
  void CharKeyDown(const CharKeyRow& row, const forms::MouseEvent& ev);
  void CharKeyUp(const CharKeyRow& row, const forms::MouseEvent& ev);
  void SpaceMouseDown(const std::string& key);
  void SpaceMouseUp(const std::string& key, const forms::MouseEvent& ev);
  void ShiftMouseDown(const std::string& key);
  void ShiftMouseUp(const std::string& key);
  // Binds a Shift key: held while another key is touched.
  void BindShiftKey(const std::string& key);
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
  // The dictionary key's book, open or closed.
  void ShowBook(bool open);
  // The Sound and Mirror switches as this keyboard's look has them; on: both are lit.
  void ShowSwitches();
  void LightSwitches();

  void StripDown(const std::string& key);
  void StripUp(const std::string& key);

 protected:
  KeyboardLook& Look() { return st().LookOf(id_); }
  void OwnMirrorDown(const std::string& key);
  void OwnMirrorUp(const std::string& key);
  void EditingKeyFeedback(const std::string& key);
  // Binds press and release to the whole key panel and its face.
  void BindKey(const std::string& name, std::function<void(const forms::MouseEvent&)> down,
               std::function<void(const forms::MouseEvent&)> up);
  void BindClick(const std::string& name, std::function<void()> click);
  // Binds what both keyboards' keys do alike: the character keys, the space bar, Caps, the
  // dictionary, desktop-writing and spelling keys, and the TakeFocus, Sound and Mirror
  // switches.
  void BindSharedKeys();
  // Builds the rows of the layout, each key with its panel, press strip, face, its own mirror
  // or the mirror in the key above, and its clear face; returns the rows' height.
  int BuildRows();
  // Every key's pictures, from the program folder.
  void LoadPictures();
  // The dictionary key: opens the dictionary, placed by `leftFor`, or closes it. `opening`
  // runs before the window opens (the keyboard makes room for it).
  void DictionaryKeyDown(const std::function<void()>& opening,
                         const std::function<int(int width)>& leftFor,
                         const std::function<void()>& closed);

  // Scales the row panels (and everything in them) by m/d and stacks them again from the top.
  void ScaleRows(const std::vector<std::string>& rows, int m, int d);
  int RowsHeight(const std::vector<std::string>& rows);
  // The desktop-writing window, when shown, is moved to sit on this keyboard's top edge.
  void CarryDesktopWindow();

  std::map<std::string, KeyControls> keys_;

 private:
  // Builds one picture key at x in `row` and records it under the slot's name.
  KeyControls& PlaceKey(forms::Control& row, const LayoutSlot& slot, int x, int width, int height);

  KeyboardId id_;
  const KeyboardLayout& layout_;
  std::string capsKey_;
  std::string bookKey_;
};

}  // namespace tastiera
