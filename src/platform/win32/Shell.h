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
//    window answers where it is (ControlQueryMessage). Timers are SetTimer timers on their form's window;
//    media players have no window.
//  - Model changes reach the windows at once through OnChanged; what the user does (mouse
//    presses, typing in edits, closing a form, moving a form) reaches the model's events.
//  - A decoration with no mouse event lets the mouse through to what lies beneath it.
//  - Exceptions thrown by the program's event handlers are caught here and shown in an error
//    box ("Errore interno: ...") after the handler: the keyboard keeps running.
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "forms/Control.h"
#include "platform/Platform.h"
#include "platform/win32/WinApi.h"

#include <commctrl.h>

namespace tastiera::win32 {

class PictureCache;

class Shell : public forms::IFormObserver {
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
  // Destroys every window and stops observing the forms. Call it before the model goes away.
  void DestroyWindows();

  void OnChanged(forms::Control& control, forms::Change what) override;
  // Applies the window moves held back while a press handler ran.
  void FlushBounds();
  void OnQuit() override;

  // The window of the main form (the first realised form if none is marked main yet).
  HWND MainWindow() const;
  // The window realising a control; nullptr for non-visual or unrealised controls.
  static HWND WindowOf(const forms::Control& control) {
    return reinterpret_cast<HWND>(control.shellHandle);
  }

  void SetCursorShape(CursorShape shape);
  // A warning box over the program, now (a nested message loop runs while it is open).
  void ShowErrorBox(const std::string& text);
  // Sends error texts somewhere else than a message box (the shell's self-test reads them).
  void SetErrorDisplay(std::function<void(const std::string&)> display) {
    errorDisplay_ = std::move(display);
  }
  // The same box once the current message has been handled; used from painting and from the
  // mouse path, where a modal loop must not start. Identical pending texts are shown once.
  void ReportErrorLater(const std::string& text);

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
  struct Node;

  static LRESULT Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool form);
  static LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK MessageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static Node* NodeOf(HWND hwnd);

  void RegisterClasses();
  Node* FindNode(const forms::Control& control) const;
  Node& NewNode(forms::Control& control);
  // raise: put the new window above its siblings (a control added after its form was
  // realised); the first realisation creates children last to first instead.
  void CreateTree(forms::Control& control, Node& parent, bool raise);
  void CreateControlWindow(Node& node, Node& parent, bool raise);
  void EnsureRealised(forms::Control& control);
  // The windows of a form's controls whose making waited for its first showing.
  void RealiseDeferredChildren(Node& formNode);

