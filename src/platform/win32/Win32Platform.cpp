#include "platform/win32/WinApi.h"
// Included after WinApi.h on purpose: the generic-name macros must be gone first.
#include "platform/win32/Win32Platform.h"
#include "platform/win32/SwitchKeys.h"

#include <commdlg.h>
#include <mmsystem.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/win32/DpiScale.h"
#include "platform/win32/Runtime.h"
#include "platform/win32/WidePath.h"

namespace tastiera::win32 {

namespace {

HWND ToHwnd(WindowHandle h) { return reinterpret_cast<HWND>(h); }

// SendMessageTimeoutA with the shell's fixed timeout; false when the window did not answer.
bool SendWithTimeout(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, DWORD_PTR* result) {
  *result = 0;
  return SendMessageTimeoutA(wnd, msg, wParam, lParam, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                             Win32WindowSystem::kSendTimeoutMs, result) != 0;
}

}  // namespace

std::string SystemMessage(unsigned long code) {
  // In UTF-8, like the paths it follows in the messages: the system's language may have
  // letters outside Windows-1252.
  wchar_t* buffer = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text;
  if (n && buffer) text = Narrow(std::wstring(buffer, n).c_str());
  if (buffer) LocalFree(buffer);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) {
    text.pop_back();
  }
  if (text.empty()) text = "errore di sistema " + std::to_string(code);
  return text;
}

// --- Win32WindowSystem ---------------------------------------------------------------------

bool Win32WindowSystem::PostMessage(WindowHandle wnd, unsigned msg, std::uintptr_t wParam,
                                    std::intptr_t lParam) {
  return PostMessageA(ToHwnd(wnd), msg, static_cast<WPARAM>(wParam),
                      static_cast<LPARAM>(lParam)) != 0;
}

std::intptr_t Win32WindowSystem::SendMessage(WindowHandle wnd, unsigned msg,
                                             std::uintptr_t wParam, std::intptr_t lParam) {
  DWORD_PTR result = 0;
  if (!SendWithTimeout(ToHwnd(wnd), msg, static_cast<WPARAM>(wParam),
                       static_cast<LPARAM>(lParam), &result)) {
    return 0;
  }
  return static_cast<std::intptr_t>(result);
}

std::string Win32WindowSystem::GetWindowText(WindowHandle wnd) {
  const HWND h = ToHwnd(wnd);
  DWORD_PTR length = 0;
  if (!h || !SendWithTimeout(h, WM_GETTEXTLENGTH, 0, 0, &length) || length == 0) return {};
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
  DWORD_PTR copied = 0;
  if (!SendWithTimeout(h, WM_GETTEXT, static_cast<WPARAM>(buffer.size()),
                       reinterpret_cast<LPARAM>(buffer.data()), &copied)) {
    return {};
  }
  // The copied count is trusted only as far as the buffer and the terminating NUL allow.
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(copied), length);
  return std::string(buffer.data(), strnlen(buffer.data(), n));
}

void Win32WindowSystem::SetWindowText(WindowHandle wnd, const std::string& text) {
  DWORD_PTR result = 0;
  SendWithTimeout(ToHwnd(wnd), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), &result);
}

bool Win32WindowSystem::IsWindow(WindowHandle wnd) {
  return wnd != 0 && ::IsWindow(reinterpret_cast<HWND>(wnd)) != 0;
}

WindowHandle Win32WindowSystem::WindowFromPoint(Point p) {
  POINT pt{dpi::ToScreen(p.x), dpi::ToScreen(p.y)};
  HWND h = ::WindowFromPoint(pt);
  // Windows already answers with the deepest child in most cases; descend for the rest
  // (a child of a child that the first answer stopped above).
  for (int depth = 0; h && depth < 64; ++depth) {
    POINT client = pt;
    if (!ScreenToClient(h, &client)) break;
    const HWND child =
        ChildWindowFromPointEx(h, client, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED | CWP_SKIPTRANSPARENT);
    if (!child || child == h) break;
    h = child;
  }
  return reinterpret_cast<WindowHandle>(h);
}

