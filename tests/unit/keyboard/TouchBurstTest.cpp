// A burst of touches on a busy machine: touches pile up in the input queue while a key is being
// handled, and each pump of a handler takes them. Every one must be typed, once and in order,
// and the key handlers must not nest deeper with every touch (hundreds deep, the stack of the
// program's thread ran out under Wine).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "fake/AppFixture.h"

namespace tastiera::testing {
namespace {

class TouchBurst : public AppFixture {
 protected:
  // Queues a touch (press, then release) of a letter key, counting how deep the key handlers
  // nest when it runs.
  void QueueLetter(char letter) {
    const std::string face = std::string("Im") + static_cast<char>(letter - 'a' + 'A');
    forms::Control* c = tst1().Find(face);
    ASSERT_NE(c, nullptr) << face;
    auto counted = [this, c](bool down) {
      ++nesting_;
      deepest_ = std::max(deepest_, nesting_);
      const forms::MouseEvent ev{forms::MouseButton::kLeft, down ? shift::kLeft : 0, 5, 5};
      if (down) {
        c->onMouseDown(ev);
      } else {
        c->onMouseUp(ev);
      }
      --nesting_;
    };
    fake.queuedTouches.push_back([counted] { counted(true); });
    fake.queuedTouches.push_back([counted] { counted(false); });
  }

  int nesting_ = 0;
  int deepest_ = 0;
};

TEST_F(TouchBurst, HundredsOfTouchesQueuedInsideASlowKeyAreTypedOnceInOrderWithoutDeepNesting) {
  struct Case {
    const char* name;
    bool dictionaryOpen;
    bool spelling;  // each key's name is read aloud: its handler waits for the play to end
  };
  for (const Case& c : {Case{"plain", false, false}, Case{"dictionary and voice", true, true}}) {
    SCOPED_TRACE(c.name);
    StartApp();
    nesting_ = deepest_ = 0;
    fake.touches.ResetCounts();
    if (c.dictionaryOpen) Tap("ImWin");
    kb().SpellingOn = c.spelling ? 1 : 0;
    const WindowHandle ed = PickEditor("Edit", "", true);
    // One key alone, its name read to the end (the plays last until the device's time).
    const std::uint64_t oneStarted = fake.clockMs;
    Tap("ImZ");
    const std::uint64_t oneKey = fake.clockMs - oneStarted;
    const std::uint64_t burstStarted = fake.clockMs;
    std::string expected = "zz";
    for (int i = 0; i < 300; ++i) {
      const char letter = static_cast<char>('a' + (i * 7) % 26);
      expected += letter;
      QueueLetter(letter);
    }
    Tap("ImZ");  // the first pump of this key takes the queued touches
    // Every touch ran, after the key that was being handled when it came.
    EXPECT_TRUE(fake.queuedTouches.empty());
    EXPECT_EQ(fake.touches.Waiting(), 0u);
    EXPECT_EQ(fake.Editor(ed).text, expected);
    // The first touch may run inside the key (it cuts a reading); no touch runs inside two.
    EXPECT_LE(deepest_ + 1, 2) << "key handlers nested " << deepest_ + 1 << " deep";
    EXPECT_LE(fake.touches.DeepestNesting(), 2);
    // A touch that waits cuts the name being read, as one handled inside the reading does:
    // the keys are not each spoken to the end, one after the other.
    if (c.spelling) {
      EXPECT_LT(fake.clockMs - burstStarted, 5 * oneKey)
          << "one key takes " << oneKey << " ms alone";
    }
  }
}

}  // namespace
}  // namespace tastiera::testing
