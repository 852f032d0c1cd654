#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "fake/AppFixture.h"
#include "keyboard/shared/KeyModel.h"

namespace tastiera::testing {
namespace {

// The key table and the layout are written apart; a key in one and not the other would be a
// key that types nothing or a handler without a key.
TEST(KeyTable, EveryCharacterKeyHasExactlyOneSlotInTheLayoutAndNoSlotRepeats) {
  std::map<std::string, int> slots;
  for (const LayoutRow& row : ExtendedLayout()) {
    for (const LayoutSlot& slot : row.slots) ++slots[slot.name];
  }
  for (const auto& [name, count] : slots) EXPECT_EQ(count, 1) << "slot " << name << " repeats";
  std::map<std::string, int> keys;
  for (const CharKeyRow& key : CharKeyTable()) {
    ++keys[key.name];
    ASSERT_EQ(slots.count(key.name), 1u) << "key " << key.name << " has no place in the layout";
    EXPECT_EQ(FindCharKey(key.name), &key);
  }
  for (const auto& [name, count] : keys) EXPECT_EQ(count, 1) << "key " << name << " repeats";
  for (const LayoutRow& row : ExtendedLayout()) {
    for (const LayoutSlot& slot : row.slots) {
      if (slot.kind != SlotKind::kKey || !FindCharKey(slot.name)) continue;
      EXPECT_FALSE(slot.label.empty()) << "key " << slot.name << " has no legend";
    }
  }
}

using KeyLayout = AppFixture;

TEST_F(KeyLayout, EveryCharacterKeyIsBuiltWithItsControlsAndHandlers) {
  for (const CharKeyRow& key : CharKeyTable()) {
    const KeyControls& k = tst1().Key(key.name);
    ASSERT_NE(k.panel, nullptr) << key.name;
    ASSERT_NE(k.face, nullptr) << key.name;
    ASSERT_NE(k.strip, nullptr) << key.name;
    EXPECT_EQ(k.face->Name(), "Im" + key.name);
    EXPECT_EQ(k.strip->Name(), "Mov" + key.name);
    EXPECT_TRUE(k.face->onMouseDown) << key.name << " has no press handler";
    EXPECT_TRUE(k.face->onMouseUp) << key.name << " has no release handler";
    if (key.press == PressPicture::kClearFace) {
      EXPECT_NE(k.clear, nullptr) << key.name << " needs a clear face";
    } else {
      EXPECT_NE(k.mirror, nullptr) << key.name << " needs a mirror";
    }
  }
}

TEST_F(KeyLayout, AMistypedNameStopsWithTheNameInsteadOfANullReference) {
  try {
    tst1().Key("Qq");
    FAIL() << "Key() accepted an unknown name";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("Qq"), std::string::npos) << e.what();
  }
  try {
    app->Pred().C("BitCorrDizz");
    FAIL() << "C() accepted an unknown name";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("BitCorrDizz"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("TFormPred"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace tastiera::testing
