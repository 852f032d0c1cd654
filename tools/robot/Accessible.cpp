// The robot's accessibility probe (Accessible.h): walks a window's accessible objects the way
// assistive technology does, through oleacc, across processes.
#include "Accessible.h"

#include <ole2.h>
#include <oleacc.h>

#include <cstdio>
#include <functional>


namespace robot_access {

namespace {

// IID_IAccessible of MinGW's import library names oleacc's export, not the identifier itself:
// the interface's own __uuidof is used throughout.
const IID& IidAccessible() { return __uuidof(IAccessible); }

bool ComReady() {
  static const bool ready = [] {
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    return SUCCEEDED(hr) || hr == RPC_E_CHANGED_MODE;
  }();
  return ready;
}

std::string Utf8(const wchar_t* text, int length = -1) {
  if (!text) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, &out[0], n, nullptr, nullptr);
  if (length < 0 && !out.empty() && out.back() == '\0') out.pop_back();
  return out;
}

// Holds one reference.
class Ref {
 public:
  Ref() = default;
  explicit Ref(IAccessible* p) : p_(p) {}
  Ref(const Ref& o) : p_(o.p_) {
    if (p_) p_->AddRef();
  }
  Ref& operator=(const Ref& o) {
    if (o.p_) o.p_->AddRef();
    if (p_) p_->Release();
    p_ = o.p_;
    return *this;
  }
  ~Ref() {
    if (p_) p_->Release();
  }
  IAccessible* get() const { return p_; }
  IAccessible* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  IAccessible* p_ = nullptr;
};

VARIANT ChildId(long id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

std::string Text(IAccessible* acc, long id,
                 HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
  BSTR b = nullptr;
  const HRESULT hr = (acc->*get)(ChildId(id), &b);
  std::string text =
      SUCCEEDED(hr) && b ? Utf8(b, static_cast<int>(SysStringLen(b))) : std::string();
  SysFreeString(b);
  return text;
}

// Name, role, state and place; with `everything`, value, default action and description too.
Item Describe(IAccessible* acc, long id, int depth, bool everything = true) {
  Item item;
  item.depth = depth;
  item.name = Text(acc, id, &IAccessible::get_accName);
  if (everything) {
    item.value = Text(acc, id, &IAccessible::get_accValue);
    item.defaultAction = Text(acc, id, &IAccessible::get_accDefaultAction);
    item.description = Text(acc, id, &IAccessible::get_accDescription);
  }
  VARIANT v;
  VariantInit(&v);
  if (SUCCEEDED(acc->get_accRole(ChildId(id), &v)) && v.vt == VT_I4) item.role = v.lVal;
  VariantClear(&v);
  if (SUCCEEDED(acc->get_accState(ChildId(id), &v)) && v.vt == VT_I4) item.state = v.lVal;
  VariantClear(&v);
  long x = 0, y = 0, w = 0, h = 0;
  if (SUCCEEDED(acc->accLocation(&x, &y, &w, &h, ChildId(id))))
    item.rect = RECT{x, y, x + w, y + h};
  return item;
}

// Calls `visit` for every object and element below `acc`, depth first, with the object and
// child id to ask about it; stops when it returns true. Each question is a call into the other
// process: the visitor asks only what it needs.
using Visitor = std::function<bool(const Ref& acc, long id, int depth)>;

bool Walk(const Ref& acc, int depth, const Visitor& visit) {
  if (depth > 8) return false;  // a loop in someone's tree
  long count = 0;
  if (FAILED(acc->get_accChildCount(&count)) || count <= 0) return false;
  std::vector<VARIANT> children(static_cast<std::size_t>(count));
  long got = 0;
  if (FAILED(AccessibleChildren(acc.get(), 0, count, children.data(), &got))) return false;
  bool stop = false;
  for (long i = 0; i < got; ++i) {
    VARIANT& v = children[static_cast<std::size_t>(i)];
    if (!stop && v.vt == VT_I4) {
      stop = visit(acc, v.lVal, depth);
    } else if (!stop && v.vt == VT_DISPATCH && v.pdispVal) {
      IAccessible* child = nullptr;
      if (SUCCEEDED(
              v.pdispVal->QueryInterface(IidAccessible(), reinterpret_cast<void**>(&child)))) {
        Ref sub(child);
        stop = visit(sub, CHILDID_SELF, depth) || Walk(sub, depth + 1, visit);
      }
    }
    VariantClear(&v);
  }
  return stop;
}

std::string NameOf(const Ref& acc, long id) {
  return Text(acc.get(), id, &IAccessible::get_accName);
}

std::string Root(HWND window, Ref& root) {
  if (!ComReady()) return "COM does not start in the robot";
  IAccessible* acc = nullptr;
  const HRESULT hr = AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                                IidAccessible(), reinterpret_cast<void**>(&acc));
  if (FAILED(hr) || !acc) {
    char message[96];
    std::snprintf(message, sizeof message, "AccessibleObjectFromWindow failed (0x%08lx)",
                  static_cast<unsigned long>(hr));
    return message;
  }
  root = Ref(acc);
  return {};
}

std::string Names(const std::vector<Item>& items) {
  std::string names;
  for (const Item& item : items) {
    if (names.size() > 600) return names + ", ...";
    names += (names.empty() ? "\"" : ", \"") + item.name + "\"";
  }
  return names;
}

}  // namespace

