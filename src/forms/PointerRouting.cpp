#include "forms/PointerRouting.h"

namespace tastiera::forms {

bool PointerRouting::IsControlTouch(const Control& target) {
  const Kind kind = target.GetKind();
  return kind != Kind::kEdit && kind != Kind::kRichEdit && kind != Kind::kForm;
}

void PointerRouting::AnyPress() {
  if (gate_.Dwells()) gate_.Touched();
}

void PointerRouting::Press(Control& target, const MouseEvent& ev, std::uint64_t now) {
  if (gate_.RoutesTouches()) {
    gate_.TouchDown(target, ev, now);
  } else {
    activation_.Press(target, ev);
  }
}

bool PointerRouting::Release(Control& target, bool pressedHere, const MouseEvent& ev,
                             const std::function<Control*(MouseEvent* atUnder)>& lifted,
                             std::uint64_t now) {
  if (!gate_.RoutesTouches()) {
    if (!pressedHere) return false;
    activation_.Release(target, ev);
    return true;
  }
  MouseEvent atUnder = ev;
  Control* under = lifted(&atUnder);
  gate_.TouchUp(target, ev, under, atUnder, now);
  return true;
}

}  // namespace tastiera::forms
