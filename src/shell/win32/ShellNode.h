#pragma once
// What the shell keeps for each realised control (ShellNode), and the rules about kinds of
// control, colours and mouse messages that the shell's units share.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "forms/Control.h"
#include "forms/RowView.h"
#include "platform/win32/WinApi.h"

namespace tastiera::win32 {

class Shell;

// Touch screens: no press-and-hold right-click ring (it delays the press) and no flicks.
constexpr UINT kWmTabletQuerySystemGestureStatus = 0x02CC;
constexpr DWORD kTabletFlags = 0x00000001 /* press and hold */ | 0x00010000 /* flicks */ |
                               0x00100000 /* flick fallback keys */;
constexpr char kTabletProperty[] = "MicrosoftTabletPenServiceProperty";

// The pointer gate's tick, a timer of the main form's window (the forms' timers count from 1).
constexpr UINT_PTR kGateTimerId = 0x7A7E0000;
// The accessibility events of touches waiting for the touching to pause (AccessibleEvents.h).
constexpr UINT_PTR kQuietTimerId = 0x7A7E0001;
// A switch key pressed (SwitchKeys), posted to the main form's window: wParam 1 chooses.
constexpr UINT kSwitchMessage = WM_APP + 0x40;

// Tells our nodes apart from anything else stored in GWLP_USERDATA.
constexpr std::uint32_t kNodeMagic = 0x54617374;  // "Tast"

// What the shell keeps for one realised control.
struct ShellNode {
  std::uint32_t magic = kNodeMagic;
  Shell* shell = nullptr;
  forms::Control* control = nullptr;
  HWND hwnd = nullptr;
  WNDPROC baseProc = nullptr;  // the system procedure of a subclassed edit
  RECT placed{};               // bounds last given to the window (parent client coordinates)
  bool placedValid = false;
  std::string text;             // window text last set (label, title or edit content)
  bool applyingBounds = false;  // a form's move that came from the model
  bool settingText = false;     // an edit's text that came from the model
  bool textPending = false;     // an edit's text not given to its window yet (HeldChanges)
  bool richEdit = false;
  bool childrenDeferred = false;     // a form whose controls get windows at its first showing
  bool windowDeferred = false;       // a control without area: its window comes with one
  bool windowless = false;           // drawn by the nearest window above it; `placed`: its
                                     // rectangle in that window's client area
  ShellNode* pressedPart = nullptr;  // a window's: the windowless control a button went down on
  ShellNode* parentNode = nullptr;   // where a deferred window goes

  // Changes held back while a press handler runs (HeldChanges).
  bool boundsPending = false;  // a move waits
  bool rowsPending = false;    // new rows wait (and the item index with them)
  bool itemIndexPending = false;

  // Memos and list boxes: the rows shown (Shell::Rows refreshes its view's height).
  forms::RowView view;
  std::size_t rows = 0;  // row count last shown
  std::uint64_t linesReplaced = ~0ull;  // the memo's Control::LinesReplaced() last shown
  // The scroll bar as last drawn: its thumb in pixels (-1: not drawn yet), whether it scrolls.
  int thumbTop = -1;
  int thumbSize = -1;
  bool scrolls = false;

  // Mouse.
  unsigned buttons = 0;  // shift::kLeft/kRight/kMiddle pressed on this control
  bool pressedLook = false;

  // Timers.
  UINT_PTR timerId = 0;
  bool timerRunning = false;
  HWND timerWindow = nullptr;

  // Hints: forms own the tooltip window, controls remember the hint they show.
  HWND tooltip = nullptr;
  std::string hint;
};

// Every realised control's node.
using NodeMap = std::unordered_map<const forms::Control*, std::unique_ptr<ShellNode>>;

// The node a window of ours carries, or null for any other window.
inline ShellNode* NodeOf(HWND hwnd) {
  auto* node = reinterpret_cast<ShellNode*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  return node && node->magic == kNodeMagic ? node : nullptr;
}

inline bool HasWindow(forms::Kind kind) {
  return kind != forms::Kind::kTimer && kind != forms::Kind::kMediaPlayer;
}

inline bool IsEditKind(forms::Kind kind) {
  return kind == forms::Kind::kEdit || kind == forms::Kind::kRichEdit;
}
inline bool HasRows(forms::Kind kind) {
  return kind == forms::Kind::kMemo || kind == forms::Kind::kListBox;
}
// Drawn over what lies beneath them rather than over a background of their own.
inline bool IsSeeThrough(forms::Kind kind) {
  return kind == forms::Kind::kLabel || kind == forms::Kind::kBevel;
}
// Kinds a see-through control can show beneath it.
inline bool HasSurface(forms::Kind kind) {
  using forms::Kind;
  switch (kind) {
    case Kind::kForm:
    case Kind::kPanel:
    case Kind::kImage:
    case Kind::kSplitter:
    case Kind::kLabel:
    case Kind::kButton:
    case Kind::kBevel:
      return true;
    default:
      return false;
  }
}
// Kinds that are only looked at: without mouse events they let presses through.
inline bool IsDecoration(forms::Kind kind) {
  using forms::Kind;
  switch (kind) {
    case Kind::kPanel:
    case Kind::kImage:
    case Kind::kSplitter:
    case Kind::kLabel:
    case Kind::kButton:
    case Kind::kBevel:
      return true;
    default:
      return false;
  }
}

inline COLORREF ToColorRef(Color color) {
  if (clr::IsSystem(color)) return GetSysColor(static_cast<int>(color & 0xFF));
  return static_cast<COLORREF>(color & 0xFFFFFF);
}

// What a control's window text is for other programs (screen readers, text-reading tools):
// what it shows. Its label or caption, never its name (a guide's memo answered "Memo1"); a
// memo's text is its lines, read through WM_GETTEXT (Shell::HandleRowsMessage).
inline std::string ShownText(const forms::Control& c) {
  if (c.GetKind() == forms::Kind::kForm) return c.Caption();
  return c.OwnLabel().empty() ? c.Caption() : c.OwnLabel();
}

inline int XOf(LPARAM lParam) { return static_cast<short>(LOWORD(lParam)); }
inline int YOf(LPARAM lParam) { return static_cast<short>(HIWORD(lParam)); }

inline bool Intersects(const forms::Control& a, const forms::Control& b) {
  return a.Left() < b.Right() && b.Left() < a.Right() && a.Top() < b.Bottom() &&
         b.Top() < a.Bottom();
}

}  // namespace tastiera::win32
