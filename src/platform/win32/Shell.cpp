// The Win32 shell. Index:
//   [helpers]    window classes, colours, kinds
//   [nodes]      one Node per realised control; creation of the windows
//   [changes]    OnChanged: the model's changes applied to the windows
//   [procs]      window procedures: forms, custom controls, subclassed edits, messages
//   [mouse]      presses, releases, capture, mouse-through for decorations
//   [rows]       memos and list boxes: virtual rows with a scroll bar
//   [painting]   surfaces, transparent labels, back buffer, fonts and brushes
//   [errors]     error boxes, the cursor
//   [dpi]        a new screen resolution while the program runs
#include "platform/win32/Shell.h"

#include <cstring>

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/win32/CtlName.h"
#include "platform/win32/DpiScale.h"
#include "platform/win32/PictureCache.h"
#include "platform/win32/Runtime.h"
#include "platform/win32/WidePath.h"

namespace tastiera::win32 {

using forms::Change;
using forms::Control;
using forms::Form;
using forms::Kind;
using forms::MouseButton;

// ============================================================================== [helpers]
namespace {

constexpr char kFormClass[] = "TastieraForm";
constexpr char kMessageClass[] = "TastieraShellMessages";
constexpr UINT kMsgShowErrors = WM_APP + 1;
constexpr UINT kWmDpiChanged = 0x02E0;  // WM_DPICHANGED (Windows 8.1 and later)

// Touch screens: no press-and-hold right-click ring (it delays the press) and no flicks.
constexpr UINT kWmTabletQuerySystemGestureStatus = 0x02CC;
constexpr DWORD kTabletFlags = 0x00000001 /* press and hold */ | 0x00010000 /* flicks */ |
                               0x00100000 /* flick fallback keys */;
constexpr char kTabletProperty[] = "MicrosoftTabletPenServiceProperty";

// Tells our nodes apart from anything else stored in GWLP_USERDATA.
constexpr std::uint32_t kNodeMagic = 0x54617374;  // "Tast"

const char* ClassOf(Kind kind) {
  switch (kind) {
    case Kind::kPanel: return "TastieraPanel";
    case Kind::kImage: return "TastieraImage";
    case Kind::kSplitter: return "TastieraSplitter";
    case Kind::kLabel: return "TastieraLabel";
    case Kind::kMemo: return "TastieraMemo";
    case Kind::kListBox: return "TastieraListBox";
    case Kind::kButton: return "TastieraButton";
    case Kind::kBevel: return "TastieraBevel";
    default: return nullptr;
  }
}

bool HasWindow(Kind kind) {
  return kind != Kind::kTimer && kind != Kind::kMediaPlayer;
}

bool IsEditKind(Kind kind) { return kind == Kind::kEdit || kind == Kind::kRichEdit; }
bool HasRows(Kind kind) { return kind == Kind::kMemo || kind == Kind::kListBox; }
// Drawn over what lies beneath them rather than over a background of their own.
bool IsSeeThrough(Kind kind) { return kind == Kind::kLabel || kind == Kind::kBevel; }
// Kinds a see-through control can show beneath it.
bool HasSurface(Kind kind) {
  switch (kind) {
    case Kind::kForm: case Kind::kPanel: case Kind::kImage: case Kind::kSplitter:
    case Kind::kLabel: case Kind::kButton: case Kind::kBevel:
      return true;
    default:
      return false;
  }
}
// Kinds that are only looked at: without mouse events they let presses through.
bool IsDecoration(Kind kind) {
  switch (kind) {
    case Kind::kPanel: case Kind::kImage: case Kind::kSplitter: case Kind::kLabel:
    case Kind::kButton: case Kind::kBevel:
      return true;
    default:
      return false;
  }
}

COLORREF ToColorRef(Color color) {
  if (clr::IsSystem(color)) return GetSysColor(static_cast<int>(color & 0xFF));
  return static_cast<COLORREF>(color & 0xFFFFFF);
}

unsigned ButtonBit(MouseButton button) {
  switch (button) {
    case MouseButton::kLeft: return shift::kLeft;
    case MouseButton::kRight: return shift::kRight;
    default: return shift::kMiddle;
  }
}

ShiftState ShiftOf(WPARAM wParam) {
  ShiftState s = 0;
  if (wParam & MK_SHIFT) s |= shift::kShift;
  if (wParam & MK_CONTROL) s |= shift::kCtrl;
  if (GetKeyState(VK_MENU) < 0) s |= shift::kAlt;
  if (wParam & MK_LBUTTON) s |= shift::kLeft;
  if (wParam & MK_RBUTTON) s |= shift::kRight;
  if (wParam & MK_MBUTTON) s |= shift::kMiddle;
  return s;
}

int XOf(LPARAM lParam) { return static_cast<short>(LOWORD(lParam)); }
int YOf(LPARAM lParam) { return static_cast<short>(HIWORD(lParam)); }

bool Intersects(const Control& a, const Control& b) {
  return a.Left() < b.Right() && b.Left() < a.Right() && a.Top() < b.Bottom() &&
         b.Top() < a.Bottom();
}

std::string WindowTextOf(HWND hwnd) {
  const int length = GetWindowTextLengthA(hwnd);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int n = GetWindowTextA(hwnd, &text[0], length + 1);
  text.resize(static_cast<std::size_t>(std::max(0, n)));
  return text;
}

}  // namespace

// ============================================================================== [nodes]

// What the shell keeps for one realised control.
struct Shell::Node {
  std::uint32_t magic = kNodeMagic;
  Shell* shell = nullptr;
  Control* control = nullptr;
  HWND hwnd = nullptr;
  WNDPROC baseProc = nullptr;  // the system procedure of a subclassed edit
  RECT placed{};               // bounds last given to the window (parent client coordinates)
  bool placedValid = false;
  std::string text;            // window text last set (label, title or edit content)
  bool applyingBounds = false;  // a form's move that came from the model
  bool settingText = false;     // an edit's text that came from the model
  bool textPending = false;     // a hidden edit's text not given to its window yet
  bool richEdit = false;
  bool childrenDeferred = false;  // a form whose controls get windows at its first showing
  bool windowDeferred = false;    // a control without area: its window comes with one
  bool windowless = false;        // drawn by the nearest window above it; `placed`: its
                                  // rectangle in that window's client area
  Node* pressedPart = nullptr;    // a window's: the windowless control a button went down on
  Node* parentNode = nullptr;     // where a deferred window goes

  // Memos and list boxes.
  long long top = 0;  // first visible row
  bool boundsPending = false;  // a move waits in pendingBounds_
  bool rowsPending = false;    // new rows wait in pendingRows_ (and the item index with them)
  bool itemIndexPending = false;
  int rowHeight = 16;
  std::size_t rows = 0;  // row count last shown

  // Mouse.
  unsigned buttons = 0;  // shift::kLeft/kRight/kMiddle pressed on this control
  bool pressedLook = false;
  bool dragging = false;
  int dragY = 0;
  long long dragTop = 0;
  int downRow = -1;

  // Timers.
  UINT_PTR timerId = 0;
  bool timerRunning = false;
  HWND timerWindow = nullptr;

  // Hints: forms own the tooltip window, controls remember the hint they show.
  HWND tooltip = nullptr;
  std::string hint;
};

Shell::Shell(HINSTANCE instance, std::string programDir)
    : instance_(instance), programDir_(std::move(programDir)) {
  RegisterClasses();
  messageWindow_ = CreateWindowExA(0, kMessageClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   instance_, this);
  richEditAvailable_ = GetModuleHandleA("msftedit.dll") != nullptr ||
                       LoadLibraryA("msftedit.dll") != nullptr;
  dpi::SetCurrent(dpi::PrimaryScreenDpi());
  dpi_ = dpi::Current();
  char probe[MAX_PATH] = {};
  const DWORD probeLength = GetEnvironmentVariableA("TASTIERA_TOUCH_PROBE", probe, sizeof probe);
  if (probeLength > 0 && probeLength < sizeof probe) touchProbe_ = probe;
  pictures_ = std::make_unique<PictureCache>(
      programDir_, [this](const std::string& path) { PictureMissing(path); });
}

Shell::~Shell() {
  DestroyWindows();
  if (messageWindow_) DestroyWindow(messageWindow_);
  pictures_.reset();
  for (auto& f : fonts_) DeleteObject(f.second);
  for (auto& b : brushes_) DeleteObject(b.second);
  if (backDc_) {
    SelectObject(backDc_, backOld_);
    DeleteDC(backDc_);
  }
  if (backBitmap_) DeleteObject(backBitmap_);
}

void Shell::RegisterClasses() {
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.hInstance = instance_;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // No CS_DBLCLKS: a quick second touch on a key is a second press, not a double click.
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = &Shell::FormProc;
  wc.lpszClassName = kFormClass;
  // The program's own icon (resource 1), or the system's for a program without one.
  wc.hIcon = LoadIconA(instance_, MAKEINTRESOURCEA(1));
  if (!wc.hIcon) wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
  RegisterClassExA(&wc);
  wc.hIcon = nullptr;
  wc.lpfnWndProc = &Shell::ControlProc;
  const Kind kinds[] = {Kind::kPanel, Kind::kImage,   Kind::kSplitter, Kind::kLabel,
                        Kind::kMemo,  Kind::kListBox, Kind::kButton,   Kind::kBevel};
  for (Kind kind : kinds) {
    wc.lpszClassName = ClassOf(kind);
    RegisterClassExA(&wc);
  }
  WNDCLASSEXA mc = {};
  mc.cbSize = sizeof mc;
  mc.hInstance = instance_;
  mc.lpfnWndProc = &Shell::MessageProc;
  mc.lpszClassName = kMessageClass;
  RegisterClassExA(&mc);
}

Shell::Node* Shell::FindNode(const Control& control) const {
  auto found = nodes_.find(&control);
  return found == nodes_.end() ? nullptr : found->second.get();
}

Shell::Node& Shell::NewNode(Control& control) {
  auto node = std::make_unique<Node>();
  node->shell = this;
  node->control = &control;
  Node& ref = *node;
  nodes_[&control] = std::move(node);
  return ref;
}

namespace {

// What a control's window text is for other programs (screen readers, text-reading tools):
// what it shows. Its label or caption, never its name (a guide's memo answered "Memo1"); a
// memo's text is its lines, read through WM_GETTEXT (HandleControl).
std::string ShownText(const Control& c) {
  if (c.GetKind() == Kind::kForm) return c.Caption();
  return c.OwnLabel().empty() ? c.Caption() : c.OwnLabel();
}

std::string JoinedLines(const Control& c) {
  std::string text;
  for (const std::string& line : c.Lines()) {
    if (!text.empty()) text += "\r\n";
    text += line;
  }
  return text;
}

}  // namespace

Shell::Node* Shell::NodeOf(HWND hwnd) {
  auto* node = reinterpret_cast<Node*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  return node && node->magic == kNodeMagic ? node : nullptr;
}

void Shell::Realise(Form& form) {
  if (FindNode(form)) return;
  Node& node = NewNode(form);
  forms_.push_back(&node);
  const DWORD exStyle = form.TopMost() ? WS_EX_TOPMOST : 0;
  // The window is created hidden and shown below, once its controls exist.
  node.applyingBounds = true;
  const RECT bounds = dpi::ToScreen(RECT{form.Left(), form.Top(), form.Right(), form.Bottom()});
  CreateWindowExA(exStyle, kFormClass, form.Caption().c_str(),
                  WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | (form.Enabled() ? 0 : WS_DISABLED),
                  bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                  nullptr, nullptr, instance_, &node);
  node.applyingBounds = false;
  if (!node.hwnd) {
    nodes_.erase(&form);
    forms_.pop_back();
    throw std::runtime_error("impossibile creare la finestra " + form.Name());
  }
  form.shellHandle = reinterpret_cast<std::uintptr_t>(node.hwnd);
  node.text = form.Caption();
  node.placed = bounds;
  node.placedValid = true;
  SetControlName(node.hwnd, form.Name().c_str());
  SetPropA(node.hwnd, kTabletProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(kTabletFlags)));
  if (form.RealiseWhenShown() && !form.Visible()) {
    node.childrenDeferred = true;
  } else {
    for (auto it = form.Children().rbegin(); it != form.Children().rend(); ++it) {
      CreateTree(**it, node, false);
    }
  }
  form.SetObserver(this);
  if (form.Visible()) {
    ShowWindow(node.hwnd, SW_SHOW);
    ApplyTopMost(node);
  }
}

