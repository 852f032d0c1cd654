// What assistive technology (screen readers, switch programs) finds of the program: every
// window of ours answers WM_GETOBJECT (OBJID_CLIENT) with an IAccessible whose children are
// the controls in it that a person reads or touches. Keys have no windows of their own, so
// they are simple elements of the object of the window they lie in; a key's panel and face
// are one key. Windowed controls are objects of their own: our buttons, lists (their rows are
// their children), memos and edits answer the same way. An edit's own object from the system
// would be named by its text (or by nothing): ours names it by what it is for
// (Control::AccessibleName) and gives its text as its value.
//
// [SECTION] The object of a window (IAccessible)
// [SECTION] Which controls are elements, and what each is
// [SECTION] The shell's side: WM_GETOBJECT and the default action
//
// Containers without a name of their own (a keyboard's rows, a form's panels) are not shown:
// a form's object lists everything below it down to the first windowed element, so a
// switch program finds every key of a keyboard among the children of its form. A row's
// window answers too (with its own keys), for tools that start from the window under a point.
//
// An object keeps only its window's handle and looks its node up at every call: a window
// destroyed at the program's end leaves objects that answer "not connected" (they live as
// long as a client holds them, the reference counts decide).
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/PathText.h"
#include "shell/win32/Shell.h"
// After <windows.h>: COM and the accessibility interfaces.
#include <ole2.h>
#include <oleacc.h>

namespace tastiera::win32 {

using forms::Control;
using forms::Kind;
using forms::MouseButton;

namespace {

// The default action's message, posted to the window that draws the element: wParam the
// element's control, lParam a list's row or -1. Posted so that the press runs from the message
// loop, as a touch's would, and not inside the caller's COM call.
UINT AccessibleActionMessage() {
  static const UINT message = RegisterWindowMessageA("TastieraAccessibleAction");
  return message;
}

const wchar_t kPressAction[] = L"Premi";

bool TakesTouch(const Control& c) {
  return static_cast<bool>(c.onMouseDown) || static_cast<bool>(c.onMouseUp) ||
         static_cast<bool>(c.onClick);
}

bool IsWithin(const Control* c, const Control& ancestor) {
  for (; c; c = c->Parent()) {
    if (c == &ancestor) return true;
  }
  return false;
}

// A control assistive technology sees on its own: one that takes a touch (with all it holds:
// a key's face is part of the key), a text box, a list, a button, a text or a picture with a
// label. Anything else is a container or a decoration, seen through.
bool IsElement(const Control& c) {
  switch (c.GetKind()) {
    case Kind::kTimer:
    case Kind::kMediaPlayer:
    case Kind::kForm:
      return false;
    case Kind::kEdit:
    case Kind::kRichEdit:
    case Kind::kMemo:
    case Kind::kListBox:
    case Kind::kButton:
      return true;
    case Kind::kLabel:
    case Kind::kPanel:
      return TakesTouch(c) || !c.AccessibleName().empty() || !c.Caption().empty();
    case Kind::kImage:
      return TakesTouch(c) || !c.AccessibleName().empty() || !c.OwnLabel().empty();
    default:
      return TakesTouch(c);
  }
}

// Text boxes and lists are what they are whatever they do when touched (a list's rows are
// what a touch chooses); anything else that takes a touch is a button.
bool IsTextOrList(Kind kind) {
  return kind == Kind::kMemo || kind == Kind::kEdit || kind == Kind::kRichEdit ||
         kind == Kind::kListBox;
}

long RoleOf(const Control& c) {
  switch (c.GetKind()) {
    case Kind::kMemo:
    case Kind::kEdit:
    case Kind::kRichEdit:
      return ROLE_SYSTEM_TEXT;
    case Kind::kListBox:
      return ROLE_SYSTEM_LIST;
    case Kind::kButton:
      return ROLE_SYSTEM_PUSHBUTTON;
    default:
      break;
  }
  if (TakesTouch(c)) return ROLE_SYSTEM_PUSHBUTTON;
  switch (c.GetKind()) {
    case Kind::kImage:
      return ROLE_SYSTEM_GRAPHIC;
    case Kind::kLabel:
    case Kind::kPanel:
      return ROLE_SYSTEM_STATICTEXT;
    default:
      return ROLE_SYSTEM_CLIENT;
  }
}

std::wstring Wide(const std::string& text) {
  // Keys' names are UTF-8 (the key tables'), captions and items Windows-1252.
  const std::u16string wide = text::Utf16FromMessage(text);
  return std::wstring(wide.begin(), wide.end());
}

// A name without the blanks around it (a suggestion ends with the space it types).
std::wstring WideName(const std::string& text) {
  std::wstring name = Wide(text);
  const auto first = name.find_first_not_of(L" \t\r\n");
  if (first == std::wstring::npos) return {};
  return name.substr(first, name.find_last_not_of(L" \t\r\n") - first + 1);
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += "\r\n";
    text += line;
  }
  return text;
}

// What a control is called: its own name for assistive technology, else its label, caption.
std::string NameOf(const Control& c) {
  if (!c.AccessibleName().empty()) return c.AccessibleName();
  if (!c.OwnLabel().empty()) return c.OwnLabel();
  if (!c.Caption().empty()) return c.Caption();
  // A key's legend is on its face.
  for (const auto& child : c.Children()) {
    if (!child->OwnLabel().empty()) return child->OwnLabel();
  }
  return {};
}

// The hint shown over the control or a part of it (a key's hint hangs on its face).
std::string HintOf(const Control& c) {
  if (!c.Hint().empty()) return c.Hint();
  for (const auto& child : c.Children()) {
    const std::string hint = HintOf(*child);
    if (!hint.empty()) return hint;
  }
  return {};
}

bool CheckedWithin(const Control& c) {
  if (c.Checked()) return true;
  for (const auto& child : c.Children()) {
    if (CheckedWithin(*child)) return true;
  }
  return false;
}

bool ShownWithin(const Control& c) {
  for (const Control* m = &c; m; m = m->Parent()) {
    if (!m->Visible()) return false;
  }
  return true;
}

bool EnabledUpwards(const Control& c) {
  for (const Control* m = &c; m; m = m->Parent()) {
    if (!m->Enabled()) return false;
  }
  return true;
}

BSTR Bstr(const std::wstring& s) {
  return s.empty() ? nullptr : SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
}

HRESULT Answer(BSTR* out, const std::wstring& s) {
  if (!out) return E_POINTER;
  *out = Bstr(s);
  return *out ? S_OK : S_FALSE;
}

POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Nothing may be thrown back through the caller's COM call (the system's code lies between):
// a failure is an error code.
template <class F>
HRESULT Safely(F&& call) noexcept {
  try {
    return call();
  } catch (...) {
    return E_FAIL;
  }
}

}  // namespace

