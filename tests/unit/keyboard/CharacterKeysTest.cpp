#include <gtest/gtest.h>

#include "fake/AppFixture.h"
#include "keyboard/DesktopDelivery.h"

namespace tastiera::testing {
namespace {

using CharacterKeys = AppFixture;

TEST_F(CharacterKeys, EveryKeyPostsItsCharacterForBothShiftStates) {
  const struct {
    const char* face;
    int shiftOn;
    unsigned char posted;
    const char* spoken;
  } cases[] = {
      {"ImQ", 0, 'q', "qlet "},        {"ImQ", 1, 'Q', "qlet "},
      {"ImH", 0, 'h', "hacca "},       {"ImM", 1, 'M', "mlet "},
      {"Im1", 0, '1', "uno "},         {"Im1", 1, '!', "pescl "},
      {"Im2", 1, '@', "at "},          {"Im3", 1, '#', "cnclt "},
      {"Im7", 1, '&', "ecomm "},       {"Im0", 1, ')', "tondach "},
      {"ImMen", 0, '-', "meno "},      {"ImUgl", 1, '=', "uguale "},
      {"ImBSls", 0, '\\', "barsinis "}, {"ImBSls", 1, '|', "brdrt "},
      {"ImApst", 1, '"', "virgolet "}, {"ImSlsh", 1, '?', "domand "},
      {"ImEgrv", 1, 0xE8, "emaiscacc "}, {"ImEact", 0, 0xE9, "emaiscacc "},
      {"ImEact", 1, 0xC9, "emaiscacc "}, {"ImOac", 0, 0xF2, "oacc "},
      {"ImAac", 0, 0xE0, "aacc "},     {"ImUac", 0, 0xF9, "uacc "},
      {"ImIac", 0, 0xEC, "imaiscacc "}, {"ImEuro", 1, 0x80, "euro "},
      {"ImB7", 1, '7', "sette "},      {"ImBDiv", 0, '/', "diviso "},
      {"ImBPnt", 0, '.', "punto "},    {"ImBVrg", 1, ',', "virgola "},
  };
  const WindowHandle ed = PickEditor("Edit");
  for (const auto& c : cases) {
    fake.ClearCalls();
    kb().ShiftOn = static_cast<Flag>(c.shiftOn);
    Tap(c.face);
    const auto posts = fake.CallsOf("post");
    ASSERT_EQ(posts.size(), 1u) << c.face;
    EXPECT_EQ(posts[0], Post(ed, wm::kChar, c.posted)) << c.face << " shift " << c.shiftOn;
    EXPECT_EQ(kb().SpeakText, c.spoken) << c.face;
  }
}

TEST_F(CharacterKeys, TheTickPlaysBeforeDeliveryAndTheEnterKeyUpComesOnReleaseWhereMarked) {
  const WindowHandle ed = PickEditor("Edit");
  fake.ClearCalls();
  Down("ImQ");
  ASSERT_GE(fake.calls.size(), 2u);
  EXPECT_EQ(fake.calls[0].kind, "play");
  EXPECT_EQ(fake.calls[0].text, "C:\\Prog\\Click1Tst.wav");
  EXPECT_EQ(fake.CallsOf("post").at(0), Post(ed, wm::kChar, 'q'));
  fake.ClearCalls();
  Up("ImQ");
  EXPECT_EQ(fake.calls, std::vector<Call>{Keybd(13, 1, 2)});
  fake.ClearCalls();
  Tap("ImW");
  EXPECT_TRUE(fake.CallsOf("keybd").empty()) << "only Q among the letters sends the Enter key-up";
}

TEST_F(CharacterKeys, DirectKeystrokesByShiftState) {
  const struct {
    const char* face;
    int shiftOn;
    std::vector<Call> keystrokes;  // in normal mode (K() acts only in desktop writing)
    bool deliveredShifted;         // desktop writing: the delivered key goes down with Shift held
  } cases[] = {
      {"Im1", 1, {Keybd(16, 16, 1), Keybd(49, 1, 1), Keybd(16, 16, 3), Keybd(13, 1, 2)}, true},
      {"Im2", 1, {Keybd(165, 18, 1), Keybd(192, 1, 1), Keybd(165, 18, 3), Keybd(13, 1, 2)}, false},
      {"Im3", 1, {Keybd(13, 1, 2)}, true},
      {"Im1", 0, {Keybd(13, 1, 2)}, false},
      {"ImPnVr", 0, {Keybd(16, 16, 1), Keybd(188, 1, 1), Keybd(16, 16, 3)}, false},
      {"ImBPnt", 0, {Keybd(13, 1, 2)}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " shift " + std::to_string(c.shiftOn));
    kb().DesktopMode = 0;
    fake.ClearCalls();
    kb().ShiftOn = static_cast<Flag>(c.shiftOn);
    Tap(c.face);
    EXPECT_EQ(fake.CallsOf("keybd"), c.keystrokes);
    // In desktop writing the delivery is the last key to go down on the press; the key's mark
    // makes it go down between a Shift down and up.
    kb().DesktopMode = 1;
    fake.ClearCalls();
    Down(c.face);
    const auto keys = fake.CallsOf("keybd");
    Up(c.face);
    const auto shiftHeld = DeliveredWithShiftHeld(keys);
    ASSERT_TRUE(shiftHeld.has_value()) << "a key goes down";
    EXPECT_EQ(*shiftHeld, c.deliveredShifted);
    // The mark is this key's own: the next letter goes down without Shift.
    fake.ClearCalls();
    Down("ImA");
    const auto next = fake.CallsOf("keybd");
    Up("ImA");
    EXPECT_EQ(DeliveredWithShiftHeld(next), std::optional<bool>(false)) << "the mark stuck";
  }
}

class DesktopKeys : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    kb().DesktopMode = 1;
    fake.ClearCalls();
  }
  std::vector<unsigned> KeyDowns() {
    std::vector<unsigned> out;
    for (const Call& c : fake.CallsOf("keybd")) {
      if (!(c.c & kef::kKeyUp) && c.a != vk::kShift && c.a != vk::kReturn) out.push_back(c.a);
    }
    return out;
  }
};

