#pragma once
// The user-interface part of the platform (platform/Platform.h) that reaches the program's own
// windows: it hands each call to the shell, which knows them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "forms/Shell.h"
#include "platform/Platform.h"

namespace tastiera::win32 {

class Shell;

// Error boxes, the cursor, focus and the font dialog; the shell knows the windows.
class Win32UserInterface : public IUserInterface, public forms::IShell {
 public:
  explicit Win32UserInterface(Shell& shell) : shell_(shell) {}
  void ShowError(const std::string& message) override;
  void SetCursor(CursorShape shape) override;
  void FocusControl(forms::Control& control) override;
  void MoveCaretToEnd(forms::Control& edit) override;
  std::optional<std::pair<std::string, int>> ChooseFont() override;
  void SetPointerOptions(const forms::PointerOptions& options) override;
  void OnPointerRestedOutside(std::function<void(Point)> rested) override;
  void SetScanHighlight(const std::vector<std::pair<forms::Control*, int>>& items) override;
  void PressControl(forms::Control& control, int row) override;
  void SetSwitches(const forms::ScanOptions& options, std::vector<forms::Control*> surfaces,
                   std::function<void(bool choose, std::uint64_t at)> pressed) override;

 private:
  Shell& shell_;
};

}  // namespace tastiera::win32
