// The three guide windows: the keyboard's help, the dictionary's guide and the guide to
// desktop writing. Each opens from its key or button sized to the frame around its text,
// shows its text from the first line, and its close button hides it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "desktop/FormDesktop.h"
#include "dictionary/FrmGuidaDiz.h"
#include "fake/AppFixture.h"
#include "keyboard/extended/FormKeybHelp.h"

namespace tastiera::testing {
namespace {

using GuideWindows = AppFixture;

TEST_F(GuideWindows, EachOpensSizedToItsFrameWithItsTextAndCloses) {
  const struct {
    const char* name;
    std::function<void()> open;
    AppForm& window;
    int width, height;  // the frame around the text, and 20 and 40 more for the border
    const char* caption;
    const char* text;
    const char* firstLine;
    std::vector<const char*> mentions;  // what the text speaks of
    const char* close;
  } cases[] = {
      {"keyboard help",
       [this] {
         Down("ImInfo");
         Up("ImInfo");
       },
       app->KeybHelp(),
       497 + 20,
       385 + 40,
       "CORALTE Virtual Keyboard Help",
       "Memo1",
       nullptr,
       // every editor class it speaks of
       {"ClassName : TRichEdit\r\n", "ClassName : TPlusMemo\r\n", "ClassName : TMemo\r\n",
        "ClassName : Edit\r\n", "ClassName : TEdit\r\n", "ClassName : ThunderTextBox\r\n",
        "ClassName : RICHEDIT50W\r\n", "ClassName : _WwG\r\n", "ClassName : MozillaWindowClass\r\n",
        "ClassName : Internet Explorer_Server\r\n", "ClassName : RichEdit20W\r\n",
        "ClassName : ATL:Edit\r\n"},
       "Button1"},
      {"dictionary guide",
       [this] { Click(app->Pred().BitGuidaDiz()); },
       app->GuidaDiz(),
       561 + 20,
       225 + 40,
       "GUIDA - FUNZIONI DEL DIZIONARIO PREDITTIVO",
       "MemoGuida",
       "- GUIDA ALL'USO DEL DIZIONARIO PREDITTIVO -",
       {"Undo parola", "VocabAuto.txt", "maiuscole", "SalvaModif.", "Correzione dizionario pred."},
       "BtnChiudi"},
      {"desktop writing guide",
       [this] {
         Down("ImFnzS");
         Up("ImFnzS");
         Click(app->Desktop().BitBtn1());
       },
       app->GDesk(),
       441 + 20,
       313 + 40,
       "Guida per scrivere sul desktop i nomi dei file, cartelle, icone e altro",
       "RichEdit1",
       "- FUNZIONE PER SCRIVERE SUL DESKTOP -",
       {},
       "BtnChiudi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppForm& guide = c.window;
    ASSERT_FALSE(guide.Visible());
    c.open();
    EXPECT_TRUE(guide.Visible());
    EXPECT_EQ(guide.Width(), c.width);
    EXPECT_EQ(guide.Height(), c.height);
    EXPECT_EQ(guide.Caption(), c.caption);
    const std::string text = guide.C(c.text).Text() + "\r\n";
    if (c.firstLine) EXPECT_EQ(text.rfind(std::string(c.firstLine) + "\r\n", 0), 0u);
    for (const char* line : c.mentions) {
      EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    Click(guide.C(c.close));
    EXPECT_FALSE(guide.Visible());
  }
}

}  // namespace
}  // namespace tastiera::testing
