#include "speech/frontend/Form1.h"

namespace tastiera {

using forms::Kind;

Form1::Form1(Application& app) : AppForm(app, "TForm1") {
  SetBounds(137, 588, 438, 81);
  SetColor(clr::kSilver);
  SetCaption("Form1");
  SetFont({"Tahoma", 8, clr::kNavy, true});
  Place(*this, Kind::kLabel, "Label1", 296, 0, 120, 16);
  Place(*this, Kind::kLabel, "Label4", 296, 24, 120, 16);
  Place(*this, Kind::kEdit, "Edit1", 8, 8, 200, 21).SetText("Edit1");
  Place(*this, Kind::kMediaPlayer, "MediaPlayer1", 0, 0, 0, 0);
  Place(*this, Kind::kMediaPlayer, "MediaPlayer2", 0, 0, 0, 0);
}

// The speech engine starts here; the window stays hidden.
void Form1::FormCreate() { Hide(); }

}  // namespace tastiera
