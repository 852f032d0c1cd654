// The compact keyboard's keys, checked against the arrangement as written down for users.
#include <gtest/gtest.h>

#include "desktop/FormDesktop.h"
#include "fake/AppFixture.h"
#include "keyboard/DesktopDelivery.h"
#include "keyboard/compact/CompactKeyTable.h"
#include "keyboard/shared/Feedback.h"

namespace tastiera::testing {
namespace {

class CompactKeys : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    SwitchToCompact();
  }
};

// One key in both shift states: what it posts, says, sets as virtual key (-1: left as it was),
// whether it appends to the search text, whether its release sends an Enter key-up, and where
// its highlight rises (the panel holding the mirror, or "" for its own clear face).
struct KeyCase {
  const char* face;
  unsigned char ch0;
  int vk0;
  const char* spoken0;
  unsigned char ch1;
  const char* spoken1;
  bool shifted1;  // desktop writing: the shifted press's key goes down with Shift held
  bool enterUp;
  bool dictionary;
  const char* highlightIn;
};

const KeyCase kCases[] = {
    // Letters: mirror in the key directly above.
    {"Im2A", 'a', 65, "alet ", 'A', "alet ", false, false, true, "Pnl2Aac"},
    {"Im2B", 'b', 66, "blet ", 'B', "blet ", false, false, true, "Pnl2Egrv"},
    {"Im2C", 'c', 67, "clet ", 'C', "clet ", false, false, true, "Pnl2Eact"},
    {"Im2D", 'd', 68, "dlet ", 'D', "dlet ", false, false, true, "Pnl2Iac"},
    {"Im2Y", 'y', 89, "ylet ", 'Y', "ylet ", false, false, true, "Pnl2Oac"},
    {"Im2E", 'e', 69, "elet ", 'E', "elet ", false, false, true, "Pnl2A"},
    {"Im2F", 'f', 70, "flet ", 'F', "flet ", false, false, true, "Pnl2B"},
    {"Im2G", 'g', 71, "glet ", 'G', "glet ", false, false, true, "Pnl2C"},
    {"Im2H", 'h', 72, "hacca ", 'H', "hacca ", false, false, true, "Pnl2D"},
    {"Im2J", 'j', 74, "jlet ", 'J', "jlet ", false, false, true, "Pnl2Y"},
    {"Im2I", 'i', 73, "ilet ", 'I', "ilet ", false, false, true, "Pnl2E"},
    {"Im2L", 'l', 76, "llet ", 'L', "llet ", false, false, true, "Pnl2F"},
    {"Im2M", 'm', 77, "mlet ", 'M', "mlet ", false, false, true, "Pnl2G"},
    {"Im2N", 'n', 78, "nlet ", 'N', "nlet ", false, false, true, "Pnl2H"},
    {"Im2K", 'k', 75, "klet ", 'K', "klet ", false, false, true, "Pnl2J"},
    {"Im2O", 'o', 79, "olet ", 'O', "olet ", false, false, true, "Pnl2I"},
    {"Im2P", 'p', 80, "plet ", 'P', "plet ", false, false, true, "Pnl2L"},
    {"Im2Q", 'q', 81, "qlet ", 'Q', "qlet ", false, true, true, "Pnl2M"},
    {"Im2R", 'r', 82, "rlet ", 'R', "rlet ", false, false, true, "Pnl2N"},
    {"Im2W", 'w', 87, "wlet ", 'W', "wlet ", false, false, true, "Pnl2K"},
    {"Im2S", 's', 83, "slet ", 'S', "slet ", false, false, true, "Pnl2O"},
    {"Im2T", 't', 84, "tlet ", 'T', "tlet ", false, false, true, "Pnl2P"},
    {"Im2U", 'u', 85, "ulet ", 'U', "ulet ", false, false, true, "Pnl2Q"},
    {"Im2V", 'v', 86, "vlet ", 'V', "vlet ", false, false, true, "Pnl2R"},
    {"Im2Z", 'z', 90, "zlet ", 'Z', "zlet ", false, false, true, "Pnl2W"},
    // Accented letters.
    {"Im2Aac", 0xE0, -1, "aacc ", 0xE0, "aacc ", false, false, true, ""},
    {"Im2Egrv", 0xE8, -1, "emaiscacc ", 0xE8, "emaiscacc ", false, false, true, ""},
    {"Im2Eact", 0xE9, -1, "emaiscacc ", 0xC9, "emaiscacc ", false, false, true, ""},
    {"Im2Iac", 0xEC, -1, "imaiscacc ", 0xEC, "imaiscacc ", false, false, true, ""},
    {"Im2Oac", 0xF2, -1, "oacc ", 0xF2, "oacc ", false, false, true, ""},
    {"Im2Uac", 0xF9, -1, "uacc ", 0xF9, "uacc ", false, false, true, ""},
    // Digits and symbols.
    {"Im21", '1', 49, "uno ", 0x80, "euro ", true, true, false, ""},
    {"Im22", '2', 50, "due ", '@', "at ", false, true, false, ""},
    {"Im23", '3', 51, "tre ", '#', "cnclt ", true, true, false, ""},
    {"Im24", '4', 52, "quattro ", '$', "dollr ", true, true, false, ""},
    {"Im25", '5', 53, "cinque ", '%', "percent ", true, true, false, ""},
    {"Im26", '6', 54, "sei ", '^', "apice ", true, true, false, ""},
    {"Im27", '7', 55, "sette ", '&', "ecomm ", true, true, false, ""},
    {"Im28", '8', 56, "otto ", '~', "tilde ", false, true, false, ""},
    {"Im29", '9', 57, "nove ", '(', "tondaap ", true, true, false, ""},
    {"Im20", '0', 48, "zero ", ')', "tondach ", true, true, false, ""},
    {"Im2Men", '+', -1, "piu ", '-', "meno ", true, true, false, ""},
    {"Im2Slsh", '*', -1, "per ", '/', "sslascia ", true, true, false, ""},
    {"Im2Ugl", '=', -1, "uguale ", '_', "undersc ", true, true, false, ""},
    {"Im2Apst", '\'', -1, "apstrf ", '"', "virgolet ", true, false, false, ""},
    {"Im2Esclm", '?', -1, "domand  ", '!', "pescl ", true, false, false, ""},
    {"Im2Pnt", '.', -1, "punto ", '>', "magg ", true, false, false, ""},
    {"Im2Vrg", ',', -1, "virgola ", '<', "minore ", false, false, false, ""},
    {"Im2PnVr", ';', -1, "puntvirg ", ':', "duepunt ", true, false, false, ""},
    {"Im2BrSls", '/', -1, "sslascia ", '\\', "barsinis ", false, false, false, ""},
};

