#pragma once
// The running program: the shared keyboard state, the nine forms in their creation order and
// the routines that tie them together. One Application per run; tests build a fresh one on a
// recording fake of the platform.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/Control.h"
#include "platform/Platform.h"

namespace tastiera {

namespace speech {
class SpeechEngine;
}

struct AppState;
class FormTst1;
class FormHndl;
class FormKeybHelp;
class FormPred;
class FrmGuidaDiz;
class FormDesktop;
class Form1;
class FormGDesk;
class FormTst2;

class Application {
 public:
  // programPath: the program file's full path name (it gives AppDir).
  Application(Platform& platform, std::string programPath);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Creates the nine forms in their fixed order. For each form, `realise` is called once its
  // controls exist and before its creation handler runs (the shell creates its windows there);
  // then the main form is shown. Pass an empty function in tests.
  void Start(const std::function<void(forms::Form&)>& realise = {});

  // A key reached delivery in normal mode: from now on the word list can no longer be
  // corrected in this run (the dictionary's correction button is disabled).
  void KeyReachedDelivery();
  // A key found that the editor it was for has been closed: the letters typed since the last
  // word boundary went nowhere, so the dictionary forgets them and learns nothing from them.
  void KeyReachedClosedEditor();

  // The forms in creation order (valid after Start).
  std::vector<forms::Form*> Forms();
  forms::Form* FindForm(const std::string& name);

  AppState& State() { return *state_; }
  // The speech engine (its host window TForm1 starts it).
  speech::SpeechEngine& Speech() { return *speech_; }
  Platform& GetPlatform() { return platform_; }
  const std::string& ProgramPath() const { return programPath_; }

  FormTst1& Tst1() { return *tst1_; }
  FormHndl& Hndl() { return *hndl_; }
  FormKeybHelp& KeybHelp() { return *keybHelp_; }
  FormPred& Pred() { return *pred_; }
  FrmGuidaDiz& GuidaDiz() { return *guidaDiz_; }
  FormDesktop& Desktop() { return *desktop_; }
  Form1& Reader() { return *form1_; }
  FormGDesk& GDesk() { return *gDesk_; }
  FormTst2& Tst2() { return *tst2_; }

 private:
  Platform& platform_;
  std::string programPath_;
  std::unique_ptr<AppState> state_;
  std::unique_ptr<speech::SpeechEngine> speech_;
  std::unique_ptr<FormTst1> tst1_;
  std::unique_ptr<FormHndl> hndl_;
  std::unique_ptr<FormKeybHelp> keybHelp_;
  std::unique_ptr<FormPred> pred_;
  std::unique_ptr<FrmGuidaDiz> guidaDiz_;
  std::unique_ptr<FormDesktop> desktop_;
  std::unique_ptr<Form1> form1_;
  std::unique_ptr<FormGDesk> gDesk_;
  std::unique_ptr<FormTst2> tst2_;
};

}  // namespace tastiera
