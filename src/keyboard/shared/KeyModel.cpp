#include "keyboard/shared/KeyModel.h"

namespace tastiera {

const CharKeyRow* FindCharKeyIn(const std::vector<CharKeyRow>& table, const std::string& name) {
  for (const auto& row : table) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

LayoutSlot Key(std::string name, std::string label, int units, std::string panel) {
  return {SlotKind::kKey, std::move(name), units, std::move(label), std::move(panel)};
}

LayoutSlot OwnMirror(LayoutSlot key, std::string mirror) {
  key.ownMirror = mirror.empty() ? "Mir" + key.name : std::move(mirror);
  return key;
}

LayoutSlot Captioned(std::string name, std::string caption, int units, forms::Font font) {
  LayoutSlot slot{SlotKind::kCaptioned, std::move(name), units, std::move(caption), {}};
  slot.font = std::move(font);
  return slot;
}

LayoutSlot Split(std::string name) { return {SlotKind::kSplitter, std::move(name), 0, {}, {}}; }

LayoutSlot Named(LayoutSlot slot, std::string name) {
  slot.accessibleName = std::move(name);
  return slot;
}

const std::string& SlotName(const LayoutSlot& slot) {
  return slot.accessibleName.empty() ? slot.label : slot.accessibleName;
}

}  // namespace tastiera
