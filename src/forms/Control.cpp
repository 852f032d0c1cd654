#include "forms/Control.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace tastiera::forms {

int ScaleValue(int v, int m, int d) {
  // Nearest integer, halves away from zero.
  const long long num = static_cast<long long>(v) * m;
  const long long half = d / 2;
  return static_cast<int>(num >= 0 ? (num + half) / d : -((-num + half) / d));
}

Control::Control(Kind kind, std::string name) : kind_(kind), name_(std::move(name)) {
  // Text boxes and lists have the window colour, everything else the button face.
  if (kind == Kind::kEdit || kind == Kind::kMemo || kind == Kind::kRichEdit ||
      kind == Kind::kListBox)
    color_ = clr::kWindow;
}
Control::~Control() = default;

Control& Control::Add(std::unique_ptr<Control> child) {
  assert(child && "Add() needs a control");
  child->parent_ = this;
  children_.push_back(std::move(child));
  return *children_.back();
}

Control& Control::Add(Kind kind, std::string name) {
  return Add(std::make_unique<Control>(kind, std::move(name)));
}

Form* Control::OwnerForm() {
  Control* c = this;
  while (c->parent_) c = c->parent_;
  return c->kind_ == Kind::kForm ? static_cast<Form*>(c) : nullptr;
}

Control* Control::Find(const std::string& name) {
  if (name_ == name) return this;
  for (auto& child : children_) {
    if (Control* found = child->Find(name)) return found;
  }
  return nullptr;
}

void Control::Notify(Change what) {
  if (Form* form = OwnerForm()) {
    if (IFormObserver* obs = form->Observer()) obs->OnChanged(*this, what);
  }
}

void Control::SetBounds(int left, int top, int width, int height) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  const bool resized = width != width_ || height != height_;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Notify(Change::kBounds);
  if (resized) {
    Realign();
    if (parent_ && align_ != Align::kNone) parent_->Realign();
  }
}

void Control::SetHeight(int v) {
  if (anchorBottom_ && parent_) {
    SetBounds(left_, parent_->ClientHeight() - v, width_, v);
  } else {
    SetBounds(left_, top_, width_, v);
  }
}

void Control::SetAlign(Align a) {
  align_ = a;
  if (parent_) parent_->Realign();
}

void Control::Realign() {
  int top = 0;
  int bottom = ClientHeight();
  const int width = ClientWidth();
  for (auto& c : children_) {
    if (c->align_ == Align::kTop) {
      c->left_ = 0, c->top_ = top, c->width_ = width;
      top += c->height_;
      Notify(Change::kBounds), c->Notify(Change::kBounds);
    }
  }
  for (auto& c : children_) {
    if (c->align_ == Align::kBottom) {
      bottom -= c->height_;
      c->left_ = 0, c->top_ = bottom, c->width_ = width;
      c->Notify(Change::kBounds);
    }
  }
  for (auto& c : children_) {
    if (c->align_ == Align::kClient) {
      c->left_ = 0, c->top_ = top, c->width_ = width, c->height_ = std::max(0, bottom - top);
      c->Notify(Change::kBounds);
    }
  }
  for (auto& c : children_) {
    if (c->anchorBottom_ && c->align_ == Align::kNone && c->top_ != ClientHeight() - c->height_) {
      c->top_ = ClientHeight() - c->height_;
      c->Notify(Change::kBounds);
    }
  }
}

int Control::FormLeft() const {
  int x = left_;
  for (const Control* p = parent_; p && p->parent_; p = p->parent_) x += p->left_ + p->border_;
  return x;
}

int Control::FormTop() const {
  int y = top_;
  for (const Control* p = parent_; p && p->parent_; p = p->parent_) y += p->top_ + p->border_;
  return y;
}

