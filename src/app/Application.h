#pragma once
// The running program and its composition root: the one place that knows every form. It makes
// the ten forms in their creation order and wires them to each other through the narrow
// interfaces of base/Program.h (it is the keyboards' switchboard and the target picker itself).
// One Application per run; tests build a fresh one on a recording fake of the platform.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Program.h"
#include "forms/Control.h"
#include "platform/Platform.h"

namespace tastiera {

namespace speech {
class SpeechEngine;
}

class FormTst1;
class FormHndl;
class FormKeybHelp;
class FormPred;
class FrmGuidaDiz;
class FormDesktop;
class Form1;
class FormGDesk;
class FormTst2;
class FormImpostazioni;
class Scanning;
class ISpeechBackend;
class TextReader;

class Application : public Program, private IKeyboards, private ITargetPicker {
 public:
  // programPath: the program file's full path name (it gives AppDir).
  Application(Platform& platform, forms::IShell& shell, std::string programPath);
  ~Application() override;

  // Loads the user's settings, then creates the ten forms in their fixed order. For each form,
  // `realise` is called once its controls exist and before its creation handler runs (the shell
  // creates its windows there); then the main form is shown. Pass an empty function in tests.
  void Start(const std::function<void(forms::Form&)>& realise = {});

  // The forms in creation order (valid after Start).
  std::vector<forms::Form*> Forms();
  forms::Form* FindForm(const std::string& name);

  // The speech engine (its host window TForm1 starts it).
  speech::SpeechEngine& Speech() { return *speech_; }

  // Program
  IKeyboards& Keyboards() override { return *this; }
  IDictionary& Dictionary() override;
  IDesktopWriting& DesktopWriting() override;
  ITargetPicker& Picker() override { return *this; }
  ISpeaker* Speaker() override;
  void ShowSettings() override;
  void ScanOptionsChanged() override;
  void PredictionOptionsChanged() override;
  Scanning* GetScanning() { return scanning_.get(); }
  void Exit() override;

  FormTst1& Tst1() { return *tst1_; }
  FormHndl& Hndl() { return *hndl_; }
  FormKeybHelp& KeybHelp() { return *keybHelp_; }
  FormPred& Pred() { return *pred_; }
  FrmGuidaDiz& GuidaDiz() { return *guidaDiz_; }
  FormDesktop& Desktop() { return *desktop_; }
  Form1& Reader() { return *form1_; }
  FormGDesk& GDesk() { return *gDesk_; }
  FormTst2& Tst2() { return *tst2_; }
  FormImpostazioni& Impostazioni() { return *impostazioni_; }

  // Attaches the speech engine the keys are spoken through (null detaches it). Until one is
  // attached the reader does not exist and ReadText only keeps the text in SpeakText.
  void SetSpeechBackend(ISpeechBackend* backend);
  TextReader* SpeechReader() { return reader_.get(); }

 private:
  // IKeyboards
  KeyboardId InUse() override;
  void Show(KeyboardId id) override;
  void HideAll() override;
  void SwitchTo(KeyboardId id) override;
  void BackToExtended() override;
  forms::Form& Window(KeyboardId id) override;
  void ShowDictionaryClosed() override;
  // ITargetPicker (app/TargetPicker.h)
  void Arm(KeyboardId id) override;
  bool TargetAlive() override;
  void MirrorTargetText(WindowHandle wnd, bool keyPosted = false) override;
  void MoveTargetCaretToEnd() override;

  // What the forms tell each other, wired once every form exists.
  void Wire();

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
  std::unique_ptr<FormImpostazioni> impostazioni_;
  std::unique_ptr<Scanning> scanning_;
  std::unique_ptr<TextReader> reader_;
};

}  // namespace tastiera
