#pragma once
// The extended keyboard as data: its rows and the behaviour of every character key, one row
// per key, in the shared keyboard model. To add a key: a slot in its row (KeyTable.cpp,
// BuildLayout) and, for a character key, its row in BuildCharKeys.
#include <string>
#include <vector>

#include "keyboard/shared/KeyModel.h"

namespace tastiera {

// All character keys: letters, digit row, punctuation, accented vowels, euro, numeric pad.
const std::vector<CharKeyRow>& CharKeyTable();
const CharKeyRow* FindCharKey(const std::string& name);

// The whole keyboard: its five rows from the top, left to right, control column and numeric
// pad included, and its character keys.
const KeyboardLayout& ExtendedKeyboard();
const std::vector<LayoutRow>& ExtendedLayout();

}  // namespace tastiera
