#pragma once
// The compact "ABCD" keyboard as data: its six rows and the behaviour of every character key,
// one row per key, in the same form as the extended keyboard's tables. Key names carry the
// keyboard's "2" ("2A": face Im2A, strip Mov2A, mirror Mir2A, panel Pnl2A). To add a key: a
// slot in its row (CompactKeyTable.cpp, BuildLayout) and, for a character key, its row in
// BuildCharKeys.
#include <vector>

#include "keyboard/shared/KeyModel.h"

namespace tastiera {

// Letters, accented letters, digits and symbols of the compact keyboard.
const std::vector<CharKeyRow>& CompactCharKeyTable();
const CharKeyRow* FindCompactCharKey(const std::string& name);

// The whole keyboard: its six rows from the top, left to right, and its character keys.
// Splitters of kind kSplitter are the thin info-background ones between the blocks; each row
// also starts and ends with a plain one.
const KeyboardLayout& CompactKeyboard();
const std::vector<LayoutRow>& CompactLayout();

}  // namespace tastiera
