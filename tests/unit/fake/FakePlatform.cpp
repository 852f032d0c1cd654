#include "fake/FakePlatform.h"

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

FakePlatform::FakePlatform() : platform_{*this, *this, *this, *this, *this, *this, *this} {}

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
  for (const char* rich : {"RICHEDIT50W", "RichEdit50W", "TRichEdit", "TPlusMemo"}) {
    if (className == rich) e.richKeys = true;
  }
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
  } else if (msg == wm::kSetText) {
    // handled by SetWindowText
  }
}

void FakePlatform::DeliverPosted() {
  while (!posted_.empty()) {
    auto [w, m] = posted_.front();
    posted_.pop_front();
    Deliver(w, m.first, m.second);
  }
}

bool FakePlatform::PostMessage(WindowHandle wnd, unsigned msg, std::uintptr_t wParam,
                               std::intptr_t lParam) {
  calls.push_back(Post(wnd, msg, wParam, lParam));
  if (wnd == 0) return false;
  posted_.push_back({wnd, {msg, wParam}});
  return editors_.count(wnd) > 0;
}

std::intptr_t FakePlatform::SendMessage(WindowHandle wnd, unsigned msg, std::uintptr_t wParam,
                                        std::intptr_t lParam) {
  calls.push_back(Send(wnd, msg, wParam, lParam));
  auto it = editors_.find(wnd);
  if (it == editors_.end()) return 0;
  if (msg == wm::kEmGetLineCount) {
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
  auto it = files.find(path);
  if (it == files.end()) {
    if (error) *error = "file non trovato";
    return std::nullopt;
  }
  return it->second;
}

std::optional<std::string> FakePlatform::WriteFileReplacing(const std::string& path,
                                                            const std::string& content) {
  calls.push_back({"write", 0, 0, 0, 0, path});
  if (onWrite) {
    auto hook = onWrite;
    hook();
  }
  if (writeError) return writeError;
  files[path] = content;
  return std::nullopt;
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

}  // namespace tastiera::testing
