#pragma once
// The rows of a memo or a list box as they are shown: which row is at the top, how many fit,
// which row a point is on, and where a scroll-bar request, a navigation key, the wheel or a
// finger dragging the rows takes the top. Only the visible rows are painted, so a list of a
// hundred thousand words scrolls as fast as one of ten. Portable and tested natively; the
// Win32 shell keeps one per memo and list, tells it the row height and the view's height, and
// draws the scroll bar and the rows from it.
#include <cstddef>
#include <optional>

namespace tastiera::forms {

// A scroll bar's request (the system's SB_ codes).
enum class ScrollRequest { kLineUp, kLineDown, kPageUp, kPageDown, kTop, kBottom, kTo, kNone };
// A navigation key on the rows.
enum class RowKey { kUp, kDown, kPageUp, kPageDown, kHome, kEnd };

class RowView {
 public:
  long long Top() const { return top_; }
  int RowHeight() const { return rowHeight_; }
  void SetRowHeight(int pixels) { rowHeight_ = pixels > 0 ? pixels : 1; }
  void SetViewHeight(int pixels) { viewHeight_ = pixels > 0 ? pixels : 0; }
  // Whole rows that fit the view; at least one.
  int VisibleRows() const;
  // The top row kept so that the view is full where the rows allow (at most count - visible,
  // at least 0). True when it moved.
  bool ScrollTo(long long top, std::size_t count);
  // The row `y` pixels below the view's top edge; -1 above it or below the last row.
  int RowAt(int y, std::size_t count) const;
  // Where a scroll-bar request takes the top (kTo: to `to`, the thumb's 32-bit position).
  long long Requested(ScrollRequest request, long long to, std::size_t count) const;
  // Where a navigation key takes a position (a list's chosen row, a memo's top row) from `at`:
  // a row, a page, to the start or to `last`.
  static long long MovedByKey(RowKey key, long long at, long long page, long long last);
  // The top that shows row `index`, the view moved as little as it can; the top itself when
  // it already shows.
  long long TopShowing(long long index) const;
  // The rows became `count` (`before` shown until now): a memo that showed its last row keeps
  // showing it as rows are added; otherwise the top stays where it can. True when the rows on
  // the screen may differ (false only for a memo's rows added below the view, unreplaced).
  bool RowsChanged(std::size_t before, std::size_t count, bool memo, bool onlyAdded);

  // A finger on the rows. Down at `y`: the row it landed on is remembered. A move further than
  // `threshold` pixels (either way) starts a drag, and from then on the rows follow the finger
  // a whole row at a time: Moved answers the top to scroll to. The lift answers whether it
  // dragged and the row it landed on, so that only a tap on one row picks it.
  void FingerDown(int y, std::size_t count);
  std::optional<long long> FingerMoved(int y, int threshold);
  struct Lift {
    bool dragged = false;
    int downRow = -1;
  };
  Lift FingerUp();
  bool Dragging() const { return dragging_; }

 private:
  long long top_ = 0;
  int rowHeight_ = 16;
  int viewHeight_ = 0;
  bool dragging_ = false;
  int dragY_ = 0;
  long long dragTop_ = 0;
  int downRow_ = -1;
};

}  // namespace tastiera::forms
