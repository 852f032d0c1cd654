// The shell's windows made from the model: window classes, the window of each form and
// control (or none, for a windowless control or one without area yet), and their end.
#include "shell/win32/Shell.h"
#include "platform/win32/SingleInstance.h"

#include <stdexcept>
#include <utility>

#include "platform/win32/CtlName.h"
#include "platform/win32/DpiScale.h"
#include "shell/win32/PictureCache.h"
#include "platform/win32/Runtime.h"
// After <windows.h>: the tooltips and rich edits.
#include <commctrl.h>
#include <richedit.h>

namespace tastiera::win32 {

using forms::Change;
using forms::Control;
using forms::Form;
using forms::Kind;
using forms::MouseButton;

namespace {

constexpr char kFormClass[] = "TastieraForm";

const char* ClassOf(Kind kind) {
  switch (kind) {
    case Kind::kPanel:
      return "TastieraPanel";
    case Kind::kImage:
      return "TastieraImage";
    case Kind::kSplitter:
      return "TastieraSplitter";
    case Kind::kLabel:
      return "TastieraLabel";
    case Kind::kMemo:
      return "TastieraMemo";
    case Kind::kListBox:
      return "TastieraListBox";
    case Kind::kButton:
      return "TastieraButton";
    case Kind::kBevel:
      return "TastieraBevel";
    default:
      return nullptr;
  }
}

}  // namespace

Shell::Shell(HINSTANCE instance, std::string programDir)
    : instance_(instance),
      programDir_(std::move(programDir)),
      errors_(instance, programDir_,
              [this] {
                // Not in the middle of a press (its handler may let the message loop run):
                // the box would hold the key down until it is closed. Not before the keyboard
                // is on the screen.
                const HWND main = MainWindow();
                return !held_.InPress() && main && IsWindowVisible(main);
              }),
      pictures_(std::make_unique<PictureCache>(
          programDir_, [this](const std::string& path) { errors_.PictureMissing(path); })),
      painter_(nodes_, *pictures_) {
  RegisterClasses();
  bringToFront_ = BringToFrontMessage(programDir_);
  richEditAvailable_ =
      GetModuleHandleA("msftedit.dll") != nullptr || LoadLibraryA("msftedit.dll") != nullptr;
  dpi::SetCurrent(dpi::PrimaryScreenDpi());
  painter_.SetDpi(dpi::Current());
  painter_.SetOverlays([this](HWND window, HDC dc) { PaintOverlays(window, dc); });
  char probe[MAX_PATH] = {};
  const DWORD probeLength = GetEnvironmentVariableA("TASTIERA_TOUCH_PROBE", probe, sizeof probe);
  if (probeLength > 0 && probeLength < sizeof probe) touchProbe_ = probe;
  const DWORD scanLength = GetEnvironmentVariableA("TASTIERA_SCAN_PROBE", probe, sizeof probe);
  if (scanLength > 0 && scanLength < sizeof probe) scanProbe_ = probe;
}

Shell::~Shell() { DestroyWindows(); }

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
  SetPropA(node.hwnd, kTabletProperty,
           reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(kTabletFlags)));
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
    accessible_.Events().FormShown(node);
  }
  // Options given before the first window existed start their tick now.
  StartGateTicks();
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
  HWND hwnd =
      CreateWindowExA(exStyle, className, text.c_str(), style, r.left, r.top, r.right - r.left,
                      r.bottom - r.top, parent.hwnd, id, instance_, &node);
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
  errors_.ShowSoon();
}

void Shell::DestroyWindows() {
  progressNode_ = nullptr;
  progressWindow_ = nullptr;
  progressBarRight_ = 0;
  gate_.Reset();
  scanItems_.clear();
  scanDrawn_.clear();
  if (switchKeys_) switchKeys_->Stop();
  switches_.Clear();
  if (gateTicking_ && MainWindow()) KillTimer(MainWindow(), kGateTimerId);
  accessible_.Events().Forget();
  gateTicking_ = false;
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
  // A change still held would reach a node no longer there (the message pump of the
  // program's end flushes them).
  held_.Forget();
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

void Shell::OnQuit() { PostQuitMessage(0); }

}  // namespace tastiera::win32