// [SECTION] The object of a window (IAccessible) ------------------------------------------------

// The object assistive technology gets for one of our windows: the window's own control
// (CHILDID_SELF) and its elements, numbered from 1 in the order they are listed (a list's
// rows, or the controls below the window in child order).
class AccessibleWindow final : public IAccessible, public IOleWindow {
 public:
  AccessibleWindow(Shell& shell, HWND hwnd) : shell_(&shell), hwnd_(hwnd) {}

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
    } else if (riid == IID_IOleWindow) {
      *out = static_cast<IOleWindow*>(this);
    } else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    return static_cast<ULONG>(InterlockedIncrement(&refs_));
  }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch: assistive technology calls the interface itself; no type information.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // IOleWindow: which window this object is (WindowFromAccessibleObject).
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* out) override {
    if (!out) return E_POINTER;
    *out = hwnd_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override;
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override;
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override;
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override;
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override;
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override;
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override;
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* out) override {
    if (out) *out = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
    if (file) *file = nullptr;
    if (topic) *topic = 0;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* out) override {
    if (out) *out = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
    // The keyboard never takes the focus: typing goes to the editor the user picked.
    if (!out) return E_POINTER;
    VariantInit(out);
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override;
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override;
  HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* out) override;
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* out) override;
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  using Node = ShellNode;
  using Element = AccessibleBridge::Element;

  ~AccessibleWindow() = default;

  // The window's node, or null when the window is gone (or is no longer ours).
  Node* Self() const {
    if (!IsWindow(hwnd_)) return nullptr;
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd_, &pid);
    if (pid != GetCurrentProcessId()) return nullptr;
    Node* n = NodeOf(hwnd_);
    return n && n->shell == shell_ ? n : nullptr;
  }
  // The element a child id names (1-based); false when there is none.
  bool ElementOf(Node& self, const VARIANT& child, Element* out) const {
    return child.vt == VT_I4 && shell_->accessible_.ChildAt(self, child.lVal, out);
  }
  static bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
  }
  // The element as a child: its own object when it has a window, else its number.
  HRESULT ChildVariant(Node& self, long id, VARIANT* out);
  // Looks up the element (or the window itself for CHILDID_SELF) and its facts.
  HRESULT Facts(const VARIANT& child, AccessibleBridge::Facts* facts);

  Shell* shell_;
  HWND hwnd_;
  LONG refs_ = 1;
};