TEST_F(CompactKeys, EveryKeyOfTheTableInBothShiftStates) {
  EXPECT_EQ(std::size(kCases), CompactCharKeyTable().size()) << "every key of the table is checked";
  const WindowHandle ed = PickEditor2("Edit");
  for (const KeyCase& c : kCases) {
    for (int s = 0; s < 2; ++s) {
      SCOPED_TRACE(std::string(c.face) + (s ? " shifted" : ""));
      const unsigned char ch = s ? c.ch1 : c.ch0;
      const bool letter = *c.highlightIn != 0;
      // Without a target (so the editor's text cannot refill it): the search text.
      kb().TargetWnd = 0;
      kb().PredictionOn = 1;
      kb().ShiftOn = static_cast<Flag>(s);
      app->Pred().EdCercaParola().SetText("");
      Tap2(c.face);
      EXPECT_EQ(app->Pred().EdCercaParola().Text(),
                c.dictionary ? std::string(1, static_cast<char>(ch)) : "");
      // With the target: what is typed, said and set.
      kb().TargetWnd = ed;
      kb().PredictionOn = 0;
      fake.ClearCalls();
      Down2(c.face);
      // The highlight is up while the key is held.
      forms::Control* face = tst2().Find(c.face);
      const std::string name = std::string(c.face).substr(2);
      if (letter) {
        forms::Control* mirror = tst2().Find("Mir" + name);
        ASSERT_NE(mirror, nullptr);
        EXPECT_EQ(mirror->Parent()->Name(), c.highlightIn);
        EXPECT_EQ(mirror->Height(), face->Height() / 6 + face->Height() / 2);
      } else {
        forms::Control* clear = tst2().Find(std::string(c.face) + "cl");
        ASSERT_NE(clear, nullptr);
        EXPECT_EQ(clear->Height(), face->Height());
      }
      EXPECT_EQ(tst2().Find("Mov" + name)->Height(), 0);
      Up2(c.face);
      const auto posts = fake.CallsOf("post");
      ASSERT_EQ(posts.size(), 1u);
      EXPECT_EQ(posts[0], Post(ed, wm::kChar, ch));
      EXPECT_EQ(kb().SpeakText, s ? c.spoken1 : c.spoken0);
      const bool enterUp = fake.CallsOf("keybd") == std::vector<Call>{Keybd(13, 1, 2)};
      EXPECT_EQ(enterUp, c.enterUp);
      if (!c.enterUp) EXPECT_TRUE(fake.CallsOf("keybd").empty()) << "no keystroke outside desktop writing";
      EXPECT_EQ(tst2().Find("Mov" + name)->Height(), kStripHeight);
      EXPECT_EQ(face->Height() > 0 && (letter ? tst2().Find("Mir" + name)->Height() : tst2().Find(std::string(c.face) + "cl")->Height()), 0)
          << "the highlight falls on release";
    }
  }
}

