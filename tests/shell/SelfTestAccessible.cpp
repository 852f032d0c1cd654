// Shell self-test. Assistive technology: the objects the windows answer WM_GETOBJECT with, as
// the system's accessibility library hands them to a client (in this process; the scenario
// tests/e2e/accessible.scn asks from another).
#include <ole2.h>
#include <oleacc.h>

#include <algorithm>

#include "SelfTest.h"
#include "platform/win32/CtlName.h"

namespace shelldemo {

namespace {

std::string Narrow(const std::wstring& w) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string out(static_cast<std::size_t>(std::max(0, n)), '\0');
  if (n > 0)
    WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), &out[0], n, nullptr,
                        nullptr);
  return out;
}

VARIANT Id(long id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

// An object and one of its children (CHILDID_SELF: the object itself).
struct Element {
  IAccessible* acc = nullptr;
  long id = CHILDID_SELF;

  std::wstring Name() const {
    BSTR b = nullptr;
    if (!acc || FAILED(acc->get_accName(Id(id), &b)) || !b) return L"";
    std::wstring name(b, SysStringLen(b));
    SysFreeString(b);
    return name;
  }
  long Role() const {
    VARIANT v;
    VariantInit(&v);
    return acc && SUCCEEDED(acc->get_accRole(Id(id), &v)) && v.vt == VT_I4 ? v.lVal : -1;
  }
  long State() const {
    VARIANT v;
    VariantInit(&v);
    return acc && SUCCEEDED(acc->get_accState(Id(id), &v)) && v.vt == VT_I4 ? v.lVal : -1;
  }
  RECT Rect() const {
    long x = 0, y = 0, w = 0, h = 0;
    if (acc) acc->accLocation(&x, &y, &w, &h, Id(id));
    return RECT{x, y, x + w, y + h};
  }
};

IAccessible* ObjectOf(HWND hwnd) {
  IAccessible* acc = nullptr;
  AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                             reinterpret_cast<void**>(&acc));
  return acc;
}

// A child as a VARIANT answer names it: an element of `parent`, or an object of its own.
Element FromVariant(IAccessible* parent, VARIANT& v) {
  Element e;
  if (v.vt == VT_I4) {
    e.acc = parent;
    e.id = v.lVal;
  } else if (v.vt == VT_DISPATCH && v.pdispVal) {
    v.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&e.acc));
  }
  return e;
}

std::vector<Element> ChildrenOf(IAccessible* acc) {
  std::vector<Element> out;
  long count = 0;
  if (!acc || FAILED(acc->get_accChildCount(&count)) || count <= 0) return out;
  std::vector<VARIANT> children(static_cast<std::size_t>(count));
  long got = 0;
  AccessibleChildren(acc, 0, count, children.data(), &got);
  for (long i = 0; i < got; ++i)
    out.push_back(FromVariant(acc, children[static_cast<std::size_t>(i)]));
  return out;
}

Element Named(const std::vector<Element>& all, const std::wstring& name) {
  for (const Element& e : all) {
    if (e.Name() == name) return e;
  }
  return Element{};
}

int CountNamed(const std::vector<Element>& all, const std::wstring& name) {
  int n = 0;
  for (const Element& e : all) n += e.Name() == name ? 1 : 0;
  return n;
}

RECT QueryRect(HWND form, const std::string& name) {
  const ATOM atom = GlobalAddAtomA(name.c_str());
  auto ask = [&](LPARAM what) { return SendMessageA(form, ControlQueryMessage(), atom, what); };
  const HWND host = reinterpret_cast<HWND>(ask(kQueryHost));
  const LRESULT origin = ask(kQueryOrigin), size = ask(kQuerySize);
  GlobalDeleteAtom(atom);
  POINT at{static_cast<short>(LOWORD(origin)), static_cast<short>(HIWORD(origin))};
  ClientToScreen(host, &at);
  return RECT{at.x, at.y, at.x + LOWORD(size), at.y + HIWORD(size)};
}

}  // namespace

