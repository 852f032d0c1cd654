#pragma once
// The pictures the keyboards load from the program folder, as the build must generate them.
#include <string>
#include <vector>

namespace tastiera {

enum class PictureStyle {
  kFace,    // a key face: dark legend on a light key
  kMirror,  // the mirror highlight of a key: the legend on a bright highlight
  kClear,   // the clear face of a digit-row or operator key: the legend on white, outlined
  kArt,     // a drawn picture (book, spelling key); the label says which
};

struct PictureSpec {
  std::string file;   // path relative to the program folder, with '/' separators
  std::string label;  // UTF-8 text to draw (for kArt: the name of the drawing)
  PictureStyle style = PictureStyle::kFace;
  int width = 90;     // pixels of the generated picture (drawn at three times the key size)
  int height = 92;
};

// Every picture file that the program opens, one entry per file.
std::vector<PictureSpec> AllPictureSpecs();

}  // namespace tastiera
