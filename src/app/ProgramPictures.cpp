#include "app/ProgramPictures.h"

#include "keyboard/compact/CompactKeyTable.h"
#include "keyboard/extended/KeyTable.h"

namespace tastiera {

std::vector<PictureSpec> AllPictureSpecs() {
  std::vector<PictureSpec> specs;
  for (const KeyboardLayout* layout : {&ExtendedKeyboard(), &CompactKeyboard()}) {
    for (PictureSpec& spec : KeyPictureSpecs(*layout)) specs.push_back(std::move(spec));
  }
  for (PictureSpec& spec : ArtPictureSpecs()) specs.push_back(std::move(spec));
  return specs;
}

}  // namespace tastiera