HRESULT AccessibleWindow::Facts(const VARIANT& child, AccessibleBridge::Facts* facts) {
  return Safely([&]() -> HRESULT {
    Node* self = Self();
    if (!self) return CO_E_OBJNOTCONNECTED;
    if (IsSelf(child)) {
      *facts = shell_->accessible_.FactsOfWindow(*self);
      return S_OK;
    }
    Element e;
    if (!ElementOf(*self, child, &e)) return E_INVALIDARG;
    *facts = shell_->accessible_.FactsOf(e);
    return S_OK;
  });
}

HRESULT AccessibleWindow::ChildVariant(Node& self, long id, VARIANT* out) {
  VariantInit(out);
  Element e;
  if (!shell_->accessible_.ChildAt(self, id, &e)) return S_FALSE;
  if (e.row < 0 && !e.node->windowless && e.node->hwnd) {
    if (IDispatch* object = shell_->accessible_.ObjectOf(*e.node)) {
      out->vt = VT_DISPATCH;
      out->pdispVal = object;
      return S_OK;
    }
  }
  out->vt = VT_I4;
  out->lVal = id;
  return S_OK;
}

HRESULT AccessibleWindow::get_accParent(IDispatch** out) {
  return Safely([&]() -> HRESULT {
    if (!out) return E_POINTER;
    *out = nullptr;
    Node* self = Self();
    if (!self) return CO_E_OBJNOTCONNECTED;
    *out = shell_->accessible_.ParentOf(*self);
    return *out ? S_OK : S_FALSE;
  });
}

HRESULT AccessibleWindow::get_accChildCount(long* count) {
  return Safely([&]() -> HRESULT {
    if (!count) return E_POINTER;
    *count = 0;
    Node* self = Self();
    if (!self) return CO_E_OBJNOTCONNECTED;
    *count = static_cast<long>(shell_->accessible_.CountOf(*self));
    return S_OK;
  });
}

HRESULT AccessibleWindow::get_accChild(VARIANT child, IDispatch** out) {
  return Safely([&]() -> HRESULT {
    if (!out) return E_POINTER;
    *out = nullptr;
    Node* self = Self();
    if (!self) return CO_E_OBJNOTCONNECTED;
    Element e;
    if (!ElementOf(*self, child, &e)) return E_INVALIDARG;
    if (e.row >= 0 || e.node->windowless || !e.node->hwnd) return S_FALSE;  // a simple element
    *out = shell_->accessible_.ObjectOf(*e.node);
    return *out ? S_OK : S_FALSE;
  });
}

HRESULT AccessibleWindow::get_accName(VARIANT child, BSTR* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  AccessibleBridge::Facts f;
  const HRESULT hr = Facts(child, &f);
  return FAILED(hr) ? hr : Answer(out, f.name);
}

HRESULT AccessibleWindow::get_accValue(VARIANT child, BSTR* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  AccessibleBridge::Facts f;
  const HRESULT hr = Facts(child, &f);
  return FAILED(hr) ? hr : Answer(out, f.value);
}

HRESULT AccessibleWindow::get_accDescription(VARIANT child, BSTR* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  AccessibleBridge::Facts f;
  const HRESULT hr = Facts(child, &f);
  return FAILED(hr) ? hr : Answer(out, f.description);
}

HRESULT AccessibleWindow::get_accRole(VARIANT child, VARIANT* out) {
  if (!out) return E_POINTER;
  VariantInit(out);
  AccessibleBridge::Facts f;
  const HRESULT hr = Facts(child, &f);
  if (FAILED(hr)) return hr;
  out->vt = VT_I4;
  out->lVal = f.role;
  return S_OK;
}

