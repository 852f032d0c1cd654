#pragma once
// What every key shows and sounds when touched: the press strip, the mirror highlight in the
// key above, the clear face, the tick; and the Mirror, Sound and spelling switches.
#include "forms/Control.h"

namespace tastiera {

class Program;
struct KeyboardLook;

constexpr int kStripHeight = 4;

// Two thirds of a face's height, rounded down per term: h div 6 + h div 2.
inline int MirrorHeightFor(int faceHeight) { return faceHeight / 6 + faceHeight / 2; }

// Plays the tick when SoundOn is 1; returns at once. A missing or unplayable tick file is
// reported once per run, and the key's handling goes on.
void PlayTick(Program& app);

// The switches of the control column and the spelling key; `look` is the touched keyboard's,
// which its panels show.
void MirrorClick(Program& app, KeyboardLook& look, forms::Control& mirrorPanel);
void SoundKClick(Program& app, KeyboardLook& look, forms::Control& soundPanel);
// Spelling on/off; `face` is the spelling key's face. Switched off, the tick comes back when
// the keyboard's "Sound" is lit.
void SpellingKeyClick(Program& app, forms::Control& face, const KeyboardLook& look);

}  // namespace tastiera
