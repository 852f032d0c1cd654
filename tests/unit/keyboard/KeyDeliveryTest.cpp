#include <gtest/gtest.h>

#include "desktop/FormDesktop.h"
#include "fake/AppFixture.h"
#include "keyboard/core/KeyDelivery.h"

namespace tastiera::testing {
namespace {

using KeyDelivery = AppFixture;

TEST_F(KeyDelivery, NormalModePostsTheCharacterThenActivatesClicksAndMirrors) {
  const WindowHandle ed = PickEditor("Edit", "ab");
  fake.ClearCalls();
  DeliverKey(*app, {'c'});
  const std::vector<Call> expected = {
      // The text before the key, to see the key arrive in the read-back below.
      {"gettext", ed, wm::kGetTextLength, 0, 0, {}},
      {"gettext", ed, wm::kGetText, 3, 0, {}},
      Post(ed, wm::kChar, 'c'),
      {"sleep", 0, 1, 0, 0, {}},
      Send(ed, wm::kActivate, 1),
      Send(ed, wm::kBmClick, 0),
      // Read back before the loop runs, so a touch handled inside it sees this key's text.
      {"gettext", ed, wm::kGetTextLength, 0, 0, {}},
      {"gettext", ed, wm::kGetText, 4, 0, {}},
      {"pump", 0, 0, 0, 0, {}},
  };
  ASSERT_GE(fake.calls.size(), expected.size());
  EXPECT_EQ(std::vector<Call>(fake.calls.begin(), fake.calls.begin() + expected.size()), expected);
  EXPECT_EQ(fake.Editor(ed).text, "abc");
  EXPECT_EQ(app->Pred().RichEdPred().Text(), "abc");
  EXPECT_EQ(app->Hndl().RichFunzSp().Text(), "abc");
}

TEST_F(KeyDelivery, CharactersAbove127ArePostedAsUnsignedBytes) {
  const WindowHandle ed = PickEditor("Edit");
  fake.ClearCalls();
  for (unsigned char c : {0xE8, 0x80, 0xC9}) DeliverKey(*app, {c});
  EXPECT_EQ(fake.Editor(ed).text, "\xE8\x80\xC9");
  const auto posts = fake.CallsOf("post");
  ASSERT_EQ(posts.size(), 3u);
  EXPECT_EQ(posts[1].b, 0x80u);
}

TEST_F(KeyDelivery, NoTargetSendsNothingButStillClosesTheCorrectionGate) {
  DeliverKey(*app, {'x'});
  EXPECT_TRUE(fake.Outgoing().empty());
  EXPECT_FALSE(app->Pred().BitCorrDiz().Enabled());
}

TEST_F(KeyDelivery, CorrectionModeDeliversNothingAndLeavesTheButtonEnabled) {
  PickEditor("Edit");
  app->State().dict.CorrectionOn = 1;
  fake.ClearCalls();
  DeliverKey(*app, {'x', 0, true});
  DeliverNavKey(*app, vk::kRight);
  EXPECT_TRUE(fake.Outgoing().empty());
  EXPECT_TRUE(app->Pred().BitCorrDiz().Enabled());
}

TEST_F(KeyDelivery, EmptyTargetTextLeavesTheMirrorsAsTheyWere) {
  const WindowHandle ed = PickEditor("Edit");
  app->Pred().RichEdPred().SetText("prima");
  DeliverKey(*app, {0});
  EXPECT_EQ(fake.Editor(ed).text, "");
  EXPECT_EQ(app->Pred().RichEdPred().Text(), "prima");
}

class DesktopDelivery : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    kb().DesktopMode = 1;
    fake.ClearCalls();
  }
};

