#pragma once
// The portable control model. Every window of the program is a Form holding a tree of named
// Controls with the state the program's logic reads and writes: bounds, colours, captions,
// fonts, pictures, texts, lines, list items, visibility and enablement, and their events.
// The Win32 shell observes the model and realises each control as a real child window; the
// unit tests read the model directly.
//
// Contract for observers: every setter that changes something reports it through
// IFormObserver::OnChanged of the form the control belongs to, after the change is made.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/WinConstants.h"

namespace tastiera::forms {

// v * m / d rounded to the nearest integer, halves away from zero: how ScaleBy scales every
// edge and font size.
int ScaleValue(int v, int m, int d);

// The smallest font size (points at 96 DPI) a caption is shrunk to: a smaller one cannot be
// read. A font designed smaller keeps its size.
constexpr int kMinLegibleFontSize = 8;

enum class Kind {
  kForm,
  kPanel,
  kImage,
  kSplitter,
  kLabel,
  kEdit,
  kMemo,
  kRichEdit,
  kListBox,
  kButton,
  kBevel,
  kTimer,
  kMediaPlayer,
};

// Alignment inside the parent's client area, as in the form library: Top and Bottom controls
// are stacked from their edge in child order, Client takes what remains.
enum class Align { kNone, kTop, kBottom, kClient };

enum class MouseButton { kLeft, kRight, kMiddle };

struct MouseEvent {
  MouseButton button = MouseButton::kLeft;
  ShiftState shift = 0;
  int x = 0;
  int y = 0;
};

struct Font {
  std::string name = "Tahoma";
  int size = 8;  // points
  Color color = clr::kBlack;
  bool bold = false;
};

enum class Change {
  kBounds,
  kLook,  // colour, font, caption, picture, hint
  kVisible,
  kEnabled,
  kText,
  kLines,
  kItems,
  kItemIndex,
  kTimer,  // enabled or interval of a timer
};

class Control;
class Form;

class IFormObserver {
 public:
  virtual ~IFormObserver() = default;
  virtual void OnChanged(Control& control, Change what) = 0;
  // The main form was closed: the program ends when the handler that closed it returns.
  virtual void OnQuit() {}
};

class Control {
 public:
  Control(Kind kind, std::string name);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // --- tree
  // Adds a child (it becomes the last, topmost child) and returns it.
  Control& Add(std::unique_ptr<Control> child);
  Control& Add(Kind kind, std::string name);
  const std::vector<std::unique_ptr<Control>>& Children() const { return children_; }
  Control* Parent() const { return parent_; }
  Form* OwnerForm();
  // Depth-first search of this control and its descendants; nullptr when absent.
  Control* Find(const std::string& name);
  Kind GetKind() const { return kind_; }
  const std::string& Name() const { return name_; }

  // --- geometry (pixels, relative to the parent's client area)
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Right() const { return left_ + width_; }
  int Bottom() const { return top_ + height_; }
  void SetBounds(int left, int top, int width, int height);
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  // A control anchored to its parent's bottom keeps its bottom edge there.
  void SetHeight(int v);
  Align GetAlign() const { return align_; }
  void SetAlign(Align a);
  bool AnchoredBottom() const { return anchorBottom_; }
  void SetAnchorBottom(bool on) { anchorBottom_ = on; }
  // Border of panels; the client area is inset by it on every side.
  int BorderWidth() const { return border_; }
  void SetBorderWidth(int w) { border_ = w; }
  int ClientWidth() const { return width_ - 2 * border_; }
  int ClientHeight() const { return height_ - 2 * border_; }
  // Screen-independent position inside the owning form's client area.
  int FormLeft() const;
  int FormTop() const;
  // Multiplies every position, size and font size of this control and its descendants by m/d,
  // rounded to the nearest integer, then re-aligns them. The left/top and right/bottom edges
  // are scaled (a size is the difference of its scaled edges), so adjacent controls stay
  // adjacent at every scale.
  void ScaleBy(int m, int d);
  // Lays out the aligned children again (after a child's size changed).
  void Realign();