HRESULT AccessibleWindow::get_accState(VARIANT child, VARIANT* out) {
  if (!out) return E_POINTER;
  VariantInit(out);
  AccessibleBridge::Facts f;
  const HRESULT hr = Facts(child, &f);
  if (FAILED(hr)) return hr;
  out->vt = VT_I4;
  out->lVal = f.state;
  return S_OK;
}

HRESULT AccessibleWindow::get_accSelection(VARIANT* out) {
  return Safely([&]() -> HRESULT {
    if (!out) return E_POINTER;
    VariantInit(out);
    Node* self = Self();
    if (!self) return CO_E_OBJNOTCONNECTED;
    // A list's chosen row.
    if (self->control->GetKind() != Kind::kListBox) return S_FALSE;
    const int index = self->control->ItemIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= self->control->Items().size())
      return S_FALSE;
    out->vt = VT_I4;
    out->lVal = index + 1;
    return S_OK;
  });
}

HRESULT AccessibleWindow::get_accDefaultAction(VARIANT child, BSTR* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  AccessibleBridge::Facts f;
  const HRESULT hr = Facts(child, &f);
  if (FAILED(hr)) return hr;
  return f.pressable ? Answer(out, kPressAction) : S_FALSE;
}

HRESULT AccessibleWindow::accLocation(long* left, long* top, long* width, long* height,
                                      VARIANT child) {
  if (!left || !top || !width || !height) return E_POINTER;
  *left = *top = *width = *height = 0;
  AccessibleBridge::Facts f;
  const HRESULT hr = Facts(child, &f);
  if (FAILED(hr)) return hr;
  *left = f.rect.left;
  *top = f.rect.top;
  *width = f.rect.right - f.rect.left;
  *height = f.rect.bottom - f.rect.top;
  return S_OK;
}

HRESULT AccessibleWindow::accNavigate(long direction, VARIANT start, VARIANT* out) {
  return Safely([&]() -> HRESULT {
    if (!out) return E_POINTER;
    VariantInit(out);
    Node* self = Self();
    if (!self) return CO_E_OBJNOTCONNECTED;
    const long count = static_cast<long>(shell_->accessible_.CountOf(*self));
    if (IsSelf(start)) {
      // From the object itself only into it; its siblings are its parent's to tell.
      if (count == 0) return S_FALSE;
      if (direction == NAVDIR_FIRSTCHILD) return ChildVariant(*self, 1, out);
      if (direction == NAVDIR_LASTCHILD) return ChildVariant(*self, count, out);
      return S_FALSE;
    }
    Element from;
    if (!ElementOf(*self, start, &from)) return E_INVALIDARG;
    const long id = start.lVal;
    const bool list = from.row >= 0;
    switch (direction) {
      case NAVDIR_NEXT:
        return id < count ? ChildVariant(*self, id + 1, out) : S_FALSE;
      case NAVDIR_PREVIOUS:
        return id > 1 ? ChildVariant(*self, id - 1, out) : S_FALSE;
      case NAVDIR_FIRSTCHILD:
      case NAVDIR_LASTCHILD:
        return S_FALSE;  // simple elements hold nothing
      case NAVDIR_UP:
        if (list) return id > 1 ? ChildVariant(*self, id - 1, out) : S_FALSE;
        break;
      case NAVDIR_DOWN:
        if (list) return id < count ? ChildVariant(*self, id + 1, out) : S_FALSE;
        break;
      case NAVDIR_LEFT:
      case NAVDIR_RIGHT:
        if (list) return S_FALSE;  // rows lie one above the other
        break;
      default:
        return E_INVALIDARG;
    }
    // On the screen: the nearest shown element lying wholly that way, the distance across
    // counting twice (the key above, not one far along the row above).
    const RECT a = shell_->accessible_.FactsOf(from).rect;
    const POINT ca = Centre(a);
    long long best = LLONG_MAX;
    long found = 0;
    for (long i = 1; i <= count; ++i) {
      Element e;
      if (i == id || !shell_->accessible_.ChildAt(*self, i, &e)) continue;
      const AccessibleBridge::Facts f = shell_->accessible_.FactsOf(e);
      if (f.state & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) continue;
      const RECT& r = f.rect;
      const POINT cb = Centre(r);
      const long long dx = cb.x - ca.x, dy = cb.y - ca.y;
      long long along = 0, across = 0;
      bool past = false;
      switch (direction) {
        case NAVDIR_LEFT:
          along = -dx, across = dy, past = r.right <= a.left + 1;
          break;
        case NAVDIR_RIGHT:
          along = dx, across = dy, past = r.left >= a.right - 1;
          break;
        case NAVDIR_UP:
          along = -dy, across = dx, past = r.bottom <= a.top + 1;
          break;
        default:
          along = dy, across = dx, past = r.top >= a.bottom - 1;
          break;
      }
      if (along <= 0 || !past) continue;
      const long long score = along + 2 * (across < 0 ? -across : across);
      if (score < best) best = score, found = i;
    }
    return found ? ChildVariant(*self, found, out) : S_FALSE;
  });
}

