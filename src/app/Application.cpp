#include "app/Application.h"

#include "app/FormHndl.h"
#include "app/Scanning.h"
#include "app/FormImpostazioni.h"
#include "app/TargetPicker.h"
#include "base/AppState.h"
#include "base/ProgramFolder.h"
#include "base/SettingsStore.h"
#include "desktop/FormDesktop.h"
#include "dictionary/FormPred.h"
#include "dictionary/FrmGuidaDiz.h"
#include "keyboard/compact/FormTst2.h"
#include "keyboard/extended/FormKeybHelp.h"
#include "keyboard/extended/FormTst1.h"
#include "speech/backend/SpeechEngine.h"
#include "speech/frontend/Form1.h"
#include "speech/frontend/Reader.h"

namespace tastiera {

Application::Application(Platform& platform, forms::IShell& shell, std::string programPath)
    : Program(platform, shell, std::move(programPath)),
      speech_(std::make_unique<speech::SpeechEngine>(platform)) {}

Application::~Application() = default;

void Application::SetSpeechBackend(ISpeechBackend* backend) {
  if (backend == nullptr) {
    reader_.reset();
  } else if (reader_) {
    reader_->SetBackend(*backend);
  } else {
    reader_ = std::make_unique<TextReader>(platform_.pump, *backend, state_->kb.SpellingOn);
  }
}

void Application::Start(const std::function<void(forms::Form&)>& realise) {
  // Before any form: the voice and the dictionary need to know whether they can write beside
  // the program, and the user is told once, here, rather than by each of them at every try.
  KeyboardState& k = state_->kb;
  k.AppDir = ComputeAppDir(programPath_);
  if (const std::optional<std::string> reason = platform_.files.CannotCreateIn(k.AppDir)) {
    k.FolderReadOnly = 1;
    platform_.ui.ShowError(ReadOnlyFolderText(k.AppDir, *reason));
  }
  // The pointer options hold from the first touch on.
  LoadSettings(platform_, *state_);
  shell_.SetPointerOptions(state_->settings.current.pointer);
  // Each form is built, realised and given its creation handler before the next one exists.
  auto create = [&](auto& slot, auto make) {
    slot = make();
    if (realise) realise(*slot);
    slot->FormCreate();
  };
  state_->kb.AppDir = ComputeAppDir(programPath_);
  create(tst1_, [&] { return std::make_unique<FormTst1>(*this); });
  create(hndl_, [&] { return std::make_unique<FormHndl>(*this); });
  create(keybHelp_, [&] { return std::make_unique<FormKeybHelp>(*this); });
  create(pred_, [&] { return std::make_unique<FormPred>(*this); });
  create(guidaDiz_, [&] { return std::make_unique<FrmGuidaDiz>(*this); });
  create(desktop_, [&] { return std::make_unique<FormDesktop>(*this); });
  create(form1_, [&] { return std::make_unique<Form1>(*this, *speech_); });
  // From now on every key is read through the engine the window has started.
  SetSpeechBackend(&form1_->Backend());
  create(gDesk_, [&] { return std::make_unique<FormGDesk>(*this); });
  // TakeFocus armed, a pointer resting on another program's editor picks it, as a touch would.
  shell_.OnPointerRestedOutside([this](Point p) { PointerRestedOutside(*this, p); });
  scanning_ = std::make_unique<Scanning>(*this);
  create(tst2_, [&] { return std::make_unique<FormTst2>(*this); });
  create(impostazioni_, [&] { return std::make_unique<FormImpostazioni>(*this); });
  Wire();
  // Fitted to a narrow screen before it is first shown: the user never sees it shrink.
  tst1_->ShrinkToFit();
  tst1_->Show();
  // The scanning settings read at start take hold now that the keyboards exist.
  ScanOptionsChanged();
}

void Application::Wire() {
  // Desktop writing's lookup values are copied into the picker window's hidden labels too.
  desktop_->onLookupValue = [this](const char* hiddenLabel, const std::string& text) {
    hndl_->C(hiddenLabel).SetCaption(text);
  };
  desktop_->SetAnchor(*tst1_);
  tst1_->SetHelpWindow(*keybHelp_);
  pred_->SetGuideWindow(*guidaDiz_);
  desktop_->SetGuideWindow(*gDesk_);
  // The main form's close ends the program, whichever way it comes (Exit, its close box, the
  // end of the session): the dictionary tries once more to save words whose save failed.
  tst1_->onClose = [this, before = tst1_->onClose] {
    if (before) before();
    pred_->SaveBeforeEnd();
  };
}

IDictionary& Application::Dictionary() { return *pred_; }
IDesktopWriting& Application::DesktopWriting() { return *desktop_; }
ISpeaker* Application::Speaker() { return reader_.get(); }

void Application::ShowSettings() { impostazioni_->Open(); }

void Application::ScanOptionsChanged() {
  if (scanning_) scanning_->Apply();
}

void Application::PredictionOptionsChanged() {
  if (pred_) pred_->UsePrediction(state_->settings.current.prediction);
}

void Application::Exit() {
  hndl_->Timer1Hndl().SetEnabled(false);
  state_->picker.Picking = false;
  desktop_->TimerDskFocus().SetEnabled(false);
  // Closing desktop writing puts the user's clipboard back before the program ends.
  if (state_->kb.DesktopMode == 1) desktop_->Close();
  impostazioni_->Close();
  guidaDiz_->Close();
  pred_->Close();
  keybHelp_->Close();
  tst1_->Close();
}

// [SECTION] The keyboards ----------------------------------------------------------------------

KeyboardId Application::InUse() {
  return tst2_->Visible() ? KeyboardId::kCompact : KeyboardId::kExtended;
}

void Application::Show(KeyboardId id) {
  if (id == KeyboardId::kCompact) {
    tst2_->Show();
  } else {
    tst1_->Show();
  }
}

void Application::HideAll() {
  // The compact keyboard's hiding brings the extended one back: hidden after it.
  tst2_->Hide();
  tst1_->Hide();
}

void Application::SwitchTo(KeyboardId id) {
  if (id == KeyboardId::kCompact) {
    tst2_->Show();
    tst1_->Hide();
    tst1_->SetLeft(0);
    tst2_->TakeOver();
  } else {
    tst2_->Hide();
    tst1_->Show();
    tst1_->TakeOver();
  }
}

void Application::BackToExtended() {
  tst1_->Show();
  tst2_->Hide();
  tst1_->PlaceFullSize();
}

forms::Form& Application::Window(KeyboardId id) {
  if (id == KeyboardId::kCompact) return *tst2_;
  return *tst1_;
}

void Application::ShowDictionaryClosed() {
  tst1_->ShowBook(false);
  tst2_->ShowBook(false);
}

// [SECTION] The target picker ------------------------------------------------------------------

void Application::Arm(KeyboardId id) {
  if (id == KeyboardId::kCompact) {
    Pnl2TakeFClick(*this);
  } else {
    PnlTakeFClick(*this);
  }
}

bool Application::TargetAlive() { return tastiera::TargetAlive(*this); }

void Application::MirrorTargetText(WindowHandle wnd, bool keyPosted) {
  tastiera::MirrorTargetText(*this, wnd, keyPosted);
}

void Application::MoveTargetCaretToEnd() { tastiera::MoveTargetCaretToEnd(*this); }

std::vector<forms::Form*> Application::Forms() {
  return {tst1_.get(),    hndl_.get(),  keybHelp_.get(), pred_.get(), guidaDiz_.get(),
          desktop_.get(), form1_.get(), gDesk_.get(),    tst2_.get(), impostazioni_.get()};
}

forms::Form* Application::FindForm(const std::string& name) {
  for (forms::Form* f : Forms()) {
    if (f && f->Name() == name) return f;
  }
  return nullptr;
}

}  // namespace tastiera