  LRESULT HandleForm(Node& node, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleControl(Node& node, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleEdit(Node& node, UINT msg, WPARAM wParam, LPARAM lParam);
  // Messages every form and custom control handles alike; true when handled.
  bool HandleCommon(Node& node, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
  void ShowPendingErrors();
  // WM_DPICHANGED of `moved`: everything laid out again at the new resolution.
  void ChangeDpi(Node& moved, int dpi, const RECT& suggested);

  // Changes from the model.
  void ApplyBounds(Node& node);

  void ApplyTopMost(Node& node);
  void ApplyLook(Node& node);
  void ApplyWindowText(Node& node);
  void ApplyHint(Node& node);
  void ApplyEditText(Node& node);
  void ApplyRegion(Node& node);
  void UpdateTimer(Node& node);
  void InvalidateOverlays(const forms::Control& control);

  // An image's picture that the first paint will want is read ahead (PictureCache::Prefetch).
  void PrefetchPicture(forms::Control& c);
  // Windowless controls (Control::Windowless): drawn and touched through the nearest window.
  Node& HostOf(Node& n);
  static bool CanBeWindowless(const forms::Control& c);
  // The windowless control under a point of `parent`'s window that takes the touch, or null.
  Node* PartAt(Node& parent, POINT pt);
  // The windowless control and those holding it, up to the window, are all enabled.
  static bool EnabledWithin(const Node& part, const Node& window);
  TOOLINFOA HintTool(Node& n, Node& formNode);
  void MoveWindowlessHint(Node& n);
  // The form's answer to ControlQueryMessage() (platform/win32/CtlName.h).
  LRESULT AnswerControlQuery(forms::Form& form, WPARAM wParam, LPARAM lParam);

  // Mouse. Press and Release take a window's button messages to the control under the touch
  // (the window's own or a windowless one it draws).
  void Press(Node& n, forms::MouseButton button, WPARAM wParam, LPARAM lParam);
  void Release(Node& n, forms::MouseButton button, WPARAM wParam, LPARAM lParam);
  void MouseDown(Node& node, forms::MouseButton button, WPARAM wParam, LPARAM lParam,
                 bool capture);
  void MouseUp(Node& node, forms::MouseButton button, WPARAM wParam, LPARAM lParam);
  void MouseMove(Node& node, WPARAM wParam, LPARAM lParam);
  bool LetsMouseThrough(const Node& node) const;

  // Memos and list boxes: rows of text, scrolled by rows.
  std::size_t RowCount(const Node& node) const;
  int VisibleRows(const Node& node) const;
  void MeasureRows(Node& node);
  void UpdateScrollBar(Node& node);
  void ScrollTo(Node& node, long long top);
  int RowAt(const Node& node, int y) const;
  void SelectRow(Node& node, long long row);

  // Painting.
  void Paint(Node& node);
  void PaintSurface(const forms::Control& control, HDC dc, const RECT& rect);
  void PaintBackdrop(const forms::Control& control, HDC dc, int width, int height);
  void PaintRows(Node& node, HDC dc, const RECT& client);
  HDC BackBuffer(int width, int height);
  HFONT FontFor(const forms::Font& font);
  // FontFor(font), made smaller until `text` fits width x height pixels on `dc`.
  HFONT FittedFont(HDC dc, const forms::Font& font, const std::string& text, int width,
                   int height);
  bool ReplaceChangedPart(Node& n, const std::string& text);
  // Gives the hidden edits their model's text: those now visible, or all of them.
  void ApplyPendingText(bool visibleOnly);
  // Wholly under a later, opaque, shown sibling (the dictionary's text mirror and status
  // labels lie under its list): no one sees it, so it is not painted, and an edit takes its
  // text when it is read or uncovered.
  bool Covered(const forms::Control& c) const;
  void FlushText(Node& n);
  void CreateDeferredWindow(Node& n);
  RECT WindowlessRect(const Node& n) const;
  void UpdateWindowless(Node& n);
  void PaintWindowlessChildren(const forms::Control& c, HDC dc, const RECT& dirty);
  std::vector<Node*> pendingText_;  // hidden edits whose window lags the model's text
  // Rows of memos and lists, and a list's item index.
  void ApplyRows(Node& n);
  void ApplyItemIndex(Node& n);
  void DeferRows(Node& n, bool itemIndex);
  void ApplyPendingRows();
  std::vector<Node*> pendingRows_;
  void PaintLegend(const forms::Control& c, HDC dc, const RECT& r);
  HBRUSH BrushFor(Color color);

  HINSTANCE instance_;
  std::string programDir_;
  HWND messageWindow_ = nullptr;
  bool richEditAvailable_ = false;
  int dpi_ = 96;
  std::unordered_map<const forms::Control*, std::unique_ptr<Node>> nodes_;
  std::vector<Node*> forms_;  // in realisation order
  std::unordered_map<UINT_PTR, Node*> timers_;
  UINT_PTR nextTimerId_ = 1;
  int nextControlId_ = 1000;
  CursorShape cursor_ = CursorShape::kDefault;
  std::deque<std::string> pendingErrors_;
  bool showingError_ = false;
  // Pictures that could not be loaded: told once, in one message, whatever their number.
  void PictureMissing(const std::string& path);
  std::string MissingPicturesText() const;
  std::vector<std::string> missingPictures_;
  // TASTIERA_TOUCH_PROBE=FILE: the time each touch's handlers take, a line per touch (bench).
  static double NowMs();
  // A button message that reached this window only because it held the mouse when the touch
  // happened: sent on to the window under the point. True when it was (or must be dropped).
  bool Reroute(Node& n, UINT msg, WPARAM wParam, LPARAM lParam);
  void WriteTouchProbe(const std::string& name, const char* what, double started);
  std::string touchProbe_;
  int handlerDepth_ = 0;
  bool missingPicturesTold_ = false;
  std::function<void(const std::string&)> errorDisplay_;
  std::unique_ptr<PictureCache> pictures_;
  std::unordered_map<std::string, HFONT> fonts_;
  std::unordered_map<Color, HBRUSH> brushes_;
  HDC backDc_ = nullptr;
  HBITMAP backBitmap_ = nullptr;
  HGDIOBJ backOld_ = nullptr;
  int backWidth_ = 0;
  int backHeight_ = 0;
  int deferBounds_ = 0;
  std::vector<Node*> pendingBounds_;
};

}  // namespace tastiera::win32