std::optional<std::string> Win32WindowSystem::GetClassName(WindowHandle wnd) {
  char name[256] = {};
  const int n = GetClassNameA(ToHwnd(wnd), name, sizeof name);
  if (n <= 0) return std::nullopt;
  return std::string(name, static_cast<std::size_t>(n));
}

bool Win32WindowSystem::IsLeftButtonDown() {
  const int vk = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
  return (GetAsyncKeyState(vk) & 0x8000) != 0;
}

std::optional<Point> Win32WindowSystem::GetCursorPos() {
  POINT pt;
  if (!::GetCursorPos(&pt)) return std::nullopt;
  return Point{dpi::ToModel(pt.x), dpi::ToModel(pt.y)};
}

bool Win32WindowSystem::RecordLeftButtonDowns(bool on) {
  if (!on) {
    presses_.Stop();
    return false;
  }
  return presses_.Start();
}

std::vector<Point> Win32WindowSystem::TakeLeftButtonDowns() { return presses_.Take(); }

bool Win32WindowSystem::IsOwnWindow(WindowHandle wnd) {
  DWORD process = 0;
  if (!GetWindowThreadProcessId(ToHwnd(wnd), &process)) return false;
  return process == GetCurrentProcessId();
}

// Screen points and sizes are in the forms' units (platform/win32/DpiScale.h).
int Win32WindowSystem::ScreenWidth() { return dpi::ToModel(GetSystemMetrics(SM_CXSCREEN)); }
int Win32WindowSystem::ScreenHeight() { return dpi::ToModel(GetSystemMetrics(SM_CYSCREEN)); }

// --- Win32KeyInput -------------------------------------------------------------------------

void Win32KeyInput::KeybdEvent(unsigned vk, unsigned scan, unsigned flags) {
  // Marked as the program's own: the switch keys of scanning let them pass.
  keybd_event(static_cast<BYTE>(vk), static_cast<BYTE>(scan), flags, kOwnKeyMarker);
}

unsigned Win32KeyInput::MapVirtualKey(unsigned vk) { return MapVirtualKeyA(vk, 0); }

void Win32KeyInput::SetCapsLockByte(bool on) {
  BYTE state[256];
  if (!GetKeyboardState(state)) return;
  state[VK_CAPITAL] = on ? 1 : 0;
  SetKeyboardState(state);
}

// --- Win32MessagePump ----------------------------------------------------------------------

namespace {
constexpr unsigned kAllButPaint = PM_QS_INPUT | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE;
}  // namespace

void Win32MessagePump::ProcessMessages() { Pump(0, {}); }

void Win32MessagePump::ProcessMessagesWhile(const std::function<bool()>& waiting) {
  Pump(0, waiting);
}

void Win32MessagePump::ProcessMessagesButPaint() {
  // Under Wine, on a machine whose cores are all busy, painting the pressed key and its mirror
  // took 7 ms (median) of the 37 between a touch and its spoken name.
  Pump(kAllButPaint, {});
}

void Win32MessagePump::Pump(unsigned filter, const std::function<bool()>& waiting) {
  if (beforePump) beforePump();
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE | filter)) {
    if (msg.message == WM_QUIT) {
      // The main loop must still see it to end the program.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    if (waiting && !waiting()) break;
  }
  lastPump_ = GetTickCount64();
  pumped_ = true;
}

void Win32MessagePump::StepMessages() {
  if (pumped_ && GetTickCount64() - lastPump_ < kStepMessagesMs) return;
  // Painting waits for a waiting loop or the main loop: drawn here it came between a key's
  // spoken name being put together and its play (5 to 10 ms on a busy machine).
  Pump(kAllButPaint, {});
}

void Win32MessagePump::Sleep(unsigned milliseconds) { ::Sleep(milliseconds); }

void Win32MessagePump::WaitForMessages(unsigned milliseconds) {
  MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_ALLINPUT);
}

std::uint64_t Win32MessagePump::TickCount() { return GetTickCount64(); }

// --- Win32MediaPlayer ----------------------------------------------------------------------

namespace {

constexpr char kPlayerWindowClass[] = "TastieraVoiceNotify";

LRESULT CALLBACK PlayerWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == MM_WOM_DONE) {
    if (auto* player = reinterpret_cast<Win32MediaPlayer*>(GetWindowLongPtrA(wnd, GWLP_USERDATA))) {
      player->BufferDone(reinterpret_cast<void*>(lParam));
    }
    return 0;
  }
  return DefWindowProcA(wnd, msg, wParam, lParam);
}

