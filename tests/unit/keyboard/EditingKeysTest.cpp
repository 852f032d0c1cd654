#include <gtest/gtest.h>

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
                            ShiftState shift = shift::kLeft) {
    target = PickEditor(className, "abc");
    fake.ClearCalls();
    Down(face, shift);
    std::vector<Call> out;
    for (const Call& c : fake.calls) {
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

TEST_F(EditingKeys, DeleteInAPlainEditStepsRightThenErasesBackwards) {
  const auto calls = PressOn("Edit", "ImDel");
  const WindowHandle t = target;
  const std::vector<Call> expected = {Send(t, wm::kKeyDown, 39), Send(t, wm::kActivate, 1),
                                      Send(t, wm::kBmClick, 0), Post(t, wm::kChar, 8),
                                      Send(t, wm::kActivate, 1), Send(t, wm::kBmClick, 0)};
  EXPECT_EQ(calls, expected);
}

TEST_F(EditingKeys, DeleteErasesTheCharacterAfterTheCaretInEveryKnownEditor) {
  for (const char* cls : {"Edit", "TEdit", "TMemo", "TPlusMemo", "TRichEdit", "RichEdit50W"}) {
    target = PickEditor(cls, "abc");
    fake.Editor(target).caret = 1;
    Tap("ImDel");
    EXPECT_EQ(fake.Editor(target).text, "ac") << cls;
  }
}

TEST_F(EditingKeys, EnterInTheSystemRichEditSendsKeysAndPostsNoCharacter) {
  const auto calls = PressOn("RichEdit50W", "ImEnter");
  EXPECT_EQ(calls, (std::vector<Call>{Send(target, wm::kKeyDown, 13),
                                      Send(target, wm::kKeyUp, 13)}));
}

TEST_F(EditingKeys, EnterInMemosAndEditsPostsCarriageReturn) {
  for (const char* cls : {"Edit", "TEdit", "TMemo", "TPlusMemo", "TRichEdit", "_WwG"}) {
    const auto calls = PressOn(cls, "ImEnter");
    bool posted = false;
    for (const Call& c : calls) posted |= c == Post(target, wm::kChar, 13);
    EXPECT_TRUE(posted) << cls;
  }
}

TEST_F(EditingKeys, UnknownEditorsNeverGetTheCharacterOfAnEarlierKey) {
  const struct {
    const char* face;
    std::vector<unsigned> chars;  // WM_CHAR posted
  } cases[] = {{"ImBCanc", {8}}, {"ImDel", {}}, {"ImEnter", {13}}};
  for (const auto& c : cases) {
    target = PickEditor("SomeOtherEditor", "abc");
    Tap("ImX");  // leaves 'x' in PendingChar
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
  // An unknown class: nothing on press, the key-up and activation on release.
  EXPECT_TRUE(PressOn("Other", "ImFrGiu").empty());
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
  EXPECT_EQ(pred.Left(), tst1().Right());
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
