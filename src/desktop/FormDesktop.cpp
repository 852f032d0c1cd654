#include "desktop/FormDesktop.h"

#include <string>

namespace tastiera {

using forms::Kind;

namespace {

constexpr Color kBlue = 0xFF0000;
constexpr unsigned kTickWaitMs = 10;
constexpr unsigned kCopiedShownMs = 500;

const char kCaptionOpen[] = "Evidenzia sul desktop il testo da modificare, oppure scrivi qui";
const char kCaptionEdit[] = "1) Scrivi/modifica il testo. 2) Premi \"Sostituisci\"";
const char kCaptionReplace[] =
    "3) Evidenzia il testo sul desktop. 4) Premi il tasto destro per copiare";
const char kCaptionCopied[] = "Testo copiato";
const char kClipboardBusyAtOpening[] =
    "Gli appunti sono occupati da un altro programma: la scrittura sul desktop non pu\xF2 "
    "iniziare, per non perdere quello che contengono. Riprova tra qualche istante.";
const char kClipboardBusyAtClosing[] =
    "Gli appunti sono occupati da un altro programma: non \xE8 stato possibile rimettere negli "
    "appunti quello che contenevano prima della scrittura sul desktop.";

// Calls `attempt` until it succeeds or the tries run out, waiting between tries.
template <class Attempt>
auto TryClipboard(IMessagePump& pump, Attempt attempt) -> decltype(attempt()) {
  auto result = attempt();
  for (int i = 1; i < FormDesktop::kClipboardTries && !result; ++i) {
    pump.Sleep(FormDesktop::kClipboardRetryMs);
    result = attempt();
  }
  return result;
}

}  // namespace

FormDesktop::FormDesktop(Program& app) : AppForm(app, "TFormDesktop") {
  SetBounds(100, 300, 529, 132);
  SetTopMost(true);
  // The lookup values, covered by the panel placed after them.
  Place(*this, Kind::kLabel, "Label1", 8, 4, 80, 14).SetCaption("hOtherWin:");
  Place(*this, Kind::kLabel, "Label2", 8, 20, 80, 14).SetCaption("OtherThreadID:");
  Place(*this, Kind::kLabel, "Label3", 200, 4, 80, 14).SetCaption("hFocusWin:");
  // Named by what they show; the figure is their value.
  Place(*this, Kind::kLabel, "Lab_hOW", 90, 4, 100, 14).SetAccessibleName("Finestra scelta");
  Place(*this, Kind::kLabel, "Lab_OTrId", 90, 20, 100, 14)
      .SetAccessibleName("Thread della finestra scelta");
  Place(*this, Kind::kLabel, "Lab_3hFW", 282, 4, 100, 14)
      .SetAccessibleName("Finestra con il fuoco");

  auto& panel = Place(*this, Kind::kPanel, "PanelDsk", 0, 0, 473, 38);
  panel.SetBorderWidth(1);
  auto& edit = Place(panel, Kind::kEdit, "EditDsk", 4, 6, 348, 24);
  edit.SetFont({"Arial", 10, clr::kWindowText, false});
  edit.SetAccessibleName("Testo da scrivere sul desktop");
  edit.onChange = [this] { EditDskChange(); };
  edit.onClick = [this] { EditDskClick(); };
  auto& replace = Place(panel, Kind::kButton, "BitDsk", 356, 4, 85, 28);
  replace.SetCaption("Sostituisci");
  replace.SetFont({"Tahoma", 11, clr::kNavy, true});
  replace.onClick = [this] { BitDskClick(); };
  auto& help = Place(panel, Kind::kButton, "BitBtn1", 444, 4, 26, 28);
  help.SetCaption("?");
  help.SetLabel("Guida alla scrittura sul desktop");
  help.SetFont({"Tahoma", 12, kBlue, true});
  help.onClick = [this] { BitBtn1Click(); };

  auto& timer = Place(*this, Kind::kTimer, "TimerDskFocus", 0, 0, 0, 0);
  timer.SetInterval(100);
  timer.SetEnabled(false);
  timer.onTimer = [this] { TimerDskFocusTimer(); };

  onShow = [this] { FormShow(); };
  onClose = [this] { FormClose(); };
}

void FormDesktop::ToggleByKey(forms::Form& keyboard, const std::function<void()>& lowerStrip) {
  IUserInterface& ui = app_.GetPlatform().ui;
  if (kb().DesktopMode == 0) {
    ui.SetCursor(CursorShape::kAppStarting);
    if (lowerStrip) lowerStrip();
    Show();
    if (!Visible()) return;  // the clipboard could not be saved; the user has been told
    desk().OpenedByKey = 1;
    EditDsk().SetColor(clr::kInfoBk);
    SetCaption(kCaptionOpen);
    SetHeight(PanelDsk().Height() + 49);
    SetWidth(PanelDsk().Width() + 22);
    SetTop(keyboard.Top() - Height());
    SetLeft(keyboard.Left());
  } else {
    Close();
    if (lowerStrip) lowerStrip();
    ui.SetCursor(CursorShape::kDefault);
  }
}

void FormDesktop::FocusEditBox() { app_.Shell().FocusControl(EditDsk()); }

void FormDesktop::SetPhase(DesktopPhase phase) {
  desk().Phase = phase;
  switch (phase) {
    case DesktopPhase::kCapture:
      EditDsk().SetFontColor(clr::kWindowText);
      break;
    case DesktopPhase::kEdit:
      EditDsk().SetFontColor(clr::kMaroon);
      break;
    case DesktopPhase::kReplace:
      EditDsk().SetFontColor(clr::kRed);
      break;
  }
}

void FormDesktop::FormShow() {
  Platform& p = app_.GetPlatform();
  kb().DesktopMode = 1;
  // Capturing empties the clipboard over and over: without a copy of what it held, the
  // user's clipboard would be lost, so desktop writing does not start.
  savedClipboard_ = TryClipboard(p.pump, [&] { return p.clipboard.Save(); });
  if (!savedClipboard_) {
    p.ui.ShowError(kClipboardBusyAtOpening);
    Close();
    return;
  }
  SetPhase(DesktopPhase::kCapture);
  EditDsk().SetText("");
  BitDsk().SetEnabled(false);
  TimerDskFocus().SetEnabled(true);
  SetHeight(70);
  SetTop(anchor_->Top() - 70);
  SetLeft(anchor_->Left());
}

void FormDesktop::FormClose() {
  Platform& p = app_.GetPlatform();
  kb().DesktopMode = 0;
  // A capture tick after closing would empty the clipboard just put back.
  TimerDskFocus().SetEnabled(false);
  p.ui.SetCursor(CursorShape::kDefault);
  if (!savedClipboard_) return;
  const ClipboardContent saved = std::move(*savedClipboard_);
  savedClipboard_.reset();
  if (!TryClipboard(p.pump, [&] { return p.clipboard.Restore(saved); })) {
    p.ui.ShowError(kClipboardBusyAtClosing);
  }
}

void FormDesktop::EditDskChange() {
  if (EditDsk().Text().empty()) return;
  app_.GetPlatform().ui.SetCursor(CursorShape::kDefault);
  SetPhase(DesktopPhase::kEdit);
  SetCaption(kCaptionEdit);
  BitDsk().SetEnabled(true);
}

void FormDesktop::EditDskClick() { SetCaption(kCaptionEdit); }

void FormDesktop::BitDskClick() {
  Lab_3hFW().SetCaption("0");
  desk().FocusLookedUp = 1;
  SetPhase(DesktopPhase::kReplace);
  app_.GetPlatform().ui.SetCursor(CursorShape::kAppStarting);
  SetCaption(kCaptionReplace);
  TimerDskFocus().SetInterval(100);
  outsideClicks_ = 0;
  TimerDskFocus().SetEnabled(true);
  BitDsk().SetEnabled(false);
}

void FormDesktop::BitBtn1Click() {
  FormGDesk& guide = *guide_;
  guide.Show();
  guide.SetWidth(guide.Bevel1().Width() + 20);
  guide.SetHeight(guide.Bevel1().Height() + 40);
}

void FormDesktop::TimerDskFocusTimer() {
  switch (desk().Phase) {
    case DesktopPhase::kCapture:
      CaptureTick();
      break;
    case DesktopPhase::kReplace:
      ReplaceTick();
      break;
    case DesktopPhase::kEdit:
      break;  // the user is editing; nothing to do
  }
}

void FormDesktop::ShowLookupValue(const char* label, const char* hiddenLabel,
                                  std::uint64_t value) {
  const std::string text = std::to_string(value);
  C(label).SetCaption(text);
  if (onLookupValue) onLookupValue(hiddenLabel, text);
}

void FormDesktop::WithForeignFocus(const std::function<void(WindowHandle)>& work) {
  IForeignFocus& foreign = app_.GetPlatform().foreign;
  const WindowHandle window = foreign.GetForegroundWindow();
  ShowLookupValue("Lab_hOW", "HLab_hOW", window);
  foreignThread_ = foreign.GetWindowThread(window);
  ShowLookupValue("Lab_OTrId", "HLab_OTrId", foreignThread_);
  if (!foreign.AttachInput(foreignThread_, true)) return;
  // Released on every way out of here, an exception from the work included: an attachment
  // left behind would tie this program's input to the other program's for good.
  struct Detach {
    IForeignFocus& foreign;
    std::uint32_t thread;
    ~Detach() { foreign.AttachInput(thread, false); }
  } detach{foreign, foreignThread_};
  const WindowHandle focus = foreign.GetFocus();
  ShowLookupValue("Lab_3hFW", "HLab_3hFW", focus);
  desk().FocusLookedUp = 1;
  work(focus);
}

void FormDesktop::CaptureTick() {
  Platform& p = app_.GetPlatform();
  if (!EditDsk().Text().empty()) return;
  // Held by another program: what a copy put there could not be told from what was there
  // before. The next tick tries again.
  if (!p.clipboard.Empty()) return;
  if (desk().OpenedByKey == 1) {
    WithForeignFocus([&](WindowHandle focus) {
      if (focus == 0) return;
      p.windows.SendMessage(focus, wm::kCopy, 0, 0);
      p.pump.Sleep(kTickWaitMs);
      const std::optional<std::string> copied = p.clipboard.GetText();
      if (copied && *copied != EditDsk().Text()) EditDsk().SetText(*copied);
    });
  }
  p.pump.Sleep(kTickWaitMs);
  if (desk().FocusLookedUp == 1 && !EditDsk().Text().empty()) {
    TimerDskFocus().SetEnabled(false);
    // The keys typed next are synthesised: they go to the foreground window's focus.
    p.foreign.BringToForeground(shellHandle);
    app_.Shell().FocusControl(EditDsk());
    app_.Shell().MoveCaretToEnd(EditDsk());
  }
}

void FormDesktop::ReplaceTick() {
  Platform& p = app_.GetPlatform();
  if (EditDsk().Text().empty()) return;
  WithForeignFocus([&](WindowHandle focus) {
    if (focus == 0 || outsideClicks_ < 1) return;
    // Any window that still exists takes the paste, whatever its handle's number: handles
    // have five to eight decimal digits, and Wine's Notepad's edit box has five.
    if (!p.windows.IsWindow(focus)) return;
    // Pasting after a failed copy would paste whatever the clipboard held instead.
    if (!p.clipboard.SetText(EditDsk().Text())) return;
    if (!p.foreign.IsRightButtonDown()) return;
    p.windows.SendMessage(focus, wm::kPaste, 0, 0);
    TimerDskFocus().SetEnabled(false);
    SetCaption(kCaptionCopied);
    p.pump.Sleep(kCopiedShownMs);
    SetPhase(DesktopPhase::kCapture);
    EditDsk().SetText("");
    Close();
  });
  p.pump.Sleep(kTickWaitMs);
  if (!Visible() || !p.windows.IsLeftButtonDown()) return;
  const std::optional<Point> cursor = p.windows.GetCursorPos();
  if (!cursor) return;
  const bool inside =
      cursor->x >= Left() && cursor->x < Right() && cursor->y >= Top() && cursor->y < Bottom();
  if (!inside) ++outsideClicks_;
}

}  // namespace tastiera
