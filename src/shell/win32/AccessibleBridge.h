#pragma once
// Assistive technology's side of the shell (ShellAccessible.cpp): which controls of a window
// are its elements and what each is (name, role, state, value, place), the object every window
// of ours answers WM_GETOBJECT with, the default action run as a touch, and the events that
// tell what changed (AccessibleEvents). It owns what only it uses: COM, started at the first
// question, and the events' memory of what was told; the shell's nodes and its activation step
// it asks the shell for.
#include <cstddef>
#include <string>
#include <vector>

#include "forms/Control.h"
#include "platform/win32/WinApi.h"
#include "shell/win32/AccessibleEvents.h"

struct IDispatch;

namespace tastiera::win32 {

class Shell;
struct ShellNode;

class AccessibleBridge {
 public:
  explicit AccessibleBridge(Shell& shell) : shell_(shell), events_(shell, *this) {}
  AccessibleBridge(const AccessibleBridge&) = delete;
  AccessibleBridge& operator=(const AccessibleBridge&) = delete;

  struct Element {
    ShellNode* node = nullptr;
    int row = -1;  // a list's row; -1: the control itself
  };
  // What assistive technology is told of an element, in screen pixels; role and state are
  // oleacc's ROLE_SYSTEM_ and STATE_SYSTEM_ values.
  struct Facts {
    std::wstring name, value, description;
    long role = 0;
    long state = 0;
    RECT rect{};
    bool pressable = false;  // its default action presses it
  };

  // WM_GETOBJECT and the default action's own message; true when handled.
  bool Handle(ShellNode& n, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // The window's elements, numbered from 1: a list's rows are counted, not listed.
  std::vector<Element> ChildrenOf(ShellNode& window);
  std::size_t CountOf(ShellNode& window);
  bool ChildAt(ShellNode& window, long id, Element* e);
  // placed false: what a change is compared by (AccessibleEvents), without the rectangle and
  // what is worked out from it (off the screen), nor a memo's or an edit's text (the whole of
  // a document, perhaps).
  Facts FactsOf(const Element& e, bool placed = true);
  Facts FactsOfWindow(ShellNode& window, bool placed = true);
  // Which object tells about the control in an event: the window whose object lists it and
  // its child id there (CHILDID_SELF for a window's own control), and the element. False for
  // a control no client sees on its own (a container, a strip inside a key).
  bool SourceOf(ShellNode& n, HWND* window, long* child, Element* e);
  IDispatch* ObjectOf(ShellNode& n);
  IDispatch* ParentOf(ShellNode& window);

  AccessibleEvents& Events() { return events_; }

 private:
  void Collect(forms::Control& c, std::vector<Element>& out);
  RECT ScreenRectOf(ShellNode& n);
  bool SeenOnScreen(ShellNode& n, const RECT& r);
  bool PressedWithin(const forms::Control& c) const;
  void RunAction(ShellNode& window, WPARAM wParam, LPARAM lParam);

  Shell& shell_;
  // COM is started at the first question.
  bool comTried_ = false;
  bool comReady_ = false;
  AccessibleEvents events_;
};

}  // namespace tastiera::win32
