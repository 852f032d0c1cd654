#pragma once
// How a key pressed in desktop writing went down, read from the keystrokes it sent.
#include <optional>
#include <vector>

#include "fake/FakePlatform.h"

namespace tastiera::testing {

// Whether the delivered key (the last key other than Shift to go down) went down between a
// Shift down and a Shift up; nothing when no key went down.
inline std::optional<bool> DeliveredWithShiftHeld(const std::vector<Call>& keys) {
  std::size_t last = keys.size();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (!(keys[i].c & kef::kKeyUp) && keys[i].a != vk::kShift) last = i;
  }
  if (last == keys.size()) return std::nullopt;
  return last > 0 && last + 1 < keys.size() && keys[last - 1] == Keybd(16, 16, 1) &&
         keys[last + 1] == Keybd(16, 16, 3);
}

// The virtual key of the last key-down other than Shift among `keys` (the delivery's, in
// desktop writing); nullopt when none went down.
inline std::optional<unsigned> DeliveredKey(const std::vector<Call>& keys) {
  std::optional<unsigned> vk;
  for (const Call& k : keys) {
    if (!(k.c & kef::kKeyUp) && k.a != vk::kShift) vk = static_cast<unsigned>(k.a);
  }
  return vk;
}

}  // namespace tastiera::testing