void Shell::RealiseDeferredChildren(Node& formNode) {
  if (!formNode.childrenDeferred) return;
  formNode.childrenDeferred = false;
  Control& form = *formNode.control;
  for (auto it = form.Children().rbegin(); it != form.Children().rend(); ++it) {
    CreateTree(**it, formNode, false);
  }
}

void Shell::CreateTree(Control& control, Node& parent, bool raise) {
  if (FindNode(control)) return;
  Node& node = NewNode(control);
  const Kind kind = control.GetKind();
  if (kind == Kind::kTimer) {
    node.timerId = nextTimerId_++;
    if (Form* form = control.OwnerForm()) node.timerWindow = WindowOf(*form);
    timers_[node.timerId] = &node;
    UpdateTimer(node);
    return;
  }
  if (!HasWindow(kind)) return;
  PrefetchPicture(control);
  // A windowless control and all it holds are drawn by the nearest window above them.
  if (parent.windowless && !CanBeWindowless(control)) {
    // An edit, a list or a button cannot live in a control without a window.
    nodes_.erase(&control);
    ReportErrorLater("Errore interno: " + control.Name() + " non pu\xF2 stare in " +
                     parent.control->Name() + ", che non ha una finestra");
    return;
  }
  if (parent.windowless || (control.Windowless() && CanBeWindowless(control))) {
    node.windowless = true;
    node.parentNode = &parent;
    node.placed = WindowlessRect(node);
    node.placedValid = true;
    if (raise && !IsRectEmpty(&node.placed)) InvalidateRect(HostOf(node).hwnd, &node.placed, FALSE);
    if (!control.Hint().empty()) ApplyHint(node);
    for (const auto& child : control.Children()) CreateTree(*child, node, false);
    return;
  }
  // A control without area gets its window when it first has one: a window made for
  // nothing that may never be seen costs the start-up all the same.
  if (!raise && control.Children().empty() && !IsEditKind(kind) && !HasRows(kind) &&
      (control.Width() <= 0 || control.Height() <= 0)) {
    node.windowDeferred = true;
    node.parentNode = &parent;
    return;
  }
  // A plain coloured bar in a panel (a press strip) is painted by the panel: it answers no
  // touch, so a window of its own would only cost the start-up.
  if (!raise && kind == Kind::kImage && control.Children().empty() &&
      parent.control->GetKind() == Kind::kPanel && control.Picture().empty() &&
      control.OwnLabel().empty() && control.Hint().empty() && !control.onMouseDown &&
      !control.onMouseUp && !control.onClick) {
    node.windowless = true;
    node.parentNode = &parent;
    node.placed = WindowlessRect(node);
    node.placedValid = true;
    return;
  }
  CreateControlWindow(node, parent, raise);
  if (!node.hwnd) return;
  for (auto it = control.Children().rbegin(); it != control.Children().rend(); ++it) {
    CreateTree(**it, node, false);
  }
}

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

void Shell::PrefetchPicture(Control& c) {
  // What the first paint of the keyboard will show: a picture with an area, in the main form
  // or a shown one.
  if (c.GetKind() != Kind::kImage || c.Picture().empty() || !c.Visible() || c.Width() <= 0 ||
      c.Height() <= 0) {
    return;
  }
  const Form* form = c.OwnerForm();
  if (form && (form->IsMain() || form->Visible())) pictures_->Prefetch(c.Picture());
}

Shell::Node& Shell::HostOf(Node& n) {
  Node* host = &n;
  while (host->windowless && host->parentNode) host = host->parentNode;
  return *host;
}

bool Shell::CanBeWindowless(const Control& c) {
  // Only what is merely drawn: edits, lists and buttons need windows of their own.
  const Kind kind = c.GetKind();
  if (IsEditKind(kind) || HasRows(kind) || kind == Kind::kButton || kind == Kind::kForm) return false;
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

void Shell::CreateControlWindow(Node& node, Node& parent, bool raise) {
  Control& c = *node.control;
  const Kind kind = c.GetKind();
  const Control& p = *parent.control;
  const RECT r = dpi::ToScreen(RECT{c.Left() + p.BorderWidth(), c.Top() + p.BorderWidth(),
                                    c.Right() + p.BorderWidth(), c.Bottom() + p.BorderWidth()});
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
  if (c.Visible()) style |= WS_VISIBLE;
  if (!c.Enabled()) style |= WS_DISABLED;
  DWORD exStyle = WS_EX_NOPARENTNOTIFY;
  const char* className = ClassOf(kind);
  std::string text = ShownText(c);
  if (IsEditKind(kind)) {
    exStyle |= WS_EX_CLIENTEDGE;
    style |= WS_TABSTOP;
    if (c.ReadOnly()) style |= ES_READONLY;
    if (kind == Kind::kEdit) {
      className = "EDIT";
      style |= ES_AUTOHSCROLL | ES_LEFT;
    } else {
      className = richEditAvailable_ ? "RICHEDIT50W" : "EDIT";
      style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL;
    }
    text = c.Text();
  } else {
    style |= WS_CLIPCHILDREN;
    if (HasRows(kind)) {
      style |= WS_VSCROLL;
      exStyle |= WS_EX_CLIENTEDGE;
    }
    // The list answers LB_GETTEXT with its items' text; the style tells the system so, and
    // it then carries the text across processes.
    if (kind == Kind::kListBox) style |= LBS_HASSTRINGS;
  }
  if (!className) return;
  const HMENU id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextControlId_++));
  HWND hwnd = CreateWindowExA(exStyle, className, text.c_str(), style, r.left, r.top,
                              r.right - r.left, r.bottom - r.top, parent.hwnd, id, instance_, &node);
  if (!hwnd) return;
  node.hwnd = hwnd;  // custom classes set it already in WM_NCCREATE
  node.text = text;
  node.placed = r;
  node.placedValid = true;
  c.shellHandle = reinterpret_cast<std::uintptr_t>(hwnd);
  SetControlName(hwnd, c.Name().c_str());
  // Later children lie above earlier ones. The system puts a new child window at the bottom
  // of its siblings, so a form's children are created last to first (CreateTree) and land in
  // order by themselves; only a control added later is raised (a server round trip each,
  // which some 300 windows at start would pay for nothing).
  if (raise) SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  if (IsEditKind(kind)) {
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&node));
    node.baseProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Shell::EditProc)));
    node.richEdit = className[0] == 'R';
    if (node.richEdit) {
      SendMessageA(hwnd, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
      SendMessageA(hwnd, EM_SETEVENTMASK, 0, ENM_CHANGE);
      if (!c.WordWrap()) SendMessageA(hwnd, EM_SETTARGETDEVICE, 0, 1);
    } else {
      SendMessageA(hwnd, EM_LIMITTEXT, 0, 0);
    }
    ApplyLook(node);
  } else if (HasRows(kind)) {
    MeasureRows(node);
    node.rows = RowCount(node);
    UpdateScrollBar(node);
  } else if (kind == Kind::kBevel) {
    ApplyRegion(node);
  }
  if (!c.Hint().empty()) ApplyHint(node);
}

