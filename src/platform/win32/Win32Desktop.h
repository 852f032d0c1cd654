#pragma once
// The Win32 clipboard and the foreign focus lookup that desktop writing works through
// (platform/Platform.h: IClipboard, IForeignFocus).
#include "platform/win32/WinApi.h"
// After WinApi.h, so that the generic-name macros are gone.
#include "platform/Platform.h"

#include <map>

namespace tastiera::win32 {

// The clipboard, opened by a message-only window of its own (a clipboard opened without an
// owner window cannot take new data after it has been emptied).
//
// Save copies every format whose data is a block of memory (text in every form, pictures as
// DIB, file lists, registered formats such as HTML or rich text) and the enhanced metafile.
// Left out, because they cannot outlive the program that made them or the system rebuilds
// them from the saved ones: handles private to the owner (CF_PRIVATEFIRST..LAST,
// CF_GDIOBJFIRST..LAST), owner-drawn display formats, and CF_BITMAP, CF_PALETTE and
// CF_METAFILEPICT, which the system synthesises from CF_DIB and CF_ENHMETAFILE.
class Win32Clipboard : public IClipboard {
 public:
  Win32Clipboard();
  ~Win32Clipboard() override;
  Win32Clipboard(const Win32Clipboard&) = delete;
  Win32Clipboard& operator=(const Win32Clipboard&) = delete;

  std::optional<std::string> GetText() override;
  bool SetText(const std::string& text) override;
  bool Empty() override;
  std::optional<ClipboardContent> Save() override;
  bool Restore(const ClipboardContent& content) override;

 private:
  HWND owner_ = nullptr;
};

class Win32ForeignFocus : public IForeignFocus {
 public:
  WindowHandle GetForegroundWindow() override;
  std::uint32_t GetWindowThread(WindowHandle wnd) override;
  bool AttachInput(std::uint32_t thread, bool attach) override;
  WindowHandle GetFocus() override;
  void BringToForeground(WindowHandle wnd) override;
  bool IsRightButtonDown() override;
  WindowHandle FocusOfLastActiveWindow() override;
  std::string TitleOf(WindowHandle wnd) override;

 private:
  // The control last seen focused in each window: a window that lost the activation (to the
  // keyboard's own, shown by scanning) no longer reports it.
  std::map<HWND, HWND> lastFocus_;
};

}  // namespace tastiera::win32