HRESULT AccessibleWindow::accHitTest(long x, long y, VARIANT* out) {
  return Safely([&]() -> HRESULT {
    if (!out) return E_POINTER;
    VariantInit(out);
    Node* self = Self();
    if (!self) return CO_E_OBJNOTCONNECTED;
    const POINT pt{x, y};
    const AccessibleBridge::Facts own = shell_->accessible_.FactsOfWindow(*self);
    if (!PtInRect(&own.rect, pt)) return S_FALSE;
    out->vt = VT_I4;
    out->lVal = CHILDID_SELF;
    if (self->control->GetKind() == Kind::kListBox) {
      // The row drawn there.
      POINT local = pt;
      ScreenToClient(self->hwnd, &local);
      const int row = shell_->Rows(*self).RowAt(local.y, shell_->RowCount(*self));
      if (row >= 0) out->lVal = row + 1;
      return S_OK;
    }
    // Later controls lie above earlier ones.
    const std::vector<Element> all = shell_->accessible_.ChildrenOf(*self);
    for (std::size_t i = all.size(); i-- > 0;) {
      const AccessibleBridge::Facts f = shell_->accessible_.FactsOf(all[i]);
      if (f.state & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) continue;
      if (PtInRect(&f.rect, pt)) return ChildVariant(*self, static_cast<long>(i) + 1, out);
    }
    return S_OK;
  });
}

HRESULT AccessibleWindow::accDoDefaultAction(VARIANT child) {
  return Safely([&]() -> HRESULT {
    Node* self = Self();
    if (!self) return CO_E_OBJNOTCONNECTED;
    Element e;
    if (IsSelf(child)) {
      e.node = self;
    } else if (!ElementOf(*self, child, &e)) {
      return E_INVALIDARG;
    }
    const AccessibleBridge::Facts f = shell_->accessible_.FactsOf(e);
    if (!f.pressable) return DISP_E_MEMBERNOTFOUND;
    if (f.state & (STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_INVISIBLE)) return E_FAIL;
    const HWND window = shell_->HostOf(*e.node).hwnd;
    if (!PostMessageA(window, AccessibleActionMessage(), reinterpret_cast<WPARAM>(e.node->control),
                      static_cast<LPARAM>(e.row))) {
      return E_FAIL;
    }
    return S_OK;
  });
}

// [SECTION] Which controls are elements, and what each is ----------------------------------------

using Node = ShellNode;
using Element = AccessibleBridge::Element;

std::vector<AccessibleBridge::Element> AccessibleBridge::ChildrenOf(Node& window) {
  std::vector<Element> all;
  const Kind kind = window.control->GetKind();
  // A list's rows are counted, not listed (AccessibleChildAt); a memo's text is its value.
  if (kind == Kind::kListBox || kind == Kind::kMemo) return all;
  for (const auto& child : window.control->Children()) Collect(*child, all);
  return all;
}

std::size_t AccessibleBridge::CountOf(Node& window) {
  if (window.control->GetKind() == Kind::kListBox) return window.control->Items().size();
  return ChildrenOf(window).size();
}

