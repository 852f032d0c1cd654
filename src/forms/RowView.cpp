#include "forms/RowView.h"

#include <algorithm>
#include <cstdlib>

namespace tastiera::forms {

int RowView::VisibleRows() const { return std::max(1, viewHeight_ / rowHeight_); }

bool RowView::ScrollTo(long long top, std::size_t count) {
  const long long last = static_cast<long long>(count) - VisibleRows();
  top = std::max(0LL, std::min(top, last));
  if (top == top_) return false;
  top_ = top;
  return true;
}

int RowView::RowAt(int y, std::size_t count) const {
  if (y < 0) return -1;
  const long long row = top_ + y / rowHeight_;
  return row < static_cast<long long>(count) ? static_cast<int>(row) : -1;
}

long long RowView::Requested(ScrollRequest request, long long to, std::size_t count) const {
  const long long page = VisibleRows();
  switch (request) {
    case ScrollRequest::kLineUp:
      return top_ - 1;
    case ScrollRequest::kLineDown:
      return top_ + 1;
    case ScrollRequest::kPageUp:
      return top_ - page;
    case ScrollRequest::kPageDown:
      return top_ + page;
    case ScrollRequest::kTop:
      return 0;
    case ScrollRequest::kBottom:
      return static_cast<long long>(count);
    case ScrollRequest::kTo:
      return to;
    case ScrollRequest::kNone:
      break;
  }
  return top_;
}

long long RowView::MovedByKey(RowKey key, long long at, long long page, long long last) {
  switch (key) {
    case RowKey::kUp:
      return at - 1;
    case RowKey::kDown:
      return at + 1;
    case RowKey::kPageUp:
      return at - page;
    case RowKey::kPageDown:
      return at + page;
    case RowKey::kHome:
      return 0;
    case RowKey::kEnd:
      return last;
  }
  return at;
}

long long RowView::TopShowing(long long index) const {
  const int visible = VisibleRows();
  if (index < top_) return index;
  if (index >= top_ + visible) return index - visible + 1;
  return top_;
}

bool RowView::RowsChanged(std::size_t before, std::size_t count, bool memo, bool onlyAdded) {
  const int visible = VisibleRows();
  const long long shownBefore = static_cast<long long>(before);
  const bool followEnd = memo && before > 0 && top_ + visible >= shownBefore;
  // Lines only added after the ones shown, below the view (a word learned while the list shows
  // its start): nothing on the screen changes.
  const bool addedBelowView =
      memo && onlyAdded && count >= before && !followEnd && shownBefore >= top_ + visible;
  if (followEnd) top_ = static_cast<long long>(count) - visible;
  top_ = std::max(0LL, std::min(top_, static_cast<long long>(count) - visible));
  return !addedBelowView;
}

void RowView::FingerDown(int y, std::size_t count) {
  dragging_ = false;
  dragY_ = y;
  dragTop_ = top_;
  downRow_ = RowAt(y, count);
}

std::optional<long long> RowView::FingerMoved(int y, int threshold) {
  if (!dragging_ && std::abs(y - dragY_) > threshold) dragging_ = true;
  if (!dragging_) return std::nullopt;
  return dragTop_ - (y - dragY_) / rowHeight_;
}

RowView::Lift RowView::FingerUp() {
  const Lift lift{dragging_, downRow_};
  dragging_ = false;
  downRow_ = -1;
  return lift;
}

}  // namespace tastiera::forms
