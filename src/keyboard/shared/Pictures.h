#pragma once
// The picture files the keyboards open from the program folder (each name written here once),
// and the list of them the build must generate.
#include <string>
#include <vector>

#include "keyboard/shared/KeyModel.h"

namespace tastiera {

// Paths relative to the program folder, with Windows separators.
extern const char kClosedBookPicture[];   // the dictionary key, dictionary closed
extern const char kOpenBookPicture[];     // the dictionary key, dictionary open
extern const char kSpellingOffPicture[];  // the spelling key, spelling off
extern const char kSpellingOnPicture[];   // the spelling key, spelling on
// A key's face: tasti\Im<name>.bmp, or the drawing of the dictionary and spelling keys
// (`plainName` is the name without the keyboard's prefix).
std::string FacePictureFile(const std::string& plainName, const std::string& name);
std::string MirrorPictureFile(const std::string& name);  // tasti\Mir<name>.bmp
std::string ClearPictureFile(const std::string& name);   // tasti\Im<name>cl.bmp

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

// The key pictures of one keyboard, one entry per file.
std::vector<PictureSpec> KeyPictureSpecs(const KeyboardLayout& layout);
// The drawings (books, spelling key).
std::vector<PictureSpec> ArtPictureSpecs();

}  // namespace tastiera
