#include "keyboard/shared/Pictures.h"

#include "keyboard/compact/CompactKeyTable.h"
#include "keyboard/shared/KeyModel.h"

namespace tastiera {

namespace {
// Key pictures are drawn at three times the designed key size: the shell only ever shrinks
// them while the keyboard is at most three times its designed size (eleven Zoom+ steps), so
// faces stay sharp instead of being blown up.
constexpr int kPictureScale = 3;
}  // namespace

std::vector<PictureSpec> AllPictureSpecs() {
  std::vector<PictureSpec> specs;
  const auto& rows = ExtendedLayout();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int h = kPictureScale * ((r == 0 ? 49 : 46) - 6);
    for (const LayoutSlot& slot : rows[r].slots) {
      if (slot.kind != SlotKind::kKey || slot.name == "Win" || slot.name == "QMB") continue;
      const int w = kPictureScale * (slot.units * 45 - 2);
      specs.push_back({"tasti/Im" + slot.name + ".bmp", slot.label, PictureStyle::kFace, w, h});
      const CharKeyRow* ck = FindCharKey(slot.name);
      const bool ownMirror = slot.name == "BarraSp2" || slot.name == "Enter" ||
                             slot.name == "BEnter" || slot.name == "BCanc" ||
                             slot.name == "BnCanc" || slot.name == "Del";
      if (ownMirror || (ck && ck->press == PressPicture::kMirror)) {
        specs.push_back({"tasti/Mir" + slot.name + ".bmp", slot.label, PictureStyle::kMirror, w, h});
      }
      if (ck && ck->press == PressPicture::kClearFace) {
        specs.push_back({"tasti/Im" + slot.name + "cl.bmp", slot.label, PictureStyle::kClear, w, h});
      }
    }
  }
  // The compact keyboard: 44-pixel keys in 52-pixel rows.
  for (const LayoutRow& row : CompactLayout()) {
    const int h = kPictureScale * (52 - 2 - 2 - 4);
    for (const LayoutSlot& slot : row.slots) {
      if (slot.kind != SlotKind::kKey || slot.name == "2Win" || slot.name == "2QMB") continue;
      const int w = kPictureScale * (slot.units * 44 - 2);
      specs.push_back({"tasti/Im" + slot.name + ".bmp", slot.label, PictureStyle::kFace, w, h});
      const CharKeyRow* ck = FindCompactCharKey(slot.name);
      if (slot.name == "2BarraSp" || slot.name == "2Canc" || slot.name == "2Del" || slot.name == "2Enter" ||
                 (ck && ck->press == PressPicture::kMirror)) {
        specs.push_back({"tasti/Mir" + slot.name + ".bmp", slot.label, PictureStyle::kMirror, w, h});
      }
      if (ck && ck->press == PressPicture::kClearFace) {
        specs.push_back({"tasti/Im" + slot.name + "cl.bmp", slot.label, PictureStyle::kClear, w, h});
      }
    }
  }
  specs.push_back({"LibrCh5.jpg", "libro-chiuso", PictureStyle::kArt, 88, 80});
  specs.push_back({"LibrAp2.jpg", "libro-aperto", PictureStyle::kArt, 88, 80});
  specs.push_back({"GRIFF2.JPG", "spelling-off", PictureStyle::kArt, 88, 80});
  specs.push_back({"GRIFF2cc.BMP", "spelling-on", PictureStyle::kArt, 88, 80});
  return specs;
}

}  // namespace tastiera
