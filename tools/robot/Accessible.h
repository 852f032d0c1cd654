#pragma once
// The robot's accessibility probe: what a screen reader or a switch program finds of a window
// through the system's accessibility library (oleacc: AccessibleObjectFromWindow,
// AccessibleChildren, the IAccessible properties, accDoDefaultAction), from another process.
// Names are UTF-8. Every function returns an empty string on success, else what went wrong,
// so the robot's commands can retry them until a state comes.
#include <windows.h>

#include <string>
#include <vector>

namespace robot_access {

// One object or element below a window's client object, in the order a walk finds them.
struct Item {
  int depth = 0;  // 0: a child of the window's object, 1: a child of that child, ...
  std::string name;
  long role = 0;
  long state = 0;
  RECT rect{};  // on the screen
  std::string defaultAction;
  std::string value;
  std::string description;
};

// Every object and element below the client object of `window`; without `everything`, only
// their names, roles, states and places (fewer questions to the other process).
std::string List(HWND window, std::vector<Item>& items, bool everything = true);
// The client object of `window` itself.
std::string Describe(HWND window, Item& self);
// The first object or element named `name` below the client object of `window`.
std::string Find(HWND window, const std::string& name, Item& found);
// The role and state as words ("pulsante", "premuto, selezionato"), as the system names them.
std::string RoleText(long role);
std::string StateText(long state);
// Runs the default action of the element named `name` below `window`.
std::string Press(HWND window, const std::string& name);
// The element the object of `window` says lies at a screen point (accHitTest, followed into
// the objects it answers with).
std::string HitTest(HWND window, POINT screen, Item& found);
// The element named `name` is there, shown, with a rectangle on the screen inside `window`'s.
std::string ExpectShown(HWND window, const std::string& name, const std::vector<Item>& items);


}  // namespace robot_access
