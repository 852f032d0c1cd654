#include "fake/FakePlatform.h"

#include <cctype>
#include <ostream>

#include "forms/Control.h"

namespace tastiera::testing {

std::ostream& operator<<(std::ostream& os, const Call& c) {
  return os << "{" << c.kind << " wnd=" << c.wnd << " a=" << c.a << " b=" << c.b << " c=" << c.c
            << (c.text.empty() ? "" : " text=\"" + c.text + "\"") << "}";
}

Call Post(WindowHandle w, unsigned msg, std::uintptr_t wp, std::intptr_t lp) {
  return {"post", w, msg, wp, lp, {}};
}
Call Send(WindowHandle w, unsigned msg, std::uintptr_t wp, std::intptr_t lp) {
  return {"send", w, msg, wp, lp, {}};
}
Call Keybd(unsigned vk, unsigned scan, unsigned flags) { return {"keybd", 0, vk, scan, flags, {}}; }

FakePlatform::FakePlatform()
    : platform_{*this, *this, *this, *this, *this, *this, *this, *this, *this} {}

std::vector<Call> FakePlatform::CallsOf(const std::string& kind) const {
  std::vector<Call> out;
  for (const auto& c : calls) {
    if (c.kind == kind) out.push_back(c);
  }
  return out;
}

std::vector<Call> FakePlatform::Outgoing() const {
  std::vector<Call> out;
  for (const auto& c : calls) {
    if (c.kind == "post" || c.kind == "send" || c.kind == "keybd" || c.kind == "gettext" ||
        c.kind == "settext")
      out.push_back(c);
  }
  return out;
}

WindowHandle FakePlatform::AddEditor(const std::string& className, const std::string& text,
                                     bool multiline) {
  const WindowHandle w = nextWindow_++;
  FakeEditor e;
  e.className = className;
  e.text = text;
  e.caret = text.size();
  e.multiline = multiline;
  // Rich edits of every version, and the memo that behaves like one.
  std::string lower = className;
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  e.richEdit = lower.find("richedit") != std::string::npos;
  e.richKeys = e.richEdit || className == "TPlusMemo";
  editors_[w] = e;
  return w;
}

WindowHandle FakePlatform::AddEditorWithHandle(WindowHandle w, const std::string& className,
                                               const std::string& text) {
  FakeEditor e;
  e.className = className;
  e.text = text;
  e.caret = text.size();
  editors_[w] = e;
  return w;
}

void FakePlatform::Deliver(WindowHandle wnd, unsigned msg, std::uintptr_t wParam) {
  if (closed_.count(wnd)) return;
  auto it = editors_.find(wnd);
  if (it == editors_.end()) return;
  FakeEditor& e = it->second;
  auto eraseBefore = [&] {
    if (e.caret > 0) {
      e.text.erase(e.caret - 1, 1);
      --e.caret;
    }
  };
  auto insert = [&](const std::string& s) {
    if (e.full) return;
    e.text.insert(e.caret, s);
    e.caret += s.size();
  };
  if (msg == wm::kChar) {
    if (wParam == vk::kBack) {
      if (!e.richKeys) eraseBefore();
    } else if (wParam == vk::kReturn) {
      if (e.multiline && !e.richKeys) insert("\r\n");
    } else if (wParam >= 32 || wParam >= 0x80) {
      insert(std::string(1, static_cast<char>(wParam)));
    }
  } else if (msg == wm::kKeyDown) {
    switch (wParam) {
      case vk::kLeft: if (e.caret > 0) --e.caret; break;
      case vk::kRight: if (e.caret < e.text.size()) ++e.caret; break;
      case vk::kEnd: {
        const auto nl = e.text.find('\r', e.caret);
        e.caret = nl == std::string::npos ? e.text.size() : nl;
        break;
      }
      case vk::kDown: {
        const auto nl = e.text.find('\n', e.caret);
        if (nl != std::string::npos) e.caret = nl + 1;
        break;
      }
      case vk::kDelete: if (e.caret < e.text.size()) e.text.erase(e.caret, 1); break;
      case vk::kBack: if (e.richKeys) eraseBefore(); break;
      case vk::kReturn: if (e.richKeys) insert("\r\n"); break;
      default: break;
    }
  } else if (msg == wm::kCopy) {
    if (!e.text.empty()) SetClipboardText(e.text);
  } else if (msg == wm::kPaste) {
    e.text = ClipboardText();
    e.caret = e.text.size();
  }
}

void FakePlatform::DeliverPosted() {
  while (!posted_.empty() && posted_.front().dueMs <= clockMs) {
    const Posted m = posted_.front();
    posted_.pop_front();
    Deliver(m.wnd, m.msg, m.wParam);
  }
}

bool FakePlatform::PostMessage(WindowHandle wnd, unsigned msg, std::uintptr_t wParam,
                               std::intptr_t lParam) {
  calls.push_back(Post(wnd, msg, wParam, lParam));
  if (wnd == 0) return false;
  posted_.push_back({wnd, msg, wParam, clockMs + postedLagMs});
  return editors_.count(wnd) > 0;
}

std::intptr_t FakePlatform::SendMessage(WindowHandle wnd, unsigned msg, std::uintptr_t wParam,
                                        std::intptr_t lParam) {
  calls.push_back(Send(wnd, msg, wParam, lParam));
  auto it = editors_.find(wnd);
  if (it == editors_.end() || closed_.count(wnd)) return 0;  // a closed window answers nothing
  if (msg == wm::kGetTextLength) return static_cast<std::intptr_t>(it->second.text.size());
  if (msg == wm::kEmGetTextMode) return it->second.richEdit ? 0x26 : 0;
  if (msg == wm::kEmGetLineCount) {
    if (!it->second.editControl) return 0;
    std::intptr_t lines = 1;
    for (char ch : it->second.text) lines += ch == '\n';
    return lines;
  }
  Deliver(wnd, msg, wParam);
  return 0;
}

bool FakePlatform::IsWindow(WindowHandle wnd) { return wnd != 0 && closed_.count(wnd) == 0; }

std::string FakePlatform::GetWindowText(WindowHandle wnd) {
  calls.push_back({"gettext", wnd, wm::kGetTextLength, 0, 0, {}});
  auto it = editors_.find(wnd);
  if (it == editors_.end() || closed_.count(wnd) || it->second.text.empty()) return {};
  calls.push_back({"gettext", wnd, wm::kGetText, it->second.text.size() + 1, 0, {}});
  return it->second.text;
}

void FakePlatform::SetWindowText(WindowHandle wnd, const std::string& text) {
  calls.push_back({"settext", wnd, wm::kSetText, 0, 0, text});
  auto it = editors_.find(wnd);
  if (it == editors_.end()) return;
  it->second.text = text;
  it->second.caret = 0;
}

WindowHandle FakePlatform::WindowFromPoint(Point p) {
  auto it = pointWindows_.find({p.x, p.y});
  return it == pointWindows_.end() ? 0 : it->second;
}

void FakePlatform::PressLeftButton(Point p) {
  cursor = p;
  leftButtonDown = true;
  if (recordingPresses) recordedPresses.push_back(p);
}

bool FakePlatform::RecordLeftButtonDowns(bool on) {
  calls.push_back({"record", 0, on ? 1u : 0u, 0, 0, {}});
  recordingPresses = on && canRecordPresses;
  recordedPresses.clear();
  return recordingPresses;
}

std::vector<Point> FakePlatform::TakeLeftButtonDowns() {
  std::vector<Point> taken;
  taken.swap(recordedPresses);
  return taken;
}

std::optional<std::string> FakePlatform::GetClassName(WindowHandle wnd) {
  if (wnd == unnamedWindow) return std::nullopt;
  auto it = editors_.find(wnd);
  if (it == editors_.end()) return std::nullopt;
  return it->second.className;
}

void FakePlatform::KeybdEvent(unsigned vk, unsigned scan, unsigned flags) {
  calls.push_back(Keybd(vk, scan, flags));
}

unsigned FakePlatform::MapVirtualKey(unsigned vk) {
  // A fixed, recognisable mapping: scan = vk + 1000.
  return vk + 1000;
}

void FakePlatform::SetCapsLockByte(bool on) {
  capsLockByte = on;
  calls.push_back({"caps", 0, on ? 1u : 0u, 0, 0, {}});
}

void FakePlatform::ProcessMessages() {
  calls.push_back({"pump", 0, 0, 0, 0, {}});
  DeliverPosted();
  while (!queuedTouches.empty()) {
    auto touch = std::move(queuedTouches.front());
    queuedTouches.pop_front();
    touches.Submit(std::move(touch));
  }
  if (playsEndAtPump && notify_) EndPlay();
  if (onPump && pumpDepth_ == 0) {
    ++pumpDepth_;
    auto hook = onPump;
    hook();
    --pumpDepth_;
  }
}

void FakePlatform::Sleep(unsigned ms) {
  calls.push_back({"sleep", 0, ms, 0, 0, {}});
  clockMs += ms;
  DeliverPosted();
  if (onSleep) {
    auto hook = std::move(onSleep);
    onSleep = nullptr;
    hook();
  }
}

void FakePlatform::WaitForMessages(unsigned ms) {
  calls.push_back({"wait", 0, ms, 0, 0, {}});
  clockMs += ms;
  DeliverPosted();
}

std::optional<std::uint64_t> FakePlatform::FileSize(const std::string& path) {
  auto it = files.find(path);
  if (it == files.end()) return std::nullopt;
  return it->second.size();
}

std::optional<std::string> FakePlatform::Open(const std::string& path) {
  calls.push_back({"mciopen", 0, 0, 0, 0, path});
  if (playerOpenError) return playerOpenError;
  playerOpen = true;
  playerPosition = 0;
  playedPath = path;
  return std::nullopt;
}

std::optional<std::string> FakePlatform::OpenWritten(const std::string& path,
                                                    const std::string& bytes) {
  std::optional<std::string> error = Open(path);
  if (!error) playedBytes = bytes;
  return error;
}

std::optional<std::string> FakePlatform::Play(std::int64_t from, std::int64_t to,
                                              std::function<void(PlayEnd)> notify) {
  calls.push_back({"mciplay", 0, 0, std::uintptr_t(from), std::intptr_t(to), playedPath});
  if (playerPlayError) return playerPlayError;
  playerPosition = from;
  playTo_ = to;
  notify_ = std::move(notify);
  return std::nullopt;
}

void FakePlatform::EndPlay(PlayEnd how, std::optional<std::int64_t> position) {
  auto notify = std::move(notify_);
  notify_ = nullptr;
  playerPosition = position ? *position : playTo_;
  if (notify) notify(how);
}

void FakePlatform::Close() {
  calls.push_back({"mciclose", 0, 0, 0, 0, {}});
  // A closed device reports nothing more.
  notify_ = nullptr;
  playerOpen = false;
  playerPosition = 0;
}

std::optional<std::string> FakePlatform::PlayAsync(const std::string& path) {
  calls.push_back({"play", 0, 0, 0, 0, path});
  return audioError;
}

std::optional<std::string> FakePlatform::ReadFile(const std::string& path, std::string* error) {
  calls.push_back({"read", 0, 0, 0, 0, path});
  if (auto bad = readErrors.find(path); bad != readErrors.end()) {
    if (error) *error = bad->second;
    return std::nullopt;
  }
  if (folders.count(path)) {
    if (error) *error = "accesso negato";
    return std::nullopt;
  }
  auto it = files.find(path);
  if (it == files.end()) {
    if (error) *error = "file non trovato";
    return std::nullopt;
  }
  return it->second;
}

namespace {

// The folder of a path with its final backslash; doubled backslashes before the name count as
// one, as the system reads them ("C:\\Prog\\\\default.txt" lies in "C:\\Prog\\").
std::string FolderOfPath(const std::string& path) {
  std::size_t slash = path.find_last_of('\\');
  if (slash == std::string::npos) return {};
  while (slash > 0 && path[slash - 1] == '\\') --slash;
  return path.substr(0, slash + 1);
}

}  // namespace

std::optional<std::string> FakePlatform::CannotCreateIn(const std::string& folder) {
  calls.push_back({"probe-folder", 0, 0, 0, 0, folder});
  if (readOnlyFolders.count(folder)) return std::string("Accesso negato.");
  return std::nullopt;
}

WriteResult FakePlatform::WriteFileReplacing(const std::string& path,
                                             const std::string& content) {
  calls.push_back({"write", 0, 0, 0, 0, path});
  if (readOnlyFolders.count(FolderOfPath(path))) {
    return {WriteStatus::kFailed, "Impossibile scrivere il file " + path + ": Accesso negato."};
  }
  if (folders.count(path)) return {WriteStatus::kNotAFile, path + ": \xE8 una cartella"};
  if (files.count(path) && readOnly.count(path)) {
    return {WriteStatus::kReadOnly, path + ": file di sola lettura"};
  }
  const std::string temp = path + ".tmp";
  files[temp] = content;
  if (onWrite) {
    auto hook = onWrite;
    hook();
  }
  if (writeError) {
    files.erase(temp);
    return {WriteStatus::kFailed, *writeError};
  }
  files[path] = content;
  files.erase(temp);
  return {};
}

AppendResult FakePlatform::AppendToFile(const std::string& path, const std::string& bytes,
                                        std::uint64_t expectedSize) {
  calls.push_back({"append", 0, 0, static_cast<std::uintptr_t>(expectedSize), 0, bytes});
  auto it = files.find(path);
  if (it == files.end() || folders.count(path) || readOnly.count(path) ||
      readOnlyFolders.count(FolderOfPath(path)) || it->second.size() != expectedSize) {
    return {AppendStatus::kNotAppended, {}};
  }
  if (onWrite) {
    auto hook = onWrite;
    hook();
  }
  if (writeError) return {AppendStatus::kFailed, *writeError};
  // The hook may have changed the file store.
  files[path] += bytes;
  return {};
}

PathKind FakePlatform::Probe(const std::string& path) {
  if (folders.count(path)) return PathKind::kNotAFile;
  if (!files.count(path)) return PathKind::kMissing;
  return readOnly.count(path) ? PathKind::kReadOnlyFile : PathKind::kFile;
}

void FakePlatform::ShowError(const std::string& message) {
  calls.push_back({"error", 0, 0, 0, 0, message});
  errors.push_back(message);
}

void FakePlatform::SetCursor(CursorShape shape) {
  calls.push_back({"cursor", 0, shape == CursorShape::kAppStarting ? 1u : 0u, 0, 0, {}});
}

void FakePlatform::FocusControl(forms::Control& control) {
  calls.push_back({"focus", 0, 0, 0, 0, control.Name()});
}

void FakePlatform::MoveCaretToEnd(forms::Control& edit) {
  calls.push_back({"caret-end", 0, 0, 0, 0, edit.Name()});
}

// --- clipboard

bool FakePlatform::OpenClipboard(const char* kind, const std::string& text) {
  bool ok = !clipboardHeld;
  if (ok && clipboardBusyFor > 0) {
    --clipboardBusyFor;
    ok = false;
  }
  calls.push_back({kind, 0, 0, 0, ok ? 1 : 0, text});
  return ok;
}

std::string FakePlatform::ClipboardText() const {
  for (const auto& item : clipboard) {
    if (item.format == 1) return item.data;
  }
  return {};
}

void FakePlatform::SetClipboardText(const std::string& text) { clipboard = {{1, text}}; }

std::optional<std::string> FakePlatform::GetText() {
  if (!OpenClipboard("clip-get")) return std::nullopt;
  return ClipboardText();
}

bool FakePlatform::SetText(const std::string& text) {
  if (!OpenClipboard("clip-set", text)) return false;
  SetClipboardText(text);
  return true;
}

bool FakePlatform::Empty() {
  if (!OpenClipboard("clip-empty")) return false;
  clipboard.clear();
  return true;
}

std::optional<ClipboardContent> FakePlatform::Save() {
  if (!OpenClipboard("clip-save")) return std::nullopt;
  return clipboard;
}

bool FakePlatform::Restore(const ClipboardContent& content) {
  if (!OpenClipboard("clip-restore")) return false;
  clipboard = content;
  return true;
}

// --- foreign focus

WindowHandle FakePlatform::GetForegroundWindow() {
  calls.push_back({"foreground", foreground, 0, 0, 0, {}});
  return foreground;
}

std::uint32_t FakePlatform::GetWindowThread(WindowHandle wnd) {
  auto it = windowThreads.find(wnd);
  return it == windowThreads.end() ? 0 : it->second;
}

bool FakePlatform::AttachInput(std::uint32_t thread, bool attach) {
  const bool ok = !attachFails && thread != 0 && thread != ownThread &&
                  (attach ? attachedTo == 0 : attachedTo == thread);
  calls.push_back({"attach", 0, thread, attach ? 1u : 0u, ok ? 1 : 0, {}});
  if (!ok) return false;
  attachedTo = attach ? thread : 0;
  attachBalance += attach ? 1 : -1;
  return true;
}

WindowHandle FakePlatform::GetFocus() {
  WindowHandle focus = 0;
  if (attachedTo != 0) {
    auto it = threadFocus.find(attachedTo);
    if (it != threadFocus.end()) focus = it->second;
  }
  calls.push_back({"getfocus", focus, 0, 0, 0, {}});
  return focus;
}

void FakePlatform::BringToForeground(WindowHandle wnd) {
  calls.push_back({"to-front", wnd, 0, 0, 0, {}});
}

void FakePlatform::PressControl(forms::Control& control, int row) {
  // As the shell runs a choice: the press, the release, then (a list) the row and the click.
  calls.push_back({"press-control", 0, 0, static_cast<std::uintptr_t>(row + 1), 0, control.Name()});
  choosingRow_ = row;
  activation.Choose(control, forms::MouseEvent{});
  choosingRow_ = -1;
}

void FakePlatform::RunPress(forms::Control& c, const forms::MouseEvent& ev) {
  if (!c.onMouseDown) return;
  auto down = c.onMouseDown;  // the handler may replace itself
  down(ev);
}

void FakePlatform::RunRelease(forms::Control& c, const forms::MouseEvent& ev) {
  const int row = choosingRow_;
  if (c.onMouseUp) {
    auto up = c.onMouseUp;
    up(ev);
  }
  if (row >= 0) c.SetItemIndex(row);
  if (c.onClick) {
    auto click = c.onClick;
    click();
  }
}

namespace {

// A point of the control's own on the screen, so that no two controls share one.
Point ScreenPointOf(forms::Control& c) {
  forms::Form* form = c.OwnerForm();
  const int left = (form && form != &c ? form->Left() : 0) + c.FormLeft();
  const int top = (form && form != &c ? form->Top() : 0) + c.FormTop();
  return Point{left + 1, top + 1};
}

}  // namespace

void FakePlatform::FingerDown(forms::Control& c) {
  touches.Submit([this, &c] {
    const forms::MouseEvent ev{forms::MouseButton::kLeft, 0, 1, 1};
    if (switches.TakePress(c)) {
      switches.Press(true, clockMs);
      return;
    }
    routing.AnyPress();
    if (forms::PointerRouting::IsControlTouch(c)) {
      routing.Press(c, ev, clockMs);
    } else {
      RunPress(c, ev);
    }
  });
}

void FakePlatform::FingerUp(forms::Control& pressed, forms::Control* under) {
  touches.Submit([this, &pressed, under] {
    const forms::MouseEvent ev{forms::MouseButton::kLeft, 0, 1, 1};
    if (switches.TakeRelease()) return;
    if (!forms::PointerRouting::IsControlTouch(pressed)) {
      RunRelease(pressed, ev);
      return;
    }
    routing.Release(pressed, true, ev, [under](forms::MouseEvent*) { return under; }, clockMs);
  });
}

void FakePlatform::PointerTick(forms::Control* over, bool buttonDown) {
  touches.Submit([this, over, buttonDown] {
    forms::PointerSpot spot;
    if (over) {
      spot.control = over;
      spot.screen = ScreenPointOf(*over);
      spot.event = forms::MouseEvent{forms::MouseButton::kLeft, 0, 1, 1};
    } else {
      spot.outside = true;
      spot.screen = Point{-100, -100};
    }
    gate.Tick(spot, buttonDown, clockMs);
  });
}

void FakePlatform::PointerTicksFor(std::uint64_t ms, forms::Control* over) {
  const std::uint64_t until = clockMs + ms;
  PointerTick(over);
  while (clockMs < until) {
    clockMs = std::min(until, clockMs + 10);
    PointerTick(over);
  }
}

}  // namespace tastiera::testing
