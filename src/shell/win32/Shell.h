#pragma once
// The Win32 shell: realises the portable control model (forms/Control.h) as real windows and
// keeps the two in step.
//
//  - A form is a captioned, sizable top-level window; its model bounds are the outer window
//    rectangle and its caption is the title. Closing it runs Form::Close(); the model decides.
//  - Every visual control is a child window, created in child order, later children above
//    earlier ones, each carrying its name (platform/win32/CtlName.h) and, as window text, its
//    readable label (edits: their content). A windowless control (a key) and all it holds
//    are drawn by the nearest window above it, which hands it the touches on it; its form's
//    window answers where it is (ControlQueryMessage). Timers are SetTimer timers on their form's
//    window; media players have no window.
//  - Model changes reach the windows at once through OnChanged; what the user does (mouse
//    presses, typing in edits, closing a form, moving a form) reaches the model's events.
//  - A decoration with no mouse event lets the mouse through to what lies beneath it.
//  - Exceptions thrown by the program's event handlers are caught here and shown in an error
//    box ("Errore interno: ...") after the handler: the keyboard keeps running.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "forms/Activation.h"
#include "forms/Control.h"
#include "forms/PointerGate.h"
#include "forms/PointerRouting.h"
#include "forms/SwitchRouting.h"
#include "forms/TouchQueue.h"
#include "platform/Platform.h"
#include "shell/win32/AccessibleBridge.h"
#include "platform/win32/ErrorBoxes.h"
#include "shell/win32/HeldChanges.h"
#include "shell/win32/Painter.h"
#include "shell/win32/ShellNode.h"
#include "platform/win32/SwitchKeys.h"
#include "platform/win32/WinApi.h"
// After <windows.h>: the tooltips.
#include <commctrl.h>

// The accessibility interfaces (<oleacc.h>) are ShellAccessible.cpp's alone.
struct IDispatch;

