// Painting from the model: a control's surface (colour, caption, picture, legend, rows),
// what a see-through control shows beneath it, and the windowless controls a window draws;
// with the fonts, brushes and back buffer it paints with.
#include "shell/win32/Painter.h"

#include <algorithm>
#include <string>

#include "platform/win32/DpiScale.h"
#include "shell/win32/PictureCache.h"

namespace tastiera::win32 {

using forms::Change;
using forms::Control;
using forms::Form;
using forms::Kind;
using forms::MouseButton;

Painter::~Painter() {
  DeleteOldFonts();
  for (auto& f : fonts_) DeleteObject(f.second);
  for (auto& b : brushes_) DeleteObject(b.second);
  if (backDc_) {
    SelectObject(backDc_, backOld_);
    DeleteDC(backDc_);
  }
  if (backBitmap_) DeleteObject(backBitmap_);
}

const ShellNode* Painter::FindNode(const Control& control) const {
  auto found = nodes_.find(&control);
  return found == nodes_.end() ? nullptr : found->second.get();
}

void Painter::SetDpi(int dpi) {
  dpi_ = dpi;
  for (auto& f : fonts_) oldFonts_.insert(f);
  fonts_.clear();
}

void Painter::DeleteOldFonts() {
  for (auto& font : oldFonts_) DeleteObject(font.second);
  oldFonts_.clear();
}

HDC Painter::BackBuffer(int width, int height) {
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

void Painter::Paint(Node& n) {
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
    if (overlays_) overlays_(n.hwnd, back);
    SelectClipRgn(back, nullptr);
    BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
           ps.rcPaint.bottom - ps.rcPaint.top, back, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
  }
  EndPaint(n.hwnd, &ps);
}

void Painter::PaintForm(Node& n) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(n.hwnd, &ps);
  FillRect(dc, &ps.rcPaint, BrushFor(n.control->GetColor()));
  PaintWindowlessChildren(*n.control, dc, ps.rcPaint);
  if (overlays_) overlays_(n.hwnd, dc);
  EndPaint(n.hwnd, &ps);
}

void Painter::PaintWindowlessChildren(const Control& c, HDC dc, const RECT& dirty) {
  // In child order, each over the earlier ones, and what each holds over it.
  for (const auto& child : c.Children()) {
    const Node* node = FindNode(*child);
    RECT seen;
    if (!node || !node->windowless || !IntersectRect(&seen, &node->placed, &dirty)) continue;
    PaintSurface(*child, dc, node->placed);
    if (!child->Children().empty()) PaintWindowlessChildren(*child, dc, seen);
  }
}

void Painter::PaintLegend(const Control& c, HDC dc, const RECT& r) {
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

void Painter::PaintSurface(const Control& c, HDC dc, const RECT& rect) {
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
      HBITMAP picture = c.Picture().empty() ? nullptr : pictures_.Get(c.Picture(), w, h);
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

void Painter::PaintBackdrop(const Control& c, HDC dc, int width, int height) {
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

void Painter::PaintRows(Node& n, HDC dc, const RECT& client) {
  const Control& c = *n.control;
  const bool list = c.GetKind() == Kind::kListBox;
  const std::vector<std::string>& rows = list ? c.Items() : c.Lines();
  FillRect(dc, &client, BrushFor(c.GetColor()));
  HGDIOBJ old = SelectObject(dc, FontFor(c.GetFont()));
  SetBkMode(dc, TRANSPARENT);
  const COLORREF textColor =
      c.Enabled() ? ToColorRef(c.GetFont().color) : GetSysColor(COLOR_GRAYTEXT);
  const int rowHeight = n.view.RowHeight();
  const long long first = std::max(0LL, n.view.Top());
  const long long last =
      std::min(static_cast<long long>(rows.size()), first + client.bottom / rowHeight + 1);
  for (long long i = first; i < last; ++i) {
    const int y = static_cast<int>(i - first) * rowHeight;
    RECT row{0, y, client.right, y + rowHeight};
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

HFONT Painter::FontFor(const forms::Font& font) {
  std::string key = font.name + '|' + std::to_string(font.size) + (font.bold ? "|b" : "|n");
  auto found = fonts_.find(key);
  if (found != fonts_.end()) return found->second;
  // Points to pixels at the screen's resolution, as the form library does.
  const int height = -MulDiv(font.size, dpi_, 72);
  HFONT handle = CreateFontA(height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, font.name.c_str());
  if (!handle) handle = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  fonts_.emplace(std::move(key), handle);
  return handle;
}

HFONT Painter::FittedFont(HDC dc, const forms::Font& font, const std::string& text, int width,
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

HBRUSH Painter::BrushFor(Color color) {
  auto found = brushes_.find(color);
  if (found != brushes_.end()) return found->second;
  HBRUSH brush = CreateSolidBrush(ToColorRef(color));
  brushes_.emplace(color, brush);
  return brush;
}

}  // namespace tastiera::win32