bool AccessibleBridge::ChildAt(Node& window, long id, Element* e) {
  if (id < 1) return false;
  const auto index = static_cast<std::size_t>(id) - 1;
  if (window.control->GetKind() == Kind::kListBox) {
    if (index >= window.control->Items().size()) return false;
    *e = Element{&window, static_cast<int>(index)};
    return true;
  }
  const std::vector<Element> all = ChildrenOf(window);
  if (index >= all.size()) return false;
  *e = all[index];
  return true;
}

void AccessibleBridge::Collect(Control& c, std::vector<Element>& out) {
  Node* n = shell_.FindNode(c);
  // Not made yet: a form realised at its first showing, a control without area.
  if (!n || (!n->windowless && !n->hwnd)) return;
  if (IsElement(c)) {
    // A windowless one holds its parts (a key's face); a windowed one lists its own.
    out.push_back(Element{n, -1});
    return;
  }
  for (const auto& child : c.Children()) Collect(*child, out);
}

RECT AccessibleBridge::ScreenRectOf(Node& n) {
  RECT r{};
  if (n.windowless) {
    Node& host = shell_.HostOf(n);
    r = n.placed;
    MapWindowPoints(host.hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
  } else if (n.hwnd) {
    GetWindowRect(n.hwnd, &r);
  }
  return r;
}

bool AccessibleBridge::SeenOnScreen(Node& n, const RECT& r) {
  // Cut by every window holding it (a zoomed keyboard's keys past its edge, a compact
  // keyboard without its numeric block) and by the screen.
  RECT seen = r;
  for (HWND w = shell_.HostOf(n).hwnd; w; w = GetAncestor(w, GA_PARENT)) {
    if (w == GetDesktopWindow()) break;
    RECT client;
    GetClientRect(w, &client);
    MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&client), 2);
    if (!IntersectRect(&seen, &seen, &client)) return false;
  }
  const RECT screen{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                    GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                    GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  return IntersectRect(&seen, &seen, &screen) != 0;
}

bool AccessibleBridge::PressedWithin(const Control& c) const {
  const Node* n = shell_.FindNode(c);
  if (n && ((n->buttons & shift::kLeft) || n->pressedLook)) return true;
  for (const auto& child : c.Children()) {
    if (PressedWithin(*child)) return true;
  }
  return false;
}

