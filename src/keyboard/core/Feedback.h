#pragma once
// What every key shows and sounds when touched: the press strip, the mirror highlight in the
// key above, the clear face, the tick; and the Mirror, Sound and spelling switches.
#include "forms/Control.h"

namespace tastiera {

class Application;

constexpr int kStripHeight = 4;

// Two thirds of a face's height, rounded down per term: h div 6 + h div 2.
inline int MirrorHeightFor(int faceHeight) { return faceHeight / 6 + faceHeight / 2; }

// Plays the tick when SoundOn is 1; returns at once. A missing or unplayable tick file is
// reported once per run, and the key's handling goes on.
void PlayTick(Application& app);

// The switches of the control column and the spelling key.
void MirrorClick(Application& app, forms::Control& mirrorPanel);
void SoundKClick(Application& app, forms::Control& soundPanel);
// Spelling on/off; `face` is the spelling key's face and `soundPanel` the "Sound" switch.
void SpellingKeyClick(Application& app, forms::Control& face, const forms::Control& soundPanel);

}  // namespace tastiera
