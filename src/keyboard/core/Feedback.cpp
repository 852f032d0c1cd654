#include "keyboard/core/Feedback.h"

#include "app/Application.h"
#include "base/AppState.h"

namespace tastiera {

void PlayTick(Application& app) {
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

void MirrorClick(Application& app, forms::Control& mirrorPanel) {
  KeyboardState& kb = app.State().kb;
  if (kb.MirrorOn == 1) {
    mirrorPanel.SetColor(clr::kBtnFace);
    kb.MirrorOn = 0;
  } else {
    mirrorPanel.SetColor(clr::kInfoBk);
    kb.MirrorOn = 1;
  }
}

void SoundKClick(Application& app, forms::Control& soundPanel) {
  KeyboardState& kb = app.State().kb;
  if (kb.SoundOn == 1) {
    kb.SoundOn = 0;
    soundPanel.SetColor(clr::kBtnFace);
  } else {
    kb.SoundOn = 1;
    soundPanel.SetColor(clr::kInfoBk);
  }
}

void SpellingKeyClick(Application& app, forms::Control& face, const forms::Control& soundPanel) {
  KeyboardState& kb = app.State().kb;
  if (kb.SpellingOn == 1) {
    kb.SpellingOn = 0;
    if (soundPanel.GetColor() == clr::kInfoBk) kb.SoundOn = 1;
    face.SetPicture(kb.AppDir + "GRIFF2.JPG");
  } else {
    kb.SpellingOn = 1;
    kb.SoundOn = 0;
    face.SetPicture(kb.AppDir + "GRIFF2cc.BMP");
  }
}

}  // namespace tastiera