std::string WaveOutErrorText(MMRESULT error) {
  char text[MAXERRORLENGTH] = {};
  if (waveOutGetErrorTextA(error, text, sizeof text) != MMSYSERR_NOERROR || text[0] == '\0') {
    return "errore audio " + std::to_string(static_cast<unsigned>(error));
  }
  return text;
}

std::uint32_t Le32(const std::string& s, std::size_t at) {
  return std::uint32_t(std::uint8_t(s[at])) | std::uint32_t(std::uint8_t(s[at + 1])) << 8 |
         std::uint32_t(std::uint8_t(s[at + 2])) << 16 | std::uint32_t(std::uint8_t(s[at + 3])) << 24;
}

// The format chunk and the audio data of a RIFF WAVE image; false when it is not one. A data
// chunk longer than the file (a file cut short) gives the bytes that are there.
bool ParseWave(const std::string& file, std::string* format, std::string* data) {
  if (file.size() < 12 || file.compare(0, 4, "RIFF") != 0 || file.compare(8, 4, "WAVE") != 0) {
    return false;
  }
  format->clear();
  std::size_t at = 12;
  while (at + 8 <= file.size()) {
    const std::string id = file.substr(at, 4);
    const std::size_t size = Le32(file, at + 4);
    const std::size_t body = at + 8;
    const std::size_t have = std::min(size, file.size() - body);
    if (id == "fmt ") {
      if (have < 16) return false;
      format->assign(file, body, have);
    } else if (id == "data") {
      if (format->empty()) return false;
      data->assign(file, body, have);
      return true;
    }
    at = body + size + (size & 1);
  }
  return false;
}

void RecordPlayStart(const std::string& probe);

}  // namespace

struct Win32MediaPlayer::Queued {
  WAVEHDR header{};
  std::string samples;
};

