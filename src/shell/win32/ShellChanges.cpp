// The model's changes applied to the windows (OnChanged): bounds, looks, texts, hints,
// rows, timers, with the changes of a press held back until it is over (HeldChanges).

#include <algorithm>
#include <optional>

#include "platform/win32/DpiScale.h"
#include "shell/win32/Shell.h"
// After <windows.h>: the tooltips and rich edits.
#include <commctrl.h>
#include <richedit.h>

namespace tastiera::win32 {

using forms::Change;
using forms::Control;
using forms::Form;
using forms::Kind;
using forms::MouseButton;

void Shell::OnChanged(Control& control, Change what) {
  const AccessibleEvents::After tell(accessible_.Events(), control, what);
  // A form moved, resized, shown or hidden may bring another control under a resting pointer.
  if (control.GetKind() == Kind::kForm && (what == Change::kBounds || what == Change::kVisible))
    gate_.LayoutChanged();
  if (Form* form = control.OwnerForm()) {
    Node* formNode = FindNode(*form);
    if (formNode && formNode->childrenDeferred) {
      // Controls of a form not shown yet get their windows, from the model as it then is,
      // when the form is first shown.
      if (&control != form) return;
      if (what == Change::kVisible && form->Visible()) RealiseDeferredChildren(*formNode);
    }
  }
  Node* node = FindNode(control);
  if (!node) {
    EnsureRealised(control);
    node = FindNode(control);
    if (!node) return;
  }
  Node& n = *node;
  const Kind kind = control.GetKind();
  if (what == Change::kLook) PrefetchPicture(control);
  if (n.windowless) {
    if (what == Change::kBounds) {
      held_.Moved(n);
    } else if (what == Change::kLook || what == Change::kVisible) {
      UpdateWindowless(n);
      if (what == Change::kLook) ApplyHint(n);
    }
    return;
  }
  if (n.windowDeferred) {
    // Everything but an area waits for the window, which is made from the model as it is.
    if (what != Change::kBounds || control.Width() <= 0 || control.Height() <= 0) return;
    held_.Moved(n);
    return;
  }
  if (kind == Kind::kTimer) {
    if (what == Change::kTimer || what == Change::kEnabled) UpdateTimer(n);
    return;
  }
  if (!n.hwnd) return;
  switch (what) {
    case Change::kBounds:
      // While a press handler runs, window moves wait until it has delivered its key (or
      // lets the message loop run): the touch reaches the editor first, the key sinks after.
      // A form moves at once.
      if (kind == Kind::kForm) {
        ApplyBounds(n);
        held_.ShowTexts();
      } else if (held_.Moved(n)) {
        held_.ShowTexts();
      }
      break;
    case Change::kLook:
      ApplyLook(n);
      break;
    case Change::kVisible:
      if (kind == Kind::kForm) {
        ShowWindow(n.hwnd, control.Visible() ? SW_SHOW : SW_HIDE);
        if (control.Visible()) ApplyTopMost(n);
      } else {
        ShowWindow(n.hwnd, control.Visible() ? SW_SHOWNA : SW_HIDE);
        InvalidateOverlays(control);
      }
      held_.ShowTexts();
      break;
    case Change::kEnabled:
      EnableWindow(n.hwnd, control.Enabled() ? TRUE : FALSE);
      InvalidateRect(n.hwnd, nullptr, FALSE);
      break;
    case Change::kText:
      if (IsEditKind(kind)) held_.TextChanged(n);
      break;
    case Change::kLines:
    case Change::kItems:
      if (HasRows(kind)) held_.RowsChanged(n);
      break;
    case Change::kItemIndex:
      if (kind == Kind::kListBox) held_.ItemIndexChanged(n);
      break;
    case Change::kTimer:
      break;
  }
}

void Shell::ApplyRows(Node& n) {
  const Control& control = *n.control;
  const bool memo = control.GetKind() == Kind::kMemo;
  // A memo that showed its last line keeps following the end as lines are added; lines only
  // added below the view (a word learned while the list shows its start) change nothing on
  // the screen but the scroll bar's range.
  const bool onlyAdded = n.linesReplaced == control.LinesReplaced();
  if (memo) n.linesReplaced = control.LinesReplaced();
  const std::size_t before = n.rows;
  n.rows = RowCount(n);
  const bool seen = Rows(n).RowsChanged(before, n.rows, memo, onlyAdded);
  UpdateScrollBar(n);
  if (seen) InvalidateRect(n.hwnd, nullptr, FALSE);
}

void Shell::ApplyItemIndex(Node& n) {
  const int index = n.control->ItemIndex();
  if (index >= 0) ScrollTo(n, Rows(n).TopShowing(index));
  InvalidateRect(n.hwnd, nullptr, FALSE);
}

void Shell::Place(Node& n) {
  if (n.windowless) {
    UpdateWindowless(n);
  } else if (n.windowDeferred) {
    if (n.control->Width() > 0 && n.control->Height() > 0) CreateDeferredWindow(n);
  } else if (n.hwnd) {
    ApplyBounds(n);
  }
}

bool Shell::ShowsText(const Node& n) { return IsWindowVisible(n.hwnd) && !Covered(*n.control); }

void Shell::ApplyBounds(Node& n) {
  const Control& c = *n.control;
  RECT r;
  if (c.GetKind() == Kind::kForm) {
    r = RECT{c.Left(), c.Top(), c.Right(), c.Bottom()};
  } else {
    const int inset = c.Parent() ? c.Parent()->BorderWidth() : 0;
    r = RECT{c.Left() + inset, c.Top() + inset, c.Right() + inset, c.Bottom() + inset};
  }
  // Compared in model units: a form the user moved to a point between two model units is
  // left where it is.
  const RECT placedModel = dpi::ToModel(n.placed);
  if (n.placedValid && EqualRect(&r, &placedModel)) return;
  r = dpi::ToScreen(r);
  const RECT old = n.placed;
  n.placed = r;
  n.placedValid = true;
  n.applyingBounds = true;
  SetWindowPos(n.hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  n.applyingBounds = false;
  if (c.GetKind() == Kind::kBevel &&
      (old.right - old.left != r.right - r.left || old.bottom - old.top != r.bottom - r.top)) {
    ApplyRegion(n);
  }
  if (HasRows(c.GetKind())) UpdateScrollBar(n);
  if (c.GetKind() != Kind::kForm) InvalidateOverlays(c);
}

// Wine leaves the style of a hidden window as it is when it is put among the topmost ones, so
// this runs again once the form is shown: a keyboard must be on top from its first showing.
void Shell::ApplyTopMost(Node& n) {
  const bool topMost = (GetWindowLongA(n.hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  const bool wantTopMost = static_cast<Form&>(*n.control).TopMost();
  if (topMost != wantTopMost) {
    SetWindowPos(n.hwnd, wantTopMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

void Shell::ApplyLook(Node& n) {
  Control& c = *n.control;
  const Kind kind = c.GetKind();
  if (kind == Kind::kForm) ApplyTopMost(n);
  if (IsEditKind(kind)) {
    SendMessageA(n.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(painter_.FontFor(c.GetFont())), TRUE);
    SendMessageA(n.hwnd, EM_SETREADONLY, c.ReadOnly() ? TRUE : FALSE, 0);
    if (n.richEdit) {
      // Rich edits take their colours by message, plain edits from WM_CTLCOLOREDIT.
      SendMessageA(n.hwnd, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(ToColorRef(c.GetColor())));
      CHARFORMAT2A format = {};
      format.cbSize = sizeof format;
      format.dwMask = CFM_COLOR;
      format.crTextColor = ToColorRef(c.GetFont().color);
      SendMessageA(n.hwnd, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
    }
  } else {
    ApplyWindowText(n);
  }
  if (kind != Kind::kForm) ApplyHint(n);
  if (HasRows(kind)) {
    MeasureRows(n);
    UpdateScrollBar(n);
  }
  if (kind != Kind::kForm && Covered(c)) return;
  InvalidateRect(n.hwnd, nullptr, FALSE);
  if (kind != Kind::kForm) InvalidateOverlays(c);
  // See-through children show this control's surface.
  for (auto& child : c.Children()) {
    if (IsSeeThrough(child->GetKind()) && child->shellHandle) {
      InvalidateRect(WindowOf(*child), nullptr, FALSE);
    }
  }
}

void Shell::ApplyHint(Node& n) {
  const std::string& hint = n.control->Hint();
  if (hint == n.hint) return;
  Form* form = n.control->OwnerForm();
  Node* formNode = form ? FindNode(*form) : nullptr;
  if (!formNode || !formNode->hwnd) return;
  if (!formNode->tooltip) {
    // One tooltip window per form, created when the form's first hint is set.
    formNode->tooltip =
        CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                        WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, formNode->hwnd, nullptr, instance_, nullptr);
    if (!formNode->tooltip) return;
    SendMessageA(formNode->tooltip, TTM_SETMAXTIPWIDTH, 0, 400);
  }
  TOOLINFOA tool = HintTool(n, *formNode);
  tool.lpszText = const_cast<char*>(hint.c_str());
  if (hint.empty()) {
    SendMessageA(formNode->tooltip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  } else if (n.hint.empty()) {
    SendMessageA(formNode->tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  } else {
    SendMessageA(formNode->tooltip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
  }
  n.hint = hint;
}

void Shell::ApplyWindowText(Node& n) {
  const Control& c = *n.control;
  const std::string text = ShownText(c);
  if (text == n.text) return;
  n.text = text;
  SetWindowTextA(n.hwnd, text.c_str());
}

namespace {

// The position an edit control gives a byte offset of its text: a rich edit keeps a line break
// (CR LF) as one character, a plain edit as two. Empty when the text has lone CRs or LFs,
// whose count in a rich edit is not certain.
std::optional<std::size_t> EditPosition(const std::string& text, std::size_t offset,
                                        bool richEdit) {
  if (!richEdit) return offset;
  std::size_t position = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    const char c = text[i];
    if (c == '\r') {
      if (i + 1 >= text.size() || text[i + 1] != '\n') return std::nullopt;
      ++i;  // CR LF: one character, the LF being inside the offset too
      if (i >= offset) return std::nullopt;
    } else if (c == '\n') {
      return std::nullopt;
    }
    ++position;
  }
  return position;
}

}  // namespace

bool Shell::Covered(const Control& c) const {
  const Control* parent = c.Parent();
  if (!parent) return false;
  bool after = false;
  for (const auto& sibling : parent->Children()) {
    if (sibling.get() == &c) {
      after = true;
      continue;
    }
    const Control& s = *sibling;
    if (after && s.Visible() && s.shellHandle && !IsSeeThrough(s.GetKind()) &&
        s.Left() <= c.Left() && s.Top() <= c.Top() && s.Right() >= c.Right() &&
        s.Bottom() >= c.Bottom()) {
      return true;
    }
  }
  return false;
}

void Shell::ApplyEditText(Node& n) {
  const std::string text = n.control->Text();
  // n.text is what the window holds: every change of the user's comes back through EN_CHANGE.
  if (n.text == text) return;
  n.settingText = true;
  if (!ReplaceChangedPart(n, text)) SetWindowTextA(n.hwnd, text.c_str());
  n.settingText = false;
  n.text = text;
}

// Replaces only the part of the window's text that differs from `text`: a key typed at the end
// of a long document then costs the edit control one character, not the whole text laid out
// again. False (nothing done) when the part cannot be located with certainty.
bool Shell::ReplaceChangedPart(Node& n, const std::string& text) {
  const std::string& old = n.text;
  constexpr std::size_t kWorthIt = 512;  // short texts are simply set again
  if (old.size() < kWorthIt || text.size() < kWorthIt) return false;
  std::size_t prefix = 0;
  const std::size_t shorter = std::min(old.size(), text.size());
  while (prefix < shorter && old[prefix] == text[prefix]) ++prefix;
  std::size_t suffix = 0;
  while (suffix < shorter - prefix &&
         old[old.size() - 1 - suffix] == text[text.size() - 1 - suffix]) {
    ++suffix;
  }
  // Never split a line break.
  while (prefix > 0 && (old[prefix - 1] == '\r' || text[prefix - 1] == '\r')) --prefix;
  while (suffix > 0 && (old[old.size() - suffix] == '\n' || text[text.size() - suffix] == '\n')) {
    --suffix;
  }
  const auto from = EditPosition(old, prefix, n.richEdit);
  const auto to = EditPosition(old, old.size() - suffix, n.richEdit);
  if (!from || !to || !EditPosition(text, text.size(), n.richEdit)) return false;
  const std::string middle = text.substr(prefix, text.size() - suffix - prefix);
  DWORD selStart = 0, selEnd = 0;
  SendMessageA(n.hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
               reinterpret_cast<LPARAM>(&selEnd));
  SendMessageA(n.hwnd, EM_SETSEL, static_cast<WPARAM>(*from), static_cast<LPARAM>(*to));
  SendMessageA(n.hwnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(middle.c_str()));
  // The window must now hold exactly `text`: its length says so cheaply.
  if (static_cast<std::size_t>(GetWindowTextLengthA(n.hwnd)) != text.size()) return false;
  // The caret goes back where it was when it lay before the change, else to the end.
  if (selEnd <= *from) {
    SendMessageA(n.hwnd, EM_SETSEL, selStart, selEnd);
  } else {
    const auto end = EditPosition(text, text.size(), n.richEdit);
    SendMessageA(n.hwnd, EM_SETSEL, static_cast<WPARAM>(*end), static_cast<LPARAM>(*end));
  }
  return true;
}

void Shell::ApplyRegion(Node& n) {
  // A bevel is only its frame: what lies inside it stays visible and touchable.
  const int w = n.placed.right - n.placed.left;
  const int h = n.placed.bottom - n.placed.top;
  constexpr int kFrame = 2;
  HRGN region = CreateRectRgn(0, 0, w, h);
  if (w > 2 * kFrame && h > 2 * kFrame) {
    HRGN inner = CreateRectRgn(kFrame, kFrame, w - kFrame, h - kFrame);
    CombineRgn(region, region, inner, RGN_DIFF);
    DeleteObject(inner);
  }
  SetWindowRgn(n.hwnd, region, TRUE);  // the window owns the region from now on
}

void Shell::UpdateTimer(Node& n) {
  const Control& c = *n.control;
  if (!n.timerWindow) {
    if (Form* form = n.control->OwnerForm()) n.timerWindow = WindowOf(*form);
    if (!n.timerWindow) return;
  }
  if (n.timerRunning) KillTimer(n.timerWindow, n.timerId);
  n.timerRunning = false;
  // As in the form library, changing the interval or re-enabling starts the period afresh.
  if (c.Enabled() && c.Interval() > 0) {
    n.timerRunning = SetTimer(n.timerWindow, n.timerId, c.Interval(), nullptr) != 0;
  }
}

void Shell::InvalidateOverlays(const Control& control) {
  const Control* parent = control.Parent();
  if (!parent) return;
  bool after = false;
  for (auto& sibling : parent->Children()) {
    if (sibling.get() == &control) {
      after = true;
      continue;
    }
    if (after && IsSeeThrough(sibling->GetKind()) && sibling->shellHandle && sibling->Visible() &&
        Intersects(*sibling, control)) {
      InvalidateRect(WindowOf(*sibling), nullptr, FALSE);
    }
  }
}

void Shell::FlushBounds() { held_.Flush(); }

}  // namespace tastiera::win32