TEST_F(DesktopKeys, ExclamationTypesABlankFirstAndShiftDoesNotStick) {
  kb().ShiftOn = 1;
  Tap("Im1");
  // K(32), then S(49), then the delivery of virtual key 0 (the key has none of its own).
  EXPECT_EQ(KeyDowns(), (std::vector<unsigned>{32, 49, 0}));
  kb().ShiftOn = 0;
  fake.ClearCalls();
  Down("ImA");
  const auto next = fake.CallsOf("keybd");
  Up("ImA");
  EXPECT_EQ(DeliveredWithShiftHeld(next), std::optional<bool>(false)) << "Shift stuck";
}

// The delivery types the key's own virtual key where the table gives one, and virtual key 0
// where it gives none, whatever key came before.
TEST_F(DesktopKeys, TheDeliveryTypesTheVirtualKeyOnlyWhereTheTableGivesOne) {
  const struct {
    const char* face;
    int shiftOn;
    unsigned vk;
  } cases[] = {
      {"ImA", 0, 65}, {"Im5", 1, 0}, {"Im5", 0, 53}, {"ImEgrv", 0, 0}, {"ImB0", 0, 48},
      {"ImA", 1, 65},
  };
  for (const auto& c : cases) {
    kb().ShiftOn = static_cast<Flag>(c.shiftOn);
    fake.ClearCalls();
    Down(c.face);
    const auto keys = fake.CallsOf("keybd");
    Up(c.face);
    EXPECT_EQ(DeliveredKey(keys), std::optional<unsigned>(c.vk))
        << c.face << " shift " << c.shiftOn;
  }
}

TEST_F(DesktopKeys, HashTypesNothingAndAccentedVowelsTypeNothing) {
  kb().ShiftOn = 1;
  Tap("Im3");
  kb().ShiftOn = 0;
  Tap("ImAac");
  Tap("ImEuro");
  for (unsigned v : KeyDowns()) EXPECT_EQ(v, 0u);
}

TEST_F(DesktopKeys, PadDotTypesABlankAndTheDot) {
  Tap("ImBPnt");
  EXPECT_EQ(KeyDowns(), (std::vector<unsigned>{32, 190, 0}));
}

TEST_F(CharacterKeys, LettersFeedTheSearchBoxOnlyWhilePredictionIsOn) {
  Tap("ImC");
  EXPECT_EQ(app->Pred().EdCercaParola().Text(), "");
  kb().PredictionOn = 1;
  Tap("ImC");
  kb().ShiftOn = 1;
  Tap("ImA");
  Tap("ImEact");
  kb().ShiftOn = 0;
  Tap("Im1");
  Tap("ImEuro");
  EXPECT_EQ(app->Pred().EdCercaParola().Text(), "cA\xC9");
}

