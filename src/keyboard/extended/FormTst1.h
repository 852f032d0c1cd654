#pragma once
// The extended keyboard: the main window with the QWERTY block, the control column and the
// numeric pad. Its layout and its character keys come from the key tables.
#include <map>
#include <string>

#include "app/AppForm.h"
#include "keyboard/extended/KeyTable.h"

namespace tastiera {

// The controls of one picture key.
struct KeyControls {
  forms::Control* panel = nullptr;
  forms::Control* face = nullptr;   // "Im" + name
  forms::Control* strip = nullptr;  // "Mov" + name
  forms::Control* mirror = nullptr; // "Mir" + name (in the key above, or in the key's own panel)
  forms::Control* clear = nullptr;  // "Im" + name + "cl"
};

class FormTst1 : public AppForm {
 public:
  explicit FormTst1(Application& app);
  void FormCreate() override;

  // Designed sizes.
  static constexpr int kKeyWidth = 45;
  static constexpr int kRow1Height = 49;
  static constexpr int kRowHeight = 46;

  const KeyControls& Key(const std::string& name) const;
  forms::Control& PnlTakeF() { return *pnlTakeF_; }
  forms::Control& PnlCaps() { return *Key("Caps").panel; }
  forms::Control& MirrorPanel() { return C("Mirror"); }
  forms::Control& SoundK() { return C("SoundK"); }

  // Sizes and places the window as at creation: full width, bottom centre above the margin.
  void PlaceFullSize();

  // Handlers (public so tests and the compact keyboard can drive them like a touch would).
  void CharKeyDown(const CharKeyRow& row, const forms::MouseEvent& ev);
  void CharKeyUp(const CharKeyRow& row, const forms::MouseEvent& ev);
  void ImBarraSp2MouseDown(const forms::MouseEvent& ev);
  void ImBarraSp2MouseUp(const forms::MouseEvent& ev);
  void ShiftMouseDown(const std::string& key);
  void ShiftMouseUp(const std::string& key);
  void ImCapsClick();
  void SetCapsLook(bool lit);
  // Editing and function keys.
  void BackspaceMouseDown(const std::string& key, const forms::MouseEvent& ev);
  void BackspaceMouseUp(const std::string& key);
  void ImDelMouseDown(const forms::MouseEvent& ev);
  void ImDelMouseUp();
  void EnterMouseDown(const std::string& key, const forms::MouseEvent& ev);
  void EnterMouseUp(const std::string& key);
  void ArrowMouseDown(const std::string& key, unsigned vkCode);
  void ArrowMouseUp(const std::string& key, unsigned vkCode);
  void ImWinMouseDown();
  void ImFnzSMouseDown();
  void PnlEsciClick();

 private:
  void BuildLayout();
  void BindHandlers();
  void StripDown(const std::string& key);
  void StripUp(const std::string& key);
  void OwnMirrorDown(const std::string& key);
  void OwnMirrorUp(const std::string& key);
  void EditingKeyFeedback(const std::string& key);
  void CaptureTextBeforeWord();

  std::map<std::string, KeyControls> keys_;
  forms::Control* pnlTakeF_ = nullptr;
};

}  // namespace tastiera