void Shell::CreateDeferredWindow(Node& n) {
  n.windowDeferred = false;
  CreateControlWindow(n, *n.parentNode, false);
  if (!n.hwnd) return;
  // Below the first later sibling that has a window, as if it had been made with the others.
  HWND above = HWND_TOP;
  const auto& siblings = n.control->Parent()->Children();
  bool after = false;
  for (const auto& sibling : siblings) {
    if (sibling.get() == n.control) {
      after = true;
    } else if (after && sibling->shellHandle) {
      above = WindowOf(*sibling);
      break;
    }
  }
  SetWindowPos(n.hwnd, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  InvalidateOverlays(*n.control);
}

void Shell::EnsureRealised(Control& control) {
  // A control added to the model after its form was realised gets its window on its first
  // change, as the last (topmost) child of its parent.
  if (FindNode(control) || !control.Parent()) return;
  Node* parent = FindNode(*control.Parent());
  if (!parent || (!parent->hwnd && !parent->windowless && control.GetKind() != Kind::kTimer)) {
    return;
  }
  CreateTree(control, *parent, true);
}

void Shell::PaintNow() {
  for (Node* form : forms_) {
    if (form->hwnd && IsWindowVisible(form->hwnd)) {
      RedrawWindow(form->hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
  }
  // Problems met during start-up are told now that the keyboard is shown.
  if (!pendingErrors_.empty() && messageWindow_) PostMessageA(messageWindow_, kMsgShowErrors, 0, 0);
}

void Shell::DestroyWindows() {
  for (Node* form : forms_) {
    static_cast<Form*>(form->control)->SetObserver(nullptr);
  }
  for (auto& entry : timers_) {
    if (entry.second->timerRunning && entry.second->timerWindow) {
      KillTimer(entry.second->timerWindow, entry.first);
    }
  }
  for (Node* form : forms_) {
    if (form->hwnd) DestroyWindow(form->hwnd);
  }
  for (auto& entry : nodes_) entry.second->control->shellHandle = 0;
  timers_.clear();
  forms_.clear();
  nodes_.clear();
}

HWND Shell::MainWindow() const {
  for (Node* form : forms_) {
    if (static_cast<Form*>(form->control)->IsMain()) return form->hwnd;
  }
  return forms_.empty() ? nullptr : forms_.front()->hwnd;
}

// ============================================================================== [changes]

void Shell::OnChanged(Control& control, Change what) {
  if (Form* form = control.OwnerForm()) {
    Node* formNode = FindNode(*form);
    if (formNode && formNode->childrenDeferred) {
      // Controls of a form not shown yet get their windows, from the model as it then is,
      // when the form is first shown.
      if (&control != form) return;
      if (what == Change::kVisible && form->Visible()) RealiseDeferredChildren(*formNode);
    }
  }
  Node* node = FindNode(control);
  if (!node) {
    EnsureRealised(control);
    node = FindNode(control);
    if (!node) return;
  }
  Node& n = *node;
  const Kind kind = control.GetKind();
  if (what == Change::kLook) PrefetchPicture(control);
  if (n.windowless) {
    if (what == Change::kBounds && deferBounds_ > 0) {
      if (!n.boundsPending) {
        n.boundsPending = true;
        pendingBounds_.push_back(&n);
      }
    } else if (what == Change::kBounds || what == Change::kLook || what == Change::kVisible) {
      UpdateWindowless(n);
      if (what == Change::kLook) ApplyHint(n);
    }
    return;
  }
  if (n.windowDeferred) {
    // Everything but an area waits for the window, which is made from the model as it is.
    if (what != Change::kBounds || control.Width() <= 0 || control.Height() <= 0) return;
    if (deferBounds_ > 0) {
      if (!n.boundsPending) {
        n.boundsPending = true;
        pendingBounds_.push_back(&n);
      }
    } else {
      CreateDeferredWindow(n);
    }
    return;
  }
  if (kind == Kind::kTimer) {
    if (what == Change::kTimer || what == Change::kEnabled) UpdateTimer(n);
    return;
  }
  if (!n.hwnd) return;
  switch (what) {
    case Change::kBounds:
      // While a press handler runs, window moves wait until it has delivered its key (or
      // lets the message loop run): the touch reaches the editor first, the key sinks after.
      if (deferBounds_ > 0 && kind != Kind::kForm) {
        if (!n.boundsPending) {
          n.boundsPending = true;
          pendingBounds_.push_back(&n);
        }
      } else {
        ApplyBounds(n);
        if (!pendingText_.empty()) ApplyPendingText(true);
      }
      break;
    case Change::kLook:
      ApplyLook(n);
      break;
    case Change::kVisible:
      if (kind == Kind::kForm) {
        ShowWindow(n.hwnd, control.Visible() ? SW_SHOW : SW_HIDE);
        if (control.Visible()) ApplyTopMost(n);
      } else {
        ShowWindow(n.hwnd, control.Visible() ? SW_SHOWNA : SW_HIDE);
        InvalidateOverlays(control);
      }
      if (!pendingText_.empty()) ApplyPendingText(true);
      break;
    case Change::kEnabled:
      EnableWindow(n.hwnd, control.Enabled() ? TRUE : FALSE);
      InvalidateRect(n.hwnd, nullptr, FALSE);
      break;
    case Change::kText:
      if (!IsEditKind(kind)) break;
      // A hidden edit (a text mirror, an edit of a hidden form) gets its text when it is shown
      // or read: a long text given to a window no one sees costs its layout for nothing. While
      // a press handler runs, a shown edit gets only its last text, when the handler lets the
      // message loop run or ends (the dictionary sets its search box once per letter of the word).
      if (IsWindowVisible(n.hwnd) && deferBounds_ == 0 && !Covered(control)) {
        ApplyEditText(n);
      } else if (!n.textPending) {
        n.textPending = true;
        pendingText_.push_back(&n);
      }
      break;
    case Change::kLines:
    case Change::kItems:
      if (!HasRows(kind)) break;
      // While a press handler runs, a list shows only its last items (the dictionary lists
      // the completions once per letter of the word), when the handler lets the loop run.
      if (deferBounds_ > 0) {
        DeferRows(n, false);
      } else {
        ApplyRows(n);
      }
      break;
    case Change::kItemIndex:
      if (kind != Kind::kListBox) break;
      if (n.rowsPending) {
        DeferRows(n, true);
      } else {
        ApplyItemIndex(n);
      }
      break;
    case Change::kTimer:
      break;
  }
}

void Shell::ApplyRows(Node& n) {
  const Control& control = *n.control;
  const int visible = VisibleRows(n);
  // A memo that showed its last line keeps following the end as lines are added.
  const bool followEnd = control.GetKind() == Kind::kMemo && n.rows > 0 &&
                         n.top + visible >= static_cast<long long>(n.rows);
  n.rows = RowCount(n);
  if (followEnd) n.top = static_cast<long long>(n.rows) - visible;
  UpdateScrollBar(n);
  InvalidateRect(n.hwnd, nullptr, FALSE);
}

void Shell::ApplyItemIndex(Node& n) {
  const int index = n.control->ItemIndex();
  const int visible = VisibleRows(n);
  if (index >= 0 && index < n.top) ScrollTo(n, index);
  else if (index >= 0 && index >= n.top + visible) ScrollTo(n, index - visible + 1);
  InvalidateRect(n.hwnd, nullptr, FALSE);
}

void Shell::DeferRows(Node& n, bool itemIndex) {
  if (itemIndex) n.itemIndexPending = true;
  if (n.rowsPending) return;
  n.rowsPending = true;
  pendingRows_.push_back(&n);
}

void Shell::ApplyPendingRows() {
  std::vector<Node*> pending;
  pending.swap(pendingRows_);
  for (Node* n : pending) {
    n->rowsPending = false;
    ApplyRows(*n);
    if (n->itemIndexPending) ApplyItemIndex(*n);
    n->itemIndexPending = false;
  }
}

void Shell::OnQuit() { PostQuitMessage(0); }

void Shell::ApplyBounds(Node& n) {
  const Control& c = *n.control;
  RECT r;
  if (c.GetKind() == Kind::kForm) {
    r = RECT{c.Left(), c.Top(), c.Right(), c.Bottom()};
  } else {
    const int inset = c.Parent() ? c.Parent()->BorderWidth() : 0;
    r = RECT{c.Left() + inset, c.Top() + inset, c.Right() + inset, c.Bottom() + inset};
  }
  // Compared in model units: a form the user moved to a point between two model units is
  // left where it is.
  const RECT placedModel = dpi::ToModel(n.placed);
  if (n.placedValid && EqualRect(&r, &placedModel)) return;
  r = dpi::ToScreen(r);
  const RECT old = n.placed;
  n.placed = r;
  n.placedValid = true;
  n.applyingBounds = true;
  SetWindowPos(n.hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  n.applyingBounds = false;
  if (c.GetKind() == Kind::kBevel &&
      (old.right - old.left != r.right - r.left || old.bottom - old.top != r.bottom - r.top)) {
    ApplyRegion(n);
  }
  if (HasRows(c.GetKind())) UpdateScrollBar(n);
  if (c.GetKind() != Kind::kForm) InvalidateOverlays(c);
}

// Wine leaves the style of a hidden window as it is when it is put among the topmost ones, so
// this runs again once the form is shown: a keyboard must be on top from its first showing.
void Shell::ApplyTopMost(Node& n) {
  const bool topMost = (GetWindowLongA(n.hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  const bool wantTopMost = static_cast<Form&>(*n.control).TopMost();
  if (topMost != wantTopMost) {
    SetWindowPos(n.hwnd, wantTopMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

void Shell::ApplyLook(Node& n) {
  Control& c = *n.control;
  const Kind kind = c.GetKind();
  if (kind == Kind::kForm) ApplyTopMost(n);
  if (IsEditKind(kind)) {
    SendMessageA(n.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(c.GetFont())), TRUE);
    SendMessageA(n.hwnd, EM_SETREADONLY, c.ReadOnly() ? TRUE : FALSE, 0);
    if (n.richEdit) {
      // Rich edits take their colours by message, plain edits from WM_CTLCOLOREDIT.
      SendMessageA(n.hwnd, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(ToColorRef(c.GetColor())));
      CHARFORMAT2A format = {};
      format.cbSize = sizeof format;
      format.dwMask = CFM_COLOR;
      format.crTextColor = ToColorRef(c.GetFont().color);
      SendMessageA(n.hwnd, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
    }
  } else {
    ApplyWindowText(n);
  }
  if (kind != Kind::kForm) ApplyHint(n);
  if (HasRows(kind)) {
    MeasureRows(n);
    UpdateScrollBar(n);
  }
  if (kind != Kind::kForm && Covered(c)) return;
  InvalidateRect(n.hwnd, nullptr, FALSE);
  if (kind != Kind::kForm) InvalidateOverlays(c);
  // See-through children show this control's surface.
  for (auto& child : c.Children()) {
    if (IsSeeThrough(child->GetKind()) && child->shellHandle) {
      InvalidateRect(WindowOf(*child), nullptr, FALSE);
    }
  }
}

void Shell::ApplyHint(Node& n) {
  const std::string& hint = n.control->Hint();
  if (hint == n.hint) return;
  Form* form = n.control->OwnerForm();
  Node* formNode = form ? FindNode(*form) : nullptr;
  if (!formNode || !formNode->hwnd) return;
  if (!formNode->tooltip) {
    // One tooltip window per form, created when the form's first hint is set.
    formNode->tooltip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                                        WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                        formNode->hwnd, nullptr, instance_, nullptr);
    if (!formNode->tooltip) return;
    SendMessageA(formNode->tooltip, TTM_SETMAXTIPWIDTH, 0, 400);
  }
  TOOLINFOA tool = HintTool(n, *formNode);
  tool.lpszText = const_cast<char*>(hint.c_str());
  if (hint.empty()) {
    SendMessageA(formNode->tooltip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  } else if (n.hint.empty()) {
    SendMessageA(formNode->tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  } else {
    SendMessageA(formNode->tooltip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
  }
  n.hint = hint;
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

void Shell::ApplyWindowText(Node& n) {
  const Control& c = *n.control;
  const std::string text = ShownText(c);
  if (text == n.text) return;
  n.text = text;
  SetWindowTextA(n.hwnd, text.c_str());
}

namespace {

// The position an edit control gives a byte offset of its text: a rich edit keeps a line break
// (CR LF) as one character, a plain edit as two. Empty when the text has lone CRs or LFs,
// whose count in a rich edit is not certain.
std::optional<std::size_t> EditPosition(const std::string& text, std::size_t offset,
                                        bool richEdit) {
  if (!richEdit) return offset;
  std::size_t position = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    const char c = text[i];
    if (c == '\r') {
      if (i + 1 >= text.size() || text[i + 1] != '\n') return std::nullopt;
      ++i;  // CR LF: one character, the LF being inside the offset too
      if (i >= offset) return std::nullopt;
    } else if (c == '\n') {
      return std::nullopt;
    }
    ++position;
  }
  return position;
}

}  // namespace

bool Shell::Covered(const Control& c) const {
  const Control* parent = c.Parent();
  if (!parent) return false;
  bool after = false;
  for (const auto& sibling : parent->Children()) {
    if (sibling.get() == &c) {
      after = true;
      continue;
    }
    const Control& s = *sibling;
    if (after && s.Visible() && s.shellHandle && !IsSeeThrough(s.GetKind()) &&
        s.Left() <= c.Left() && s.Top() <= c.Top() && s.Right() >= c.Right() &&
        s.Bottom() >= c.Bottom()) {
      return true;
    }
  }
  return false;
}

void Shell::ApplyPendingText(bool visibleOnly) {
  for (std::size_t i = 0; i < pendingText_.size();) {
    Node& n = *pendingText_[i];
    if (visibleOnly && (!IsWindowVisible(n.hwnd) || Covered(*n.control))) {
      ++i;
      continue;
    }
    pendingText_.erase(pendingText_.begin() + static_cast<std::ptrdiff_t>(i));
    n.textPending = false;
    ApplyEditText(n);
  }
}

void Shell::FlushText(Node& n) {
  if (!n.textPending) return;
  pendingText_.erase(std::find(pendingText_.begin(), pendingText_.end(), &n));
  n.textPending = false;
  ApplyEditText(n);
}

void Shell::ApplyEditText(Node& n) {
  const std::string text = n.control->Text();
  // n.text is what the window holds: every change of the user's comes back through EN_CHANGE.
  if (n.text == text) return;
  n.settingText = true;
  if (!ReplaceChangedPart(n, text)) SetWindowTextA(n.hwnd, text.c_str());
  n.settingText = false;
  n.text = text;
}

// Replaces only the part of the window's text that differs from `text`: a key typed at the end
// of a long document then costs the edit control one character, not the whole text laid out
// again. False (nothing done) when the part cannot be located with certainty.
bool Shell::ReplaceChangedPart(Node& n, const std::string& text) {
  const std::string& old = n.text;
  constexpr std::size_t kWorthIt = 512;  // short texts are simply set again
  if (old.size() < kWorthIt || text.size() < kWorthIt) return false;
  std::size_t prefix = 0;
  const std::size_t shorter = std::min(old.size(), text.size());
  while (prefix < shorter && old[prefix] == text[prefix]) ++prefix;
  std::size_t suffix = 0;
  while (suffix < shorter - prefix &&
         old[old.size() - 1 - suffix] == text[text.size() - 1 - suffix]) {
    ++suffix;
  }
  // Never split a line break.
  while (prefix > 0 && (old[prefix - 1] == '\r' || text[prefix - 1] == '\r')) --prefix;
  while (suffix > 0 && (old[old.size() - suffix] == '\n' || text[text.size() - suffix] == '\n')) {
    --suffix;
  }
  const auto from = EditPosition(old, prefix, n.richEdit);
  const auto to = EditPosition(old, old.size() - suffix, n.richEdit);
  if (!from || !to || !EditPosition(text, text.size(), n.richEdit)) return false;
  const std::string middle = text.substr(prefix, text.size() - suffix - prefix);
  DWORD selStart = 0, selEnd = 0;
  SendMessageA(n.hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
               reinterpret_cast<LPARAM>(&selEnd));
  SendMessageA(n.hwnd, EM_SETSEL, static_cast<WPARAM>(*from), static_cast<LPARAM>(*to));
  SendMessageA(n.hwnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(middle.c_str()));
  // The window must now hold exactly `text`: its length says so cheaply.
  if (static_cast<std::size_t>(GetWindowTextLengthA(n.hwnd)) != text.size()) return false;
  // The caret goes back where it was when it lay before the change, else to the end.
  if (selEnd <= *from) {
    SendMessageA(n.hwnd, EM_SETSEL, selStart, selEnd);
  } else {
    const auto end = EditPosition(text, text.size(), n.richEdit);
    SendMessageA(n.hwnd, EM_SETSEL, static_cast<WPARAM>(*end), static_cast<LPARAM>(*end));
  }
  return true;
}

void Shell::ApplyRegion(Node& n) {
  // A bevel is only its frame: what lies inside it stays visible and touchable.
  const int w = n.placed.right - n.placed.left;
  const int h = n.placed.bottom - n.placed.top;
  constexpr int kFrame = 2;
  HRGN region = CreateRectRgn(0, 0, w, h);
  if (w > 2 * kFrame && h > 2 * kFrame) {
    HRGN inner = CreateRectRgn(kFrame, kFrame, w - kFrame, h - kFrame);
    CombineRgn(region, region, inner, RGN_DIFF);
    DeleteObject(inner);
  }
  SetWindowRgn(n.hwnd, region, TRUE);  // the window owns the region from now on
}

void Shell::UpdateTimer(Node& n) {
  const Control& c = *n.control;
  if (!n.timerWindow) {
    if (Form* form = n.control->OwnerForm()) n.timerWindow = WindowOf(*form);
    if (!n.timerWindow) return;
  }
  if (n.timerRunning) KillTimer(n.timerWindow, n.timerId);
  n.timerRunning = false;
  // As in the form library, changing the interval or re-enabling starts the period afresh.
  if (c.Enabled() && c.Interval() > 0) {
    n.timerRunning = SetTimer(n.timerWindow, n.timerId, c.Interval(), nullptr) != 0;
  }
}

void Shell::InvalidateOverlays(const Control& control) {
  const Control* parent = control.Parent();
  if (!parent) return;
  bool after = false;
  for (auto& sibling : parent->Children()) {
    if (sibling.get() == &control) {
      after = true;
      continue;
    }
    if (after && IsSeeThrough(sibling->GetKind()) && sibling->shellHandle &&
        sibling->Visible() && Intersects(*sibling, control)) {
      InvalidateRect(WindowOf(*sibling), nullptr, FALSE);
    }
  }
}

// ============================================================================== [procs]

// The window procedures of forms and controls: attach the node at creation, then hand the
// message to its handler. Guard() catches what the program's handlers throw; this catches the
// shell's own.
LRESULT Shell::Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool form) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    auto* node = static_cast<Node*>(create->lpCreateParams);
    node->hwnd = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(node));
  }
  Node* node = NodeOf(hwnd);
  if (!node) return DefWindowProcA(hwnd, msg, wParam, lParam);
  try {
    return form ? node->shell->HandleForm(*node, msg, wParam, lParam)
                : node->shell->HandleControl(*node, msg, wParam, lParam);
  } catch (...) {
    node->shell->ReportErrorLater("Errore interno: eccezione nella finestra");
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

LRESULT CALLBACK Shell::FormProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Dispatch(hwnd, msg, wParam, lParam, true);
}

LRESULT CALLBACK Shell::ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Dispatch(hwnd, msg, wParam, lParam, false);
}

LRESULT CALLBACK Shell::EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Node* node = NodeOf(hwnd);
  if (!node || !node->baseProc) return DefWindowProcA(hwnd, msg, wParam, lParam);
  try {
    return node->shell->HandleEdit(*node, msg, wParam, lParam);
  } catch (...) {
    node->shell->ReportErrorLater("Errore interno: eccezione nella finestra");
    return CallWindowProcA(node->baseProc, hwnd, msg, wParam, lParam);
  }
}

LRESULT CALLBACK Shell::MessageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* shell = reinterpret_cast<Shell*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (shell && msg == kMsgShowErrors) {
    shell->ShowPendingErrors();
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

bool Shell::HandleCommon(Node& n, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (msg) {
    case WM_ERASEBKGND:
      *result = 1;  // everything is painted in WM_PAINT, without flicker
      return true;
    case WM_SETCURSOR:
      if (cursor_ == CursorShape::kAppStarting && LOWORD(lParam) == HTCLIENT) {
        ::SetCursor(LoadCursor(nullptr, IDC_APPSTARTING));
        *result = TRUE;
        return true;
      }
      return false;
    case kWmTabletQuerySystemGestureStatus:
      *result = static_cast<LRESULT>(kTabletFlags);
      return true;
    case WM_COMMAND: {
      // Notifications of the edits this window holds.
      Node* child = lParam ? NodeOf(reinterpret_cast<HWND>(lParam)) : nullptr;
      if (child && IsEditKind(child->control->GetKind()) && HIWORD(wParam) == EN_CHANGE &&
          !child->settingText) {
        std::string text = WindowTextOf(child->hwnd);
        child->text = text;
        Control& edit = *child->control;
        Guard([&] { edit.TextChangedByUser(text); });
      }
      *result = 0;
      return child != nullptr;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      Node* child = NodeOf(reinterpret_cast<HWND>(lParam));
      if (!child) return false;
      HDC dc = reinterpret_cast<HDC>(wParam);
      const Control& edit = *child->control;
      SetTextColor(dc, edit.Enabled() ? ToColorRef(edit.GetFont().color)
                                      : GetSysColor(COLOR_GRAYTEXT));
      SetBkColor(dc, ToColorRef(edit.GetColor()));
      *result = reinterpret_cast<LRESULT>(BrushFor(edit.GetColor()));
      return true;
    }
    case WM_LBUTTONDOWN:
      if (!Reroute(n, msg, wParam, lParam)) Press(n, MouseButton::kLeft, wParam, lParam);
      *result = 0;
      return true;
    case WM_RBUTTONDOWN:
      Press(n, MouseButton::kRight, wParam, lParam);
      *result = 0;
      return true;
    case WM_MBUTTONDOWN:
      Press(n, MouseButton::kMiddle, wParam, lParam);
      *result = 0;
      return true;
    case WM_LBUTTONUP:
      if (!Reroute(n, msg, wParam, lParam)) Release(n, MouseButton::kLeft, wParam, lParam);
      *result = 0;
      return true;
    case WM_RBUTTONUP:
      Release(n, MouseButton::kRight, wParam, lParam);
      *result = 0;
      return true;
    case WM_MBUTTONUP:
      Release(n, MouseButton::kMiddle, wParam, lParam);
      *result = 0;
      return true;
    case WM_MOUSEMOVE:
      MouseMove(n, wParam, lParam);
      *result = 0;
      return true;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != n.hwnd) {
        // The press ended elsewhere (an error box, another program): no click follows.
        n.buttons = 0;
        if (n.pressedPart) n.pressedPart->buttons = 0;
        n.pressedPart = nullptr;
        n.dragging = false;
        if (n.pressedLook) {
          n.pressedLook = false;
          InvalidateRect(n.hwnd, nullptr, FALSE);
        }
      }
      *result = 0;
      return true;
    case WM_MOUSEWHEEL: {
      // The wheel goes to the focus; send it on to the scrolling list under the mouse.
      POINT pt{XOf(lParam), YOf(lParam)};
      HWND under = ::WindowFromPoint(pt);
      Node* target = under && under != n.hwnd ? NodeOf(under) : nullptr;
      if (target && HasRows(target->control->GetKind())) {
        *result = SendMessageA(under, msg, wParam, lParam);
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

LRESULT Shell::HandleForm(Node& n, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (HandleCommon(n, msg, wParam, lParam, &result)) return result;
  Form& form = static_cast<Form&>(*n.control);
  if (msg == ControlQueryMessage()) return AnswerControlQuery(form, wParam, lParam);
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(n.hwnd, &ps);
      FillRect(dc, &ps.rcPaint, BrushFor(form.GetColor()));
      PaintWindowlessChildren(form, dc, ps.rcPaint);
      EndPaint(n.hwnd, &ps);
      return 0;
    }
    case WM_CLOSE:
      // The model decides: a secondary form hides, the main form ends the program.
      Guard([&] { form.Close(); });
      return 0;
    case WM_ENDSESSION:
      if (wParam && form.IsMain()) Guard([&] { form.Close(); });
      return 0;
    case kWmDpiChanged:
      if (lParam) ChangeDpi(n, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_GETMINMAXINFO: {
      // Zoomed keyboards grow past the screen's edges: the default limit (the screen plus
      // the frame) would cut them.
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMaxTrackSize.x = std::max<LONG>(info->ptMaxTrackSize.x, 32000);
      info->ptMaxTrackSize.y = std::max<LONG>(info->ptMaxTrackSize.y, 32000);
      return 0;
    }
    case WM_TIMER: {
      auto found = timers_.find(static_cast<UINT_PTR>(wParam));
      if (found == timers_.end()) break;
      Control& timer = *found->second->control;
      if (timer.onTimer && timer.Enabled()) {
        auto handler = timer.onTimer;
        Guard([&] { handler(); });
      }
      return 0;
    }
    case WM_WINDOWPOSCHANGED: {
      // The user moved or sized the form: the model follows (its bounds are the outer rect).
      if (!n.applyingBounds && !IsIconic(n.hwnd) && !IsZoomed(n.hwnd)) {
        RECT r;
        GetWindowRect(n.hwnd, &r);
        if (!EqualRect(&r, &n.placed)) {
          n.placed = r;
          n.applyingBounds = true;  // no echo back to the window
          const RECT m = dpi::ToModel(r);
          Guard([&] { form.SetBounds(m.left, m.top, m.right - m.left, m.bottom - m.top); });
          n.applyingBounds = false;
        }
      }
      break;
    }
    default:
      break;
  }
  return DefWindowProcA(n.hwnd, msg, wParam, lParam);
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

LRESULT Shell::HandleControl(Node& n, UINT msg, WPARAM wParam, LPARAM lParam) {
  const Kind kind = n.control->GetKind();
  switch (msg) {
    case WM_NCHITTEST:
      if (LetsMouseThrough(n)) {
        // Unless a windowless control it draws takes the touch there.
        POINT pt{XOf(lParam), YOf(lParam)};
        ScreenToClient(n.hwnd, &pt);
        if (!PartAt(n, pt)) return HTTRANSPARENT;
      }
      break;
    case WM_PAINT:
      Paint(n);
      return 0;
    case WM_SIZE:
      if (HasRows(kind)) UpdateScrollBar(n);
      break;
    default:
      break;
  }
  if (kind == Kind::kMemo && (msg == WM_GETTEXT || msg == WM_GETTEXTLENGTH)) {
    // A memo's text is its lines, as a multi-line edit would give them.
    const std::string text = JoinedLines(*n.control);
    if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
    if (wParam == 0 || !lParam) return 0;
    const std::size_t n2 = std::min<std::size_t>(text.size(), wParam - 1);
    memcpy(reinterpret_cast<char*>(lParam), text.data(), n2);
    reinterpret_cast<char*>(lParam)[n2] = '\0';
    return static_cast<LRESULT>(n2);
  }
  if (kind == Kind::kListBox) {
    // The list answers the standard list-box queries, so assistive technology and the test
    // robot can read it and find an item's place.
    const auto& items = n.control->Items();
    switch (msg) {
      case LB_GETCOUNT:
        return static_cast<LRESULT>(items.size());
      case LB_GETCURSEL:
        return n.control->ItemIndex();
      case LB_GETTOPINDEX:
        return static_cast<LRESULT>(n.top);
      case LB_GETITEMHEIGHT:
        return n.rowHeight;
      case LB_GETTEXTLEN:
        return wParam < items.size() ? static_cast<LRESULT>(items[wParam].size()) : LB_ERR;
      case LB_GETTEXT:
        if (wParam >= items.size() || !lParam) return LB_ERR;
        memcpy(reinterpret_cast<char*>(lParam), items[wParam].c_str(), items[wParam].size() + 1);
        return static_cast<LRESULT>(items[wParam].size());
      default:
        break;
    }
  }
  if (HasRows(kind)) {
    switch (msg) {
      case WM_VSCROLL: {
        SCROLLINFO si = {};
        si.cbSize = sizeof si;
        si.fMask = SIF_ALL;
        GetScrollInfo(n.hwnd, SB_VERT, &si);
        const long long page = std::max(1, VisibleRows(n));
        long long top = n.top;
        switch (LOWORD(wParam)) {
          case SB_LINEUP: top -= 1; break;
          case SB_LINEDOWN: top += 1; break;
          case SB_PAGEUP: top -= page; break;
          case SB_PAGEDOWN: top += page; break;
          case SB_TOP: top = 0; break;
          case SB_BOTTOM: top = static_cast<long long>(RowCount(n)); break;
          case SB_THUMBTRACK:
          case SB_THUMBPOSITION: top = si.nTrackPos; break;  // 32 bits, unlike wParam
          default: break;
        }
        ScrollTo(n, top);
        return 0;
      }
      case WM_MOUSEWHEEL: {
        const int notches = static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA;
        ScrollTo(n, n.top - 3LL * notches);
        return 0;
      }
      case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
      case WM_KEYDOWN: {
        const long long page = std::max(1, VisibleRows(n) - 1);
        if (kind == Kind::kListBox) {
          long long index = n.control->ItemIndex();
          switch (wParam) {
            case VK_UP: index -= 1; break;
            case VK_DOWN: index += 1; break;
            case VK_PRIOR: index -= page; break;
            case VK_NEXT: index += page; break;
            case VK_HOME: index = 0; break;
            case VK_END: index = static_cast<long long>(RowCount(n)) - 1; break;
            default: return 0;
          }
          SelectRow(n, std::max(0LL, index));
        } else {
          switch (wParam) {
            case VK_UP: ScrollTo(n, n.top - 1); break;
            case VK_DOWN: ScrollTo(n, n.top + 1); break;
            case VK_PRIOR: ScrollTo(n, n.top - page); break;
            case VK_NEXT: ScrollTo(n, n.top + page); break;
            case VK_HOME: ScrollTo(n, 0); break;
            case VK_END: ScrollTo(n, static_cast<long long>(RowCount(n))); break;
            default: break;
          }
        }
        return 0;
      }
      default:
        break;
    }
  }
  LRESULT result = 0;
  if (HandleCommon(n, msg, wParam, lParam, &result)) return result;
  return DefWindowProcA(n.hwnd, msg, wParam, lParam);
}

LRESULT Shell::HandleEdit(Node& n, UINT msg, WPARAM wParam, LPARAM lParam) {
  const WNDPROC base = n.baseProc;
  // Whoever asks a hidden edit about its text (another program, an edit message) finds the
  // model's text there.
  if (n.textPending && !n.settingText &&
      (msg == WM_GETTEXT || msg == WM_GETTEXTLENGTH || (msg >= EM_GETSEL && msg <= EM_GETIMESTATUS) ||
       (msg >= WM_USER && msg < WM_USER + 0x200) || msg == WM_PAINT)) {
    FlushText(n);
  }
  switch (msg) {
    // A double click is a second press for the program; the edit still selects the word.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      MouseDown(n, MouseButton::kLeft, wParam, lParam, false);
      return CallWindowProcA(base, n.hwnd, msg, wParam, lParam);
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      MouseDown(n, MouseButton::kRight, wParam, lParam, false);
      return CallWindowProcA(base, n.hwnd, msg, wParam, lParam);
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      MouseDown(n, MouseButton::kMiddle, wParam, lParam, false);
      return CallWindowProcA(base, n.hwnd, msg, wParam, lParam);
    case WM_LBUTTONUP: {
      const LRESULT r = CallWindowProcA(base, n.hwnd, msg, wParam, lParam);
      MouseUp(n, MouseButton::kLeft, wParam, lParam);
      return r;
    }
    case WM_RBUTTONUP: {
      const LRESULT r = CallWindowProcA(base, n.hwnd, msg, wParam, lParam);
      MouseUp(n, MouseButton::kRight, wParam, lParam);
      return r;
    }
    case WM_MBUTTONUP: {
      const LRESULT r = CallWindowProcA(base, n.hwnd, msg, wParam, lParam);
      MouseUp(n, MouseButton::kMiddle, wParam, lParam);
      return r;
    }
    case WM_SETCURSOR:
      if (cursor_ == CursorShape::kAppStarting && LOWORD(lParam) == HTCLIENT) {
        ::SetCursor(LoadCursor(nullptr, IDC_APPSTARTING));
        return TRUE;
      }
      break;
    case WM_NCDESTROY: {
      // Put the system procedure back before the window goes.
      SetWindowLongPtrA(n.hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(base));
      SetWindowLongPtrA(n.hwnd, GWLP_USERDATA, 0);
      return CallWindowProcA(base, n.hwnd, msg, wParam, lParam);
    }
    default:
      break;
  }
  return CallWindowProcA(base, n.hwnd, msg, wParam, lParam);
}

// ============================================================================== [mouse]

bool Shell::LetsMouseThrough(const Node& n) const {
  const Control& c = *n.control;
  return IsDecoration(c.GetKind()) && !c.onMouseDown && !c.onMouseUp && !c.onClick;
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

void Shell::Press(Node& n, MouseButton button, WPARAM wParam, LPARAM lParam) {
  POINT pt{XOf(lParam), YOf(lParam)};
  Node* target = PartAt(n, pt);
  if (!target) {
    MouseDown(n, button, wParam, lParam, true);
    return;
  }
  // A disabled control takes no touch, and gives it to no one else.
  if (!EnabledWithin(*target, n)) return;
  n.buttons |= ButtonBit(button);
  n.pressedPart = target;
  MouseDown(*target, button, wParam,
            MAKELPARAM(pt.x - target->placed.left, pt.y - target->placed.top), true);
}

void Shell::Release(Node& n, MouseButton button, WPARAM wParam, LPARAM lParam) {
  POINT pt{XOf(lParam), YOf(lParam)};
  const unsigned bit = ButtonBit(button);
  // The release belongs to the control that was pressed, wherever the finger is now.
  Node* target = n.pressedPart && (n.pressedPart->buttons & bit) ? n.pressedPart : PartAt(n, pt);
  if (!target) {
    MouseUp(n, button, wParam, lParam);
    return;
  }
  n.buttons &= ~bit;
  if (target == n.pressedPart && (target->buttons & ~bit) == 0) n.pressedPart = nullptr;
  if (!EnabledWithin(*target, n)) {
    target->buttons &= ~bit;
    if (n.buttons == 0 && GetCapture() == n.hwnd) ReleaseCapture();
    return;
  }
  MouseUp(*target, button, wParam,
          MAKELPARAM(pt.x - target->placed.left, pt.y - target->placed.top));
}

void Shell::MouseDown(Node& n, MouseButton button, WPARAM wParam, LPARAM lParam, bool capture) {
  Control& c = *n.control;
  const Kind kind = c.GetKind();
  const int x = XOf(lParam);
  const int y = YOf(lParam);
  n.buttons |= ButtonBit(button);
  const HWND window = HostOf(n).hwnd;
  if (capture && GetCapture() != window) SetCapture(window);
  if (button == MouseButton::kLeft) {
    if (HasRows(kind)) {
      n.dragging = false;
      n.dragY = y;
      n.dragTop = n.top;
      n.downRow = RowAt(n, y);
    }
    if (kind == Kind::kButton) {
      n.pressedLook = true;
      InvalidateRect(n.hwnd, nullptr, FALSE);
    }
  }
  if (c.onMouseDown) {
    // A copy: the handler may replace the control's handler while it runs.
    auto handler = c.onMouseDown;
    const forms::MouseEvent event{button, ShiftOf(wParam), dpi::ToModel(x), dpi::ToModel(y)};
    ++deferBounds_;
    const double started = touchProbe_.empty() ? 0 : NowMs();
    ++handlerDepth_;
    Guard([&] { handler(event); });
    --handlerDepth_;
    if (!touchProbe_.empty() && handlerDepth_ == 0) WriteTouchProbe(c.Name(), "down", started);
    --deferBounds_;
    FlushBounds();
    if (!pendingErrors_.empty() && messageWindow_) PostMessageA(messageWindow_, kMsgShowErrors, 0, 0);
  }
}

bool Shell::Reroute(Node& n, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The system gives a mouse message to the window holding the capture when the input
  // happened. A touch that came while an earlier key still held it (its handler was running)
  // therefore reaches that key, at a point outside it; the key under the finger must get it.
  // A release outside a key whose button is down is that key's own (the finger slid off).
  RECT client;
  GetClientRect(n.hwnd, &client);
  POINT pt{XOf(lParam), YOf(lParam)};
  if (PtInRect(&client, pt)) return false;
  if (msg == WM_LBUTTONUP && (n.buttons & ButtonBit(MouseButton::kLeft)) != 0) return false;
  POINT screen = pt;
  ClientToScreen(n.hwnd, &screen);
  if (GetCapture() == n.hwnd && n.buttons == 0) ReleaseCapture();
  HWND under = ::WindowFromPoint(screen);
  // Nothing of ours there: the touch was meant for no key of this window, so none is pressed.
  if (!under || under == n.hwnd || !NodeOf(under)) return true;
  ScreenToClient(under, &screen);
  SendMessageA(under, msg, wParam, MAKELPARAM(screen.x, screen.y));
  return true;
}

double Shell::NowMs() { return PerformanceCounterMs(); }

void Shell::WriteTouchProbe(const std::string& name, const char* what, double started) {
  // One line per outermost press or release handler: the control, "down" or "up", the
  // milliseconds it took with whatever ran nested inside it (other touches included), and the
  // moment it started (the performance counter in milliseconds, the clock of the other
  // probes). Written after the handler, outside the measured time.
  const double ms = NowMs() - started;
  char line[160];
  std::snprintf(line, sizeof line, "%s %s %.3f %.3f\r\n", name.c_str(), what, ms, started);
  WriteProbeFile(touchProbe_, line, true);
}

void Shell::FlushBounds() {
  ApplyPendingText(true);
  ApplyPendingRows();
  std::vector<Node*> pending;
  pending.swap(pendingBounds_);
  for (Node* n : pending) {
    n->boundsPending = false;
    if (n->windowless) {
      UpdateWindowless(*n);
    } else if (n->windowDeferred) {
      if (n->control->Width() > 0 && n->control->Height() > 0) CreateDeferredWindow(*n);
    } else if (n->hwnd) {
      ApplyBounds(*n);
    }
  }
}

void Shell::MouseUp(Node& n, MouseButton button, WPARAM wParam, LPARAM lParam) {
  Control& c = *n.control;
  const Kind kind = c.GetKind();
  const int x = XOf(lParam);
  const int y = YOf(lParam);
  const unsigned bit = ButtonBit(button);
  const bool wasDown = (n.buttons & bit) != 0;
  n.buttons &= ~bit;
  RECT client{0, 0, n.placed.right - n.placed.left, n.placed.bottom - n.placed.top};
  if (!n.windowless) GetClientRect(n.hwnd, &client);
  const POINT pt{x, y};
  const bool click = wasDown && button == MouseButton::kLeft && PtInRect(&client, pt);
  const bool wasDragging = n.dragging;
  const int downRow = n.downRow;
  if (button == MouseButton::kLeft) {
    n.dragging = false;
    n.downRow = -1;
    if (n.pressedLook) {
      n.pressedLook = false;
      InvalidateRect(n.hwnd, nullptr, FALSE);
    }
  }
  // The capture goes before the handler runs: a release handler may take long and let the
  // loop run (the space bar saves the word list), and the next touches must reach the keys
  // under the finger, not this one.
  const Node& window = HostOf(n);
  if (window.buttons == 0 && n.buttons == 0 && GetCapture() == window.hwnd && !window.baseProc) {
    ReleaseCapture();
  }
  if (c.onMouseUp) {
    auto handler = c.onMouseUp;
    const forms::MouseEvent event{button, ShiftOf(wParam), dpi::ToModel(x), dpi::ToModel(y)};
    const double started = touchProbe_.empty() ? 0 : NowMs();
    ++handlerDepth_;
    Guard([&] { handler(event); });
    --handlerDepth_;
    if (!touchProbe_.empty() && handlerDepth_ == 0) WriteTouchProbe(c.Name(), "up", started);
  }
  if (!click) return;
  if (kind == Kind::kListBox) {
    // A click picks the item under it; a drag that scrolled the list picks nothing.
    const int row = RowAt(n, y);
    if (wasDragging || row < 0 || row != downRow) return;
    Guard([&] { c.SetItemIndex(row); });
  } else if (kind == Kind::kMemo && wasDragging) {
    return;
  }
  if (c.onClick) {
    auto handler = c.onClick;
    Guard([&] { handler(); });
  }
}

void Shell::MouseMove(Node& n, WPARAM /*wParam*/, LPARAM lParam) {
  if (!(n.buttons & shift::kLeft)) return;
  const Kind kind = n.control->GetKind();
  const int x = XOf(lParam);
  const int y = YOf(lParam);
  if (kind == Kind::kButton) {
    RECT client;
    GetClientRect(n.hwnd, &client);
    const bool inside = PtInRect(&client, POINT{x, y}) != 0;
    if (inside != n.pressedLook) {
      n.pressedLook = inside;
      InvalidateRect(n.hwnd, nullptr, FALSE);
    }
  } else if (HasRows(kind)) {
    // Touch scrolling: dragging the rows moves them with the finger.
    const int threshold = std::max(GetSystemMetrics(SM_CYDRAG) * 2, n.rowHeight / 2);
    if (!n.dragging && std::abs(y - n.dragY) > threshold) n.dragging = true;
    if (n.dragging) ScrollTo(n, n.dragTop - (y - n.dragY) / std::max(1, n.rowHeight));
  }
}

// ============================================================================== [rows]

std::size_t Shell::RowCount(const Node& n) const {
  return n.control->GetKind() == Kind::kMemo ? n.control->Lines().size()
                                             : n.control->Items().size();
}

int Shell::VisibleRows(const Node& n) const {
  RECT client;
  GetClientRect(n.hwnd, &client);
  return std::max(1, static_cast<int>(client.bottom) / std::max(1, n.rowHeight));
}

void Shell::MeasureRows(Node& n) {
  HDC dc = GetDC(n.hwnd);
  HGDIOBJ old = SelectObject(dc, FontFor(n.control->GetFont()));
  TEXTMETRICA tm;
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(n.hwnd, dc);
  int height = tm.tmHeight + tm.tmExternalLeading;
  // List items are touched with a finger: give them room.
  if (n.control->GetKind() == Kind::kListBox) height += std::max(4, static_cast<int>(tm.tmHeight / 2));
  n.rowHeight = std::max(1, height);
}

void Shell::UpdateScrollBar(Node& n) {
  const long long count = static_cast<long long>(RowCount(n));
  const int visible = VisibleRows(n);
  n.top = std::max(0LL, std::min(n.top, count - visible));
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = static_cast<int>(std::max(0LL, count - 1));
  si.nPage = static_cast<UINT>(visible);
  si.nPos = static_cast<int>(n.top);
  SetScrollInfo(n.hwnd, SB_VERT, &si, TRUE);
}

void Shell::ScrollTo(Node& n, long long top) {
  const long long count = static_cast<long long>(RowCount(n));
  top = std::max(0LL, std::min(top, count - VisibleRows(n)));
  if (top == n.top) return;
  n.top = top;
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_POS;
  si.nPos = static_cast<int>(top);
  SetScrollInfo(n.hwnd, SB_VERT, &si, TRUE);
  InvalidateRect(n.hwnd, nullptr, FALSE);
}

int Shell::RowAt(const Node& n, int y) const {
  if (y < 0) return -1;
  const long long row = n.top + y / std::max(1, n.rowHeight);
  return row < static_cast<long long>(RowCount(n)) ? static_cast<int>(row) : -1;
}

void Shell::SelectRow(Node& n, long long row) {
  const long long count = static_cast<long long>(RowCount(n));
  if (count == 0) return;
  row = std::min(row, count - 1);
  Control& c = *n.control;
  if (row == c.ItemIndex()) return;
  Guard([&] { c.SetItemIndex(static_cast<int>(row)); });
  if (c.onClick) {
    auto handler = c.onClick;
    Guard([&] { handler(); });
  }
}

// ============================================================================== [painting]

HDC Shell::BackBuffer(int width, int height) {
  if (!backDc_ || width > backWidth_ || height > backHeight_) {
    HDC screen = GetDC(nullptr);
    if (!backDc_) backDc_ = CreateCompatibleDC(screen);
    const int w = std::max(width, backWidth_);
    const int h = std::max(height, backHeight_);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    if (!bitmap) return nullptr;
    HGDIOBJ old = SelectObject(backDc_, bitmap);
    if (!backOld_) backOld_ = old;
    if (backBitmap_) DeleteObject(backBitmap_);
    backBitmap_ = bitmap;
    backWidth_ = w;
    backHeight_ = h;
  }
  return backDc_;
}

void Shell::Paint(Node& n) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(n.hwnd, &ps);
  RECT client;
  GetClientRect(n.hwnd, &client);
  const int w = client.right;
  const int h = client.bottom;
  HDC back = w > 0 && h > 0 ? BackBuffer(w, h) : nullptr;
  if (back) {
    // Everything is drawn off screen and copied in one go: no flicker.
    IntersectClipRect(back, 0, 0, w, h);
    const Control& c = *n.control;
    if (HasRows(c.GetKind())) {
      PaintRows(n, back, client);
    } else {
      if (IsSeeThrough(c.GetKind())) PaintBackdrop(c, back, w, h);
      PaintSurface(c, back, client);
      PaintWindowlessChildren(c, back, ps.rcPaint);
    }
    SelectClipRgn(back, nullptr);
    BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
           ps.rcPaint.bottom - ps.rcPaint.top, back, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
  }
  EndPaint(n.hwnd, &ps);
}

void Shell::PaintWindowlessChildren(const Control& c, HDC dc, const RECT& dirty) {
  // In child order, each over the earlier ones, and what each holds over it.
  for (const auto& child : c.Children()) {
    const Node* node = FindNode(*child);
    RECT seen;
    if (!node || !node->windowless || !IntersectRect(&seen, &node->placed, &dirty)) continue;
    PaintSurface(*child, dc, node->placed);
    if (!child->Children().empty()) PaintWindowlessChildren(*child, dc, seen);
  }
}

void Shell::PaintLegend(const Control& c, HDC dc, const RECT& r) {
  const std::string& label = c.OwnLabel();
  // Legends are UTF-8 (the key table's) or Windows-1252.
  UINT codePage = CP_UTF8;
  int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, label.data(),
                              static_cast<int>(label.size()), nullptr, 0);
  if (n <= 0) {
    codePage = CP_ACP;
    n = MultiByteToWideChar(CP_ACP, 0, label.data(), static_cast<int>(label.size()), nullptr, 0);
  }
  if (n <= 0) return;
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(codePage, 0, label.data(), static_cast<int>(label.size()), &wide[0], n);
  DrawEdge(dc, const_cast<RECT*>(&r), EDGE_RAISED, BF_RECT);
  const int height = r.bottom - r.top;
  const int width = static_cast<int>(r.right - r.left);
  const int pixels = std::max(8, std::min(height * 2 / 5, width * 3 / 5));
  forms::Font font{"Tahoma", std::max(6, pixels * 72 / dpi_), clr::kBlack, true};
  HGDIOBJ old = SelectObject(dc, FontFor(font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  // A legend may hold two lines (the shifted character above the plain one): centre the block.
  RECT box = r;
  const UINT format = DT_CENTER | DT_NOPREFIX;
  DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &box, format | DT_CALCRECT);
  const int textHeight = box.bottom - box.top;
  box = r;
  box.top += std::max(0, (height - textHeight) / 2);
  DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &box, format);
  SelectObject(dc, old);
}

void Shell::PaintSurface(const Control& c, HDC dc, const RECT& rect) {
  RECT r = rect;
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  const forms::Font& font = c.GetFont();
  const UINT centred = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  switch (c.GetKind()) {
    case Kind::kForm:
    case Kind::kSplitter:
      FillRect(dc, &r, BrushFor(c.GetColor()));
      break;
    case Kind::kPanel: {
      FillRect(dc, &r, BrushFor(c.GetColor()));
      if (c.BorderWidth() > 0) DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
      if (!c.Caption().empty()) {
        const int inset = 2 * c.BorderWidth() + 2;
        HGDIOBJ old = SelectObject(dc, FittedFont(dc, font, c.Caption(), w - inset, h - inset));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, c.Enabled() ? ToColorRef(font.color) : GetSysColor(COLOR_GRAYTEXT));
        DrawTextA(dc, c.Caption().c_str(), static_cast<int>(c.Caption().size()), &r, centred);
        SelectObject(dc, old);
      }
      break;
    }
    case Kind::kImage: {
      HBITMAP picture = c.Picture().empty() ? nullptr : pictures_->Get(c.Picture(), w, h);
      if (!picture) {
        FillRect(dc, &r, BrushFor(c.GetColor()));
        // A key whose picture is missing shows its legend, so the keyboard stays usable.
        if (!c.Picture().empty() && !c.OwnLabel().empty()) PaintLegend(c, dc, r);
        break;
      }
      HDC from = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(from, picture);
      BitBlt(dc, r.left, r.top, w, h, from, 0, 0, SRCCOPY);
      SelectObject(from, old);
      DeleteDC(from);
      break;
    }
    case Kind::kLabel: {
      const std::string& text = c.Caption();
      if (text.empty()) break;
      HGDIOBJ old = SelectObject(dc, FontFor(font));
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, c.Enabled() ? ToColorRef(font.color) : GetSysColor(COLOR_GRAYTEXT));
      DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r,
                DT_LEFT | DT_TOP | DT_NOPREFIX | DT_EXPANDTABS);
      SelectObject(dc, old);
      break;
    }
    case Kind::kBevel:
      DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
      break;
    case Kind::kButton: {
      const Node* node = FindNode(c);
      const bool pressed = node && node->pressedLook;
      FillRect(dc, &r, BrushFor(c.GetColor()));
      DrawEdge(dc, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
      RECT text = r;
      InflateRect(&text, -2, -2);
      if (pressed) OffsetRect(&text, 1, 1);
      const std::string& caption = c.Caption();
      HGDIOBJ old = SelectObject(
          dc, FittedFont(dc, font, caption, text.right - text.left - 4, text.bottom - text.top));
      SetBkMode(dc, TRANSPARENT);
      if (c.Enabled()) {
        SetTextColor(dc, ToColorRef(font.color));
      } else {
        // The engraved look of a disabled button: a light copy under the grey text.
        RECT shadow = text;
        OffsetRect(&shadow, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &shadow, centred);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
      }
      DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &text, centred);
      SelectObject(dc, old);
      break;
    }
    default:
      break;
  }
}

void Shell::PaintBackdrop(const Control& c, HDC dc, int width, int height) {
  // What a see-through control shows: its parent's surface and the earlier siblings it
  // overlaps, drawn from the model in this control's coordinates.
  const Control* parent = c.Parent();
  RECT all{0, 0, width, height};
  if (!parent || !HasSurface(parent->GetKind())) {
    FillRect(dc, &all, BrushFor(parent ? parent->GetColor() : clr::kBtnFace));
    return;
  }
  const int inset = parent->BorderWidth();
  // This control's place in its parent's client area, in pixels.
  const int ox = dpi::ToScreen(c.Left() + inset);
  const int oy = dpi::ToScreen(c.Top() + inset);
  if (parent->GetKind() == Kind::kForm) {
    FillRect(dc, &all, BrushFor(parent->GetColor()));
  } else {
    const RECT p{-ox, -oy, dpi::ToScreen(parent->Width()) - ox,
                 dpi::ToScreen(parent->Height()) - oy};
    PaintSurface(*parent, dc, p);
  }
  for (auto& sibling : parent->Children()) {
    if (sibling.get() == &c) break;
    if (!sibling->Visible() || !HasSurface(sibling->GetKind()) || !Intersects(*sibling, c)) {
      continue;
    }
    const RECT at = dpi::ToScreen(RECT{sibling->Left() + inset, sibling->Top() + inset,
                                       sibling->Right() + inset, sibling->Bottom() + inset});
    const RECT s{at.left - ox, at.top - oy, at.right - ox, at.bottom - oy};
    PaintSurface(*sibling, dc, s);
  }
}

void Shell::PaintRows(Node& n, HDC dc, const RECT& client) {
  const Control& c = *n.control;
  const bool list = c.GetKind() == Kind::kListBox;
  const std::vector<std::string>& rows = list ? c.Items() : c.Lines();
  FillRect(dc, &client, BrushFor(c.GetColor()));
  HGDIOBJ old = SelectObject(dc, FontFor(c.GetFont()));
  SetBkMode(dc, TRANSPARENT);
  const COLORREF textColor =
      c.Enabled() ? ToColorRef(c.GetFont().color) : GetSysColor(COLOR_GRAYTEXT);
  const long long first = std::max(0LL, n.top);
  const long long last =
      std::min(static_cast<long long>(rows.size()), first + client.bottom / n.rowHeight + 1);
  for (long long i = first; i < last; ++i) {
    const int y = static_cast<int>(i - first) * n.rowHeight;
    RECT row{0, y, client.right, y + n.rowHeight};
    if (list && i == c.ItemIndex()) {
      FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      SetTextColor(dc, textColor);
    }
    RECT text = row;
    text.left += 3;
    const std::string& line = rows[static_cast<std::size_t>(i)];
    DrawTextA(dc, line.c_str(), static_cast<int>(line.size()), &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS);
  }
  SelectObject(dc, old);
}

HFONT Shell::FontFor(const forms::Font& font) {
  std::string key = font.name + '|' + std::to_string(font.size) + (font.bold ? "|b" : "|n");
  auto found = fonts_.find(key);
  if (found != fonts_.end()) return found->second;
  // Points to pixels at the screen's resolution, as the form library does.
  const int height = -MulDiv(font.size, dpi_, 72);
  HFONT handle = CreateFontA(height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                             FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, font.name.c_str());
  if (!handle) handle = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  fonts_.emplace(std::move(key), handle);
  return handle;
}

HFONT Shell::FittedFont(HDC dc, const forms::Font& font, const std::string& text, int width,
                        int height) {
  // The caption's own size when it fits; otherwise the largest smaller size that does, so a
  // caption is never cut at any zoom step (the model's size stays as the program set it).
  forms::Font f = font;
  for (;;) {
    HFONT handle = FontFor(f);
    if (f.size <= 4 || text.empty()) return handle;
    HGDIOBJ old = SelectObject(dc, handle);
    SIZE extent{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, old);
    if (extent.cx <= width && extent.cy <= height) return handle;
    --f.size;
  }
}

HBRUSH Shell::BrushFor(Color color) {
  auto found = brushes_.find(color);
  if (found != brushes_.end()) return found->second;
  HBRUSH brush = CreateSolidBrush(ToColorRef(color));
  brushes_.emplace(color, brush);
  return brush;
}

// ============================================================================== [errors]

void Shell::ShowErrorBox(const std::string& text) {
  if (errorDisplay_) {
    errorDisplay_(text);
    return;
  }
  // No owner: a box owned by the keyboard would disable it, and the user must be able to go
  // on typing while the message stands.
  // The text is Windows-1252 and the paths it names UTF-8 (WidePath.h): shown as UTF-16, a
  // folder "Très ☃" reads as it is named.
  MessageBoxW(nullptr, MessageText(text).c_str(), L"tastiera", MB_OK | MB_ICONWARNING | MB_TOPMOST);
}

void Shell::ReportErrorLater(const std::string& text) {
  if (std::find(pendingErrors_.begin(), pendingErrors_.end(), text) != pendingErrors_.end()) {
    return;
  }
  pendingErrors_.push_back(text);
  if (messageWindow_) PostMessageA(messageWindow_, kMsgShowErrors, 0, 0);
}

void Shell::PictureMissing(const std::string& path) {
  missingPictures_.push_back(path);
  if (!missingPicturesTold_ && messageWindow_) PostMessageA(messageWindow_, kMsgShowErrors, 0, 0);
}

std::string Shell::MissingPicturesText() const {
  const std::string& first = missingPictures_.front();
  const std::size_t slash = first.find_last_of("\\/");
  const std::string folder = slash == std::string::npos ? std::string() : first.substr(0, slash);
  bool sameFolder = !folder.empty();
  for (const std::string& p : missingPictures_) {
    if (p.compare(0, folder.size() + 1, folder + "\\") != 0) sameFolder = false;
  }
  const bool absolute = folder.size() >= 2 && (folder[1] == ':' || folder[0] == '\\');
  const std::string where =
      absolute || programDir_.empty() ? folder : programDir_ + "\\" + folder;
  const DWORD attributes =
      sameFolder ? GetFileAttributesW(FilePath(where).c_str()) : INVALID_FILE_ATTRIBUTES;
  std::string text;
  if (sameFolder && (attributes == INVALID_FILE_ATTRIBUTES ||
                     (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)) {
    text = "Manca la cartella delle immagini dei tasti:\n" + where + "\n";
  } else if (missingPictures_.size() == 1) {
    text = "Impossibile caricare l'immagine " + first + ".\n";
  } else {
    text = "Impossibile caricare " + std::to_string(missingPictures_.size()) +
           " immagini (la prima: " + first + ").\n";
  }
  return text +
         "I tasti restano utilizzabili e mostrano la loro scritta al posto dell'immagine.\n"
         "Per riavere le immagini, reinstallare il programma o ricopiare la sua cartella "
         "completa.";
}

void Shell::ShowPendingErrors() {
  // One box at a time: errors raised while a box is open wait for it to close. Not in the
  // middle of a press either (its handler may let the message loop run): the box would hold
  // the key down until it is closed.
  if (showingError_ || deferBounds_ > 0) return;
  // Not before the keyboard is on the screen: start-up lets the message loop run (the speech
  // engine loads its files), and a box met there would stand alone until closed. PaintNow,
  // right after start-up, asks again.
  const HWND main = MainWindow();
  if (!main || !IsWindowVisible(main)) return;
  if (!missingPictures_.empty() && !missingPicturesTold_) {
    // Every picture the first paint missed is counted by now: one message for them all.
    missingPicturesTold_ = true;
    pendingErrors_.push_back(MissingPicturesText());
  }
  showingError_ = true;
  while (!pendingErrors_.empty()) {
    const std::string text = pendingErrors_.front();
    ShowErrorBox(text);
    pendingErrors_.pop_front();
  }
  showingError_ = false;
}

void Shell::SetCursorShape(CursorShape shape) {
  cursor_ = shape;
  // Show the new shape at once if the mouse is over one of our windows, without waiting
  // for it to move.
  POINT pt;
  if (!GetCursorPos(&pt)) return;
  HWND under = ::WindowFromPoint(pt);
  DWORD pid = 0;
  if (!under || !GetWindowThreadProcessId(under, &pid) || pid != GetCurrentProcessId()) return;
  SendMessageA(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

// ============================================================================== [dpi]

void Shell::ChangeDpi(Node& moved, int dpi, const RECT& suggested) {
  // A form went to a screen of another resolution, or the user changed the screen's scale:
  // every window is laid out again at the new scale, with fonts of the new resolution. Each
  // form keeps its top-left corner where it stands (the one that moved takes the place Windows
  // suggests), so nothing jumps away; its model size stays, so it grows or shrinks with the
  // scale.
  if (dpi <= 0 || dpi == dpi::Current()) return;
  std::vector<std::pair<Node*, POINT>> corners;
  for (Node* form : forms_) {
    corners.emplace_back(form, form == &moved ? POINT{suggested.left, suggested.top}
                                              : POINT{form->placed.left, form->placed.top});
  }
  dpi::SetCurrent(dpi);
  dpi_ = dpi::Current();
  std::unordered_map<std::string, HFONT> oldFonts;
  oldFonts.swap(fonts_);
  for (auto& entry : nodes_) {
    Node& n = *entry.second;
    if (!n.hwnd) continue;
    n.placedValid = false;
    const Kind kind = n.control->GetKind();
    if (kind != Kind::kForm) ApplyBounds(n);
    if (IsEditKind(kind)) ApplyLook(n);  // gives the edit its font at the new resolution
    if (HasRows(kind)) {
      MeasureRows(n);
      UpdateScrollBar(n);
    }
    InvalidateRect(n.hwnd, nullptr, FALSE);
  }
  // Windowless controls are placed in pixels too (each also moves what it holds).
  for (auto& entry : nodes_) {
    Node& n = *entry.second;
    if (n.windowless && n.parentNode && !n.parentNode->windowless) UpdateWindowless(n);
  }
  for (auto& [node, corner] : corners) {
    Form& form = static_cast<Form&>(*node->control);
    const int left = dpi::ToModel(corner.x);
    const int top = dpi::ToModel(corner.y);
    Guard([&] { form.SetBounds(left, top, form.Width(), form.Height()); });
    ApplyBounds(*node);
  }
  for (auto& font : oldFonts) DeleteObject(font.second);
}

}  // namespace tastiera::win32
