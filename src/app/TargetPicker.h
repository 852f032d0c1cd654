#pragma once
// Picking the editor to write in ("TakeFocus") and mirroring its text into the program.
#include "platform/Platform.h"

namespace tastiera {

class Application;

// Arms picking from the extended keyboard's TakeFocus panel.
void PnlTakeFClick(Application& app);
// Arms picking from the compact keyboard's TakeFocus panel.
void Pnl2TakeFClick(Application& app);
// The 20 ms tick: while a visible keyboard's TakeFocus panel is armed, picks the window where
// the left button went down (the first press since the last tick that lands on a window of
// another program).
void Timer1HndlTimer(Application& app);
// Takes the window at a screen point as the target (only while the timer is enabled). A point
// over no window or over one of the program's own windows picks nothing: picking stays armed.
void Pick(Application& app, Point p);
// The pointer rested for the dwell time on another program's window: while picking is armed,
// the next tick takes it as a touch at that point.
void PointerRestedOutside(Application& app, Point p);
// TakeFocus chosen by scanning (no touch can pick an editor then): the control with the
// keyboard focus in the window of another program that was active last becomes the target,
// and the keyboards' captions say which.
void TakeFocusOfProgramUsedLast(Application& app);
// True while a picked editor still exists. When the picked editor has been closed, the
// keyboards forget it: TakeFocus shows its waiting look again and the captions ask for a new
// editor (TargetClosed stays 1 until a new editor is picked); false is returned then, as when
// none was picked.
bool TargetAlive(Application& app);
// Copies a window's whole text into the picker's mirror and the dictionary's text box. With
// `keyPosted`, a character was just posted to it: an editor that has not taken it yet (a
// loaded machine) still shows the text read before the post (PickerState::targetTextRead), so
// the read is repeated, yielding the processor, until the text changes or kKeyReadBackWaitMs
// pass.
void MirrorTargetText(Application& app, WindowHandle wnd, bool keyPosted = false);
inline constexpr unsigned kKeyReadBackWaitMs = 500;
// Caret to the end of the target: its line count, then as many down arrows less one and End.
void MoveTargetCaretToEnd(Application& app);

}  // namespace tastiera
