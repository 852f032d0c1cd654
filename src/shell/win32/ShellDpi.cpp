// A new screen resolution while the program runs (WM_DPICHANGED): every window laid out
// again at the new scale.
#include <utility>
#include <vector>

#include "platform/win32/DpiScale.h"
#include "shell/win32/Shell.h"

namespace tastiera::win32 {

using forms::Change;
using forms::Control;
using forms::Form;
using forms::Kind;
using forms::MouseButton;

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
  painter_.SetDpi(dpi::Current());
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
  painter_.DeleteOldFonts();
}

}  // namespace tastiera::win32
