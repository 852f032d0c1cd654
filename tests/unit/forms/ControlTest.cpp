#include <gtest/gtest.h>

#include "forms/Control.h"
#include "forms/TextWrap.h"

namespace tastiera::forms {
namespace {

struct Recorder : IFormObserver {
  void OnChanged(Control& c, Change what) override { changes.push_back({c.Name(), what}); }
  std::vector<std::pair<std::string, Change>> changes;
};

TEST(Control, ScalingAKeyScalesItsChildrenAndFontsAndKeepsTheirAlignment) {
  Form form("F");
  Control& panel = form.Add(Kind::kPanel, "Pnl");
  panel.SetBorderWidth(1);
  panel.SetBounds(10, 20, 45, 46);
  panel.SetFont({"Tahoma", 9, clr::kNavy, false});
  Control& strip = panel.Add(Kind::kImage, "Mov");
  strip.SetBounds(0, 0, 43, 4);
  strip.SetAlign(Align::kBottom);
  Control& face = panel.Add(Kind::kImage, "Im");
  face.SetBounds(0, 0, 43, 40);
  face.SetAlign(Align::kBottom);
  EXPECT_EQ(face.Top(), 0);
  EXPECT_EQ(strip.Top(), 40);

  panel.ScaleBy(110, 100);
  EXPECT_EQ(panel.Left(), 11);
  EXPECT_EQ(panel.Top(), 22);
  EXPECT_EQ(panel.Width(), 50);   // 49.5 rounds to 50
  EXPECT_EQ(panel.Height(), 51);  // 50.6
  EXPECT_EQ(panel.GetFont().size, 10);
  EXPECT_EQ(face.Height(), 44);
  EXPECT_EQ(face.Bottom(), strip.Top()) << "the face still sits on the strip";
  EXPECT_EQ(strip.Bottom(), panel.ClientHeight());
}

TEST(Control, ABottomAnchoredImageGrowsUpwards) {
  Form form("F");
  Control& panel = form.Add(Kind::kPanel, "Pnl");
  panel.SetBounds(0, 0, 45, 49);
  Control& mirror = panel.Add(Kind::kImage, "Mir");
  mirror.SetAnchorBottom(true);
  mirror.SetBounds(0, 49, 45, 0);
  mirror.SetHeight(26);
  EXPECT_EQ(mirror.Top(), 23);
  EXPECT_EQ(mirror.Bottom(), 49);
}

TEST(Control, SettersReportChangesAndTextRunsTheChangeHandlerEveryTime) {
  Form form("F");
  Recorder rec;
  form.SetObserver(&rec);
  Control& edit = form.Add(Kind::kEdit, "Ed");
  int changes = 0;
  edit.onChange = [&] { ++changes; };
  edit.SetText("a");
  edit.SetText("a");
  EXPECT_EQ(changes, 2);
  edit.TextChangedByUser("a");  // the same text typed back: nothing new
  edit.TextChangedByUser("ab");
  EXPECT_EQ(changes, 3);
  rec.changes.clear();
  edit.SetColor(clr::kRed);
  edit.SetColor(clr::kRed);
  ASSERT_EQ(rec.changes.size(), 1u);
  EXPECT_EQ(rec.changes[0].second, Change::kLook);
}

TEST(Control, ListSelectionStaysInsideTheItems) {
  Form form("F");
  Control& list = form.Add(Kind::kListBox, "L");
  list.SetItems({"a", "b", "c"});
  list.SetItemIndex(2);
  list.DeleteItem(2);
  EXPECT_EQ(list.ItemIndex(), -1);
  list.SetItemIndex(7);
  EXPECT_EQ(list.ItemIndex(), -1);
  list.SetItemIndex(1);
  list.ClearItems();
  EXPECT_EQ(list.ItemIndex(), -1);
}

}  // namespace
}  // namespace tastiera::forms

namespace tastiera::forms {
namespace {

TEST(TextWrap, BreaksAtBlanksKeepsEmptyParagraphsAndCutsOverlongWords) {
  const std::vector<std::string> lines =
      WrapParagraphs({"uno due tre quattro", "", "abcdefghij", "ab cd"}, 8);
  EXPECT_EQ(lines, (std::vector<std::string>{"uno due", "tre", "quattro", "", "abcdefgh", "ij",
                                             "ab cd"}));
}

}  // namespace
}  // namespace tastiera::forms
