#pragma once
// Every picture file the program opens, as the build must generate them: both keyboards' key
// pictures and the drawings.
#include <vector>

#include "keyboard/shared/Pictures.h"

namespace tastiera {

// One entry per file.
std::vector<PictureSpec> AllPictureSpecs();

}  // namespace tastiera
