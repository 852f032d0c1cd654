#include "keyboard/extended/FormKeybHelp.h"

namespace tastiera {

FormKeybHelp::FormKeybHelp(Application& app) : AppForm(app, "TFormKeybHelp") {
  SetBounds(100, 100, 600, 400);
  SetCaption("GUIDA ALLA TASTIERA");
  auto& memo = Place(*this, forms::Kind::kMemo, "MemoHelp", 8, 8, 570, 340);
  memo.SetReadOnly(true);
}

}  // namespace tastiera
