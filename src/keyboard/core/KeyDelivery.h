#pragma once
// Delivery of the pending key to the picked editor (normal mode) or, as synthesised keystrokes,
// to the desktop-writing edit box (desktop-writing mode), and the keystroke routines the keys
// call directly. The events and messages, their parameters and their order are the contract.
#include <cstdint>

#include "platform/WinConstants.h"

namespace tastiera {

class Program;

// What a key types, as its handler hands it to the delivery.
struct TypedKey {
  // The Windows-1252 byte posted to the picked editor (normal mode); 0: none.
  unsigned char ch = 0;
  // Desktop writing: the virtual key typed into the edit box (0 as well: the key-down of
  // virtual key 0, as the keys without one of their own have always sent).
  unsigned char vk = 0;
  // Desktop writing: `vk` typed with Shift held.
  bool shifted = false;
};

// Delivers what a key types by the current mode. The dictionary hears of the character first
// (IDictionary::DeliveringKey; 0 in desktop writing).
void DeliverKey(Program& app, const TypedKey& key);
// Every message a key sends the target ends with this: the target is told it is the active
// window and is clicked (WM_ACTIVATE with 1, then BM_CLICK, both sent, so it has handled them
// when this returns), which makes it show the change at once even though its own window is not
// the active one (the keyboard's is). A message posted to the target just before (WM_CHAR) may
// otherwise be taken after these sent ones: `afterPosted` sleeps 1 ms first, which gives the
// target's thread the chance to take the posted one first.
void WakeTarget(Program& app, WindowHandle target, bool afterPosted);
// An arrow (37..40) as a key-down message to the target.
void DeliverNavKey(Program& app, unsigned char code);
// Sets the Caps Lock byte of this thread's keyboard state.
void SetCapsState(Program& app, bool on);
// Desktop-writing mode only: focus the edit box, key-down (scan 1, extended), focus again.
void SendKeyDesktop(Program& app, unsigned vk);
// Shift down, key down, Shift up (no key-up of the key); focuses the edit box in desktop mode.
void SendShiftedKey(Program& app, unsigned vk);
// Right Alt down, key down, right Alt up: the AltGr chord.
void SendAltGrKey(Program& app, unsigned vk);
// A full keystroke with the modifiers of `shift` held around it (Ctrl, Shift, Alt order).
void SendModifiedKey(Program& app, std::uint16_t vk, ShiftState shift, bool extended);
// A lone key-down (scan 1, extended).
void SendKeyDown(Program& app, unsigned vk);
// The Enter key-up that some keys synthesise first on release (vk 13, scan 1, flags 2).
void SendEnterKeyUp(Program& app);
// True while the dictionary is not in correction mode: delivery is allowed.
bool CorrectionGateOpen(Program& app);

}  // namespace tastiera
