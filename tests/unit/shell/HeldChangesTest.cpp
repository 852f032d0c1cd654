// The window changes a press handler asks for wait until the press is over, each given once at
// its latest; an edit no one sees gets its text when it is shown or read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/win32/HeldChanges.h"

namespace tastiera::win32 {
namespace {

// A control as the model has it and as its window shows it.
struct Node {
  std::string name;
  int model = 0;  // bounds, text or rows: one number stands for each
  int shown = 0;  // what the window shows
  int index = 0;  // a list's item index, in the model
  int shownIndex = 0;
  bool seen = true;  // shown and not covered
  bool boundsPending = false;
  bool textPending = false;
  bool rowsPending = false;
  bool itemIndexPending = false;
};

// Windows that show the model as it is when a change reaches them, and log each change.
struct FakeWindows : HeldChanges<Node>::Windows {
  void Place(Node& n) override { Log("place", n, n.shown = n.model); }
  bool ShowsText(const Node& n) override { return n.seen; }
  void ApplyEditText(Node& n) override { Log("text", n, n.shown = n.model); }
  void ApplyRows(Node& n) override { Log("rows", n, n.shown = n.model); }
  void ApplyItemIndex(Node& n) override { Log("index", n, n.shownIndex = n.index); }
  void Log(const char* what, const Node& n, int value) {
    log.push_back(std::string(what) + " " + n.name + "=" + std::to_string(value));
  }
  std::vector<std::string> log;
};

class HeldChangesTest : public ::testing::Test {
 protected:
  FakeWindows windows;
  HeldChanges<Node> held{windows};
};

using Changer = void (*)(HeldChanges<Node>&, Node&);
struct Kind {
  const char* name;
  Changer change;
};

const Kind kKinds[] = {
    {"a move", [](HeldChanges<Node>& h, Node& n) { h.Moved(n); }},
    {"a shown edit's text", [](HeldChanges<Node>& h, Node& n) { h.TextChanged(n); }},
    {"a list's rows", [](HeldChanges<Node>& h, Node& n) { h.RowsChanged(n); }},
};

TEST_F(HeldChangesTest, DuringAPressEachChangeWaitsAndReachesTheWindowOnceAtItsLatest) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    windows.log.clear();
    Node key{"Key"};
    held.PressBegins();
    for (int value = 1; value <= 3; ++value) {
      key.model = value;
      kind.change(held, key);
    }
    EXPECT_TRUE(windows.log.empty()) << "nothing reaches the window while the handler runs";
    EXPECT_EQ(key.shown, 0);
    held.PressEnds();
    held.Flush();
    EXPECT_EQ(windows.log.size(), 1u) << "given once";
    EXPECT_EQ(key.shown, 3) << "at its latest";
    held.Flush();
    EXPECT_EQ(windows.log.size(), 1u) << "and not again";
  }
}

TEST_F(HeldChangesTest, OutsideAPressEachChangeReachesTheWindowAtOnce) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    Node key{"Key"};
    for (int value = 1; value <= 2; ++value) {
      key.model = value;
      kind.change(held, key);
      EXPECT_EQ(key.shown, value);
    }
  }
}

TEST_F(HeldChangesTest, TheEndOfAPressGivesTextsThenRowsWithTheirIndexThenMovesInTheirOrder) {
  Node strip{"Strip"}, face{"Face"}, search{"Search"}, list{"List"};
  held.PressBegins();
  strip.model = face.model = search.model = list.model = list.index = 1;
  held.Moved(strip);
  held.TextChanged(search);
  held.Moved(face);
  held.RowsChanged(list);
  held.ItemIndexChanged(list);
  held.Moved(strip);  // moved again: keeps its first place in the queue
  held.PressEnds();
  held.Flush();
  EXPECT_EQ(windows.log, (std::vector<std::string>{"text Search=1", "rows List=1", "index List=1",
                                                   "place Strip=1", "place Face=1"}));
}

TEST_F(HeldChangesTest, AnItemIndexWaitsOnlyForItsListsRows) {
  Node list{"List"};
  held.PressBegins();
  list.index = 4;
  held.ItemIndexChanged(list);
  EXPECT_EQ(list.shownIndex, 4) << "the list's rows do not wait: the selection moves at once";
  list.model = 9;
  held.RowsChanged(list);
  list.index = 5;
  held.ItemIndexChanged(list);
  EXPECT_EQ(list.shownIndex, 4) << "new rows wait, and the selection in them with them";
  held.PressEnds();
  held.Flush();
  EXPECT_EQ(list.shown, 9);
  EXPECT_EQ(list.shownIndex, 5);
}

TEST_F(HeldChangesTest, AChangeAskedForAfterANestedPressEndedWaitsForTheOuterOne) {
  // A handler lets the message loop run and another touch's press begins and ends inside it.
  Node key{"Key"}, other{"Other"};
  held.PressBegins();
  held.PressBegins();
  other.model = 1;
  held.Moved(other);
  held.PressEnds();
  held.Flush();
  EXPECT_EQ(other.shown, 1);
  key.model = 2;
  held.Moved(key);
  EXPECT_EQ(key.shown, 0);
  held.PressEnds();
  held.Flush();
  EXPECT_EQ(key.shown, 2);
}

TEST_F(HeldChangesTest, AnEditNoOneSeesGetsItsTextWhenShownOrRead) {
  Node mirror{"Mirror"}, hidden{"Hidden"};
  mirror.seen = hidden.seen = false;
  mirror.model = 1;
  hidden.model = 2;
  held.TextChanged(mirror);
  held.TextChanged(hidden);
  held.Flush();
  EXPECT_EQ(mirror.shown, 0) << "not seen: no text given, even outside a press";
  EXPECT_TRUE(held.HoldsTexts());

  mirror.seen = true;
  held.ShowTexts();
  EXPECT_EQ(mirror.shown, 1) << "shown: it gets its text";
  EXPECT_EQ(hidden.shown, 0);

  hidden.model = 3;
  held.TextChanged(hidden);
  held.TextNeeded(hidden);
  EXPECT_EQ(hidden.shown, 3) << "read: it gets its latest text, seen or not";
  EXPECT_FALSE(held.HoldsTexts());
  held.TextNeeded(hidden);
  EXPECT_EQ(windows.log.size(), 2u) << "an edit that waits for nothing is not set again";
}

TEST_F(HeldChangesTest, ForgottenChangesNeverReachTheWindows) {
  // The windows are destroyed while changes wait; the loop of the program's end flushes.
  Node key{"Key"}, list{"List"}, mirror{"Mirror"};
  mirror.seen = false;
  held.PressBegins();
  held.Moved(key);
  held.RowsChanged(list);
  held.ItemIndexChanged(list);
  held.TextChanged(mirror);
  held.Forget();
  held.PressEnds();
  mirror.seen = true;
  held.Flush();
  EXPECT_TRUE(windows.log.empty());
  EXPECT_FALSE(held.HoldsTexts());
  EXPECT_FALSE(key.boundsPending || list.rowsPending || list.itemIndexPending ||
               mirror.textPending);
}

}  // namespace
}  // namespace tastiera::win32
