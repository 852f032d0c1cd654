#include "keyboard/shared/Pictures.h"

#include "keyboard/shared/Feedback.h"

namespace tastiera {

namespace {
// Key pictures are drawn at three times the designed key size: the shell only ever shrinks
// them while the keyboard is at most three times its designed size (eleven Zoom+ steps), so
// faces stay sharp instead of being blown up.
constexpr int kPictureScale = 3;

// The manifest names files with '/' separators.
std::string Slashed(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}
}  // namespace

const char kClosedBookPicture[] = "LibrCh5.jpg";
const char kOpenBookPicture[] = "LibrAp2.jpg";
const char kSpellingOffPicture[] = "GRIFF2.JPG";
const char kSpellingOnPicture[] = "GRIFF2cc.BMP";

std::string FacePictureFile(const std::string& plainName, const std::string& name) {
  if (plainName == "Win") return kClosedBookPicture;
  if (plainName == "QMB") return kSpellingOffPicture;
  return "tasti\\Im" + name + ".bmp";
}

std::string MirrorPictureFile(const std::string& name) { return "tasti\\Mir" + name + ".bmp"; }

std::string ClearPictureFile(const std::string& name) { return "tasti\\Im" + name + "cl.bmp"; }

std::vector<PictureSpec> KeyPictureSpecs(const KeyboardLayout& layout) {
  std::vector<PictureSpec> specs;
  for (const LayoutRow& row : layout.rows) {
    const int h =
        kPictureScale *
        (row.keyHeight - 2 - kStripHeight);  // the face, within the border and above the strip
    for (const LayoutSlot& slot : row.slots) {
      const std::string plain = layout.PlainName(slot.name);
      if (slot.kind != SlotKind::kKey || plain == "Win" || plain == "QMB") continue;
      const int w = kPictureScale * (slot.units * layout.keyWidth - 2);
      specs.push_back(
          {Slashed(FacePictureFile(plain, slot.name)), slot.label, PictureStyle::kFace, w, h});
      const CharKeyRow* ck = layout.FindCharKey(slot.name);
      if (!slot.ownMirror.empty() || (ck && ck->press == PressPicture::kMirror)) {
        specs.push_back(
            {Slashed(MirrorPictureFile(slot.name)), slot.label, PictureStyle::kMirror, w, h});
      }
      if (ck && ck->press == PressPicture::kClearFace) {
        specs.push_back(
            {Slashed(ClearPictureFile(slot.name)), slot.label, PictureStyle::kClear, w, h});
      }
    }
  }
  return specs;
}

std::vector<PictureSpec> ArtPictureSpecs() {
  return {{kClosedBookPicture, "libro-chiuso", PictureStyle::kArt, 88, 80},
          {kOpenBookPicture, "libro-aperto", PictureStyle::kArt, 88, 80},
          {kSpellingOffPicture, "spelling-off", PictureStyle::kArt, 88, 80},
          {kSpellingOnPicture, "spelling-on", PictureStyle::kArt, 88, 80}};
}

}  // namespace tastiera
