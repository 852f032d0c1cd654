#include <gtest/gtest.h>

#include <algorithm>

#include <functional>

#include "desktop/FormDesktop.h"
#include "dictionary/FrmGuidaDiz.h"
#include "fake/AppFixture.h"
#include "keyboard/core/ClassRecord.h"
#include "keyboard/extended/FormKeybHelp.h"

namespace tastiera::testing {
namespace {

class EditingKeys : public AppFixture {
 protected:
  // The messages and keystrokes a key sends to the target while pressed, without the
  // mirroring that follows delivery.
  std::vector<Call> PressOn(const std::string& className, const std::string& face,
                            ShiftState shift = shift::kLeft,
                            const std::function<void(FakeEditor&)>& setUp = {}) {
    target = PickEditor(className, "abc");
    if (setUp) setUp(fake.Editor(target));
    fake.ClearCalls();
    Down(face, shift);
    std::vector<Call> out;
    for (const Call& c : fake.calls) {
      // Reading the text length (before and after key messages) changes nothing: left out.
      if (c.kind == "send" && c.a == wm::kGetTextLength) continue;
      if (c.kind == "post" || c.kind == "send" || c.kind == "keybd") out.push_back(c);
    }
    return out;
  }
  WindowHandle target = 0;
};

TEST_F(EditingKeys, BackspaceByEditorFamily) {
  const struct {
    const char* cls;
    bool asKeys;  // WM_KEYDOWN/UP of 8 instead of the character
  } cases[] = {{"TRichEdit", true},    {"TPlusMemo", true}, {"RICHEDIT50W", true},
               {"RichEdit50W", true},  {"TMemo", false},    {"Edit", false},
               {"TEdit", false},       {"ThunderTextBox", false}};
  for (const auto& c : cases) {
    const auto calls = PressOn(c.cls, "ImBCanc");
    const WindowHandle t = target;
    if (c.asKeys) {
      EXPECT_EQ(calls, (std::vector<Call>{Send(t, wm::kKeyDown, 8), Send(t, wm::kKeyUp, 8)}))
          << c.cls;
    } else {
      ASSERT_FALSE(calls.empty()) << c.cls;
      EXPECT_EQ(calls[0], Post(t, wm::kChar, 8)) << c.cls;
    }
  }
}

TEST_F(EditingKeys, BackspaceInAWordProcessorAddsTheModifiedSpaceKeystroke) {
  // Before the first space bar the key code is 0; afterwards 32.
  auto calls = PressOn("_WwG", "ImBCanc", shift::kLeft | shift::kCtrl);
  EXPECT_EQ(calls[0], Keybd(17, 1017, 0));
  EXPECT_EQ(calls[1], Keybd(0, 1000, 0));
  dict().SpaceKeyCode = 32;
  calls = PressOn("_WwG", "ImBCanc");
  EXPECT_EQ(calls[0], Keybd(32, 1032, 0));
  EXPECT_EQ(calls[2], Post(target, wm::kChar, 8));
}

TEST_F(EditingKeys, DeleteInAPlainEditIsTheDeleteKeyAndNoCharacter) {
  const auto calls = PressOn("Edit", "ImDel");
  const WindowHandle t = target;
  EXPECT_EQ(calls, (std::vector<Call>{Send(t, wm::kKeyDown, 46), Send(t, wm::kKeyUp, 46)}));
}

// The rich-edit family, whatever its version or the case of its name.
const char* const kRichEditClasses[] = {
    "RICHEDIT50W", "RichEdit50W",   "RichEdit20A", "RichEdit20W",
    "richedit20w", "RICHEDIT60W",   "RichEditD2DPT", "RichEdit",
    "WindowsForms10.RichEdit20W.app.0.141b42a_r6_ad1"};

TEST_F(EditingKeys, TheRichEditFamilyTakesItsEditingKeysAsKeyMessages) {
  for (const char* cls : kRichEditClasses) {
    EXPECT_EQ(FamilyOfRecord(std::string("ClassName : ") + cls), EditorFamily::kSystemRichEdit) << cls;
    const struct {
      const char* face;
      unsigned code;
    } keys[] = {{"ImBCanc", 8}, {"ImBnCanc", 8}, {"ImDel", 46}, {"ImEnter", 13}};
    for (const auto& k : keys) {
      const auto calls = PressOn(cls, k.face);
      EXPECT_EQ(calls, (std::vector<Call>{Send(target, wm::kKeyDown, k.code),
                                          Send(target, wm::kKeyUp, k.code)}))
          << cls << " " << k.face;
    }
    const auto calls = PressOn(cls, "ImFrSu");
    EXPECT_EQ(calls, (std::vector<Call>{Post(target, wm::kKeyDown, 38)})) << cls;
  }
}

// What the editor holds after one key, with "abc" and the caret at `caret`.
TEST_F(EditingKeys, EachKeyGivesTheTextAUserExpectsInEveryEditorKind) {
  const auto richByAnswers = [](FakeEditor& e) {
    e.richEdit = true;
    e.richKeys = true;
  };
  const struct {
    const char* cls;
    bool multiline;
    std::function<void(FakeEditor&)> setUp;
    const char* face;
    std::size_t caret;
    const char* text;
  } cases[] = {
      // Delete erases after the caret, and nothing at the end of the text.
      {"Edit", false, {}, "ImDel", 1, "ac"},
      {"Edit", false, {}, "ImDel", 3, "abc"},
      {"TEdit", false, {}, "ImDel", 3, "abc"},
      {"ThunderTextBox", false, {}, "ImDel", 0, "bc"},
      {"TMemo", true, {}, "ImDel", 3, "abc"},
      {"TPlusMemo", true, {}, "ImDel", 1, "ac"},
      {"TRichEdit", true, {}, "ImDel", 1, "ac"},
      {"RichEdit20W", true, {}, "ImDel", 1, "ac"},
      {"RichEdit20W", true, {}, "ImDel", 3, "abc"},
      // Backspace erases before it.
      {"Edit", false, {}, "ImBCanc", 1, "bc"},
      {"RichEdit20W", true, {}, "ImBCanc", 1, "bc"},
      {"RICHEDIT60W", true, {}, "ImBnCanc", 3, "ab"},
      {"RichEditD2DPT", true, {}, "ImBCanc", 0, "abc"},
      // Enter breaks the line in multi-line editors.
      {"Edit", true, {}, "ImEnter", 1, "a\r\nbc"},
      {"RichEdit20W", true, {}, "ImEnter", 1, "a\r\nbc"},
      {"RichEdit20A", true, {}, "ImBEnter", 3, "abc\r\n"},
      {"TRichEdit", true, {}, "ImEnter", 3, "abc\r\n"},
      // Unknown classes, by what the window answers: an edit control...
      {"ContosoNotes", true, {}, "ImDel", 1, "ac"},
      {"ContosoNotes", true, {}, "ImBCanc", 1, "bc"},
      {"ContosoNotes", true, {}, "ImEnter", 1, "a\r\nbc"},
      // ... and a rich edit, which ignores the characters 8 and 13.
      {"ContosoWriter", true, richByAnswers, "ImBCanc", 1, "bc"},
      {"ContosoWriter", true, richByAnswers, "ImDel", 1, "ac"},
      {"ContosoWriter", true, richByAnswers, "ImEnter", 1, "a\r\nbc"},
  };
  for (const auto& c : cases) {
    target = PickEditor(c.cls, "abc", c.multiline);
    FakeEditor& e = fake.Editor(target);
    if (c.setUp) c.setUp(e);
    e.caret = c.caret;
    Tap(c.face);
    EXPECT_EQ(fake.Editor(target).text, c.text) << c.cls << " " << c.face << " at " << c.caret;
  }
}

TEST_F(EditingKeys, ARichEditThatTakesCharactersGetsThemWhenTheKeysChangeNothing) {
  const auto takesCharacters = [](FakeEditor& e) { e.richKeys = false; };
  auto calls = PressOn("RichEdit20W", "ImBCanc", shift::kLeft, takesCharacters);
  EXPECT_EQ(calls[0], Send(target, wm::kKeyDown, 8));
  EXPECT_EQ(calls[1], Send(target, wm::kKeyUp, 8));
  EXPECT_EQ(calls[2], Post(target, wm::kChar, 8));
  const struct {
    const char* face;
    std::size_t caret;
    const char* text;
  } cases[] = {{"ImBCanc", 1, "bc"}, {"ImBCanc", 0, "abc"}, {"ImEnter", 1, "a\r\nbc"}};
  for (const auto& c : cases) {
    for (const char* cls : {"RichEdit20W", "TRichEdit"}) {
      target = PickEditor(cls, "abc", true);
      takesCharacters(fake.Editor(target));
      fake.Editor(target).caret = c.caret;
      Tap(c.face);
      EXPECT_EQ(fake.Editor(target).text, c.text) << cls << " " << c.face << " at " << c.caret;
    }
  }
}

TEST_F(EditingKeys, AClosedRichEditGetsNoCharacterAfterItsKeys) {
  for (const char* face : {"ImBCanc", "ImEnter"}) {
    const auto calls = PressOn("RichEdit20W", face, shift::kLeft,
                               [this](FakeEditor&) { fake.CloseWindow(target); });
    for (const Call& c : calls) EXPECT_FALSE(c.kind == "post" && c.a == wm::kChar) << face;
  }
}

TEST_F(EditingKeys, ArrowsMoveTheCaretInEveryEditorKind) {
  for (const char* cls : {"Edit", "TMemo", "TRichEdit", "RichEdit20W", "RICHEDIT60W", "ContosoNotes"}) {
    target = PickEditor(cls, "abc", true);
    Tap("ImFrSin");
    Tap("ImFrSin");
    Tap("ImFrDs");
    fake.ProcessMessages();  // the editor's thread takes the posted keys
    EXPECT_EQ(fake.Editor(target).caret, 2u) << cls;
  }
}

TEST_F(EditingKeys, EnterInTheSystemRichEditSendsKeysAndPostsNoCharacter) {
  const auto calls = PressOn("RichEdit50W", "ImEnter");
  EXPECT_EQ(calls, (std::vector<Call>{Send(target, wm::kKeyDown, 13),
                                      Send(target, wm::kKeyUp, 13)}));
}

TEST_F(EditingKeys, EnterInMemosAndEditsPostsCarriageReturn) {
  for (const char* cls : {"Edit", "TEdit", "TMemo", "TPlusMemo", "_WwG"}) {
    const auto calls = PressOn(cls, "ImEnter");
    bool posted = false;
    for (const Call& c : calls) posted |= c == Post(target, wm::kChar, 13);
    EXPECT_TRUE(posted) << cls;
  }
}

// Enter types one line break and nothing else, after the space bar too: a keystroke synthesised
// beside it reaches whichever window holds the focus, which is the editor itself when it is
// picked by scanning, and a blank followed the line break there.
TEST_F(EditingKeys, EnterSendsNoKeystrokeOfAnotherKeyInAnyEditor) {
  for (const char* cls : {"Edit", "TEdit", "TMemo", "TPlusMemo", "_WwG", "TRichEdit", "RichEdit50W",
                          "ThunderTextBox", "SomeOtherWindow"}) {
    for (const char* face : {"ImEnter", "ImBEnter"}) {
      target = PickEditor(cls, "abc", true);
      Tap("ImBarraSp2");  // the space bar: its key code is kept from now on
      ASSERT_EQ(dict().SpaceKeyCode, 32);
      fake.ClearCalls();
      Down(face, shift::kLeft | shift::kShift);
      Up(face);
      for (const Call& c : fake.CallsOf("keybd")) {
        EXPECT_EQ(c.a, 13u) << cls << " " << face << ": a keystroke of key " << c.a;
      }
    }
  }
}

TEST_F(EditingKeys, AWindowOfUnknownClassIsAskedWhatItIs) {
  // A window that is no edit control is asked only the system's line count: never a message
  // of the rich-edit range, which other windows may read as something else.
  auto calls = PressOn("SomeOtherWindow", "ImEnter", shift::kLeft,
                       [](FakeEditor& e) { e.editControl = false; });
  std::vector<unsigned> asked;
  for (const Call& c : calls) {
    if (c.kind == "send" && (c.a == wm::kEmGetLineCount || c.a == wm::kEmGetTextMode))
      asked.push_back(c.a);
  }
  EXPECT_EQ(asked, (std::vector<unsigned>{wm::kEmGetLineCount}));
  // An edit control is asked its text mode too, and typed into as a plain edit box.
  calls = PressOn("SomeOtherEditor", "ImEnter");
  EXPECT_EQ(calls[0], Send(target, wm::kEmGetLineCount, 0));
  EXPECT_EQ(calls[1], Send(target, wm::kEmGetTextMode, 0));
  EXPECT_EQ(TargetFamily(*app), EditorFamily::kPlainEdit);
  // A known class is never asked.
  calls = PressOn("RichEdit20W", "ImEnter");
  for (const Call& c : calls) EXPECT_NE(c.a, wm::kEmGetLineCount);
  // No target: nothing to ask.
  kb().TargetWnd = 0;
  fake.ClearCalls();
  EXPECT_EQ(ProbeEditorFamily(*app), EditorFamily::kUnknown);
  EXPECT_TRUE(fake.CallsOf("send").empty());
}

TEST_F(EditingKeys, WindowsThatAreNoEditorNeverGetTheCharacterOfAnEarlierKey) {
  const struct {
    const char* face;
    std::vector<unsigned> chars;  // WM_CHAR posted
  } cases[] = {{"ImBCanc", {8}}, {"ImDel", {}}, {"ImEnter", {13}}};
  for (const auto& c : cases) {
    target = PickEditor("SomeOtherWindow", "abc");
    fake.Editor(target).editControl = false;
    Tap("ImX");  // the key before types 'x'
    fake.ClearCalls();
    Down(c.face);
    std::vector<unsigned> chars;
    for (const Call& call : fake.CallsOf("post")) {
      if (call.a == wm::kChar) chars.push_back(static_cast<unsigned>(call.b));
    }
    EXPECT_EQ(chars, c.chars) << c.face;
    Up(c.face);
  }
}

TEST_F(EditingKeys, ThunderTextBoxTakesNoLineBreak) {
  PickEditor("ThunderTextBox", "abc");
  Tap("ImX");
  fake.ClearCalls();
  Down("ImEnter");
  EXPECT_TRUE(fake.CallsOf("post").empty());
}

TEST_F(EditingKeys, ClassRecordsCompareWithoutCase) {
  EXPECT_EQ(FamilyOfRecord("ClassName : RICHEDIT50W"), EditorFamily::kSystemRichEdit);
  EXPECT_EQ(FamilyOfRecord("ClassName : RichEdit50W"), EditorFamily::kSystemRichEdit);
  EXPECT_EQ(FamilyOfRecord("ClassName : edit"), EditorFamily::kPlainEdit);
  EXPECT_EQ(FamilyOfRecord("ClassName : not found"), EditorFamily::kUnknown);
  EXPECT_EQ(FamilyOfRecord("Label2"), EditorFamily::kUnknown);
  EXPECT_EQ(FamilyOfRecord("ClassName : Edit2"), EditorFamily::kUnknown);
  EXPECT_EQ(FamilyOfRecord("ClassName : TRichEdit"), EditorFamily::kRichEditVcl);
  EXPECT_EQ(FamilyOfRecord("ClassName : Rich"), EditorFamily::kUnknown);
  EXPECT_EQ(FamilyOfRecord("RichEdit20W"), EditorFamily::kUnknown);  // not a record
}

TEST_F(EditingKeys, ArrowsByEditorFamily) {
  const struct {
    const char* cls;
    bool posted;  // WM_KEYDOWN posted; otherwise sent through DeliverNavKey
  } cases[] = {{"TMemo", true}, {"TRichEdit", true}, {"RichEdit50W", true}, {"_WwG", true},
               {"Edit", false}, {"ThunderFileListBox", false}};
  for (const auto& c : cases) {
    auto calls = PressOn(c.cls, "ImFrSin");
    ASSERT_FALSE(calls.empty()) << c.cls;
    EXPECT_EQ(calls[0], c.posted ? Post(target, wm::kKeyDown, 37) : Send(target, wm::kKeyDown, 37))
        << c.cls;
    fake.ClearCalls();
    Up("ImFrSin");
    EXPECT_EQ(fake.Outgoing(), (std::vector<Call>{Post(target, wm::kKeyUp, 37),
                                                 Send(target, wm::kActivate, 1),
                                                 Send(target, wm::kBmClick, 0)}))
        << c.cls;
  }
  // A window that is no edit control: nothing but the question on press, the key-up and
  // activation on release.
  const auto calls = PressOn("Other", "ImFrGiu", shift::kLeft,
                             [](FakeEditor& e) { e.editControl = false; });
  EXPECT_EQ(calls, (std::vector<Call>{Send(target, wm::kEmGetLineCount, 0)}));
}

TEST_F(EditingKeys, BackspaceShortensTheSearchTextWhileTheDictionaryIsShown) {
  Down("ImWin");
  Up("ImWin");
  ASSERT_TRUE(app->Pred().Visible());
  app->Pred().EdCercaParola().SetText("ca");
  Tap("ImBnCanc");
  EXPECT_EQ(app->Pred().EdCercaParola().Text(), "c");
  Tap("ImDel");
  EXPECT_EQ(app->Pred().EdCercaParola().Text(), "");
}

TEST_F(EditingKeys, DictionaryKeyOpensBesideTheKeyboardAndCloses) {
  fake.screenWidth = 1024;
  fake.screenHeight = 768;
  Down("ImWin");
  FormPred& pred = app->Pred();
  EXPECT_EQ(kb().DictionaryOpen, 1);
  EXPECT_EQ(kb().PredictionOn, 1);
  EXPECT_TRUE(pred.Visible());
  EXPECT_EQ(tst1().Left(), 0);
  EXPECT_EQ(tst1().Width(), tst1().C("Splitter3").FormLeft() + 2 + 10);
  // Beside the keyboard as far as the screen allows: 1024 pixels leave it a few short.
  EXPECT_EQ(pred.Left(), std::min(tst1().Right(), 1024 - pred.Width()));
  EXPECT_EQ(pred.Right(), 1024);
  EXPECT_EQ(pred.Top() + pred.Height(), 768 - kb().TaskbarMargin);
  EXPECT_EQ(tst1().Key("Win").face->Picture(), "C:\\Prog\\LibrAp2.jpg");
  EXPECT_FALSE(pred.DelParDiz().Enabled());
  Up("ImWin");
  Down("ImWin");
  EXPECT_EQ(kb().DictionaryOpen, 0);
  EXPECT_EQ(kb().PredictionOn, 0);
  EXPECT_FALSE(pred.Visible());
  EXPECT_EQ(tst1().Width(), 1018);
  EXPECT_EQ(tst1().Key("Win").face->Picture(), "C:\\Prog\\LibrCh5.jpg");
}

TEST_F(EditingKeys, DesktopKeyShowsTheWindowAboveTheKeyboardAndSwitchesTheMode) {
  Down("ImFnzS");
  FormDesktop& desk = app->Desktop();
  EXPECT_TRUE(desk.Visible());
  EXPECT_EQ(kb().DesktopMode, 1);
  EXPECT_EQ(desk.Top() + desk.Height(), tst1().Top());
  EXPECT_EQ(desk.Left(), tst1().Left());
  EXPECT_EQ(desk.Caption(), "Evidenzia sul desktop il testo da modificare, oppure scrivi qui");
  Up("ImFnzS");
  Down("ImFnzS");
  EXPECT_FALSE(desk.Visible());
  EXPECT_EQ(kb().DesktopMode, 0);
}

class QuitObserver : public forms::IFormObserver {
 public:
  void OnChanged(forms::Control&, forms::Change) override {}
  void OnQuit() override { quit = true; }
  bool quit = false;
};

TEST_F(EditingKeys, ExitClosesTheOtherWindowsAndEndsTheProgram) {
  QuitObserver obs;
  tst1().SetObserver(&obs);
  Down("ImWin");
  Click(tst1().PnlTakeF());
  Click(tst1().C("PnlEsci"));
  EXPECT_FALSE(app->Pred().Visible());
  EXPECT_FALSE(app->Hndl().Timer1Hndl().Enabled());
  EXPECT_FALSE(tst1().Visible());
  EXPECT_TRUE(obs.quit);
  tst1().SetObserver(nullptr);
}

}  // namespace
}  // namespace tastiera::testing
