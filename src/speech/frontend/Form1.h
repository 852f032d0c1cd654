#pragma once
// The speech engine's never-shown host window: its status labels and edit box show what the
// engine reports, its media player plays each utterance, and its creation starts the engine.
// Once started, the program reads every key through Backend().
#include "base/AppForm.h"
#include "platform/Platform.h"
#include "speech/backend/SpeechEngine.h"
#include "speech/frontend/EngineBackend.h"

namespace tastiera {

class Form1 : public AppForm, public speech::IEngineHost {
 public:
  Form1(Program& app, speech::SpeechEngine& engine);
  // The speech engine as the reading routine speaks through it.
  EngineBackend& Backend() { return engineBackend_; }
  // principale: the engine start-up (configuration, buffer, header, databases, index tables);
  // the window is hidden at its end.
  void FormCreate() override;
  // MediaPlayer1's notification: ends the wait of the play in progress when it has ended.
  void stacco(PlayEnd how);

  // speech::IEngineHost
  void SetStatus(const std::string& text) override;
  std::string Status() override;
  void SetWordStatus(const std::string& text) override;
  void SetEditText(const std::string& text) override;
  void SetCaption(const std::string& text) override;
  void Hide() override;
  void CloseSecondPlayer() override {}  // MediaPlayer2 is never opened

 private:
  speech::SpeechEngine& engine_;
  EngineBackend engineBackend_;  // the reader speaks through it once the engine has started
};

}  // namespace tastiera
