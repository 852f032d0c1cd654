// Windowless controls (Control::Windowless): placed in, drawn by and touched through the
// nearest window above them, shown hints as rectangles of it, and found by the robot through
// their form's answer to ControlQueryMessage().

#include <cstring>

#include "platform/win32/CtlName.h"
#include "platform/win32/DpiScale.h"
#include "shell/win32/Shell.h"
// After <windows.h>: the tooltips.
#include <commctrl.h>

namespace tastiera::win32 {

using forms::Change;
using forms::Control;
using forms::Form;
using forms::Kind;
using forms::MouseButton;

RECT Shell::WindowlessRect(const Node& n) const {
  // In the client area of the window that draws it, cut to the windowless controls holding it
  // (a window cuts its children the same way).
  RECT r = RECT{0, 0, 0, 0};
  const Control& c = *n.control;
  if (!c.Visible() || c.Width() <= 0 || c.Height() <= 0) return r;
  const int inset = c.Parent() ? c.Parent()->BorderWidth() : 0;
  r = dpi::ToScreen(RECT{c.Left() + inset, c.Top() + inset, c.Right() + inset, c.Bottom() + inset});
  const Node* parent = n.parentNode;
  if (parent && parent->windowless) {
    if (IsRectEmpty(&parent->placed)) return RECT{0, 0, 0, 0};
    OffsetRect(&r, parent->placed.left, parent->placed.top);
    IntersectRect(&r, &r, &parent->placed);
  }
  return r;
}

Shell::Node& Shell::HostOf(Node& n) {
  Node* host = &n;
  while (host->windowless && host->parentNode) host = host->parentNode;
  return *host;
}

bool Shell::CanBeWindowless(const Control& c) {
  // Only what is merely drawn: edits, lists and buttons need windows of their own.
  const Kind kind = c.GetKind();
  if (IsEditKind(kind) || HasRows(kind) || kind == Kind::kButton || kind == Kind::kForm)
    return false;
  for (const auto& child : c.Children()) {
    if (HasWindow(child->GetKind()) && !CanBeWindowless(*child)) return false;
  }
  return true;
}

void Shell::UpdateWindowless(Node& n) {
  // What it covered and what it covers now are painted again by the window that draws it;
  // what it holds moves with it.
  Node& host = HostOf(n);
  const RECT now = WindowlessRect(n);
  if (EqualRect(&now, &n.placed)) {
    if (!IsRectEmpty(&now)) InvalidateRect(host.hwnd, &now, FALSE);
    return;
  }
  if (!IsRectEmpty(&n.placed)) InvalidateRect(host.hwnd, &n.placed, FALSE);
  if (!IsRectEmpty(&now)) InvalidateRect(host.hwnd, &now, FALSE);
  n.placed = now;
  if (!n.hint.empty()) MoveWindowlessHint(n);
  for (const auto& child : n.control->Children()) {
    Node* c = FindNode(*child);
    if (c && c->windowless) UpdateWindowless(*c);
  }
}

Shell::Node* Shell::PartAt(Node& parent, POINT pt) {
  // The topmost windowless control there that takes the touch: a decoration without mouse
  // events lets it through to what lies beneath, as its window would.
  const auto& children = parent.control->Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    Node* child = FindNode(**it);
    if (!child || !child->windowless || !PtInRect(&child->placed, pt)) continue;
    if (Node* inner = PartAt(*child, pt)) return inner;
    if (!LetsMouseThrough(*child)) return child;
  }
  return nullptr;
}

bool Shell::EnabledWithin(const Node& part, const Node& window) {
  for (const Node* m = &part; m && m != &window; m = m->parentNode) {
    if (!m->control->Enabled()) return false;
  }
  return true;
}

TOOLINFOA Shell::HintTool(Node& n, Node& formNode) {
  TOOLINFOA tool = {};
  tool.cbSize = sizeof tool;
  if (n.windowless) {
    // A windowless control is a rectangle of the window that draws it.
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = HostOf(n).hwnd;
    tool.uId = reinterpret_cast<UINT_PTR>(&n);
    tool.rect = n.placed;
  } else {
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = formNode.hwnd;
    tool.uId = reinterpret_cast<UINT_PTR>(n.hwnd);
  }
  return tool;
}

void Shell::MoveWindowlessHint(Node& n) {
  Form* form = n.control->OwnerForm();
  Node* formNode = form ? FindNode(*form) : nullptr;
  if (!formNode || !formNode->tooltip) return;
  TOOLINFOA tool = HintTool(n, *formNode);
  SendMessageA(formNode->tooltip, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&tool));
}

LRESULT Shell::AnswerControlQuery(Form& form, WPARAM wParam, LPARAM lParam) {
  // Where a windowless control of this form is: its name comes as a global atom.
  char name[256] = {};
  if (GlobalGetAtomNameA(static_cast<ATOM>(wParam), name, sizeof name) == 0) return 0;
  Node* found = nullptr;
  std::vector<Control*> stack{&form};
  while (!stack.empty() && !found) {
    Control* c = stack.back();
    stack.pop_back();
    Node* node = FindNode(*c);
    if (node && node->windowless && _stricmp(c->Name().c_str(), name) == 0) found = node;
    for (const auto& child : c->Children()) stack.push_back(child.get());
  }
  if (!found) return 0;
  const RECT& r = found->placed;
  switch (lParam) {
    case kQueryHost:
      return reinterpret_cast<LRESULT>(HostOf(*found).hwnd);
    case kQueryOrigin:
      return MAKELONG(static_cast<WORD>(r.left), static_cast<WORD>(r.top));
    case kQuerySize:
      return MAKELONG(static_cast<WORD>(r.right - r.left), static_cast<WORD>(r.bottom - r.top));
    case kQueryVisible:
      for (Node* m = found; m->windowless; m = m->parentNode) {
        if (!m->control->Visible()) return 2;
      }
      return 1;
    case kQueryLabelLength:
      return static_cast<LRESULT>(found->control->Label().size()) + 1;
    default:
      break;
  }
  if ((lParam & 15) == kQueryLabelByte) {
    const std::string& label = found->control->Label();
    const auto index = static_cast<std::size_t>(lParam >> 4);
    return index < label.size() ? static_cast<unsigned char>(label[index]) + 1 : 0;
  }
  return 0;
}

}  // namespace tastiera::win32