  // --- look
  Color GetColor() const { return color_; }
  void SetColor(Color c);
  const Font& GetFont() const { return font_; }
  void SetFont(const Font& f);
  void SetFontColor(Color c);
  void SetFontSize(int size);
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& c);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& h);
  // File of the picture shown by an image (empty: none), stretched over the control.
  const std::string& Picture() const { return picture_; }
  void SetPicture(const std::string& path);
  // Readable label for assistive technology and robots (defaults to the caption or name).
  const std::string& Label() const { return label_.empty() ? (caption_.empty() ? name_ : caption_) : label_; }
  void SetLabel(const std::string& l) { label_ = l; }
  // The label as set (UTF-8 or Windows-1252), without the fallbacks: the legend a key shows
  // when its picture cannot be loaded.
  const std::string& OwnLabel() const { return label_; }
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool e);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool r) { readOnly_ = r; }
  // A rich edit that no one reads on screen (a text mirror) lays its text out on one line per
  // paragraph: wrapping a long text costs its window far more than the text itself. Set before
  // the control's window is made.
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool w) { wordWrap_ = w; }
  // Drawn inside the nearest ancestor that has a window, with everything it holds, instead of
  // being a window of its own; touches reach it through that ancestor. For the many small
  // controls of a keyboard (its keys), whose windows would cost the start-up most of its
  // time. Set before the control's form is shown.
  bool Windowless() const { return windowless_; }
  void SetWindowless(bool w) { windowless_ = w; }
  // A key held down while another is touched (Shift): with the pointer accommodations it
  // stays pressed until the finger lifts, and one chosen by resting the pointer on it stays
  // pressed until the next key has acted.
  bool Modifier() const { return modifier_; }
  void SetModifier(bool m) { modifier_ = m; }
  // What assistive technology (screen readers, switch programs) calls the control: a key's
  // Italian name ("Maiuscolo" for the Shift key, "Freccia su"), where its legend is a symbol or
  // a picture. Empty: its label or caption serves.
  const std::string& AccessibleName() const { return accessibleName_; }
  void SetAccessibleName(const std::string& n) { accessibleName_ = n; }
  // Switched on and shown so (a Shift or Caps key while upper case is on, a lit switch):
  // assistive technology reports it pressed. The control's look shows it by other means.
  bool Checked() const { return checked_; }
  // Drawn alike either way, but told to the observer: assistive technology reports it.
  void SetChecked(bool c) {
    if (c == checked_) return;
    checked_ = c;
    Notify(Change::kLook);
  }

  // --- text of edits and rich edits (memos: the lines joined with CR LF)
  std::string Text() const;
  // Sets the text and runs onChange, as the form library does for every text assignment.
  void SetText(const std::string& text);
  // The shell reports a change made in the real window: stores it and runs onChange without
  // reporting it back.
  void TextChangedByUser(const std::string& text);

  // --- memo lines
  const std::vector<std::string>& Lines() const { return lines_; }
  void SetLines(std::vector<std::string> lines);
  void AddLine(const std::string& line);
  void ClearLines();
  // Counts the changes of the lines other than lines added at the end: while it stays the same,
  // the lines seen before are still the first ones (a view that showed only those need not be
  // drawn again when lines are added).
  std::uint64_t LinesReplaced() const { return linesReplaced_; }

  // --- list box items
  const std::vector<std::string>& Items() const { return items_; }
  void SetItems(std::vector<std::string> items);
  void AddItem(const std::string& item);
  void ClearItems();
  void DeleteItem(std::size_t index);
  int ItemIndex() const { return itemIndex_; }  // -1: nothing selected
  void SetItemIndex(int index);

  // --- timers
  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned ms);

  // --- events (empty = not handled)
  std::function<void(const MouseEvent&)> onMouseDown;
  std::function<void(const MouseEvent&)> onMouseUp;
  std::function<void()> onClick;
  std::function<void()> onChange;
  std::function<void()> onTimer;

  // Handle of the real window that realises this control (owned by the shell).
  std::uintptr_t shellHandle = 0;

 protected:
  void Notify(Change what);

 private:
  Kind kind_;
  std::string name_;
  Control* parent_ = nullptr;
  std::vector<std::unique_ptr<Control>> children_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  Align align_ = Align::kNone;
  bool anchorBottom_ = false;
  int border_ = 0;
  Color color_ = clr::kBtnFace;
  Font font_;
  std::string caption_, hint_, picture_, label_;
  bool visible_ = true;
  bool enabled_ = true;
  bool readOnly_ = false;
  bool wordWrap_ = true;
  bool windowless_ = false;
  bool modifier_ = false;
  std::string accessibleName_;
  bool checked_ = false;
  std::string text_;
  std::vector<std::string> lines_;
  std::uint64_t linesReplaced_ = 0;
  std::vector<std::string> items_;
  int itemIndex_ = -1;
  unsigned interval_ = 1000;
};

// A top-level window. Forms start hidden; Show and Hide run onShow and onHide.
class Form : public Control {
 public:
  explicit Form(std::string name);
  void SetObserver(IFormObserver* observer) { observer_ = observer; }
  IFormObserver* Observer() const { return observer_; }
  bool TopMost() const { return topMost_; }
  void SetTopMost(bool on);
  // The main form's close ends the program.
  void SetMain(bool on) { main_ = on; }
  bool IsMain() const { return main_; }
  // A large form hidden at start may have its controls' windows made only when it is first
  // shown (the model is complete either way): start-up does not pay for them.
  void SetRealiseWhenShown(bool on) { realiseWhenShown_ = on; }
  bool RealiseWhenShown() const { return realiseWhenShown_; }
  void Show();
  void Hide();
  // Runs onClose, hides the form; for the main form, reports the end of the program.
  void Close();

  std::function<void()> onShow;
  std::function<void()> onHide;
  std::function<void()> onClose;

 private:
  IFormObserver* observer_ = nullptr;
  bool topMost_ = false;
  bool main_ = false;
  bool realiseWhenShown_ = false;
};

}  // namespace tastiera::forms