namespace tastiera::win32 {

class PictureCache;

class Shell : public forms::IFormObserver,
              private HeldChanges<ShellNode>::Windows,
              private forms::IControlRunner,
              private forms::IPointerActions {
 public:
  // programDir: the folder relative picture paths are taken from.
  Shell(HINSTANCE instance, std::string programDir);
  ~Shell() override;
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  // Creates the windows of the form and of all its controls and becomes its observer. The
  // form's window is shown only if the model says the form is visible.
  void Realise(forms::Form& form);
  // Paints every shown form and its controls now, without waiting for the message loop.
  void PaintNow();
  // Touches wait their turn behind the handlers running now.
  bool TouchesWaiting() const { return touches_.Waiting() > 0; }
  bool InsideTouch() const { return touches_.Running() > 0; }
  void RunAfterTouches(std::function<void()> task) { touches_.RunWhenIdle(std::move(task)); }
  // Destroys every window and stops observing the forms. Call it before the model goes away.
  void DestroyWindows();

  void OnChanged(forms::Control& control, forms::Change what) override;
  // Applies the window changes held back while a press handler ran (HeldChanges).
  void FlushBounds();
  void OnQuit() override;

  // The window of the main form (the first realised form if none is marked main yet).
  HWND MainWindow() const;
  // The window realising a control; nullptr for non-visual or unrealised controls.
  static HWND WindowOf(const forms::Control& control) {
    return reinterpret_cast<HWND>(control.shellHandle);
  }

  void SetCursorShape(CursorShape shape);
  // The pointer accommodations (ShellPointer.cpp): how touches and a resting pointer act.
  void SetPointerOptions(const forms::PointerOptions& options);
  void OnPointerRestedOutside(std::function<void(Point)> rested) {
    restedOutside_ = std::move(rested);
  }
  // Scanning (ShellScan.cpp): the highlight's frames, a touch run on a control, the switches.
  void SetScanHighlight(const std::vector<std::pair<forms::Control*, int>>& items);
  void PressControl(forms::Control& control, int row);
  void SetSwitches(const forms::ScanOptions& options, std::vector<forms::Control*> surfaces,
                   std::function<void(bool choose, std::uint64_t at)> pressed);
  // A warning box over the program, now (a nested message loop runs while it is open).
  void ShowErrorBox(const std::string& text) { errors_.ShowErrorBox(text); }
  // Sends error texts somewhere else than a message box (the shell's self-test reads them).
  void SetErrorDisplay(std::function<void(const std::string&)> display) {
    errors_.SetErrorDisplay(std::move(display));
  }
  // The same box once the current message has been handled; used from painting and from the
  // mouse path, where a modal loop must not start. Identical pending texts are shown once.
  void ReportErrorLater(const std::string& text) { errors_.ReportErrorLater(text); }

  // Runs a call into the program's handlers; an exception becomes a deferred error box.
  template <class F>
  void Guard(F&& call) {
    try {
      call();
    } catch (const std::exception& e) {
      ReportErrorLater(std::string("Errore interno: ") + e.what());
    } catch (...) {
      ReportErrorLater("Errore interno: eccezione sconosciuta");
    }
  }

 private:
  using Node = ShellNode;

  // Shell.cpp: the windows made from the model.
  void RegisterClasses();
  Node* FindNode(const forms::Control& control) const;
  Node& NewNode(forms::Control& control);
  // raise: put the new window above its siblings (a control added after its form was
  // realised); the first realisation creates children last to first instead.
  void CreateTree(forms::Control& control, Node& parent, bool raise);
  void CreateControlWindow(Node& node, Node& parent, bool raise);
  void CreateDeferredWindow(Node& n);
  void EnsureRealised(forms::Control& control);
  // The windows of a form's controls whose making waited for its first showing.
  void RealiseDeferredChildren(Node& formNode);
  // An image's picture that the first paint will want is read ahead (PictureCache::Prefetch).
  void PrefetchPicture(forms::Control& c);

  // ShellChanges.cpp: the model's changes applied to the windows.
  void Place(Node& n) override;  // a move held back, or one applied now
  bool ShowsText(const Node& n) override;
  void ApplyBounds(Node& node);
  void ApplyTopMost(Node& node);
  void ApplyLook(Node& node);
  void ApplyWindowText(Node& node);
  void ApplyHint(Node& node);
  void ApplyEditText(Node& node) override;
  bool ReplaceChangedPart(Node& n, const std::string& text);
  // Rows of memos and lists, and a list's item index.
  void ApplyRows(Node& n) override;
  void ApplyItemIndex(Node& n) override;
  void ApplyRegion(Node& node);
  void UpdateTimer(Node& node);
  void InvalidateOverlays(const forms::Control& control);
  // Wholly under a later, opaque, shown sibling (the dictionary's text mirror and status
  // labels lie under its list): no one sees it, so it is not painted, and an edit takes its
  // text when it is read or uncovered.
  bool Covered(const forms::Control& c) const;

  // ShellProcs.cpp: window procedures and the mouse.
  static LRESULT Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool form);
  static LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleForm(Node& node, UINT msg, WPARAM wParam, LPARAM lParam);
  // Every shown form above the other windows (a second start of the program asked for it).
  void BringShownFormsToFront();
  LRESULT HandleControl(Node& node, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleEdit(Node& node, UINT msg, WPARAM wParam, LPARAM lParam);
  // Messages every form and custom control handles alike; true when handled.
  bool HandleCommon(Node& node, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // Its parts: an edit's change notification (WM_COMMAND; true when the window is ours), an
  // edit's colours, a press whose mouse another window took, the wheel sent on to the list
  // under the mouse (true when there is one).
  bool EditNotified(WPARAM wParam, LPARAM lParam);
  bool EditColours(WPARAM wParam, LPARAM lParam, LRESULT* result);
  void PressEndedElsewhere(Node& node);
  bool WheelToRowsUnderMouse(Node& node, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // Press and Release take a window's button messages to the control under the touch
  // (the window's own or a windowless one it draws).
  void Press(Node& n, forms::MouseButton button, WPARAM wParam, LPARAM lParam);
  void Release(Node& n, forms::MouseButton button, WPARAM wParam, LPARAM lParam);
  void MouseDown(Node& node, forms::MouseButton button, WPARAM wParam, LPARAM lParam, bool capture);
  void MouseUp(Node& node, forms::MouseButton button, WPARAM wParam, LPARAM lParam);
  void MouseMove(Node& node, WPARAM wParam, LPARAM lParam);
  bool LetsMouseThrough(const Node& node) const;
  // A button message that reached this window only because it held the mouse when the touch
  // happened: sent on to the window under the point. True when it was (or must be dropped).
  bool Reroute(Node& n, UINT msg, WPARAM wParam, LPARAM lParam);
  // A button message of a window of ours, taken in its turn (touches_): the window is looked up
  // again when its turn comes, and the message's own time goes with it.
  void SubmitButtonMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void HandleButtonMessage(Node& n, UINT msg, WPARAM wParam, LPARAM lParam);
  // When the touch being handled happened: its message's time (GetMessageTime's clock).
  LONG TouchMessageTime() const;
  // TASTIERA_TOUCH_PROBE=FILE: the time each touch's handlers take, a line per touch (bench).
  static double NowMs();
  void WriteTouchProbe(const std::string& name, const char* what, double started);

  // ShellPointer.cpp: a finger's presses and releases handed to the activation step, through
  // the pointer gate while a touch option is on; the gate's ticks, the time running drawn on
  // the control that waits.
  // A left press or release on `target` (a window's control or a windowless one of `window`);
  // false when it is not a control's touch (an edit, a form's body) or, for a release, when
  // nothing was pressed there: the shell handles it as it comes.
  bool TouchPress(Node& target, WPARAM wParam, LPARAM local);
  bool TouchRelease(Node& target, Node& window, POINT windowPoint, WPARAM wParam, LPARAM local);
  // The moment a message stamped `messageTick` (GetMessageTime, or GetTickCount where a
  // thread posted it) happened, on GetTickCount64's clock: a busy program handles it later.
  static std::uint64_t TickOfMessage(DWORD messageTick);
  // The control of ours under a screen point that a touch there would act on, and the point
  // in it; null when none.
  Node* ActableAt(POINT screen, POINT* local);
  void StartGateTicks();
  void GateTick();
  void GateTickNow();
  // The bar of the control whose time runs: the window it is in, its band along the
  // control's bottom edge and the part of it filled; false when it is not shown.
  bool ProgressPlace(HWND* window, RECT* band, RECT* bar);
  void PaintProgress(HWND window, HDC dc);
  // What the painter draws over `window`'s own painting: the bar, then the scanning frames.
  void PaintOverlays(HWND window, HDC dc);
  // ShellScan.cpp: a left press on a switch surface is the choosing switch (true: taken, with
  // its release); the frames of the items in `window`, painted over it.
  bool TakeSwitchPress(Node& n);
  bool TakeSwitchRelease();
  void PaintScanFrames(HWND window, HDC dc);
  // Where an item lies: the window drawing it and its rectangle there; false when not shown.
  bool ScanItemRect(const std::pair<forms::Control*, int>& item, HWND* window, RECT* rect);
  // `atTick`: GetTickCount when the switch was pressed.
  void OnSwitchMessage(bool choose, DWORD atTick);
  // IControlRunner: the activation step runs a control's press and release as a finger's.
  void RunPress(forms::Control& c, const forms::MouseEvent& ev) override;
  void RunRelease(forms::Control& c, const forms::MouseEvent& ev) override;
  // IPointerActions
  void ShowProgress(forms::Control* c, int permille) override;
  void RestedOutside(Point screen) override;

  // ShellRows.cpp: memos and list boxes, rows of text scrolled by rows (forms::RowView).
  // Their own messages (text, list queries, scrolling, keys); empty when not theirs.
  std::optional<LRESULT> HandleRowsMessage(Node& n, UINT msg, WPARAM wParam, LPARAM lParam);
  // A request of the scroll bar (WM_VSCROLL's SB_ code) and a navigation key.
  void ScrollBarMoved(Node& n, WORD request);
  void RowsKeyDown(Node& n, WPARAM key);
  std::size_t RowCount(const Node& node) const;
  // The node's rows, told the view's height now.
  forms::RowView& Rows(Node& node);
  void MeasureRows(Node& node);
  void UpdateScrollBar(Node& node);
  void ScrollTo(Node& node, long long top);
  void SelectRow(Node& node, long long row);

  // ShellWindowless.cpp: windowless controls (Control::Windowless), drawn and touched
  // through the nearest window.
  Node& HostOf(Node& n);
  static bool CanBeWindowless(const forms::Control& c);
  RECT WindowlessRect(const Node& n) const;
  void UpdateWindowless(Node& n);
  // The windowless control under a point of `parent`'s window that takes the touch, or null.
  Node* PartAt(Node& parent, POINT pt);
  // The windowless control and those holding it, up to the window, are all enabled.
  static bool EnabledWithin(const Node& part, const Node& window);
  TOOLINFOA HintTool(Node& n, Node& formNode);
  void MoveWindowlessHint(Node& n);
  // The form's answer to ControlQueryMessage() (platform/win32/CtlName.h).
  LRESULT AnswerControlQuery(forms::Form& form, WPARAM wParam, LPARAM lParam);

  // ShellDpi.cpp: WM_DPICHANGED of `moved`: everything laid out again at the new resolution.
  void ChangeDpi(Node& moved, int dpi, const RECT& suggested);

  // ShellAccessible.cpp: assistive technology (AccessibleBridge), which asks for the nodes.
  friend class AccessibleWindow;
  friend class AccessibleEvents;
  friend class AccessibleBridge;

  HINSTANCE instance_;
  std::string programDir_;
  bool richEditAvailable_ = false;
  NodeMap nodes_;
  std::vector<Node*> forms_;  // in realisation order
  std::unordered_map<UINT_PTR, Node*> timers_;
  UINT_PTR nextTimerId_ = 1;
  int nextControlId_ = 1000;
  CursorShape cursor_ = CursorShape::kDefault;
  std::string touchProbe_;
  int handlerDepth_ = 0;
  // The deepest nesting of handlers within the outermost one running (for the touch probe).
  int deepestHandler_ = 0;
  // Presses, releases, switch presses and default actions take turns (forms/TouchQueue.h).
  forms::TouchQueue touches_;
  // Every way of choosing a control ends here: one latch, one queue (touches_).
  forms::Activation activation_{*this, touches_};
  // The time of the waiting touch running now, which GetMessageTime no longer tells.
  std::optional<LONG> touchTime_;
  // Broadcast by a second start of the program from the same folder (SingleInstance.h).
  UINT bringToFront_ = 0;
  HeldChanges<Node> held_{*this};
  // A finger's presses and lifts: the activation step, or the gate while a touch option is on.
  forms::PointerRouting pointer_{*this, activation_};
  forms::PointerGate& gate_ = pointer_.Gate();
  bool gateTicking_ = false;
  Node* progressNode_ = nullptr;
  int progressPermille_ = 0;
  // Where the bar was last asked to be painted, to repaint it there when it changes.
  RECT progressRect_{};
  LONG progressBarRight_ = 0;
  HWND progressWindow_ = nullptr;
  std::function<void(Point)> restedOutside_;
  std::vector<std::pair<forms::Control*, int>> scanItems_;
  std::vector<std::pair<HWND, RECT>> scanDrawn_;
  // How many times the highlight has moved, for the robot (the main window's
  // "TastieraScanMoves").
  UINT_PTR scanMoves_ = 0;
  // The switches: which presses are a switch's and how many were handed to scanning.
  forms::SwitchRouting switches_;
  std::unique_ptr<SwitchKeys> switchKeys_;
  std::string scanProbe_;
  ErrorBoxes errors_;
  std::unique_ptr<PictureCache> pictures_;
  Painter painter_;
  // Assistive technology: the elements, their objects, the default action, the events.
  AccessibleBridge accessible_{*this};
};

}  // namespace tastiera::win32