AccessibleBridge::Facts AccessibleBridge::FactsOf(const Element& e, bool placed) {
  Facts f;
  Node& n = *e.node;
  const Control& c = *n.control;
  const bool shown = ShownWithin(c) && IsWindowVisible(shell_.HostOf(n).hwnd);
  if (e.row >= 0) {
    // A list's row: its text, chosen or not, where it is drawn (scrolled away: off the screen).
    f.role = ROLE_SYSTEM_LISTITEM;
    const auto row = static_cast<std::size_t>(e.row);
    if (row < c.Items().size()) f.name = WideName(c.Items()[row]);
    f.state = STATE_SYSTEM_SELECTABLE;
    if (c.ItemIndex() == e.row) f.state |= STATE_SYSTEM_SELECTED;
    for (const auto& item : shell_.scanItems_) {
      if (item.first == &c && item.second == e.row) f.state |= STATE_SYSTEM_SELECTED;
    }
    RECT client{};
    GetClientRect(n.hwnd, &client);
    const forms::RowView& view = shell_.Rows(n);
    const long long shownRow = e.row - view.Top();
    f.rect = RECT{0, static_cast<LONG>(shownRow * view.RowHeight()), client.right,
                  static_cast<LONG>((shownRow + 1) * view.RowHeight())};
    MapWindowPoints(n.hwnd, nullptr, reinterpret_cast<POINT*>(&f.rect), 2);
    if (!shown)
      f.state |= STATE_SYSTEM_INVISIBLE;
    else if (shownRow < 0 || shownRow >= view.VisibleRows())
      f.state |= STATE_SYSTEM_OFFSCREEN;
    if (!EnabledUpwards(c)) f.state |= STATE_SYSTEM_UNAVAILABLE;
    f.pressable = true;
    return f;
  }
  f.role = RoleOf(c);
  f.name = WideName(NameOf(c));
  f.description = Wide(HintOf(c));
  if (placed) f.rect = ScreenRectOf(n);
  f.pressable = TakesTouch(c) && !IsTextOrList(c.GetKind());
  if (c.GetKind() == Kind::kMemo) {
    if (placed) f.value = Wide(Joined(c.Lines()));
    f.state |= STATE_SYSTEM_READONLY;
  } else if (c.GetKind() == Kind::kListBox) {
    const int index = c.ItemIndex();
    if (index >= 0 && static_cast<std::size_t>(index) < c.Items().size()) {
      f.value = Wide(c.Items()[static_cast<std::size_t>(index)]);
    }
  } else if (IsEditKind(c.GetKind())) {
    if (placed) f.value = Wide(c.Text());
    f.state |= STATE_SYSTEM_FOCUSABLE;
    if (c.ReadOnly()) f.state |= STATE_SYSTEM_READONLY;
  } else if ((c.GetKind() == Kind::kPanel || c.GetKind() == Kind::kLabel) &&
             !c.Caption().empty() && NameOf(c) != c.Caption()) {
    // A switch whose caption tells its state ("Focused" on TakeFocus), a setting's value
    // ("Spento", named by its setting), a figure named by what it counts.
    f.value = Wide(c.Caption());
  }
  if (f.role == ROLE_SYSTEM_STATICTEXT) f.state |= STATE_SYSTEM_READONLY;
  if (!shown || (!n.windowless && shell_.Covered(c))) {
    f.state |= STATE_SYSTEM_INVISIBLE;
  } else if (placed && (IsRectEmpty(&f.rect) || !SeenOnScreen(n, f.rect))) {
    f.state |= STATE_SYSTEM_OFFSCREEN;
  }
  // Under the scanning highlight: selected, and focused when it rests on this one alone.
  for (const auto& item : shell_.scanItems_) {
    if (item.first != &c || item.second >= 0) continue;
    f.state |= STATE_SYSTEM_SELECTED;
    if (shell_.scanItems_.size() == 1) f.state |= STATE_SYSTEM_FOCUSED;
  }
  if (!EnabledUpwards(c)) f.state |= STATE_SYSTEM_UNAVAILABLE;
  if (PressedWithin(c)) f.state |= STATE_SYSTEM_PRESSED;
  if (CheckedWithin(c)) f.state |= STATE_SYSTEM_PRESSED | STATE_SYSTEM_CHECKED;
  return f;
}

AccessibleBridge::Facts AccessibleBridge::FactsOfWindow(Node& window, bool placed) {
  const Control& c = *window.control;
  if (IsElement(c)) return FactsOf(Element{&window, -1}, placed);
  // A form or a container: its client area.
  Facts f;
  f.role = ROLE_SYSTEM_CLIENT;
  f.name = WideName(c.GetKind() == Kind::kForm ? c.Caption() : NameOf(c));
  RECT client{};
  GetClientRect(window.hwnd, &client);
  MapWindowPoints(window.hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
  f.rect = client;
  if (!IsWindowVisible(window.hwnd)) f.state |= STATE_SYSTEM_INVISIBLE;
  if (!IsWindowEnabled(window.hwnd)) f.state |= STATE_SYSTEM_UNAVAILABLE;
  return f;
}

bool AccessibleBridge::SourceOf(Node& n, HWND* window, long* child, Element* e) {
  Control& c = *n.control;
  if (!n.windowless) {
    // A window of its own: a form (its title), or an element seen on its own.
    if (!n.hwnd || n.windowDeferred || (c.GetKind() != Kind::kForm && !IsElement(c))) return false;
    *window = n.hwnd;
    *child = CHILDID_SELF;
    *e = Element{&n, -1};
    return true;
  }
  // A windowless part: the element holding it is the outermost one below its window, the one
  // that window's object lists (CollectAccessible), numbered as it lists it.
  Node& host = shell_.HostOf(n);
  if (!host.hwnd) return false;
  Node* element = nullptr;
  for (Control* m = &c; m && m != host.control; m = m->Parent()) {
    if (IsElement(*m)) element = shell_.FindNode(*m);
  }
  if (!element) return false;
  const std::vector<Element> all = ChildrenOf(host);
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].node != element) continue;
    *window = host.hwnd;
    *child = static_cast<long>(i) + 1;
    *e = all[i];
    return true;
  }
  return false;
}

IDispatch* AccessibleBridge::ObjectOf(Node& n) {
  return static_cast<IAccessible*>(new AccessibleWindow(shell_, n.hwnd));
}

