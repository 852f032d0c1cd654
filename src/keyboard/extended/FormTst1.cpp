// The extended keyboard window.
//
// [SECTION] Layout: the rows come from the key tables (KeyboardForm::BuildRows)
// [SECTION] Creation and placement
// [SECTION] Handlers: character keys and the editing keys come from KeyboardForm
// [SECTION] The dictionary key and Exit
// (the editing and desktop-writing keys are shared: keyboard/shared/EditingKeys.cpp; zoom,
// "Lateral" and the switch to the compact keyboard in Zoom.cpp)
#include "keyboard/extended/FormTst1.h"

#include "base/Program.h"
#include "base/ProgramFolder.h"
#include "keyboard/extended/FormKeybHelp.h"

namespace tastiera {

using forms::Control;
using forms::MouseEvent;

// [SECTION] Layout -----------------------------------------------------------------------------

FormTst1::FormTst1(Program& app)
    : KeyboardForm(app, "TFormTst1", KeyboardId::kExtended, ExtendedKeyboard()) {
  SetMain(true);
  BuildRows();
  BindHandlers();
}

// [SECTION] Creation and placement -------------------------------------------------------------

void FormTst1::FormCreate() {
  KeyboardState& k = kb();
  SetTopMost(true);
  SetLeft(0);
  k.SoundOn = 1;
  k.MirrorOn = 1;
  // Pictures are opened from the program folder.
  LoadPictures();
  SetCaption(kStartCaption);
  PlaceFullSize();
}

void FormTst1::TakeOver() {
  KeyboardState& k = kb();
  SetTopMost(true);
  SetLeft(0);
  k.SoundOn = 1;
  k.MirrorOn = 1;
  LightSwitches();
  // The speech engine's configuration file is not written here: the engine rewrites it
  // itself (StoreEngineConfig) when it starts, in its host form's creation handler.
  ShowBook(false);
  SetCaption(kStartCaption);
  PlaceFullSize();
}

void FormTst1::PlaceFullSize() {
  IWindowSystem& w = app_.GetPlatform().windows;
  kb().TaskbarMargin = TaskbarMarginFor(w.ScreenHeight(), kb().TaskbarMargin);
  SetWidth(C("Splitter7").FormLeft() + 20);
  int rowsHeight = 0;
  for (int r = 1; r <= 5; ++r) rowsHeight += C("Panel" + std::to_string(r)).Height();
  SetHeight(rowsHeight + 55);
  SetTop(w.ScreenHeight() - Height() - kb().TaskbarMargin);
  SetLeft(LeftOnScreen((w.ScreenWidth() - Width()) / 2, Width(), w.ScreenWidth()));
}

void FormTst1::BindHandlers() {
  BindSharedKeys();
  BindKey(
      "BarraSp2", [this](const MouseEvent&) { SpaceMouseDown("BarraSp2"); },
      [this](const MouseEvent& ev) { SpaceMouseUp("BarraSp2", ev); });
  for (std::string s : {"SchiftS", "SchiftD"}) BindShiftKey(s);
  for (std::string s : {"BCanc", "BnCanc"}) {
    BindKey(
        s, [this, s](const MouseEvent& ev) { BackspaceMouseDown(s, ev); },
        [this, s](const MouseEvent&) { BackspaceMouseUp(s, s == "BnCanc", s == "BCanc"); });
  }
  BindKey(
      "Del", [this](const MouseEvent& ev) { DelMouseDown("Del", ev); },
      [this](const MouseEvent&) { DelMouseUp("Del"); });
  for (std::string s : {"Enter", "BEnter"}) {
    BindKey(
        s, [this, s](const MouseEvent& ev) { EnterMouseDown(s, ev, s == "BEnter"); },
        [this, s](const MouseEvent&) { EnterMouseUp(s); });
  }
  const std::pair<const char*, unsigned> arrows[] = {
      {"FrSin", vk::kLeft}, {"FrDs", vk::kRight}, {"FrSu", vk::kUp}, {"FrGiu", vk::kDown}};
  for (auto [name, code] : arrows) {
    std::string s = name;
    unsigned v = code;
    BindKey(
        s, [this, s, v](const MouseEvent&) { ArrowMouseDown(s, v); },
        [this, s, v](const MouseEvent&) { ArrowMouseUp(s, v); });
  }
  BindKey(
      "Win", [this](const MouseEvent&) { ImWinMouseDown(); },
      [this](const MouseEvent&) { StripUp("Win"); });
  // Keys whose functions live elsewhere still sink and rise under the finger.
  BindKey(
      "Info", [this](const MouseEvent&) { ImInfoMouseDown(); },
      [this](const MouseEvent&) { StripUp("Info"); });
  BindKey(
      "ZoomP", [this](const MouseEvent&) { ImZoomPMouseDown(); },
      [this](const MouseEvent&) { StripUp("ZoomP"); });
  BindKey(
      "ZoomM", [this](const MouseEvent&) { ImZoomMMouseDown(); },
      [this](const MouseEvent&) { StripUp("ZoomM"); });
  BindClick("GranPicc", [this] { ImGranPiccClick(); });
  onShow = [this] { FormShow(); };
  C("ScrolTast").onMouseDown = [this](const MouseEvent&) { ScrolTastMouseDown(); };
  C("ScrolTast").onClick = [this] { ScrolTastClick(); };
  for (std::string s : {"GranPicc", "AltD", "CntrD"}) {
    BindKey(
        s, [this, s](const MouseEvent&) { StripDown(s); },
        [this, s](const MouseEvent&) { StripUp(s); });
  }
  // The left Alt key only restores its strip on release.
  BindKey("AltS", {}, [this](const MouseEvent&) { StripUp("AltS"); });
  ShowSwitches();
  C("ScrolTast").SetHint("Scosta/allinea tasti (solo all'avvio)");
  C("PnlEsci").onClick = [this] { PnlEsciClick(); };
  Key("GranPicc").face->SetHint("Scrivi con una sola mano");
}

// [SECTION] The dictionary key and Exit --------------------------------------------------------

void FormTst1::ImWinMouseDown() {
  IWindowSystem& w = app_.GetPlatform().windows;
  DictionaryKeyDown(
      // The keyboard makes room for the dictionary beside it.
      [this] { SetWidth(C("Splitter3").FormLeft() + C("Splitter3").Width() + 10); },
      [this, &w](int width) {
        if (w.ScreenWidth() <= 1024) SetLeft(0);
        // Beside the keyboard, as far as the screen allows (on a 1024-pixel screen it would
        // pass the right edge by a few pixels, its close box with them).
        return LeftOnScreen(Right(), width, w.ScreenWidth());
      },
      [this] { PlaceFullSize(); });
}

void FormTst1::PnlEsciClick() { app_.Exit(); }

}  // namespace tastiera