void Control::ScaleBy(int m, int d) {
  assert(d != 0 && "ScaleBy() needs a non-zero divisor");
  for (auto& c : children_) c->ScaleBy(m, d);
  // The form itself keeps its place; its contents are scaled.
  if (kind_ != Kind::kForm) {
    // Edges are scaled, not sizes, so that neighbours that touched still touch: a row of
    // 45-pixel keys shrunk by 1 % keeps no gaps and no overlaps.
    const int right = ScaleValue(left_ + width_, m, d);
    const int bottom = ScaleValue(top_ + height_, m, d);
    left_ = ScaleValue(left_, m, d);
    top_ = ScaleValue(top_, m, d);
    width_ = right - left_;
    height_ = bottom - top_;
  } else {
    width_ = ScaleValue(width_, m, d);
    height_ = ScaleValue(height_, m, d);
  }
  // Zooming out never takes a text below a legible size (nor a smaller designed one lower).
  font_.size = std::max(ScaleValue(font_.size, m, d), std::min(font_.size, kMinLegibleFontSize));
  Notify(Change::kBounds);
  Notify(Change::kLook);
  Realign();
}

void Control::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  Notify(Change::kLook);
}

void Control::SetFont(const Font& f) {
  font_ = f;
  Notify(Change::kLook);
}

void Control::SetFontColor(Color c) {
  if (font_.color == c) return;
  font_.color = c;
  Notify(Change::kLook);
}

void Control::SetFontSize(int size) {
  if (font_.size == size) return;
  font_.size = size;
  Notify(Change::kLook);
}

void Control::SetCaption(const std::string& c) {
  if (c == caption_) return;
  caption_ = c;
  Notify(Change::kLook);
}

void Control::SetHint(const std::string& h) {
  hint_ = h;
  Notify(Change::kLook);
}

void Control::SetPicture(const std::string& path) {
  picture_ = path;
  Notify(Change::kLook);
}

void Control::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  Notify(Change::kVisible);
}

void Control::SetEnabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  Notify(Change::kEnabled);
}

std::string Control::Text() const {
  if (kind_ != Kind::kMemo) return text_;
  std::string joined;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i) joined += "\r\n";
    joined += lines_[i];
  }
  return joined;
}

void Control::SetText(const std::string& text) {
  text_ = text;
  Notify(Change::kText);
  if (onChange) onChange();
}

void Control::TextChangedByUser(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  if (onChange) onChange();
}

void Control::SetLines(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  ++linesReplaced_;
  Notify(Change::kLines);
}

void Control::AddLine(const std::string& line) {
  lines_.push_back(line);
  Notify(Change::kLines);
}

void Control::ClearLines() {
  lines_.clear();
  ++linesReplaced_;
  Notify(Change::kLines);
}

void Control::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  itemIndex_ = -1;
  Notify(Change::kItems);
}

void Control::AddItem(const std::string& item) {
  items_.push_back(item);
  Notify(Change::kItems);
}

void Control::ClearItems() {
  items_.clear();
  itemIndex_ = -1;
  Notify(Change::kItems);
}

void Control::DeleteItem(std::size_t index) {
  if (index >= items_.size()) return;
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  if (itemIndex_ >= static_cast<int>(items_.size())) itemIndex_ = -1;
  Notify(Change::kItems);
}

void Control::SetItemIndex(int index) {
  if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
  if (index == itemIndex_) return;
  itemIndex_ = index;
  Notify(Change::kItemIndex);
}

void Control::SetInterval(unsigned ms) {
  interval_ = ms;
  Notify(Change::kTimer);
}

Form::Form(std::string name) : Control(Kind::kForm, std::move(name)) { SetVisible(false); }

void Form::SetTopMost(bool on) {
  topMost_ = on;
  Notify(Change::kLook);
}

void Form::Show() {
  if (Visible()) return;
  SetVisible(true);
  if (onShow) onShow();
}

void Form::Hide() {
  if (!Visible()) return;
  SetVisible(false);
  if (onHide) onHide();
}

void Form::Close() {
  if (onClose) onClose();
  Hide();
  if (main_ && observer_) observer_->OnQuit();
}

}  // namespace tastiera::forms