IDispatch* AccessibleBridge::ParentOf(Node& window) {
  // The nearest window above that lists it: its form, or a windowed element holding it.
  const Control* c = window.control->Parent();
  for (; c; c = c->Parent()) {
    Node* n = shell_.FindNode(*c);
    if (n && n->hwnd && !n->windowless && (c->GetKind() == Kind::kForm || IsElement(*c))) {
      return static_cast<IAccessible*>(new AccessibleWindow(shell_, n->hwnd));
    }
  }
  // A form: the system's object of its window (title bar, frame) holds it.
  IDispatch* object = nullptr;
  AccessibleObjectFromWindow(window.hwnd, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                             reinterpret_cast<void**>(&object));
  return object;
}

// [SECTION] The shell's side: WM_GETOBJECT and the default action --------------------------------

bool AccessibleBridge::Handle(Node& n, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (msg == AccessibleActionMessage()) {
    // In its turn, like a touch: the window is looked up again then.
    shell_.touches_.Submit([this, hwnd = n.hwnd, wParam, lParam] {
      Node* window = NodeOf(hwnd);
      if (window && window->shell == &shell_) RunAction(*window, wParam, lParam);
    });
    *result = 0;
    return true;
  }
  if (msg != WM_GETOBJECT || static_cast<LONG>(lParam) != OBJID_CLIENT) return false;
  if (!comTried_) {
    // COM is started at the first question, so a start-up no tool looks at does not pay for it.
    comTried_ = true;
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    comReady_ = SUCCEEDED(hr) || hr == RPC_E_CHANGED_MODE;
  }
  if (!comReady_) return false;
  auto* object = new AccessibleWindow(shell_, n.hwnd);
  const LRESULT answer =
      LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(object));
  object->Release();
  // Failed: the system's own object answers instead.
  if (answer < 0) return false;
  *result = answer;
  return true;
}

void AccessibleBridge::RunAction(Node& window, WPARAM wParam, LPARAM lParam) {
  // The control may have gone since the action was posted: it is looked up, never touched.
  auto found = shell_.nodes_.find(reinterpret_cast<const Control*>(wParam));
  if (found == shell_.nodes_.end()) return;
  Node& n = *found->second;
  Control& c = *n.control;
  if (&shell_.HostOf(n) != &window || !forms::MayAct(c)) return;
  // A touch makes the touched window's form the active one first (keys that send keystrokes
  // rely on it: their keystroke must not reach the editor beside the character they post).
  const HWND form = GetAncestor(window.hwnd, GA_ROOT);
  if (form && GetForegroundWindow() != form) SetForegroundWindow(form);
  const int row = static_cast<int>(lParam);
  if (row >= 0) {
    // A list's row: scrolled into view, then touched at its middle, which chooses it.
    if (c.GetKind() != Kind::kListBox || static_cast<std::size_t>(row) >= c.Items().size()) return;
    const forms::RowView& view = shell_.Rows(n);
    if (row < view.Top() || row >= view.Top() + view.VisibleRows()) shell_.ScrollTo(n, row);
    RECT client{};
    GetClientRect(n.hwnd, &client);
    const int y = static_cast<int>((row - view.Top()) * view.RowHeight() + view.RowHeight() / 2);
    shell_.activation_.Choose(c, forms::MouseEvent{MouseButton::kLeft, 0, client.right / 2, y});
    return;
  }
  // What a touch at the element's middle reaches: the part under it (a key's face), else the
  // element itself; in that control's own coordinates. A Shift chosen this way stays down
  // until the next key has acted, however that key is chosen (forms/Activation).
  Node* target = &n;
  POINT local{};
  if (n.windowless) {
    const POINT centre = Centre(n.placed);
    Node* part = shell_.PartAt(window, centre);
    if (part && IsWithin(part->control, c) && forms::MayAct(*part->control)) target = part;
    local = POINT{centre.x - target->placed.left, centre.y - target->placed.top};
  } else {
    RECT client{};
    GetClientRect(n.hwnd, &client);
    local = Centre(client);
  }
  shell_.activation_.Choose(*target->control, forms::MouseEvent{MouseButton::kLeft, 0, local.x, local.y});
}

}  // namespace tastiera::win32
