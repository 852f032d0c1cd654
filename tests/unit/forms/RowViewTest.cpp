// The rows of a memo or a list as shown: a view of 10 rows of 20 pixels over 100 rows, unless
// a case says otherwise.
#include "forms/RowView.h"

#include <gtest/gtest.h>

namespace tastiera::forms {
namespace {

RowView View(long long top, std::size_t count = 100) {
  RowView v;
  v.SetRowHeight(20);
  v.SetViewHeight(200);
  v.ScrollTo(top, count);
  return v;
}

TEST(RowView, TheTopStaysWhereTheViewIsFull) {
  struct Case {
    long long wanted;
    std::size_t count;
    long long top;
  } const cases[] = {
      {-5, 100, 0},   // above the first row
      {50, 100, 50},  // anywhere between
      {95, 100, 90},  // past the last full view: the last ten rows show
      {3, 5, 0},      // fewer rows than the view holds
      {3, 0, 0},      // none
  };
  for (const Case& c : cases) {
    EXPECT_EQ(View(c.wanted, c.count).Top(), c.top) << c.wanted << " of " << c.count;
  }
  RowView v = View(50);
  EXPECT_FALSE(v.ScrollTo(50, 100)) << "nothing moved";
  EXPECT_TRUE(v.ScrollTo(51, 100));
}

TEST(RowView, AViewLowerThanARowStillShowsOne) {
  RowView v;
  v.SetRowHeight(20);
  v.SetViewHeight(7);
  EXPECT_EQ(v.VisibleRows(), 1);
  v.SetRowHeight(0);  // a font not measured yet
  v.SetViewHeight(200);
  EXPECT_EQ(v.VisibleRows(), 200);
}

TEST(RowView, ScrollBarRequestsFromTheMiddle) {
  const RowView v = View(50);
  struct Case {
    ScrollRequest request;
    long long top;
  } const cases[] = {
      {ScrollRequest::kLineUp, 49},   {ScrollRequest::kLineDown, 51},
      {ScrollRequest::kPageUp, 40},   {ScrollRequest::kPageDown, 60},
      {ScrollRequest::kTop, 0},       {ScrollRequest::kBottom, 100},
      {ScrollRequest::kTo, 70000},    {ScrollRequest::kNone, 50},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(v.Requested(c.request, 70000, 100), c.top) << static_cast<int>(c.request);
  }
  // Taken as far as the rows go.
  RowView bottom = View(50);
  bottom.ScrollTo(bottom.Requested(ScrollRequest::kBottom, 0, 100), 100);
  EXPECT_EQ(bottom.Top(), 90);
}

TEST(RowView, ThePointsOfTheRows) {
  const RowView v = View(50, 55);  // rows 45-54 show: the top kept where the view is full
  ASSERT_EQ(v.Top(), 45);
  EXPECT_EQ(v.RowAt(-1, 55), -1) << "above the view";
  EXPECT_EQ(v.RowAt(0, 55), 45);
  EXPECT_EQ(v.RowAt(19, 55), 45);
  EXPECT_EQ(v.RowAt(20, 55), 46);
  EXPECT_EQ(v.RowAt(199, 55), 54);
  EXPECT_EQ(v.RowAt(200, 55), -1) << "below the last row";
}

TEST(RowView, NavigationKeys) {
  struct Case {
    RowKey key;
    long long at;
  } const cases[] = {
      {RowKey::kUp, 19},     {RowKey::kDown, 21}, {RowKey::kPageUp, 11},
      {RowKey::kPageDown, 29}, {RowKey::kHome, 0},  {RowKey::kEnd, 99},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RowView::MovedByKey(c.key, 20, 9, 99), c.at) << static_cast<int>(c.key);
  }
}

TEST(RowView, AChosenRowIsScrolledIntoViewAsLittleAsItCan) {
  const RowView v = View(50);
  EXPECT_EQ(v.TopShowing(55), 50) << "already shown";
  EXPECT_EQ(v.TopShowing(49), 49) << "above: it becomes the top row";
  EXPECT_EQ(v.TopShowing(60), 51) << "below: it becomes the bottom row";
}

TEST(RowView, RowsReplacedOrAdded) {
  // A memo showing its last line follows the end as lines are added.
  RowView atEnd = View(90);
  EXPECT_TRUE(atEnd.RowsChanged(100, 105, true, true));
  EXPECT_EQ(atEnd.Top(), 95);
  // A memo showing its start: lines added below change nothing on the screen.
  RowView atStart = View(0);
  EXPECT_FALSE(atStart.RowsChanged(100, 105, true, true));
  EXPECT_EQ(atStart.Top(), 0);
  // Replaced lines show, wherever the view is.
  RowView replaced = View(0);
  EXPECT_TRUE(replaced.RowsChanged(100, 105, true, false));
  // A list that shrinks keeps its view full; a list never follows the end.
  RowView list = View(90);
  EXPECT_TRUE(list.RowsChanged(100, 20, false, true));
  EXPECT_EQ(list.Top(), 10);
  RowView growing = View(90);
  growing.RowsChanged(100, 150, false, true);
  EXPECT_EQ(growing.Top(), 90);
}

TEST(RowView, AFingerThatDragsScrollsAndPicksNothing) {
  RowView v = View(10);
  v.FingerDown(100, 100);  // on row 15
  EXPECT_FALSE(v.FingerMoved(95, 10)) << "a tremor within the threshold is still a tap";
  // Pushed up three rows: the rows follow the finger, later rows come into view.
  ASSERT_TRUE(v.FingerMoved(40, 10));
  EXPECT_EQ(*v.FingerMoved(40, 10), 13);
  // Back down past where it landed: earlier rows.
  EXPECT_EQ(*v.FingerMoved(160, 10), 7);
  const RowView::Lift lift = v.FingerUp();
  EXPECT_TRUE(lift.dragged);
  EXPECT_EQ(lift.downRow, 15);
  EXPECT_FALSE(v.Dragging());
}

TEST(RowView, AFingerThatStaysIsATapOnItsRow) {
  RowView v = View(10);
  v.FingerDown(45, 100);
  EXPECT_FALSE(v.FingerMoved(50, 10));
  const RowView::Lift lift = v.FingerUp();
  EXPECT_FALSE(lift.dragged);
  EXPECT_EQ(lift.downRow, 12);
  // Landing below the last row lands on none.
  RowView few = View(0, 3);
  few.FingerDown(100, 3);
  EXPECT_EQ(few.FingerUp().downRow, -1);
}

}  // namespace
}  // namespace tastiera::forms
