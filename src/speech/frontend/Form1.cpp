#include "speech/frontend/Form1.h"

#include "base/AppState.h"
#include "base/Program.h"

namespace tastiera {

using forms::Kind;

Form1::Form1(Program& app, speech::SpeechEngine& engine)
    : AppForm(app, "TForm1"), engine_(engine), engineBackend_(engine) {
  SetBounds(137, 588, 438, 81);
  SetColor(clr::kSilver);
  SetCaption("Form1");
  SetFont({"Tahoma", 8, clr::kNavy, true});
  // Never shown, but listed to a client that asks: named by what they show.
  Place(*this, Kind::kLabel, "Label1", 296, 0, 120, 16).SetAccessibleName("Stato della voce");
  Place(*this, Kind::kLabel, "Label4", 296, 24, 120, 16).SetAccessibleName("Parola della voce");
  Place(*this, Kind::kEdit, "Edit1", 8, 8, 200, 21).SetText("Edit1");
  C("Edit1").SetAccessibleName("Testo della voce");
  Place(*this, Kind::kMediaPlayer, "MediaPlayer1", 0, 0, 0, 0);
  Place(*this, Kind::kMediaPlayer, "MediaPlayer2", 0, 0, 0, 0);
  engine_.SetHost(this);
}

void Form1::FormCreate() {
  // In a folder that refuses files the voice keeps its settings in memory and plays nothing.
  engine_.Start(app_.ProgramPath(), app_.State().kb.FolderReadOnly != 1);
}

void Form1::stacco(PlayEnd how) { engine_.stacco(how); }

void Form1::SetStatus(const std::string& text) { C("Label1").SetCaption(text); }
std::string Form1::Status() { return C("Label1").Caption(); }
void Form1::SetWordStatus(const std::string& text) { C("Label4").SetCaption(text); }
void Form1::SetEditText(const std::string& text) { C("Edit1").SetText(text); }
void Form1::SetCaption(const std::string& text) { forms::Form::SetCaption(text); }
void Form1::Hide() { forms::Form::Hide(); }

}  // namespace tastiera
