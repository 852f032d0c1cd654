#pragma once
// While a press handler runs, holds back the window changes that would make the touch wait
// (moves, the texts of edits, the rows of lists and memos) and hands each to the windows once,
// at its latest, when the handler ends or lets the message loop run; an edit no one sees gets
// its text when it is shown or read.
//
// No window system here (it is tested natively): the windows are reached through Windows.
// Node is anything with the flags boundsPending, textPending, rowsPending and
// itemIndexPending (ShellNode); the flags say what waits for it.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace tastiera::win32 {

template <class Node>
class HeldChanges {
 public:
  // What is done to the windows when a change's time comes.
  class Windows {
   public:
    virtual ~Windows() = default;
    // The window (or the rectangle drawn for a windowless control) to the model's bounds.
    virtual void Place(Node& n) = 0;
    // The edit is on the screen, neither hidden nor covered: its text would be seen.
    virtual bool ShowsText(const Node& n) = 0;
    virtual void ApplyEditText(Node& n) = 0;
    virtual void ApplyRows(Node& n) = 0;
    virtual void ApplyItemIndex(Node& n) = 0;
  };

  explicit HeldChanges(Windows& windows) : windows_(windows) {}
  HeldChanges(const HeldChanges&) = delete;
  HeldChanges& operator=(const HeldChanges&) = delete;

  // A press handler runs between the two; a handler that lets the message loop run may see
  // another press begin and end inside it.
  void PressBegins() { ++presses_; }
  void PressEnds() { --presses_; }
  bool InPress() const { return presses_ > 0; }

  // The control's bounds changed: placed now (true), or once the press is over (false). The
  // touch reaches the editor first, the key sinks after.
  bool Moved(Node& n) {
    if (!InPress()) {
      windows_.Place(n);
      return true;
    }
    if (!n.boundsPending) {
      n.boundsPending = true;
      bounds_.push_back(&n);
    }
    return false;
  }

  // An edit's text changed. A hidden or covered edit (a text mirror, an edit of a hidden
  // form) gets it when it is shown or read: a long text given to a window no one sees costs
  // its layout for nothing. During a press a shown edit gets only its last text (the
  // dictionary sets its search box once per letter of the word).
  void TextChanged(Node& n) {
    if (!InPress() && windows_.ShowsText(n)) {
      windows_.ApplyEditText(n);
    } else if (!n.textPending) {
      n.textPending = true;
      texts_.push_back(&n);
    }
  }

  // A memo's lines or a list's items changed: during a press the list shows only its last
  // items (the dictionary lists the completions once per letter of the word).
  void RowsChanged(Node& n) {
    if (InPress()) {
      HoldRows(n);
    } else {
      windows_.ApplyRows(n);
    }
  }

  // A list's item index changed: it waits for the list's rows when they wait.
  void ItemIndexChanged(Node& n) {
    if (n.rowsPending) {
      n.itemIndexPending = true;
    } else {
      windows_.ApplyItemIndex(n);
    }
  }

  bool HoldsTexts() const { return !texts_.empty(); }

  // The edits now seen get the text they wait for.
  void ShowTexts() {
    for (std::size_t i = 0; i < texts_.size();) {
      Node& n = *texts_[i];
      if (!windows_.ShowsText(n)) {
        ++i;
        continue;
      }
      texts_.erase(texts_.begin() + static_cast<std::ptrdiff_t>(i));
      n.textPending = false;
      windows_.ApplyEditText(n);
    }
  }

  // Someone reads the edit: it gets its text now, seen or not.
  void TextNeeded(Node& n) {
    if (!n.textPending) return;
    texts_.erase(std::find(texts_.begin(), texts_.end(), &n));
    n.textPending = false;
    windows_.ApplyEditText(n);
  }

  // The press is over (or lets the loop run): texts of the edits seen, rows with their item
  // index, then the moves, each in the order first asked for.
  void Flush() {
    ShowTexts();
    std::vector<Node*> rows;
    rows.swap(rows_);
    for (Node* n : rows) {
      n->rowsPending = false;
      windows_.ApplyRows(*n);
      if (n->itemIndexPending) windows_.ApplyItemIndex(*n);
      n->itemIndexPending = false;
    }
    std::vector<Node*> bounds;
    bounds.swap(bounds_);
    for (Node* n : bounds) {
      n->boundsPending = false;
      windows_.Place(*n);
    }
  }

  // The nodes are going away: nothing held is handed on any more.
  void Forget() {
    for (Node* n : texts_) n->textPending = false;
    for (Node* n : rows_) n->rowsPending = n->itemIndexPending = false;
    for (Node* n : bounds_) n->boundsPending = false;
    texts_.clear();
    rows_.clear();
    bounds_.clear();
  }

 private:
  void HoldRows(Node& n) {
    if (n.rowsPending) return;
    n.rowsPending = true;
    rows_.push_back(&n);
  }

  Windows& windows_;
  int presses_ = 0;
  std::vector<Node*> texts_;   // edits whose window lags the model's text
  std::vector<Node*> rows_;    // memos and lists whose rows lag the model
  std::vector<Node*> bounds_;  // moves asked for during a press
};

}  // namespace tastiera::win32
