#include "platform/win32/WinApi.h"
// Included after WinApi.h on purpose: the generic-name macros must be gone first.
#include "shell/win32/ShellUserInterface.h"

#include <commdlg.h>

#include "forms/Control.h"
#include "shell/win32/Shell.h"

namespace tastiera::win32 {

// The box opens once the handler that met the problem has returned: a key whose tick cannot
// play is delivered first, and keys touched while the box is open go on working.
void Win32UserInterface::ShowError(const std::string& message) { shell_.ReportErrorLater(message); }

void Win32UserInterface::SetCursor(CursorShape shape) { shell_.SetCursorShape(shape); }

void Win32UserInterface::SetPointerOptions(const forms::PointerOptions& options) {
  shell_.SetPointerOptions(options);
}

void Win32UserInterface::OnPointerRestedOutside(std::function<void(Point)> rested) {
  shell_.OnPointerRestedOutside(std::move(rested));
}

void Win32UserInterface::SetScanHighlight(
    const std::vector<std::pair<forms::Control*, int>>& items) {
  shell_.SetScanHighlight(items);
}

void Win32UserInterface::PressControl(forms::Control& control, int row) {
  shell_.PressControl(control, row);
}

void Win32UserInterface::SetSwitches(const forms::ScanOptions& options,
                                     std::vector<forms::Control*> surfaces,
                                     std::function<void(bool choose, std::uint64_t at)> pressed) {
  shell_.SetSwitches(options, std::move(surfaces), std::move(pressed));
}

void Win32UserInterface::FocusControl(forms::Control& control) {
  if (control.shellHandle) SetFocus(reinterpret_cast<HWND>(control.shellHandle));
}

void Win32UserInterface::MoveCaretToEnd(forms::Control& edit) {
  if (!edit.shellHandle) return;
  const HWND h = reinterpret_cast<HWND>(edit.shellHandle);
  const int length = GetWindowTextLengthA(h);
  SendMessageA(h, EM_SETSEL, static_cast<WPARAM>(length), static_cast<LPARAM>(length));
}

std::optional<std::pair<std::string, int>> Win32UserInterface::ChooseFont() {
  LOGFONTA font = {};
  CHOOSEFONTA choice = {};
  choice.lStructSize = sizeof choice;
  choice.hwndOwner = shell_.MainWindow();
  choice.lpLogFont = &font;
  choice.Flags = CF_SCREENFONTS | CF_NOVERTFONTS;
  if (!ChooseFontA(&choice)) return std::nullopt;
  return std::make_pair(std::string(font.lfFaceName), choice.iPointSize / 10);
}

}  // namespace tastiera::win32
