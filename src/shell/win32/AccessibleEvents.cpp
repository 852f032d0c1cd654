// The window events that tell assistive technology what changed (AccessibleEvents.h).
#include "shell/win32/AccessibleEvents.h"

#include <iterator>

#include "shell/win32/Shell.h"

namespace tastiera::win32 {

using forms::Change;
using forms::Control;
using forms::Kind;

namespace {

// The states a person hears change; the rest (off the screen, under the scanning highlight)
// follow from moves and steps that are told otherwise.
constexpr long kToldStates =
    STATE_SYSTEM_PRESSED | STATE_SYSTEM_CHECKED | STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_INVISIBLE;

bool InShownForm(HWND window) {
  const HWND form = GetAncestor(window, GA_ROOT);
  return form && IsWindowVisible(form);
}

}  // namespace

void AccessibleEvents::Tell(DWORD event, HWND window, long child) {
  // Behind events still held, in their turn.
  if (holds_ > 0 || !held_.empty()) {
    if (held_.empty()) heldSince_ = GetTickCount64();
    held_.push_back(Held{event, window, child});
    return;
  }
  NotifyWinEvent(event, window, OBJID_CLIENT, child);
}

void AccessibleEvents::Flush() noexcept {
  if (quietTimer_) {
    if (HWND main = shell_.MainWindow()) KillTimer(main, kQuietTimerId);
    quietTimer_ = false;
  }
  heldSince_ = 0;
  if (held_.empty()) return;
  // Taken first: a client's question answered while one is raised may change more (a nested
  // touch holds its own), and the next are raised in their turn.
  std::vector<Held> now;
  now.swap(held_);
  for (const Held& h : now) {
    // A window gone meanwhile names nothing a client could ask back.
    if (IsWindow(h.window)) NotifyWinEvent(h.event, h.window, OBJID_CLIENT, h.child);
  }
}

void AccessibleEvents::AwaitQuiet() noexcept {
  if (holds_ > 0 || held_.empty()) return;
  // Short enough not to be heard as late; long enough to lie between the taps of a person
  // typing briskly, and past the editor taking the key's text.
  constexpr UINT kQuietMs = 150;
  // While touches keep coming, a client still hears of them this often.
  constexpr unsigned long long kLongestWaitMs = 1000;
  if (GetTickCount64() - heldSince_ >= kLongestWaitMs) {
    Flush();
    return;
  }
  HWND main = shell_.MainWindow();
  // The same timer set again starts its time again.
  quietTimer_ = main && SetTimer(main, kQuietTimerId, kQuietMs, nullptr) != 0;
  // Without a timer nothing would raise them: raised now.
  if (!quietTimer_) Flush();
}

void AccessibleEvents::QuietCame() noexcept {
  // Inside a touch its own end waits again.
  if (holds_ == 0) Flush();
}

void AccessibleEvents::Forget() noexcept {
  held_.clear();
  Flush();
}

void AccessibleEvents::Changed(Control& control, Change what) noexcept {
  try {
    if (what == Change::kBounds || what == Change::kTimer) return;
    Shell::Node* n = shell_.FindNode(control);
    if (!n) return;
    const Kind kind = control.GetKind();
    if (kind == Kind::kForm) {
      if (what == Change::kVisible) {
        if (control.Visible()) {
          FormShown(*n);
        } else if (n->hwnd) {
          // Remembered again at its next showing.
          for (auto it = told_.begin(); it != told_.end();) {
            const bool ofForm = const_cast<Control*>(it->first)->OwnerForm() == &control;
            it = ofForm ? told_.erase(it) : std::next(it);
          }
          Tell(EVENT_OBJECT_HIDE, n->hwnd, CHILDID_SELF);
        }
        return;
      }
    }
    HWND window = nullptr;
    long child = CHILDID_SELF;
    AccessibleBridge::Element e;
    if (!bridge_.SourceOf(*n, &window, &child, &e) || !InShownForm(window)) return;
    if (kind == Kind::kListBox && e.node == n) {
      if (what == Change::kItems) {
        Tell(EVENT_OBJECT_REORDER, window, child);
        return;
      }
      if (what == Change::kItemIndex) {
        const int index = control.ItemIndex();
        if (index >= 0) Tell(EVENT_OBJECT_SELECTION, n->hwnd, index + 1);
        return;
      }
    }
    if ((what == Change::kText || what == Change::kLines) && e.node == n &&
        (IsEditKind(kind) || kind == Kind::kMemo)) {
      // A text is not compared (it may be the whole of the user's document): a shown one tells
      // each change.
      const AccessibleBridge::Facts f = bridge_.FactsOf(e, false);
      if (!(f.state & STATE_SYSTEM_INVISIBLE)) Tell(EVENT_OBJECT_VALUECHANGE, window, child);
      return;
    }
    Compare(*n);
  } catch (...) {
    // Telling is never worth a failed change.
  }
}

void AccessibleEvents::Touched(ShellNode& n) noexcept {
  try {
    Compare(n);
  } catch (...) {
  }
}

void AccessibleEvents::Compare(ShellNode& n) {
  HWND window = nullptr;
  long child = CHILDID_SELF;
  AccessibleBridge::Element e;
  if (!bridge_.SourceOf(n, &window, &child, &e) || !InShownForm(window)) return;
  const AccessibleBridge::Facts f = child == CHILDID_SELF
                                       ? bridge_.FactsOfWindow(*e.node, false)
                                       : bridge_.FactsOf(e, false);
  Told now{f.name, f.value, f.state & kToldStates};
  auto it = told_.find(e.node->control);
  if (it == told_.end()) {
    told_.emplace(e.node->control, std::move(now));
    return;
  }
  const Told before = std::move(it->second);
  it->second = now;
  // Hidden before and after (a covered label, a key of a hidden block): nothing to hear.
  if (before.state & now.state & STATE_SYSTEM_INVISIBLE) return;
  if (before.name != now.name) Tell(EVENT_OBJECT_NAMECHANGE, window, child);
  if (before.value != now.value) Tell(EVENT_OBJECT_VALUECHANGE, window, child);
  const long changed = before.state ^ now.state;
  if (changed & ~STATE_SYSTEM_INVISIBLE) Tell(EVENT_OBJECT_STATECHANGE, window, child);
  if (changed & STATE_SYSTEM_INVISIBLE) {
    Tell(now.state & STATE_SYSTEM_INVISIBLE ? EVENT_OBJECT_HIDE : EVENT_OBJECT_SHOW, window, child);
  }
}

void AccessibleEvents::Remember(ShellNode& form) {
  const AccessibleBridge::Facts own = bridge_.FactsOfWindow(form, false);
  told_[form.control] = Told{own.name, own.value, own.state & kToldStates};
  for (const AccessibleBridge::Element& e : bridge_.ChildrenOf(form)) {
    const AccessibleBridge::Facts f = bridge_.FactsOf(e, false);
    told_[e.node->control] = Told{f.name, f.value, f.state & kToldStates};
  }
}

void AccessibleEvents::FormShown(ShellNode& form) noexcept {
  try {
    if (!form.hwnd || !IsWindowVisible(form.hwnd)) return;
    Remember(form);
    Tell(EVENT_OBJECT_SHOW, form.hwnd, CHILDID_SELF);
  } catch (...) {
  }
}

void AccessibleEvents::Highlighted(
    const std::vector<std::pair<Control*, int>>& items) noexcept {
  try {
    bool first = true;
    for (const auto& [control, row] : items) {
      Shell::Node* n = control ? shell_.FindNode(*control) : nullptr;
      if (!n) continue;
      HWND window = nullptr;
      long child = CHILDID_SELF;
      if (row >= 0) {
        // A list's row: a child of the list's own object.
        if (!n->hwnd) continue;
        window = n->hwnd;
        child = row + 1;
      } else {
        AccessibleBridge::Element e;
        if (!bridge_.SourceOf(*n, &window, &child, &e)) continue;
      }
      if (!InShownForm(window)) continue;
      const DWORD event = items.size() == 1 ? EVENT_OBJECT_FOCUS
                          : first           ? EVENT_OBJECT_SELECTION
                                            : EVENT_OBJECT_SELECTIONADD;
      Tell(event, window, child);
      first = false;
    }
  } catch (...) {
  }
}

}  // namespace tastiera::win32
