#include "keyboard/core/KeyDelivery.h"

#include <iterator>

#include "base/Program.h"

namespace tastiera {

namespace {

constexpr unsigned kScanOne = 1;

struct ModifierEntry {
  ShiftState bit;
  unsigned vk;
};
// Walked in this order for the key-downs and in reverse for the key-ups.
constexpr ModifierEntry kModifierTable[] = {
    {shift::kCtrl, vk::kControl},
    {shift::kShift, vk::kShift},
    {shift::kAlt, vk::kMenu},
};

void FocusEditDsk(Program& app) { app.DesktopWriting().FocusEditBox(); }

}  // namespace

bool CorrectionGateOpen(Program& app) { return app.State().dict.CorrectionOn == 0; }

void SetCapsState(Program& app, bool on) { app.GetPlatform().input.SetCapsLockByte(on); }

void SendKeyDesktop(Program& app, unsigned vk) {
  if (app.State().kb.DesktopMode != 1) return;
  FocusEditDsk(app);
  app.GetPlatform().input.KeybdEvent(vk, kScanOne, kef::kExtendedKey);
  FocusEditDsk(app);
  app.GetPlatform().pump.ProcessMessages();
}

void SendShiftedKey(Program& app, unsigned vk) {
  IKeyInput& in = app.GetPlatform().input;
  // The scan codes given are the virtual keys' numbers (Shift's; Alt's for AltGr below), as
  // the programs receiving these keys have always been sent them.
  in.KeybdEvent(vk::kShift, vk::kShift, kef::kExtendedKey);
  in.KeybdEvent(vk, kScanOne, kef::kExtendedKey);
  in.KeybdEvent(vk::kShift, vk::kShift, kef::kExtendedKey | kef::kKeyUp);
  if (app.State().kb.DesktopMode == 1) {
    FocusEditDsk(app);
    FocusEditDsk(app);
  }
}

void SendAltGrKey(Program& app, unsigned vk) {
  IKeyInput& in = app.GetPlatform().input;
  in.KeybdEvent(vk::kRMenu, vk::kMenu, kef::kExtendedKey);
  in.KeybdEvent(vk, kScanOne, kef::kExtendedKey);
  in.KeybdEvent(vk::kRMenu, vk::kMenu, kef::kExtendedKey | kef::kKeyUp);
}

void SendModifiedKey(Program& app, std::uint16_t vk, ShiftState state, bool extended) {
  IKeyInput& in = app.GetPlatform().input;
  for (const auto& m : kModifierTable) {
    if (state & m.bit) in.KeybdEvent(m.vk, in.MapVirtualKey(m.vk), 0);
  }
  const unsigned scan = in.MapVirtualKey(vk);
  const unsigned flags = extended ? kef::kExtendedKey : 0;
  in.KeybdEvent(vk, scan, flags);
  in.KeybdEvent(vk, scan, flags | kef::kKeyUp);
  for (auto it = std::rbegin(kModifierTable); it != std::rend(kModifierTable); ++it) {
    if (state & it->bit) in.KeybdEvent(it->vk, in.MapVirtualKey(it->vk), kef::kKeyUp);
  }
}

void SendKeyDown(Program& app, unsigned vk) {
  app.GetPlatform().input.KeybdEvent(vk, kScanOne, kef::kExtendedKey);
}

void SendEnterKeyUp(Program& app) {
  app.GetPlatform().input.KeybdEvent(vk::kReturn, kScanOne, kef::kKeyUp);
}

void DeliverKey(Program& app, const TypedKey& key) {
  KeyboardState& kb = app.State().kb;
  Platform& p = app.GetPlatform();
  if (kb.DesktopMode != 0) {
    app.Dictionary().DeliveringKey(0);
    SetCapsState(app, kb.ShiftOn == 1);
    if (key.shifted) {
      SendShiftedKey(app, key.vk);
    } else {
      SendKeyDesktop(app, key.vk);
    }
    return;
  }
  app.Dictionary().DeliveringKey(key.ch);
  if (!CorrectionGateOpen(app)) return;
  app.Dictionary().KeyReachedDelivery();
  if (!app.Picker().TargetAlive()) {
    if (kb.TargetClosed == 1) app.Dictionary().KeyReachedClosedEditor();
    return;
  }
  // A printable character changes any editable text; the read-back waits for it.
  const bool typesText = key.ch >= 0x20 && key.ch != 0x7F;
  // The text from before the key, to see it arrive (the previous key's read-back may be
  // older: the keyboard itself may have set the text since).
  if (typesText) app.State().picker.targetTextRead = p.windows.GetWindowText(kb.TargetWnd);
  if (key.ch != 0) {
    p.windows.PostMessage(kb.TargetWnd, wm::kChar, key.ch, 0);
    WakeTarget(app, kb.TargetWnd, true);
  }
  // The text is read back before the loop runs: a touch handled inside the loop (they pile up
  // on a busy machine) must find the mirror with this key's character in it, or a word ended
  // there would take an older text as the text before it.
  app.Picker().MirrorTargetText(kb.TargetWnd, typesText);
  p.pump.ProcessMessagesButPaint();
}

void DeliverNavKey(Program& app, unsigned char code) {
  KeyboardState& kb = app.State().kb;
  Platform& p = app.GetPlatform();
  app.Dictionary().DeliveringKey(code);
  if (!CorrectionGateOpen(app)) return;
  app.Dictionary().KeyReachedDelivery();
  if (!app.Picker().TargetAlive()) {
    if (kb.TargetClosed == 1) app.Dictionary().KeyReachedClosedEditor();
    return;
  }
  if (code == vk::kLeft || code == vk::kRight || code == vk::kUp || code == vk::kDown) {
    p.windows.SendMessage(kb.TargetWnd, wm::kKeyDown, code, 0);
    app.Dictionary().DeliveringKey(0);
  }
  WakeTarget(app, kb.TargetWnd, true);
}

void WakeTarget(Program& app, WindowHandle target, bool afterPosted) {
  Platform& p = app.GetPlatform();
  if (afterPosted) p.pump.Sleep(1);
  p.windows.SendMessage(target, wm::kActivate, 1, 0);
  p.windows.SendMessage(target, wm::kBmClick, 0, 0);
}

}  // namespace tastiera