TEST_F(CharacterKeys, MirrorRisesTwoThirdsOfTheFaceInTheKeyAbove) {
  const KeyControls& q = tst1().Key("Q");
  EXPECT_EQ(q.mirror->Parent(), tst1().Key("ZoomP").panel) << "row-2 mirrors lie in row 1";
  EXPECT_EQ(tst1().Key("A").mirror->Parent(), q.panel);
  EXPECT_EQ(tst1().Key("B0").mirror->Parent(), tst1().Key("B1").panel);
  const int face = q.face->Height();
  Down("ImQ");
  EXPECT_EQ(q.mirror->Height(), face / 6 + face / 2);
  EXPECT_EQ(q.mirror->Bottom(), q.mirror->Parent()->ClientHeight()) << "bottom-aligned";
  EXPECT_EQ(q.strip->Height(), 0);
  EXPECT_EQ(q.face->Bottom(), q.panel->ClientHeight()) << "the face drops by the strip";
  Up("ImQ");
  EXPECT_EQ(q.mirror->Height(), 0);
  EXPECT_EQ(q.strip->Height(), 4);
}

TEST_F(CharacterKeys, CopiedMirrorsTakeTheFacePictureOnlyWhilePressed) {
  const KeyControls& k = tst1().Key("Vrg");
  EXPECT_EQ(k.mirror->Picture(), "");
  Down("ImVrg");
  EXPECT_EQ(k.mirror->Picture(), k.face->Picture());
  Up("ImVrg");
  EXPECT_EQ(k.mirror->Picture(), "");
}

TEST_F(CharacterKeys, WithMirrorOffOnlyClearFacesAndOwnMirrorsAreReset) {
  Click(tst1().MirrorPanel());
  EXPECT_EQ(kb().MirrorOn, 0);
  EXPECT_EQ(tst1().MirrorPanel().GetColor(), clr::kBtnFace);
  const KeyControls& one = tst1().Key("1");
  const KeyControls& q = tst1().Key("Q");
  Down("Im1");
  Down("ImQ");
  EXPECT_EQ(one.clear->Height(), 0);
  EXPECT_EQ(q.mirror->Height(), 0);
  // Left up by a press while the mirror was on: the clear face is reset anyway.
  one.clear->SetHeight(20);
  q.mirror->SetHeight(20);
  Up("Im1");
  Up("ImQ");
  EXPECT_EQ(one.clear->Height(), 0);
  EXPECT_EQ(q.mirror->Height(), 20) << "ordinary mirrors are left as they are";
  Click(tst1().MirrorPanel());
  Down("Im1");
  EXPECT_EQ(one.clear->Height(), one.face->Height());
}

TEST_F(CharacterKeys, SpaceBarMirrorFillsItsOwnKeyAndIsClearedOnRelease) {
  const KeyControls& sp = tst1().Key("BarraSp2");
  const WindowHandle ed = PickEditor("Edit");
  Down("ImBarraSp2");
  EXPECT_EQ(sp.mirror->Height(), sp.face->Height());
  EXPECT_EQ(fake.Editor(ed).text, " ");
  EXPECT_EQ(dict().SpaceKeyCode, 32);
  Click(tst1().MirrorPanel());  // mirror off before the release
  Up("ImBarraSp2");
  EXPECT_EQ(sp.mirror->Height(), 0);
}

TEST_F(CharacterKeys, ShiftIsMomentaryAndLightsTheCapsIndicator) {
  const WindowHandle ed = PickEditor("Edit");
  Down("ImSchiftS");
  EXPECT_EQ(kb().ShiftOn, 1);
  EXPECT_TRUE(tst1().C("ImEvid").Visible());
  const int h = tst1().PnlCaps().Height();
  EXPECT_EQ(tst1().Key("Caps").face->Height(), h / 2 + h / 4);
  Tap("ImA");
  Up("ImSchiftS");
  EXPECT_EQ(kb().ShiftOn, 0);
  EXPECT_FALSE(tst1().C("ImEvid").Visible());
  EXPECT_EQ(tst1().PnlCaps().GetColor(), clr::kInfoBk);
  Tap("ImA");
  EXPECT_EQ(fake.Editor(ed).text, "Aa");
}