TEST_F(CompactKeys, InDesktopWritingTheShiftedPressTypesWithShiftWhereTheTableSays) {
  kb().DesktopMode = 1;
  kb().ShiftOn = 1;
  for (const KeyCase& c : kCases) {
    SCOPED_TRACE(c.face);
    fake.ClearCalls();
    Down2(c.face);
    // The delivery is the last key to go down on the press.
    const auto keys = fake.CallsOf("keybd");
    Up2(c.face);
    const auto shiftHeld = DeliveredWithShiftHeld(keys);
    ASSERT_TRUE(shiftHeld.has_value()) << "a key goes down";
    EXPECT_EQ(*shiftHeld, c.shifted1);
    // Letters type their capital's code shifted too.
    if (*c.highlightIn != 0 && c.vk0 >= 0) {
      EXPECT_EQ(DeliveredKey(keys), std::optional<unsigned>(static_cast<unsigned>(c.vk0)));
    }
  }
}

TEST_F(CompactKeys, ShiftHeldGivesCapitalsAndCapsTogglesOnlyItsOwnLitLook) {
  const WindowHandle ed = PickEditor2("Edit");
  FormTst2& c = tst2();
  Down2("Im2SchiftS");
  EXPECT_EQ(kb().ShiftOn, 1);
  EXPECT_EQ(c.C("Pnl2Caps").GetColor(), clr::kBtnFace);
  EXPECT_TRUE(c.C("ImEvid").Visible());
  Tap2("Im2B");
  Up2("Im2SchiftS");
  EXPECT_EQ(kb().ShiftOn, 0);
  EXPECT_EQ(c.C("Pnl2Caps").GetColor(), clr::kInfoBk);
  EXPECT_FALSE(c.C("ImEvid").Visible());
  Tap2("Im2B");
  Click(*c.Key("2Caps").face);
  Tap2("Im2Eact");
  // Caps touched while Shift is held switches upper case off.
  Down2("Im2SchiftS");
  Click(*c.Key("2Caps").face);
  EXPECT_EQ(kb().ShiftOn, 0);
  Up2("Im2SchiftS");
  Tap2("Im2Eact");
  EXPECT_EQ(fake.GetWindowText(ed), "Bb\xC9\xE9");
  // Upper case chosen here does not light the extended keyboard's Caps: once that key shows
  // its off look, its click does nothing.
  Down("ImSchiftS");
  Up("ImSchiftS");
  Click(*c.Key("2Caps").face);
  ASSERT_EQ(kb().ShiftOn, 1);
  EXPECT_NE(tst1().PnlCaps().GetColor(), clr::kBtnFace);
  Click(*tst1().Key("Caps").face);
  EXPECT_EQ(kb().ShiftOn, 1);
}