Win32MediaPlayer::Win32MediaPlayer() {
  char probe[MAX_PATH] = {};
  const DWORD n = GetEnvironmentVariableA("TASTIERA_PLAY_PROBE", probe, sizeof probe);
  if (n > 0 && n < sizeof probe) playProbe_ = probe;
  WNDCLASSA wc{};
  wc.lpfnWndProc = PlayerWindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = kPlayerWindowClass;
  RegisterClassA(&wc);  // fails harmlessly when the class exists
  HWND wnd = CreateWindowExA(0, kPlayerWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             wc.hInstance, nullptr);
  if (wnd) SetWindowLongPtrA(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  window_ = wnd;
}

namespace {

// Appends the moment a play started to the probe file: milliseconds of the performance
// counter, the clock the test robot reads too (Wine shares it between processes).
void RecordPlayStart(const std::string& probe) {
  LARGE_INTEGER freq, now;
  QueryPerformanceFrequency(&freq);
  QueryPerformanceCounter(&now);
  char text[64];
  std::snprintf(text, sizeof text, "%.3f\r\n",
                1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(freq.QuadPart));
  const HANDLE h = CreateFileA(probe.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(h, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
  CloseHandle(h);
}

}  // namespace

Win32MediaPlayer::~Win32MediaPlayer() {
  Close();
  ReleaseDevice();
  if (window_) {
    SetWindowLongPtrA(static_cast<HWND>(window_), GWLP_USERDATA, 0);
    DestroyWindow(static_cast<HWND>(window_));
  }
}

void Win32MediaPlayer::ReleaseDevice() {
  if (!device_) return;
  const HWAVEOUT out = static_cast<HWAVEOUT>(device_);
  // Every buffer comes back marked done; their notifications, still in the queue, then find
  // nothing to release.
  waveOutReset(out);
  for (Queued* q : queued_) {
    waveOutUnprepareHeader(out, &q->header, sizeof q->header);
    delete q;
  }
  queued_.clear();
  waveOutClose(out);
  device_ = nullptr;
  format_.clear();
}

std::optional<std::string> Win32MediaPlayer::Open(const std::string& path) {
  Close();
  std::string error;
  Win32FileSystem files;
  const std::optional<std::string> file = files.ReadFile(path, &error);
  if (!file) return error;
  if (!ParseWave(*file, &fileFormat_, &data_)) return std::string("il file non \xE8 un WAV valido");
  open_ = true;
  return std::nullopt;
}

std::optional<std::string> Win32MediaPlayer::OpenWritten(const std::string& path,
                                                         const std::string& bytes) {
  // The bytes are the file, written after the play has started: the file is never read.
  (void)path;
  Close();
  if (!ParseWave(bytes, &fileFormat_, &data_)) return std::string("il file non \xE8 un WAV valido");
  open_ = true;
  return std::nullopt;
}

std::optional<std::string> Win32MediaPlayer::Play(std::int64_t from, std::int64_t to,
                                                  std::function<void(PlayEnd)> notify) {
  if (!open_) return std::string("nessun file aperto");
  if (!window_) return std::string("finestra di notifica mancante");
  if (playing_) Close();
  // The device stays open from play to play; a file of another format opens it again.
  if (device_ && format_ != fileFormat_) ReleaseDevice();
  if (!device_) {
    std::string format = fileFormat_;
    if (format.size() < sizeof(WAVEFORMATEX)) format.resize(sizeof(WAVEFORMATEX), '\0');
    auto* wfx = reinterpret_cast<WAVEFORMATEX*>(format.data());
    if (wfx->wFormatTag == WAVE_FORMAT_PCM) wfx->cbSize = 0;
    HWAVEOUT out = nullptr;
    const MMRESULT e = waveOutOpen(&out, WAVE_MAPPER, wfx, reinterpret_cast<DWORD_PTR>(window_), 0,
                                   CALLBACK_WINDOW);
    if (e != MMSYSERR_NOERROR) return WaveOutErrorText(e);
    device_ = out;
    format_ = fileFormat_;
  }
  const auto* wfx = reinterpret_cast<const WAVEFORMATEX*>(fileFormat_.data());
  const std::int64_t align = std::max<std::int64_t>(1, wfx->nBlockAlign);
  const std::int64_t size = static_cast<std::int64_t>(data_.size());
  // Whole sample frames inside the data.
  from = std::clamp<std::int64_t>(from, 0, size) / align * align;
  to = std::clamp<std::int64_t>(to, 0, size) / align * align;
  if (to <= from) return std::string("intervallo vuoto");

  auto* q = new Queued;
  q->samples.assign(data_, std::size_t(from), std::size_t(to - from));
  q->header.lpData = q->samples.data();
  q->header.dwBufferLength = static_cast<DWORD>(q->samples.size());
  q->header.dwUser = static_cast<DWORD_PTR>(++generation_);
  const HWAVEOUT out = static_cast<HWAVEOUT>(device_);
  MMRESULT e = waveOutPrepareHeader(out, &q->header, sizeof q->header);
  if (e == MMSYSERR_NOERROR) {
    e = waveOutWrite(out, &q->header, sizeof q->header);
    if (e != MMSYSERR_NOERROR) waveOutUnprepareHeader(out, &q->header, sizeof q->header);
  }
  if (e != MMSYSERR_NOERROR) {
    delete q;
    return WaveOutErrorText(e);
  }
  queued_.push_back(q);
  playFrom_ = from;
  playing_ = true;
  notify_ = std::move(notify);
  if (!playProbe_.empty()) RecordPlayStart(playProbe_);
  return std::nullopt;
}

std::int64_t Win32MediaPlayer::Position() {
  if (!open_) return 0;
  if (!playing_ || !device_) return playFrom_;
  MMTIME time{};
  time.wType = TIME_BYTES;
  if (waveOutGetPosition(static_cast<HWAVEOUT>(device_), &time, sizeof time) != MMSYSERR_NOERROR ||
      time.wType != TIME_BYTES) {
    return playFrom_;
  }
  return playFrom_ + static_cast<std::int64_t>(time.u.cb);
}

void Win32MediaPlayer::Close() {
  // A cut play's returned buffer belongs to no play.
  notify_ = nullptr;
  ++generation_;
  if (playing_ && device_) waveOutReset(static_cast<HWAVEOUT>(device_));
  playing_ = false;
  open_ = false;
  data_.clear();
  fileFormat_.clear();
}

void Win32MediaPlayer::BufferDone(void* header) {
  auto it = std::find_if(queued_.begin(), queued_.end(),
                         [&](const Queued* q) { return &q->header == header; });
  if (it == queued_.end()) return;  // released with the device already
  Queued* q = *it;
  queued_.erase(it);
  const bool current = playing_ && q->header.dwUser == static_cast<DWORD_PTR>(generation_);
  waveOutUnprepareHeader(static_cast<HWAVEOUT>(device_), &q->header, sizeof q->header);
  delete q;
  if (!current) return;
  playing_ = false;
  auto notify = std::move(notify_);  // the handler may close the player
  notify_ = nullptr;
  if (notify) notify(PlayEnd::kSuccessful);
}

// --- Win32Audio ----------------------------------------------------------------------------

// A file's format chunk and audio, read once (audio thread only).
struct Win32Audio::Clip {
  std::string format;
  std::string data;
};

// A wave-out device kept open, and the buffer it was last handed (audio thread only).
struct Win32Audio::Voice {
  HWAVEOUT out = nullptr;
  std::string format;
  WAVEHDR header{};
  bool queued = false;
};

Win32Audio::Win32Audio() : thread_([this] { Run(); }) {}

Win32Audio::~Win32Audio() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

std::optional<std::string> Win32Audio::PlayAsync(const std::string& path) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (playError_) {
    std::optional<std::string> error = std::move(playError_);
    playError_.reset();
    return error;
  }
  request_ = path;
  const std::uint64_t id = ++requested_;
  wake_.notify_one();
  // The first tick of a file waits for its answer, so that a missing or unplayable file is
  // reported at once. Once a file has played, later ticks do not wait even for that (it sits
  // between the touch and the key's delivery); a failure then comes back with the next call.
  if (path == openedPath_) return std::nullopt;
  opened_.wait(lock, [&] { return answered_ >= id; });
  if (!openError_) openedPath_ = path;
  return openError_;
}

void Win32Audio::Run() {
  std::unordered_map<std::string, Clip> clips;
  std::vector<Voice> voices(kMaxDevices);
  std::size_t oldest = 0;  // the voice that was handed a tick longest ago

  auto play = [&](const std::string& path) -> std::optional<std::string> {
    auto found = clips.find(path);
    if (found == clips.end()) {
      std::string error;
      const std::optional<std::string> file = Win32FileSystem().ReadFile(path, &error);
      if (!file) return error;
      Clip clip;
      if (!ParseWave(*file, &clip.format, &clip.data) || clip.data.empty()) {
        return "il file " + path + " non \xE8 un WAV valido";
      }
      found = clips.emplace(path, std::move(clip)).first;
    }
    const Clip& clip = found->second;
    // A voice that is silent, else the oldest, which is cut short.
    std::size_t pick = oldest;
    for (std::size_t i = 0; i < voices.size(); ++i) {
      const Voice& v = voices[i];
      if (!v.queued || (v.header.dwFlags & WHDR_DONE)) {
        pick = i;
        break;
      }
    }
    Voice& v = voices[pick];
    if (v.queued) {
      waveOutReset(v.out);
      waveOutUnprepareHeader(v.out, &v.header, sizeof v.header);
      v.queued = false;
    }
    if (v.out && v.format != clip.format) {
      waveOutClose(v.out);
      v.out = nullptr;
    }
    if (!v.out) {
      std::string format = clip.format;
      if (format.size() < sizeof(WAVEFORMATEX)) format.resize(sizeof(WAVEFORMATEX), '\0');
      auto* wfx = reinterpret_cast<WAVEFORMATEX*>(format.data());
      if (wfx->wFormatTag == WAVE_FORMAT_PCM) wfx->cbSize = 0;
      const MMRESULT e = waveOutOpen(&v.out, WAVE_MAPPER, wfx, 0, 0, CALLBACK_NULL);
      if (e != MMSYSERR_NOERROR) {
        v.out = nullptr;
        return WaveOutErrorText(e);
      }
      v.format = clip.format;
    }
    v.header = WAVEHDR{};
    v.header.lpData = const_cast<char*>(clip.data.data());
    v.header.dwBufferLength = static_cast<DWORD>(clip.data.size());
    MMRESULT e = waveOutPrepareHeader(v.out, &v.header, sizeof v.header);
    if (e == MMSYSERR_NOERROR) {
      e = waveOutWrite(v.out, &v.header, sizeof v.header);
      if (e != MMSYSERR_NOERROR) waveOutUnprepareHeader(v.out, &v.header, sizeof v.header);
    }
    if (e != MMSYSERR_NOERROR) return WaveOutErrorText(e);
    v.queued = true;
    oldest = (pick + 1) % voices.size();
    return std::nullopt;
  };

  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || request_.has_value(); });
    if (stop_) break;
    const std::string path = std::move(*request_);
    request_.reset();
    const std::uint64_t id = requested_;
    const bool waited = path != openedPath_;
    lock.unlock();
    std::optional<std::string> error = play(path);
    lock.lock();
    if (waited) {
      openError_ = error;
    } else if (error) {
      // Nobody waits for this tick: report it with the next one.
      playError_ = error;
      openedPath_.clear();
    }
    answered_ = id;
    opened_.notify_all();
  }
  lock.unlock();
  for (Voice& v : voices) {
    if (!v.out) continue;
    waveOutReset(v.out);
    if (v.queued) waveOutUnprepareHeader(v.out, &v.header, sizeof v.header);
    waveOutClose(v.out);
  }
}

