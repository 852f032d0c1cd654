// The names assistive technology gives the keys (KeyModel.h: SlotName), and the state the
// keyboards report to it (Control::Checked).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fake/AppFixture.h"
#include "keyboard/compact/CompactKeyTable.h"
#include "keyboard/extended/KeyTable.h"
#include "keyboard/shared/KeyModel.h"

namespace tastiera::testing {
namespace {

// Made of words: letters (Italian accented ones included, UTF-8), digits, and blanks or commas
// between them. A legend such as "\u2190", "?" or "!\n1" is not a name a screen reader can say.
bool IsWords(const std::string& s) {
  auto isLetterOrDigit = [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  };
  if (s.empty()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (isLetterOrDigit(c)) continue;
    if ((c == ' ' || c == ',') && i > 0) continue;
    // U+00C0..U+00FF, the Latin letters with accents, but not the signs for times and divide.
    if (c == 0xC3 && i + 1 < s.size()) {
      const auto next = static_cast<unsigned char>(s[i + 1]);
      if (next >= 0x80 && next <= 0xBF && next != 0x97 && next != 0xB7) {
        ++i;
        continue;
      }
    }
    return false;
  }
  return true;
}

struct Keyboard {
  const char* form;
  const KeyboardLayout& layout;
};

std::vector<Keyboard> BothKeyboards() {
  return {{"TFormTst1", ExtendedKeyboard()}, {"TFormTst2", CompactKeyboard()}};
}

// The legends drawn on the faces that a screen reader could not say (arrows, signs, a
// symbol over a digit) are really there, and those keys are named otherwise: a name copied
// from the face would pass as long as the check above let symbols through.
TEST(KeyNames, KeysWhoseFacesShowSymbolsAreNamedInWords) {
  int symbolFaces = 0;
  for (const Keyboard& kb : BothKeyboards()) {
    for (const LayoutRow& row : kb.layout.rows) {
      for (const LayoutSlot& slot : row.slots) {
        if (slot.kind == SlotKind::kSplitter || slot.label.empty() || IsWords(slot.label)) continue;
        ++symbolFaces;
        EXPECT_NE(SlotName(slot), slot.label) << kb.form << "." << slot.name;
        EXPECT_TRUE(IsWords(SlotName(slot))) << kb.form << "." << slot.name;
      }
    }
  }
  // Arrows, "?", "!" over "1", "Zoom-", the euro sign and others are on the faces.
  EXPECT_GT(symbolFaces, 10);
}

TEST(KeyNames, EveryKeyAndSwitchOfBothKeyboardsHasANameOfWordsOfItsOwn) {
  for (const Keyboard& kb : BothKeyboards()) {
    std::map<std::string, std::string> seen;
    for (const LayoutRow& row : kb.layout.rows) {
      for (const LayoutSlot& slot : row.slots) {
        if (slot.kind == SlotKind::kSplitter) continue;
        const std::string& name = SlotName(slot);
        EXPECT_TRUE(IsWords(name)) << kb.form << "." << slot.name << " is called \"" << name
                                   << "\", not a name of words (Named in its table)";
        const auto [other, fresh] = seen.emplace(name, slot.name);
        EXPECT_TRUE(fresh) << kb.form << ": " << slot.name << " and " << other->second
                           << " are both called \"" << name << "\"";
      }
    }
  }
}

using KeyNamesBuilt = AppFixture;

// What a screen reader says for the keys it cannot read off their faces, as the built keyboards
// hand it over (the names an Italian user expects to hear, not a copy of the layout tables).
TEST_F(KeyNamesBuilt, KeysWithSymbolsOrPicturesAreGivenTheirItalianNames) {
  struct Case {
    const char* form;
    const char* key;
    const char* name;
  };
  const Case cases[] = {
      {"TFormTst1", "SchiftS", "Maiuscolo sinistro"},
      {"TFormTst1", "Caps", "Blocco maiuscole"},
      {"TFormTst1", "BarraSp2", "Barra spaziatrice"},
      {"TFormTst1", "BCanc", "Cancella"},
      {"TFormTst1", "Enter", "Invio"},
      {"TFormTst1", "Win", "Dizionario"},
      {"TFormTst1", "QMB", "Spelling"},
      {"TFormTst1", "Info", "Aiuto"},
      {"TFormTst1", "FrSu", "Freccia su"},
      {"TFormTst1", "Q", "Q"},
      {"TFormTst1", "PnlTakeF", "TakeFocus"},
      {"TFormTst2", "2SchiftS", "Maiuscolo"},
      {"TFormTst2", "2Caps", "Blocco maiuscole"},
      {"TFormTst2", "2BarraSp", "Barra spaziatrice"},
      {"TFormTst2", "2Win", "Dizionario"},
      {"TFormTst2", "2FrGiu", "Freccia gi\xC3\xB9"},
      {"TFormTst2", "2Egrv", "\xC3\xA8"},
  };
  for (const Case& c : cases) {
    KeyboardForm& form = std::string(c.form) == "TFormTst1" ? static_cast<KeyboardForm&>(tst1())
                                                            : static_cast<KeyboardForm&>(tst2());
    const forms::Control* element = form.HasKey(c.key) ? form.Key(c.key).panel : form.Find(c.key);
    ASSERT_NE(element, nullptr) << c.form << " has no key " << c.key;
    EXPECT_EQ(element->AccessibleName(), c.name) << c.form << "." << c.key;
  }
}

// The key's panel is the element assistive technology lists (its face is a part of it).
TEST_F(KeyNamesBuilt, EveryKeyPanelAndSwitchCarriesItsSlotsName) {
  for (KeyboardForm* form :
       {static_cast<KeyboardForm*>(&tst1()), static_cast<KeyboardForm*>(&tst2())}) {
    for (const LayoutRow& row : form->Layout().rows) {
      for (const LayoutSlot& slot : row.slots) {
        if (slot.kind == SlotKind::kSplitter) continue;
        const forms::Control& element =
            slot.kind == SlotKind::kKey ? *form->Key(slot.name).panel : form->C(slot.name);
        EXPECT_EQ(element.AccessibleName(), SlotName(slot)) << form->Name() << "." << slot.name;
      }
    }
  }
}

TEST_F(KeyNamesBuilt, CapsAndShiftAreReportedPressedWhileUpperCaseIsOn) {
  auto caps = [&](KeyboardForm& f) { return f.CapsPanel().Checked(); };
  auto shiftKey = [&](KeyboardForm& f, const std::string& key) {
    return f.Key(key).panel->Checked();
  };

  Click(*tst1().Key("Caps").face);
  EXPECT_TRUE(caps(tst1()));
  EXPECT_TRUE(shiftKey(tst1(), "SchiftS"));
  EXPECT_TRUE(shiftKey(tst1(), "SchiftD"));
  EXPECT_FALSE(caps(tst2())) << "the other keyboard's look stays as it was";
  Click(*tst1().Key("Caps").face);
  EXPECT_FALSE(caps(tst1()));
  EXPECT_FALSE(shiftKey(tst1(), "SchiftS"));

  Down("ImSchiftD");
  EXPECT_TRUE(shiftKey(tst1(), "SchiftS"));
  EXPECT_TRUE(caps(tst1()));
  Up("ImSchiftD");
  EXPECT_FALSE(shiftKey(tst1(), "SchiftD"));
  EXPECT_FALSE(caps(tst1()));

  SwitchToCompact();
  Down2("Im2SchiftS");
  EXPECT_TRUE(shiftKey(tst2(), "2SchiftS"));
  EXPECT_TRUE(caps(tst2()));
  Up2("Im2SchiftS");
  EXPECT_FALSE(shiftKey(tst2(), "2SchiftS"));
}

TEST_F(KeyNamesBuilt, SwitchesAreReportedPressedWhileLit) {
  forms::Control& sound = tst1().SoundPanel();
  forms::Control& mirror = tst1().MirrorSwitch();
  forms::Control& spelling = *tst1().Key("QMB").face;
  EXPECT_TRUE(sound.Checked());
  EXPECT_TRUE(mirror.Checked());
  EXPECT_FALSE(spelling.Checked());
  Click(sound);
  Click(mirror);
  Click(spelling);
  EXPECT_FALSE(sound.Checked());
  EXPECT_FALSE(mirror.Checked());
  EXPECT_TRUE(spelling.Checked());
  Click(spelling);
  EXPECT_FALSE(spelling.Checked());
}

}  // namespace
}  // namespace tastiera::testing