TEST_F(CharacterKeys, CapsTogglesButOnlyTurnsOffWhatItLit) {
  Click(*tst1().Key("Caps").face);
  EXPECT_EQ(kb().ShiftOn, 1);
  Click(*tst1().Key("Caps").face);
  EXPECT_EQ(kb().ShiftOn, 0);
  // Upper case selected elsewhere (the compact keyboard) leaves this indicator off: no effect.
  kb().ShiftOn = 1;
  Click(*tst1().Key("Caps").face);
  EXPECT_EQ(kb().ShiftOn, 1);
  // Holding Shift while touching Caps turns it off; releasing Shift leaves it off.
  kb().ShiftOn = 0;
  Down("ImSchiftD");
  Click(*tst1().Key("Caps").face);
  EXPECT_EQ(kb().ShiftOn, 0);
  Up("ImSchiftD");
  EXPECT_EQ(kb().ShiftOn, 0);
}

TEST_F(CharacterKeys, AMissingTickIsReportedOnceAndKeysStillWork) {
  const WindowHandle ed = PickEditor("Edit");
  fake.audioError = "file non trovato";
  Tap("ImC");
  Tap("ImI");
  Tap("ImA");
  EXPECT_EQ(fake.errors.size(), 1u);
  EXPECT_NE(fake.errors[0].find("Click1Tst.wav"), std::string::npos);
  // Italian first; the device's own text (in the system's language) only as the last detail.
  EXPECT_EQ(fake.errors[0].rfind("Impossibile riprodurre il suono dei tasti", 0), 0u);
  const std::string detail = "Dettaglio del sistema: file non trovato";
  EXPECT_EQ(fake.errors[0].substr(fake.errors[0].size() - detail.size()), detail);
  EXPECT_EQ(fake.Editor(ed).text, "cia");
  EXPECT_EQ(kb().SpeakText, "alet ");
}

TEST_F(CharacterKeys, SoundSwitchSilencesTheTick) {
  Click(tst1().SoundK());
  EXPECT_EQ(kb().SoundOn, 0);
  EXPECT_EQ(tst1().SoundK().GetColor(), clr::kBtnFace);
  fake.ClearCalls();
  Tap("ImQ");
  EXPECT_TRUE(fake.CallsOf("play").empty());
  Click(tst1().SoundK());
  EXPECT_EQ(kb().SoundOn, 1);
  EXPECT_EQ(tst1().SoundK().GetColor(), clr::kInfoBk);
}

TEST_F(CharacterKeys, SpellingSilencesTheTickAndGivesItBackOnlyIfSoundShowsOn) {
  forms::Control& spell = *tst1().Key("QMB").face;
  Click(spell);
  EXPECT_EQ(kb().SpellingOn, 1);
  EXPECT_EQ(kb().SoundOn, 0);
  EXPECT_EQ(tst1().SoundK().GetColor(), clr::kInfoBk) << "the Sound panel keeps its colour";
  EXPECT_EQ(spell.Picture(), "C:\\Prog\\GRIFF2cc.BMP");
  Click(spell);
  EXPECT_EQ(kb().SpellingOn, 0);
  EXPECT_EQ(kb().SoundOn, 1);
  EXPECT_EQ(spell.Picture(), "C:\\Prog\\GRIFF2.JPG");
  // Sound shown off: switching spelling off leaves the tick off.
  Click(tst1().SoundK());
  Click(spell);
  Click(spell);
  EXPECT_EQ(kb().SoundOn, 0);
  // Spelling on while Sound shows on, then Sound clicked: the tick comes back.
  Click(tst1().SoundK());
  Click(spell);
  Click(tst1().SoundK());
  EXPECT_EQ(kb().SoundOn, 1);
}

}  // namespace
}  // namespace tastiera::testing

namespace tastiera::testing {
namespace {

TEST_F(CharacterKeys, ASpaceBarWhoseWordCannotBeSavedSkipsTheRestOfItsHandling) {
  Down("ImWin");
  Up("ImWin");
  ASSERT_FALSE(app->Pred().DelParDiz().Enabled());
  fake.writeError = "disco pieno";
  Tap("ImS");
  Tap("ImI");
  Tap("ImBarraSp2");
  EXPECT_EQ(fake.errors.size(), 1u);
  EXPECT_FALSE(app->Pred().DelParDiz().Enabled()) << "Undo parola stays as it was";
  fake.writeError.reset();
  Tap("ImN");
  Tap("ImO");
  Tap("ImBarraSp2");
  EXPECT_TRUE(app->Pred().DelParDiz().Enabled());
  EXPECT_NE(fake.files["C:\\Prog\\VocabAuto.txt"].find("SI \r\nNO \r\n"), std::string::npos);
}

}  // namespace
}  // namespace tastiera::testing
