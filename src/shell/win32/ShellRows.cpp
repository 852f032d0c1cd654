// Memos and list boxes: virtual rows (only the visible ones are painted) scrolled by rows,
// by the scroll bar, the wheel, the keys or a finger dragging them.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "shell/win32/Shell.h"

namespace tastiera::win32 {

using forms::Change;
using forms::Control;
using forms::Form;
using forms::Kind;
using forms::MouseButton;

namespace {

std::string JoinedLines(const Control& c) {
  std::string text;
  for (const std::string& line : c.Lines()) {
    if (!text.empty()) text += "\r\n";
    text += line;
  }
  return text;
}

// A memo's text is its lines, as a multi-line edit would give them (WM_GETTEXT,
// WM_GETTEXTLENGTH).
LRESULT MemoText(const Control& memo, UINT msg, WPARAM wParam, LPARAM lParam) {
  const std::string text = JoinedLines(memo);
  if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
  if (wParam == 0 || !lParam) return 0;
  const std::size_t n2 = std::min<std::size_t>(text.size(), wParam - 1);
  memcpy(reinterpret_cast<char*>(lParam), text.data(), n2);
  reinterpret_cast<char*>(lParam)[n2] = '\0';
  return static_cast<LRESULT>(n2);
}

// The list answers the standard list-box queries, so assistive technology and the test robot
// can read it and find an item's place; empty for any other message.
std::optional<LRESULT> ListQuery(const ShellNode& n, UINT msg, WPARAM wParam, LPARAM lParam) {
  const auto& items = n.control->Items();
  switch (msg) {
    case LB_GETCOUNT:
      return static_cast<LRESULT>(items.size());
    case LB_GETCURSEL:
      return n.control->ItemIndex();
    case LB_GETTOPINDEX:
      return static_cast<LRESULT>(n.view.Top());
    case LB_GETITEMHEIGHT:
      return n.view.RowHeight();
    case LB_GETTEXTLEN:
      return wParam < items.size() ? static_cast<LRESULT>(items[wParam].size()) : LB_ERR;
    case LB_GETTEXT:
      if (wParam >= items.size() || !lParam) return LB_ERR;
      memcpy(reinterpret_cast<char*>(lParam), items[wParam].c_str(), items[wParam].size() + 1);
      return static_cast<LRESULT>(items[wParam].size());
    default:
      return std::nullopt;
  }
}

// The rows' navigation key for a virtual key; empty for any other.
std::optional<forms::RowKey> RowKeyOf(WPARAM key) {
  switch (key) {
    case VK_UP:
      return forms::RowKey::kUp;
    case VK_DOWN:
      return forms::RowKey::kDown;
    case VK_PRIOR:
      return forms::RowKey::kPageUp;
    case VK_NEXT:
      return forms::RowKey::kPageDown;
    case VK_HOME:
      return forms::RowKey::kHome;
    case VK_END:
      return forms::RowKey::kEnd;
    default:
      return std::nullopt;
  }
}

forms::ScrollRequest RequestOf(WORD request) {
  switch (request) {
    case SB_LINEUP:
      return forms::ScrollRequest::kLineUp;
    case SB_LINEDOWN:
      return forms::ScrollRequest::kLineDown;
    case SB_PAGEUP:
      return forms::ScrollRequest::kPageUp;
    case SB_PAGEDOWN:
      return forms::ScrollRequest::kPageDown;
    case SB_TOP:
      return forms::ScrollRequest::kTop;
    case SB_BOTTOM:
      return forms::ScrollRequest::kBottom;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      return forms::ScrollRequest::kTo;
    default:
      return forms::ScrollRequest::kNone;
  }
}

}  // namespace

std::optional<LRESULT> Shell::HandleRowsMessage(Node& n, UINT msg, WPARAM wParam, LPARAM lParam) {
  const Kind kind = n.control->GetKind();
  if (kind == Kind::kMemo && (msg == WM_GETTEXT || msg == WM_GETTEXTLENGTH)) {
    return MemoText(*n.control, msg, wParam, lParam);
  }
  if (kind == Kind::kListBox) {
    if (const std::optional<LRESULT> answer = ListQuery(n, msg, wParam, lParam)) return answer;
  }
  if (!HasRows(kind)) return std::nullopt;
  switch (msg) {
    case WM_VSCROLL:
      ScrollBarMoved(n, LOWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL: {
      const int notches = static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA;
      ScrollTo(n, n.view.Top() - 3LL * notches);
      return 0;
    }
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      RowsKeyDown(n, wParam);
      return 0;
    default:
      return std::nullopt;
  }
}

void Shell::ScrollBarMoved(Node& n, WORD request) {
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  GetScrollInfo(n.hwnd, SB_VERT, &si);
  // The thumb's position from the bar itself: 32 bits, unlike wParam.
  ScrollTo(n, Rows(n).Requested(RequestOf(request), si.nTrackPos, RowCount(n)));
}

void Shell::RowsKeyDown(Node& n, WPARAM wParam) {
  const std::optional<forms::RowKey> key = RowKeyOf(wParam);
  if (!key) return;
  const forms::RowView& view = Rows(n);
  const long long page = std::max(1, view.VisibleRows() - 1);
  const long long rows = static_cast<long long>(RowCount(n));
  if (n.control->GetKind() == Kind::kListBox) {
    // The keys move the chosen row, to the last one at most.
    const long long index =
        forms::RowView::MovedByKey(*key, n.control->ItemIndex(), page, rows - 1);
    SelectRow(n, std::max(0LL, index));
  } else {
    ScrollTo(n, forms::RowView::MovedByKey(*key, view.Top(), page, rows));
  }
}

std::size_t Shell::RowCount(const Node& n) const {
  return n.control->GetKind() == Kind::kMemo ? n.control->Lines().size()
                                             : n.control->Items().size();
}

forms::RowView& Shell::Rows(Node& n) {
  RECT client{};
  GetClientRect(n.hwnd, &client);
  n.view.SetViewHeight(static_cast<int>(client.bottom));
  return n.view;
}

void Shell::MeasureRows(Node& n) {
  HDC dc = GetDC(n.hwnd);
  HGDIOBJ old = SelectObject(dc, painter_.FontFor(n.control->GetFont()));
  TEXTMETRICA tm;
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(n.hwnd, dc);
  int height = tm.tmHeight + tm.tmExternalLeading;
  // List items are touched with a finger: give them room.
  if (n.control->GetKind() == Kind::kListBox)
    height += std::max(4, static_cast<int>(tm.tmHeight / 2));
  n.view.SetRowHeight(height);
}

void Shell::UpdateScrollBar(Node& n) {
  const long long count = static_cast<long long>(RowCount(n));
  forms::RowView& view = Rows(n);
  const int visible = view.VisibleRows();
  view.ScrollTo(view.Top(), RowCount(n));
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = static_cast<int>(std::max(0LL, count - 1));
  si.nPage = static_cast<UINT>(visible);
  si.nPos = static_cast<int>(view.Top());
  // The system draws the bar again at once (about 6 ms under Wine, inside the space bar's
  // handler when a word is learned). Where its thumb keeps its pixels (a line added to a long
  // list) the new range is only stored, and so it is while the window is hidden: the bar is
  // drawn from it at the next paint.
  RECT client;
  GetClientRect(n.hwnd, &client);
  const int arrow = GetSystemMetrics(SM_CYVSCROLL);
  const int track = std::max(0, static_cast<int>(client.bottom) - 2 * arrow);
  const bool scrolls = count > visible;
  int thumbSize = 0;
  int thumbTop = 0;
  if (scrolls && track > 0) {
    const long long byPage = track * static_cast<long long>(visible) / count;
    thumbSize = std::min(track, std::max(GetSystemMetrics(SM_CYVTHUMB) / 2,
                                         static_cast<int>(byPage)));
    thumbTop =
        static_cast<int>((track - thumbSize) * view.Top() / std::max(1LL, count - visible));
  }
  const bool sameLook = n.scrolls == scrolls && n.thumbSize == thumbSize && n.thumbTop == thumbTop;
  const bool shown = IsWindowVisible(n.hwnd) != FALSE;
  const bool redraw = shown && !sameLook;
  SetScrollInfo(n.hwnd, SB_VERT, &si, redraw ? TRUE : FALSE);
  if (redraw || !shown) {
    n.scrolls = scrolls;
    n.thumbSize = thumbSize;
    n.thumbTop = thumbTop;
  }
}

void Shell::ScrollTo(Node& n, long long top) {
  forms::RowView& view = Rows(n);
  if (!view.ScrollTo(top, RowCount(n))) return;
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_POS;
  si.nPos = static_cast<int>(view.Top());
  SetScrollInfo(n.hwnd, SB_VERT, &si, TRUE);
  n.thumbTop = -1;  // drawn by the system: the next range is drawn in full
  InvalidateRect(n.hwnd, nullptr, FALSE);
}

void Shell::SelectRow(Node& n, long long row) {
  const long long count = static_cast<long long>(RowCount(n));
  if (count == 0) return;
  row = std::min(row, count - 1);
  Control& c = *n.control;
  if (row == c.ItemIndex()) return;
  Guard([&] { c.SetItemIndex(static_cast<int>(row)); });
  if (c.onClick) {
    auto handler = c.onClick;
    Guard([&] { handler(); });
  }
}

}  // namespace tastiera::win32
