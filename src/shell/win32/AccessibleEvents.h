#pragma once
// What changed, told to assistive technology: the standard window events (NotifyWinEvent) for
// the objects ShellAccessible.cpp answers with, each naming the window whose object lists the
// element and the element's child id there, so that AccessibleObjectFromEvent gives back the
// object that says what it is now.
//
//  - a key pressed, released, latched or switched on or off (Shift, Caps, Sound, Mirror): state;
//  - a caption, a setting's value, a switch's text ("Focused"): name and value; an edit's or a
//    memo's text: value; an element shown or hidden: show or hide;
//  - a form shown or hidden: show or hide of its client object;
//  - a list's rows replaced (the suggestions): reorder; its chosen row: selection;
//  - the scanning highlight: focus on the one element it rests on, or selection of the first
//    element of the group it lights and selection-add of the others.
//
// Each change is compared with what was last told of the element (its name, value and the
// states a person hears: pressed, checked, unavailable, invisible), so a change that alters
// nothing a client reads tells nothing, and a touch that did nothing raises no event; an
// element hidden before and after the change (a covered label) tells nothing either. A form's
// elements are remembered when it is shown; a hidden form tells nothing. The cost on the touch
// path is a lookup of the key's row, a comparison and the notification itself; texts (an
// edit's, a memo's) are never compared.
//
// The events of touches are held, in the order they came and for the objects and child ids
// worked out when they came, and raised once the touching pauses (kQuietMs after the end of
// the last press or release), or at the end of a press or release when the oldest has waited
// kLongestWaitMs while touches kept coming. A client answers an event by asking the object
// back: a round trip to this thread, a few more through the object it is given, a few
// milliseconds of the machine each time under Wine. Answered inside a key's delivery (which
// lets messages in while it waits for the editor), or while the editor is still taking the
// key's text, those questions would hold the text back. The state a client reads is the
// state when it asks: a key pressed and released within the pause reads released, as a
// window's button does; a latch reads latched. Events that come while none is held (the
// scanning highlight moving by itself, a window opened by a timer) are raised at once, and
// after the held ones when some are held.
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "forms/Control.h"
#include "platform/win32/WinApi.h"

namespace tastiera::win32 {

class Shell;
class AccessibleBridge;
struct ShellNode;

class AccessibleEvents {
 public:
  AccessibleEvents(Shell& shell, AccessibleBridge& bridge) : shell_(shell), bridge_(bridge) {}
  AccessibleEvents(const AccessibleEvents&) = delete;
  AccessibleEvents& operator=(const AccessibleEvents&) = delete;

  // A model change, told once the shell has applied it to the windows.
  void Changed(forms::Control& control, forms::Change what) noexcept;
  // A touch went down on, or came up from, the control: its key's pressed state.
  void Touched(ShellNode& n) noexcept;
  // A form shown: what its elements are now is remembered (changes are told from it), and
  // the showing is told.
  void FormShown(ShellNode& form) noexcept;
  // The scanning highlight now rests on these items (a control, or a list's row).
  void Highlighted(const std::vector<std::pair<forms::Control*, int>>& items) noexcept;

  // Declared first in a touch's press or release: the events raised meanwhile are held until
  // the touching pauses.
  class Hold {
   public:
    explicit Hold(AccessibleEvents& events) noexcept : events_(events) { ++events_.holds_; }
    ~Hold() {
      --events_.holds_;
      events_.AwaitQuiet();
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    AccessibleEvents& events_;
  };

  // The pause's timer: what is held is raised now.
  void QuietCame() noexcept;
  // The windows are going: nothing held names anything a client could ask back.
  void Forget() noexcept;

  // Declared first in a change handler: the change is told when the handler is done.
  class After {
   public:
    After(AccessibleEvents& events, forms::Control& control, forms::Change what)
        : events_(events), control_(control), what_(what) {}
    ~After() { events_.Changed(control_, what_); }
    After(const After&) = delete;
    After& operator=(const After&) = delete;

   private:
    AccessibleEvents& events_;
    forms::Control& control_;
    forms::Change what_;
  };

 private:
  struct Told {
    std::wstring name, value;
    long state = 0;
  };
  struct Held {
    DWORD event;
    HWND window;
    long child;
  };
  // Raised now, or held while a touch runs.
  void Tell(DWORD event, HWND window, long child);
  void Flush() noexcept;
  // After a press or a release: what is held waits for the pause, or is raised now when the
  // oldest has waited long enough.
  void AwaitQuiet() noexcept;
  // Compares the element holding `n` with what was told of it, and tells what differs.
  void Compare(ShellNode& n);
  void Remember(ShellNode& form);

  Shell& shell_;
  AccessibleBridge& bridge_;
  std::unordered_map<const forms::Control*, Told> told_;
  int holds_ = 0;
  std::vector<Held> held_;
  // The pause's timer runs on the main window (kQuietTimerId).
  bool quietTimer_ = false;
  // When the oldest event held was held (GetTickCount64); 0 when none is.
  unsigned long long heldSince_ = 0;
};

}  // namespace tastiera::win32
