#include "keyboard/shared/Feedback.h"

#include "base/Program.h"
#include "keyboard/shared/Pictures.h"

namespace tastiera {

void PlayTick(Program& app) {
  AppState& st = app.State();
  if (st.kb.SoundOn != 1) return;
  const std::string path = st.kb.AppDir + "Click1Tst.wav";
  if (auto error = app.GetPlatform().audio.PlayAsync(path)) {
    if (!st.tickErrorShown) {
      st.tickErrorShown = true;
      // The sound device's own text is in the system's language: it follows, as a detail,
      // the message the user reads.
      app.GetPlatform().ui.ShowError("Impossibile riprodurre il suono dei tasti:\n" + path +
                                     "\nI tasti continuano a funzionare; il suono si spegne "
                                     "con il tasto \"Sound\".\n\nDettaglio del sistema: " +
                                     *error);
    }
  }
}

void MirrorClick(Program& app, KeyboardLook& look, forms::Control& mirrorPanel) {
  KeyboardState& kb = app.State().kb;
  if (kb.MirrorOn == 1) {
    look.MirrorLit = 0;
    kb.MirrorOn = 0;
  } else {
    look.MirrorLit = 1;
    kb.MirrorOn = 1;
  }
  mirrorPanel.SetColor(look.MirrorLit == 1 ? clr::kInfoBk : clr::kBtnFace);
  mirrorPanel.SetChecked(look.MirrorLit == 1);
}

void SoundKClick(Program& app, KeyboardLook& look, forms::Control& soundPanel) {
  KeyboardState& kb = app.State().kb;
  if (kb.SoundOn == 1) {
    kb.SoundOn = 0;
    look.SoundLit = 0;
  } else {
    kb.SoundOn = 1;
    look.SoundLit = 1;
  }
  soundPanel.SetColor(look.SoundLit == 1 ? clr::kInfoBk : clr::kBtnFace);
  soundPanel.SetChecked(look.SoundLit == 1);
}

void SpellingKeyClick(Program& app, forms::Control& face, const KeyboardLook& look) {
  KeyboardState& kb = app.State().kb;
  if (kb.SpellingOn == 1) {
    kb.SpellingOn = 0;
    if (look.SoundLit == 1) kb.SoundOn = 1;
    face.SetPicture(kb.AppDir + kSpellingOffPicture);
    face.SetChecked(false);
  } else {
    kb.SpellingOn = 1;
    kb.SoundOn = 0;
    face.SetPicture(kb.AppDir + kSpellingOnPicture);
    face.SetChecked(true);
  }
}

}  // namespace tastiera