TEST_F(CompactKeys, EditingKeysAndTheSpaceBarWorkAsOnTheExtendedKeyboard) {
  const WindowHandle ed = PickEditor2("Edit", "", false);
  for (const char* k : {"Im2C", "Im2I", "Im2A", "Im2O"}) Tap2(k);
  Down2("Im2BarraSp");
  EXPECT_EQ(tst2().C("MirBarraSp2").Height(), tst2().Key("2BarraSp").face->Height());
  Up2("Im2BarraSp");
  EXPECT_EQ(fake.GetWindowText(ed), "ciao ");
  EXPECT_EQ(app->State().dict.TextBeforeWord, "ciao ");
  Tap2("Im2Canc");
  EXPECT_EQ(fake.GetWindowText(ed), "ciao");
  fake.ClearCalls();
  Tap2("Im2Del");
  EXPECT_EQ(fake.CallsOf("keybd").back(), Keybd(13, 1, 2)) << "Del releases with an Enter key-up";
}

TEST_F(CompactKeys, FunctionKeysSwitchSoundMirrorSpellingAndArmTakeFocus) {
  FormTst2& c = tst2();
  Click(c.SoundK2());
  EXPECT_EQ(kb().SoundOn, 0);
  EXPECT_EQ(c.SoundK2().GetColor(), clr::kBtnFace);
  Click(c.SoundK2());
  EXPECT_EQ(kb().SoundOn, 1);
  EXPECT_EQ(c.SoundK2().GetColor(), clr::kInfoBk);
  Click(c.Mirror2());
  EXPECT_EQ(kb().MirrorOn, 0);
  Tap2("Im2A");
  EXPECT_EQ(c.C("Mir2A").Height(), 0) << "no highlight with Mirror2 off";
  Click(c.Mirror2());
  Click(*c.Key("2QMB").face);
  EXPECT_EQ(kb().SpellingOn, 1);
  EXPECT_EQ(kb().SoundOn, 0);
  EXPECT_EQ(c.Key("2QMB").face->Picture(), "C:\\Prog\\GRIFF2cc.BMP");
  Click(*c.Key("2QMB").face);
  EXPECT_EQ(kb().SpellingOn, 0);
  EXPECT_EQ(kb().SoundOn, 1);
  Click(c.Pnl2TakeF());
  EXPECT_EQ(c.Pnl2TakeF().GetColor(), clr::kRed);
  EXPECT_EQ(c.Caption(), "   Seleziona l'editor dove scrivere");
  EXPECT_TRUE(app->Hndl().Timer1Hndl().Enabled());
}

TEST_F(CompactKeys, InDesktopWritingEveryKeyWithAKeyOnTheExtendedKeyboardTypesThere) {
  kb().DesktopMode = 1;
  struct {
    const char* face;
    int shiftOn;
    unsigned vk;
    bool withShift;
  } cases[] = {
      {"Im2A", 0, 65, false},      {"Im21", 0, 49, false},     {"Im2Esclm", 0, 219, true},
      {"Im2Esclm", 1, 49, true},   {"Im2Pnt", 0, 190, false},  {"Im2Vrg", 1, 226, false},
      {"Im24", 1, 52, true},       {"Im2Men", 1, 109, true},   {"Im2Apst", 0, 219, false},
      {"Im2BrSls", 1, 220, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.face);
    kb().ShiftOn = static_cast<Flag>(c.shiftOn);
    fake.ClearCalls();
    Tap2(c.face);
    std::vector<unsigned> downs;
    bool shiftHeld = false;
    for (const Call& k : fake.CallsOf("keybd")) {
      if (k.a == vk::kShift && !(k.c & kef::kKeyUp)) shiftHeld = true;
      if (!(k.c & kef::kKeyUp) && k.a != vk::kShift) downs.push_back(k.a);
    }
    EXPECT_EQ(downs, std::vector<unsigned>{c.vk});
    EXPECT_EQ(shiftHeld, c.withShift);
  }
  // Backspace, Del and the side arrows type there too, as on the extended keyboard.
  kb().ShiftOn = 0;
  for (const auto& [face, key] : {std::pair{"Im2Canc", vk::kBack}, {"Im2Del", vk::kDelete},
                                  {"Im2FrSin", vk::kLeft}, {"Im2FrDs", vk::kRight}}) {
    fake.ClearCalls();
    Tap2(face);
    const auto k = fake.CallsOf("keybd");
    ASSERT_FALSE(k.empty()) << face;
    EXPECT_EQ(k.front().a, key) << face;
  }
}

}  // namespace
}  // namespace tastiera::testing
