#include "app/Application.h"

#include "app/AppState.h"
#include "app/ProgramFolder.h"
#include "desktop/FormDesktop.h"
#include "dictionary/FormPred.h"
#include "dictionary/FrmGuidaDiz.h"
#include "keyboard/compact/FormTst2.h"
#include "keyboard/core/FormHndl.h"
#include "keyboard/extended/FormKeybHelp.h"
#include "keyboard/extended/FormTst1.h"
#include "speech/backend/SpeechEngine.h"
#include "speech/frontend/Form1.h"
#include "speech/frontend/Reader.h"

namespace tastiera {

Application::Application(Platform& platform, std::string programPath)
    : platform_(platform),
      programPath_(std::move(programPath)),
      state_(std::make_unique<AppState>()),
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
  // Each form is built, realised and given its creation handler before the next one exists.
  auto create = [&](auto& slot, auto make) {
    slot = make();
    if (realise) realise(*slot);
    slot->FormCreate();
  };
  create(tst1_, [&] { return std::make_unique<FormTst1>(*this); });
  create(hndl_, [&] { return std::make_unique<FormHndl>(*this); });
  create(keybHelp_, [&] { return std::make_unique<FormKeybHelp>(*this); });
  create(pred_, [&] { return std::make_unique<FormPred>(*this); });
  create(guidaDiz_, [&] { return std::make_unique<FrmGuidaDiz>(*this); });
  create(desktop_, [&] { return std::make_unique<FormDesktop>(*this); });
  create(form1_, [&] { return std::make_unique<Form1>(*this); });
  create(gDesk_, [&] { return std::make_unique<FormGDesk>(*this); });
  create(tst2_, [&] { return std::make_unique<FormTst2>(*this); });
  // Fitted to a narrow screen before it is first shown: the user never sees it shrink.
  tst1_->ShrinkToFit();
  tst1_->Show();
}

void Application::KeyReachedDelivery() { pred_->BitCorrDiz().SetEnabled(false); }

void Application::KeyReachedClosedEditor() {
  forms::Control& search = pred_->EdCercaParola();
  if (!search.Text().empty()) search.SetText("");
}

std::vector<forms::Form*> Application::Forms() {
  return {tst1_.get(), hndl_.get(), keybHelp_.get(), pred_.get(), guidaDiz_.get(),
          desktop_.get(), form1_.get(), gDesk_.get(), tst2_.get()};
}

forms::Form* Application::FindForm(const std::string& name) {
  for (forms::Form* f : Forms()) {
    if (f && f->Name() == name) return f;
  }
  return nullptr;
}

}  // namespace tastiera