TEST_F(DesktopDelivery, SynthesisesTheVirtualKeyIntoTheEditBoxWithCapsFromShiftOn) {
  kb().ShiftOn = 1;
  DeliverKey(*app, {'Q', 81});
  const std::vector<Call> expected = {
      {"caps", 0, 1, 0, 0, {}},        {"focus", 0, 0, 0, 0, "EditDsk"},
      Keybd(81, 1, kef::kExtendedKey), {"focus", 0, 0, 0, 0, "EditDsk"},
      {"pump", 0, 0, 0, 0, {}},
  };
  EXPECT_EQ(fake.calls, expected);
  // Shift released: the next key clears the Caps Lock byte again.
  kb().ShiftOn = 0;
  DeliverKey(*app, {'a', 65});
  EXPECT_FALSE(fake.capsLockByte);
}

TEST_F(DesktopDelivery, AShiftedSymbolDoesNotLeaveShiftForTheNextKey) {
  DeliverKey(*app, {'!', 49, true});
  const std::vector<Call> shifted = {Keybd(16, 16, 1), Keybd(49, 1, 1), Keybd(16, 16, 3)};
  EXPECT_EQ(fake.CallsOf("keybd"), shifted);
  fake.ClearCalls();
  DeliverKey(*app, {'2', 50});
  EXPECT_EQ(fake.CallsOf("keybd"), std::vector<Call>{Keybd(50, 1, 1)});
}

TEST_F(KeyDelivery, SendKeyDesktopDoesNothingInNormalMode) {
  SendKeyDesktop(*app, 65);
  EXPECT_TRUE(fake.calls.empty());
}

TEST_F(KeyDelivery, AltGrChordIsRightAltAroundTheKeyDown) {
  SendAltGrKey(*app, 192);
  const std::vector<Call> expected = {Keybd(165, 18, 1), Keybd(192, 1, 1), Keybd(165, 18, 3)};
  EXPECT_EQ(fake.calls, expected);
}

TEST_F(KeyDelivery, ModifiedKeyHoldsTheModifiersOfTheShiftStateInTableOrder) {
  // The fake maps every virtual key to scan code vk + 1000.
  const struct {
    ShiftState state;
    std::vector<Call> expected;
  } cases[] = {
      {shift::kLeft, {Keybd(32, 1032, 0), Keybd(32, 1032, 2)}},
      {shift::kCtrl | shift::kShift,
       {Keybd(17, 1017, 0), Keybd(16, 1016, 0), Keybd(32, 1032, 0), Keybd(32, 1032, 2),
        Keybd(16, 1016, 2), Keybd(17, 1017, 2)}},
      {shift::kAlt | shift::kCtrl | shift::kShift,
       {Keybd(17, 1017, 0), Keybd(16, 1016, 0), Keybd(18, 1018, 0), Keybd(32, 1032, 0),
        Keybd(32, 1032, 2), Keybd(18, 1018, 2), Keybd(16, 1016, 2), Keybd(17, 1017, 2)}},
  };
  for (const auto& c : cases) {
    fake.ClearCalls();
    SendModifiedKey(*app, 32, c.state, false);
    EXPECT_EQ(fake.calls, c.expected) << "shift state " << c.state;
  }
  fake.ClearCalls();
  SendModifiedKey(*app, 46, 0, true);
  EXPECT_EQ(fake.calls, (std::vector<Call>{Keybd(46, 1046, 1), Keybd(46, 1046, 3)}));
}

TEST_F(KeyDelivery, NavKeySendsTheArrowAsKeyDownAndClearsIt) {
  const WindowHandle ed = PickEditor("Edit", "abc");
  fake.Editor(ed).caret = 0;
  fake.ClearCalls();
  DeliverNavKey(*app, vk::kRight);
  const std::vector<Call> expected = {Send(ed, wm::kKeyDown, 39),
                                      {"sleep", 0, 1, 0, 0, {}},
                                      Send(ed, wm::kActivate, 1),
                                      Send(ed, wm::kBmClick, 0)};
  EXPECT_EQ(fake.calls, expected);
  EXPECT_EQ(fake.Editor(ed).caret, 1u);
  // A non-arrow character sends no key but still activates and clicks.
  fake.ClearCalls();
  DeliverNavKey(*app, 'a');
  EXPECT_EQ(fake.CallsOf("send").size(), 2u);
}

}  // namespace
}  // namespace tastiera::testing