// --- Win32FileSystem -----------------------------------------------------------------------

std::optional<std::string> Win32FileSystem::ReadFile(const std::string& path,
                                                     std::string* error) {
  auto fail = [&](DWORD code) -> std::optional<std::string> {
    if (error) *error = "Impossibile leggere il file " + path + ": " + SystemMessage(code);
    return std::nullopt;
  };
  const HANDLE file =
      CreateFileW(FilePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return fail(GetLastError());
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size)) {
    const DWORD code = GetLastError();
    CloseHandle(file);
    return fail(code);
  }
  std::string content(static_cast<std::size_t>(size.QuadPart), '\0');
  std::size_t done = 0;
  while (done < content.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size() - done, 1u << 24));
    DWORD got = 0;
    if (!::ReadFile(file, &content[done], chunk, &got, nullptr)) {
      const DWORD code = GetLastError();
      CloseHandle(file);
      return fail(code);
    }
    if (got == 0) break;  // the file shrank while we read it
    done += got;
  }
  content.resize(done);
  CloseHandle(file);
  return content;
}

namespace {

// Symbolic links and junctions are set up by the file's owner: replacing one would put a file
// in its place. Other reparse points (cloud placeholders, deduplicated files) are ordinary files
// to the user.
bool IsLink(const std::string& path) {
  WIN32_FIND_DATAW data;
  const HANDLE found = FindFirstFileW(FilePath(path).c_str(), &data);
  if (found == INVALID_HANDLE_VALUE) return false;
  FindClose(found);
  return (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
         (data.dwReserved0 == IO_REPARSE_TAG_SYMLINK ||
          data.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT);
}

// What stands at `path`, with its attributes, or the system's error code when it cannot be
// examined.
PathKind Examine(const std::string& path, DWORD* attributes, DWORD* error) {
  const DWORD a = GetFileAttributesW(FilePath(path).c_str());
  *attributes = a;
  *error = 0;
  if (a == INVALID_FILE_ATTRIBUTES) {
    *error = GetLastError();
    return *error == ERROR_FILE_NOT_FOUND || *error == ERROR_PATH_NOT_FOUND ? PathKind::kMissing
                                                                            : PathKind::kUnknown;
  }
  if (a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return PathKind::kNotAFile;
  if ((a & FILE_ATTRIBUTE_REPARSE_POINT) && IsLink(path)) return PathKind::kNotAFile;
  return a & FILE_ATTRIBUTE_READONLY ? PathKind::kReadOnlyFile : PathKind::kFile;
}

}  // namespace

PathKind Win32FileSystem::Probe(const std::string& path) {
  DWORD attributes, error;
  return Examine(path, &attributes, &error);
}

WriteResult Win32FileSystem::WriteFileReplacing(const std::string& path,
                                                const std::string& content) {
  return Replace(path, content, true);
}

WriteResult Win32FileSystem::WriteScratchFile(const std::string& path, const std::string& content) {
  return Replace(path, content, false);
}

WriteResult Win32FileSystem::Replace(const std::string& path, const std::string& content,
                                     bool toDisk) {
  const std::string cannot = "Impossibile scrivere il file " + path + ": ";
  DWORD attributes, examineError;
  switch (Examine(path, &attributes, &examineError)) {
    case PathKind::kNotAFile:
      return {WriteStatus::kNotAFile,
              cannot + "al suo posto c'\xE8 una cartella, o qualcosa che non \xE8 un file."};
    case PathKind::kReadOnlyFile:
      return {WriteStatus::kReadOnly, cannot + "\xE8 un file di sola lettura."};
    case PathKind::kUnknown:
      return {WriteStatus::kFailed, cannot + SystemMessage(examineError)};
    case PathKind::kMissing:
    case PathKind::kFile:
      break;
  }
  // A handle of an append still being flushed would make the move below fail.
  if (flusher_) flusher_->WaitFor(path);
  const std::string temp = path + ".tmp";
  // Only a temporary file this call created is removed: when the creation fails, whatever
  // stands at that name is not ours.
  auto fail = [&](DWORD code, HANDLE file) -> WriteResult {
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      DeleteFileW(FilePath(temp).c_str());
    }
    return {WriteStatus::kFailed, cannot + SystemMessage(code)};
  };
  // The new file takes the place of the old one with the temporary file's attributes.
  DWORD keep = FILE_ATTRIBUTE_NORMAL;
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))) {
    keep = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  }
  const HANDLE file =
      CreateFileW(FilePath(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, keep, nullptr);
  if (file == INVALID_HANDLE_VALUE) return fail(GetLastError(), INVALID_HANDLE_VALUE);
  std::size_t done = 0;
  while (done < content.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size() - done, 1u << 24));
    DWORD written = 0;
    if (!::WriteFile(file, content.data() + done, chunk, &written, nullptr) || written == 0) {
      return fail(GetLastError(), file);
    }
    done += written;
  }
  if (toDisk && !FlushFileBuffers(file)) return fail(GetLastError(), file);
  CloseHandle(file);
  // Never ReplaceFile: it moves the old file (or a folder standing there) aside to a name of
  // its own first, and leaves that behind when it fails.
  const DWORD moveFlags = MOVEFILE_REPLACE_EXISTING | (toDisk ? MOVEFILE_WRITE_THROUGH : 0);
  if (MoveFileExW(FilePath(temp).c_str(), FilePath(path).c_str(), moveFlags)) {
    // The whole file is on disk now, whatever an earlier flush of it failed to write.
    if (toDisk && flusher_) flusher_->TakeFailure(path);
    if (toDisk && !learnProbe_.empty()) {
      const double done = PerformanceCounterMs();
      char line[96];
      std::snprintf(line, sizeof line, "rewrite %.3f %.3f\r\n", done, done);
      WriteProbeFile(learnProbe_, line, true);
    }
    return {};
  }
  const DWORD moveError = GetLastError();
  DeleteFileW(FilePath(temp).c_str());
  return {WriteStatus::kFailed, cannot + SystemMessage(moveError)};
}

std::optional<std::uint64_t> Win32FileSystem::FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(FilePath(path).c_str(), GetFileExInfoStandard, &data)) {
    return std::nullopt;
  }
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
  return (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// A name of its own (this process, this moment), made new and removed by the system when the
// handle closes, so nothing is left even if the program ends in between.
std::optional<std::string> Win32FileSystem::CannotCreateIn(const std::string& folder) {
  char name[64];
  std::snprintf(name, sizeof name, "tastiera-prova-%lu-%llu.tmp", GetCurrentProcessId(),
                static_cast<unsigned long long>(GetTickCount64()));
  const HANDLE file =
      CreateFileW(FilePath(folder + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return SystemMessage(GetLastError());
  CloseHandle(file);
  return std::nullopt;
}

}  // namespace tastiera::win32