std::string List(HWND window, std::vector<Item>& items, bool everything) {
  items.clear();
  Ref root;
  std::string problem = Root(window, root);
  if (!problem.empty()) return problem;
  Walk(root, 0, [&](const Ref& acc, long id, int depth) {
    items.push_back(Describe(acc.get(), id, depth, everything));
    return false;
  });
  return {};
}

std::string Describe(HWND window, Item& self) {
  Ref root;
  std::string problem = Root(window, root);
  if (!problem.empty()) return problem;
  self = Describe(root.get(), CHILDID_SELF, 0, false);
  return {};
}

std::string Find(HWND window, const std::string& name, Item& found) {
  Ref root;
  std::string problem = Root(window, root);
  if (!problem.empty()) return problem;
  std::vector<Item> seen;
  const bool ok = Walk(root, 0, [&](const Ref& acc, long id, int depth) {
    Item item;
    item.name = NameOf(acc, id);
    seen.push_back(item);
    if (item.name != name) return false;
    found = Describe(acc.get(), id, depth);
    return true;
  });
  return ok ? std::string()
            : "no accessible object named \"" + name + "\"; there are " + Names(seen);
}

std::string RoleText(long role) {
  char text[128] = "";
  if (GetRoleTextA(static_cast<DWORD>(role), text, sizeof text) == 0)
    std::snprintf(text, sizeof text, "role %ld", role);
  return text;
}

std::string StateText(long state) {
  std::string words;
  for (long bit = 1; bit != 0 && bit <= state; bit <<= 1) {
    if (!(state & bit)) continue;
    char text[128] = "";
    if (GetStateTextA(static_cast<DWORD>(bit), text, sizeof text) == 0)
      std::snprintf(text, sizeof text, "0x%lx", bit);
    words += (words.empty() ? "" : ", ") + std::string(text);
  }
  return words.empty() ? "normal" : words;
}

std::string Press(HWND window, const std::string& name) {
  Ref root;
  std::string problem = Root(window, root);
  if (!problem.empty()) return problem;
  HRESULT result = E_FAIL;
  bool found = false;
  std::vector<Item> seen;
  Walk(root, 0, [&](const Ref& acc, long id, int depth) {
    Item item;
    item.depth = depth;
    item.name = NameOf(acc, id);
    seen.push_back(item);
    if (item.name != name) return false;
    found = true;
    result = acc->accDoDefaultAction(ChildId(id));
    return true;
  });
  if (!found) return "no accessible object named \"" + name + "\"; there are " + Names(seen);
  if (FAILED(result)) {
    char message[160];
    std::snprintf(message, sizeof message, "the default action of \"%s\" failed (0x%08lx)",
                  name.c_str(), static_cast<unsigned long>(result));
    return message;
  }
  return {};
}

std::string HitTest(HWND window, POINT screen, Item& found) {
  Ref root;
  std::string problem = Root(window, root);
  if (!problem.empty()) return problem;
  Ref at = root;
  for (int depth = 0; depth < 8; ++depth) {
    VARIANT v;
    VariantInit(&v);
    const HRESULT hr = at->accHitTest(screen.x, screen.y, &v);
    if (FAILED(hr) || v.vt == VT_EMPTY) return "nothing accessible at that point";
    if (v.vt == VT_I4) {
      found = Describe(at.get(), v.lVal, depth);
      return {};
    }
    if (v.vt != VT_DISPATCH || !v.pdispVal) {
      VariantClear(&v);
      return "accHitTest answered with something else than an object or an element";
    }
    IAccessible* child = nullptr;
    const HRESULT qi =
        v.pdispVal->QueryInterface(IidAccessible(), reinterpret_cast<void**>(&child));
    VariantClear(&v);
    if (FAILED(qi) || !child) return "accHitTest answered with an object that is not accessible";
    at = Ref(child);
  }
  return "accHitTest goes deeper than eight objects";
}

std::string ExpectShown(HWND window, const std::string& name, const std::vector<Item>& items) {
  RECT frame;
  GetWindowRect(window, &frame);
  const Item* found = nullptr;
  int count = 0;
  for (const Item& item : items) {
    if (item.name != name) continue;
    if (!found) found = &item;
    ++count;
  }
  if (!found) return "no accessible object named \"" + name + "\"; there are " + Names(items);
  // A screen reader user cannot tell two keys of one name apart.
  if (count > 1) return std::to_string(count) + " accessible objects are named \"" + name + "\"";
  const RECT& r = found->rect;
  char where[160];
  std::snprintf(where, sizeof where, " (rect (%ld,%ld)-(%ld,%ld), window (%ld,%ld)-(%ld,%ld))",
                r.left, r.top, r.right, r.bottom, frame.left, frame.top, frame.right, frame.bottom);
  if (found->state & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN))
    return "\"" + name + "\" is " + StateText(found->state) + where;
  if (IsRectEmpty(&r)) return "\"" + name + "\" has no area" + where;
  if (r.left < frame.left || r.top < frame.top || r.right > frame.right || r.bottom > frame.bottom)
    return "\"" + name + "\" lies outside its window" + where;
  return {};
}

}  // namespace robot_access
