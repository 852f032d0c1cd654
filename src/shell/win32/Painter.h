#pragma once
// Painting from the model: a control's surface (colour, caption, picture, legend, rows),
// what a see-through control shows beneath it, and the windowless controls a window draws;
// with the fonts, brushes and back buffer it paints with.
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>

#include "forms/Control.h"
#include "shell/win32/ShellNode.h"
#include "platform/win32/WinApi.h"

namespace tastiera::win32 {

class PictureCache;

class Painter {
 public:
  // nodes: the shell's realised controls (a button's pressed look, windowless controls).
  Painter(const NodeMap& nodes, PictureCache& pictures) : nodes_(nodes), pictures_(pictures) {}
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // WM_PAINT of a custom control's window, drawn off screen and copied in one go.
  void Paint(ShellNode& node);
  // WM_PAINT of a form's window: its colour and the windowless controls it draws.
  void PaintForm(ShellNode& node);

  // Drawn over every window's own painting, last, in the window's pixels: the shell's
  // overlays (the scanning frames, the bar of a control whose time runs).
  void SetOverlays(std::function<void(HWND, HDC)> overlays) { overlays_ = std::move(overlays); }

  HFONT FontFor(const forms::Font& font);
  HBRUSH BrushFor(Color color);
  // Fonts are made at `dpi` from now on. Those made before stay until DeleteOldFonts: the
  // windows use them until they are given new ones.
  void SetDpi(int dpi);
  void DeleteOldFonts();

 private:
  using Node = ShellNode;
  const Node* FindNode(const forms::Control& c) const;
  void PaintSurface(const forms::Control& control, HDC dc, const RECT& rect);
  void PaintBackdrop(const forms::Control& control, HDC dc, int width, int height);
  void PaintRows(Node& node, HDC dc, const RECT& client);
  void PaintWindowlessChildren(const forms::Control& c, HDC dc, const RECT& dirty);
  void PaintLegend(const forms::Control& c, HDC dc, const RECT& r);
  HDC BackBuffer(int width, int height);
  // FontFor(font), made smaller until `text` fits width x height pixels on `dc`.
  HFONT FittedFont(HDC dc, const forms::Font& font, const std::string& text, int width, int height);

  const NodeMap& nodes_;
  PictureCache& pictures_;
  std::function<void(HWND, HDC)> overlays_;
  int dpi_ = 96;
  std::unordered_map<std::string, HFONT> fonts_;
  std::unordered_map<std::string, HFONT> oldFonts_;
  std::unordered_map<Color, HBRUSH> brushes_;
  HDC backDc_ = nullptr;
  HBITMAP backBitmap_ = nullptr;
  HGDIOBJ backOld_ = nullptr;
  int backWidth_ = 0;
  int backHeight_ = 0;
};

}  // namespace tastiera::win32