void SelfTest::Accessibility() {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const HWND form = Hwnd(*demo_.main);
  demo_.Find("PnlTop").SetCaption("Tastiera di prova: \xE0\xE8\xE9\xEC\xF2\xF9");
  IAccessible* root = ObjectOf(form);
  Check(root && Element{root}.Name() == L"Prova della shell - perch\u00e8 \u20ac" &&
            Element{root}.Role() == ROLE_SYSTEM_CLIENT,
        "a form answers assistive technology with an object of its own, named by its title");
  if (!root) return;
  const std::vector<Element> all = ChildrenOf(root);

  // Keys, buttons and texts, each once: a windowless key's panel and face are one key, its
  // strip is none.
  struct Expected {
    const wchar_t* name;
    long role;
    long unavailable;
  };
  const Expected expected[] = {
      {L"tasto A", ROLE_SYSTEM_PUSHBUTTON, 0},
      {L"tasto C", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_UNAVAILABLE},
      {L"Rosso", ROLE_SYSTEM_PUSHBUTTON, 0},
      {L"Spento", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_UNAVAILABLE},
      {L"Tastiera di prova: \u00e0\u00e8\u00e9\u00ec\u00f2\u00f9", ROLE_SYSTEM_STATICTEXT, 0},
      {L"stato", ROLE_SYSTEM_STATICTEXT, 0},
  };
  for (const Expected& want : expected) {
    const Element e = Named(all, want.name);
    Check(CountNamed(all, want.name) == 1 && e.Role() == want.role &&
              (e.State() & STATE_SYSTEM_UNAVAILABLE) == want.unavailable,
          "the form lists " + Narrow(want.name) + " once, with its role and enablement");
  }
  // Within the row only its keys are elements: a strip or the row itself seen as an element of
  // its own would be one more there.
  RECT rowPlace{};
  GetWindowRect(Hwnd(demo_.Find("PnlRow")), &rowPlace);
  bool seenThrough = true;
  for (const Element& e : all) {
    const RECT r = e.Rect();
    RECT common;
    const bool withinRow = IntersectRect(&common, &r, &rowPlace) && EqualRect(&common, &r);
    if (withinRow && e.Name().rfind(L"tasto ", 0) != 0) seenThrough = false;
  }
  Check(seenThrough, "strips and rows without a name of their own are seen through");

  const Element keyA = Named(all, L"tasto A");
  const Element keyB = Named(all, L"tasto B");
  const RECT placeA = QueryRect(form, "PnlWlA");
  const RECT locA = keyA.Rect();
  Check(EqualRect(&locA, &placeA), "a windowless key's location is its place on the screen");

  const RECT placeB = QueryRect(form, "PnlWlB");
  VARIANT hit;
  VariantInit(&hit);
  root->accHitTest((placeB.left + placeB.right) / 2, (placeB.top + placeB.bottom) / 2, &hit);
  Check(FromVariant(root, hit).Name() == L"tasto B", "the element at a key's middle is that key");
  VARIANT next, right;
  VariantInit(&next);
  VariantInit(&right);
  root->accNavigate(NAVDIR_NEXT, Id(keyA.id), &next);
  root->accNavigate(NAVDIR_RIGHT, Id(keyA.id), &right);
  Check(
      FromVariant(root, next).Name() == L"tasto B" && FromVariant(root, right).Name() == L"tasto B",
      "from a key, the next element and the one to its right are the key beside it");

  // The default action is a touch at the key's middle, run from the message loop.
  demo_.events.clear();
  const HRESULT pressed = root->accDoDefaultAction(Id(keyA.id));
  Check(SUCCEEDED(pressed) && demo_.events.empty(),
        "a key's default action waits for the message loop, not inside the caller's call");
  WaitFor([&] { return demo_.events.size() >= 3; });
  Check(demo_.events.size() == 3 && demo_.events[0].rfind("ImWlA down left", 0) == 0 &&
            demo_.events[1].rfind("ImWlA up left", 0) == 0 && demo_.events[2] == "ImWlA click",
        "a key's default action runs its face's press, release and click: " + Joined(demo_.events));
  demo_.events.clear();
  const HRESULT refused = root->accDoDefaultAction(Id(Named(all, L"tasto C").id));
  Settle(50);
  Check(FAILED(refused) && demo_.events.empty(), "a disabled key's default action does nothing");

  // A modifier (Shift) stays down until the next key has acted, and says so.
  Control& panelB = demo_.Find("PnlWlB");
  panelB.SetModifier(true);
  demo_.events.clear();
  root->accDoDefaultAction(Id(keyB.id));
  WaitFor([&] { return !demo_.events.empty(); });
  Settle(30);
  const bool heldDown = demo_.events.size() == 1 && (keyB.State() & STATE_SYSTEM_PRESSED);
  root->accDoDefaultAction(Id(keyA.id));
  WaitFor([&] { return demo_.events.size() >= 6; });
  Check(heldDown && demo_.events.size() == 6 && demo_.events[1].rfind("ImWlA down", 0) == 0 &&
            demo_.events[4].rfind("ImWlB up", 0) == 0 && !(keyB.State() & STATE_SYSTEM_PRESSED),
        "a modifier's default action presses it until the next key has acted: " +
            Joined(demo_.events));
  panelB.SetModifier(false);

  Control& panelA = demo_.Find("PnlWlA");
  panelA.SetChecked(true);
  const long checked = keyA.State();
  panelA.SetChecked(false);
  panelA.SetVisible(false);
  const long hidden = keyA.State();
  panelA.SetVisible(true);
  Check((checked & STATE_SYSTEM_CHECKED) && (checked & STATE_SYSTEM_PRESSED) &&
            (hidden & STATE_SYSTEM_INVISIBLE) && !(keyA.State() & STATE_SYSTEM_INVISIBLE),
        "a switched-on key is reported pressed and checked, a hidden one invisible");

  // The list is an object whose rows are its children; a row's action chooses it, scrolled
  // into view first.
  Element list;
  for (const Element& e : all) {
    if (e.Role() == ROLE_SYSTEM_LIST) list = e;
  }
  long rows = 0;
  if (list.acc) list.acc->get_accChildCount(&rows);
  const Element distant{list.acc, 50001};
  Check(rows == 120000 && Element{list.acc, 1}.Name() == L"voce 0" &&
            distant.Name() == L"voce 50000" && distant.Role() == ROLE_SYSTEM_LISTITEM &&
            (distant.State() & STATE_SYSTEM_OFFSCREEN),
        "a list's rows are its children, named by their text; a row scrolled away is off the "
        "screen (" +
            std::to_string(rows) + " rows, " + Narrow(distant.Name()) + ", state " +
            std::to_string(distant.State()) + ")");
  demo_.events.clear();
  if (list.acc) list.acc->accDoDefaultAction(Id(50001));
  WaitFor([&] { return !demo_.events.empty(); });
  Check(!demo_.events.empty() && demo_.events.back() == "LstBig click item 50000" &&
            !(distant.State() & STATE_SYSTEM_OFFSCREEN) &&
            (distant.State() & STATE_SYSTEM_SELECTED),
        "a row's default action brings it into view and chooses it: " + Joined(demo_.events));

  Element edit;
  for (const Element& e : all) {
    HWND w = nullptr;
    if (e.id == CHILDID_SELF && e.acc && SUCCEEDED(WindowFromAccessibleObject(e.acc, &w)) &&
        w == Hwnd(demo_.Find("EdtA"))) {
      edit = e;
    }
  }
  BSTR editValue = nullptr;
  if (edit.acc) edit.acc->get_accValue(Id(CHILDID_SELF), &editValue);
  const std::wstring value = editValue ? std::wstring(editValue, SysStringLen(editValue)) : L"";
  SysFreeString(editValue);
  wchar_t shown[256] = L"";
  GetWindowTextW(Hwnd(demo_.Find("EdtA")), shown, 256);
  Check(edit.acc != nullptr && edit.Name() == L"casella di prova" && edit.Role() == ROLE_SYSTEM_TEXT &&
            !value.empty() && value == shown,
        "an edit is an object of its own window, named by what it is for, its text its value (" +
            Narrow(edit.Name()) + ", " + Narrow(value) + ")");
  IAccessible* asked = ObjectOf(Hwnd(demo_.Find("EdtA")));
  Check(asked && Element{asked}.Name() == L"casella di prova",
        "an edit's own window answers with the same object");
  if (asked) asked->Release();

  // The row's window answers too, with its own keys, and its parent is the form's object.
  IAccessible* row = ObjectOf(Hwnd(demo_.Find("PnlRow")));
  const std::vector<Element> keys = ChildrenOf(row);
  IDispatch* parent = nullptr;
  if (row) row->get_accParent(&parent);
  IAccessible* parentAcc = nullptr;
  if (parent) parent->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&parentAcc));
  Check(keys.size() == 3 && keys[0].Name() == L"tasto A" && keys[2].Name() == L"tasto C" &&
            parentAcc && Element{parentAcc}.Name() == Element{root}.Name(),
        "a row's window answers with its keys, inside its form's object");
  if (parentAcc) parentAcc->Release();
  if (parent) parent->Release();
  if (row) row->Release();
  heldObject_ = root;  // released once the windows are gone
}

void SelfTest::AccessibleObjectOutlivesItsWindow() {
  if (!heldObject_) return;
  long count = -1;
  BSTR name = nullptr;
  const HRESULT counted = heldObject_->get_accChildCount(&count);
  const HRESULT named = heldObject_->get_accName(Id(CHILDID_SELF), &name);
  const HRESULT pressed = heldObject_->accDoDefaultAction(Id(1));
  Check(counted == CO_E_OBJNOTCONNECTED && count == 0 && named == CO_E_OBJNOTCONNECTED && !name &&
            pressed == CO_E_OBJNOTCONNECTED,
        "an object held after its window is gone answers that it is no longer connected");
  heldObject_->Release();
  heldObject_ = nullptr;
}

}  // namespace shelldemo
