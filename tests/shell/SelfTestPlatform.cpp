// Shell self-test. The platform objects: other windows, synthesised keys, files, the tick, the pump.
#include "SelfTest.h"

#include <commctrl.h>
#include <mmsystem.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/win32/CtlName.h"
#include "platform/win32/DiskFlusher.h"
#include "platform/win32/HookThread.h"
#include "shell/win32/PictureCache.h"
#include "platform/win32/Runtime.h"

namespace shelldemo {

void SelfTest::WindowSystem() {
  tastiera::win32::Win32WindowSystem ws;
  HWND edit = Hwnd(demo_.Find("EdtA"));
  const auto handle = reinterpret_cast<tastiera::WindowHandle>(edit);
  ws.SetWindowText(handle, "finestra \x80");
  Check(ws.GetWindowText(handle) == "finestra \x80", "WM_SETTEXT / WM_GETTEXT round trip");
  Check(demo_.Find("EdtA").Text() == "finestra \x80",
        "text set from outside reaches the model of our own edit");
  Check(ws.GetWindowText(0).empty(), "the text of no window is empty");
  auto cls = ws.GetClassName(handle);
  Check(cls && lstrcmpiA(cls->c_str(), "Edit") == 0, "the class name of an edit is Edit");
  const POINT p = CentreOf(edit);
  Check(ws.WindowFromPoint({p.x, p.y}) == handle, "WindowFromPoint finds the edit");
  const POINT q = CentreOf(Hwnd(demo_.Find("ImKey5")));
  Check(ws.WindowFromPoint({q.x, q.y}) == reinterpret_cast<tastiera::WindowHandle>(
                                              Hwnd(demo_.Find("ImKey5"))),
        "WindowFromPoint finds a key inside a panel");
  Check(ws.SendMessage(handle, WM_GETTEXTLENGTH, 0, 0) == 10, "SendMessage returns the answer");
  Check(ws.ScreenWidth() == GetSystemMetrics(SM_CXSCREEN) && ws.ScreenWidth() > 0,
        "the screen size is the system's");
  MoveTo(POINT{5, 5});
  auto cursor = ws.GetCursorPos();
  Check(cursor && cursor->x == 5 && cursor->y == 5, "GetCursorPos");
  Check(!ws.IsLeftButtonDown(), "the left button is up");
  Check(ws.IsOwnWindow(handle), "our own edit is one of the program's windows");
  Check(!ws.IsOwnWindow(reinterpret_cast<tastiera::WindowHandle>(GetDesktopWindow())) &&
            !ws.IsOwnWindow(0),
        "the desktop (and no window) is not");

  // Presses are recorded where they landed, whatever the cursor does after.
  Check(ws.RecordLeftButtonDowns(true), "the system lets presses be recorded");
  ClickAt(p);
  MoveTo(POINT{p.x + 3, p.y});
  MouseButtonEvent(MOUSEEVENTF_LEFTDOWN);
  MoveTo(POINT{9, 9});
  MouseButtonEvent(MOUSEEVENTF_LEFTUP);
  Settle(30);
  MouseButtonEvent(MOUSEEVENTF_RIGHTDOWN);
  MouseButtonEvent(MOUSEEVENTF_RIGHTUP);
  Settle(30);
  std::vector<tastiera::Point> presses = ws.TakeLeftButtonDowns();
  Check(presses.size() == 2 && presses[0].x == p.x && presses[0].y == p.y &&
            presses[1].x == p.x + 3 && presses[1].y == p.y,
        "two left presses recorded where they landed, in order (" +
            std::to_string(presses.size()) + " taken)");
  Check(ws.TakeLeftButtonDowns().empty(), "taken presses are forgotten");
  ws.RecordLeftButtonDowns(false);
  ClickAt(p);
  Check(ws.RecordLeftButtonDowns(true) && ws.TakeLeftButtonDowns().empty(),
        "presses while not recording are not kept; starting again begins empty");
  ws.RecordLeftButtonDowns(false);

  // A window on a thread that does not answer: the send gives up.
  Hung hung;
  HANDLE thread = CreateThread(nullptr, 0, &HungThread, &hung, 0, nullptr);
  WaitForSingleObject(hung.ready, INFINITE);
  const double start = NowMs();
  const auto answer = ws.SendMessage(reinterpret_cast<tastiera::WindowHandle>(hung.hwnd),
                                     WM_GETTEXTLENGTH, 0, 0);
  const double waited = NowMs() - start;
  SetEvent(hung.release);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  CloseHandle(hung.ready);
  CloseHandle(hung.release);
  Check(answer == 0, "a send to a window that never answers returns 0 (gave up after " +
                         std::to_string(static_cast<int>(waited)) + " ms)");
}

DWORD WINAPI SelfTest::HungThread(LPVOID param) {
  auto* h = static_cast<Hung*>(param);
  h->hwnd = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  SetEvent(h->ready);
  WaitForSingleObject(h->release, INFINITE);  // never looks at its messages
  DestroyWindow(h->hwnd);
  return 0;
}

void SelfTest::KeyInput() {
  tastiera::win32::Win32KeyInput keys;
  BYTE state[256];
  GetKeyboardState(state);
  const BYTE saved = state[VK_CAPITAL];
  keys.SetCapsLockByte(true);
  GetKeyboardState(state);
  const bool on = state[VK_CAPITAL] == 1;
  keys.SetCapsLockByte(false);
  GetKeyboardState(state);
  const bool off = state[VK_CAPITAL] == 0;
  state[VK_CAPITAL] = saved;
  SetKeyboardState(state);
  Check(on && off, "the Caps Lock byte of the keyboard state is set and cleared");
  Check(keys.MapVirtualKey('A') == MapVirtualKeyA('A', 0) && keys.MapVirtualKey('A') != 0,
        "MapVirtualKey gives the scan code");
}

namespace {

// The names in a folder, sorted.
std::vector<std::string> FolderNames(const std::string& dir) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA data;
  const HANDLE found = FindFirstFileA((dir + "\\*").c_str(), &data);
  if (found == INVALID_HANDLE_VALUE) return names;
  do {
    names.push_back(data.cFileName);
  } while (FindNextFileA(found, &data));
  FindClose(found);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

void SelfTest::Files() {
  using tastiera::PathKind;
  using tastiera::WriteStatus;
  tastiera::win32::Win32FileSystem files;
  const std::string path = dir_ + "\\selftest-file.txt";
  DeleteFileA(path.c_str());
  Check(files.Probe(path) == PathKind::kMissing, "Probe: a missing file");
  Check(files.Probe(dir_) == PathKind::kNotAFile, "Probe: a folder is not a file");
  std::string content = "prima riga\r\n\xE8\x80";
  Check(files.WriteFileReplacing(path, content).Written(), "a new file is written");
  Check(files.Probe(path) == PathKind::kFile, "Probe: the written file");
  std::string error;
  auto read = files.ReadFile(path, &error);
  Check(read && *read == content, "it reads back whole");
  std::string big(3u << 20, 'x');
  Check(files.WriteFileReplacing(path, big).Written(), "a file is replaced");
  read = files.ReadFile(path, &error);
  Check(read && *read == big, "the replacement reads back whole");
  Check(!files.FileExists(path + ".tmp"), "no temporary file is left behind");
  auto failed = files.WriteFileReplacing(dir_ + "\\cartella-assente\\x.txt", "x");
  Check(failed.status == WriteStatus::kFailed &&
            failed.error.rfind("Impossibile scrivere il file ", 0) == 0,
        "a write into a missing folder fails with an Italian text: " + failed.error);
  read = files.ReadFile(dir_ + "\\assente.txt", &error);
  Check(!read && error.rfind("Impossibile leggere il file ", 0) == 0,
        "a missing file cannot be read: " + error);

  // The owner's choices stand: a read-only file and a folder are left as they are, and a
  // refused or failed write leaves nothing beside them.
  const std::vector<std::string> before = FolderNames(dir_);
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
  Check(files.Probe(path) == PathKind::kReadOnlyFile, "Probe: a read-only file");
  Check(files.WriteFileReplacing(path, "nuovo").status == WriteStatus::kReadOnly,
        "a read-only file is refused");
  read = files.ReadFile(path, &error);
  Check(read && *read == big && files.Probe(path) == PathKind::kReadOnlyFile,
        "the read-only file keeps its content and stays read-only");
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN);
  Check(files.WriteFileReplacing(path, "nascosto").Written() &&
            (GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_HIDDEN),
        "a hidden file is replaced and stays hidden");
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  const std::string folder = dir_ + "\\selftest-folder.txt";
  CreateDirectoryA(folder.c_str(), nullptr);
  Check(files.WriteFileReplacing(folder, "nuovo").status == WriteStatus::kNotAFile,
        "a folder is refused");
  Check(files.Probe(folder) == PathKind::kNotAFile, "the folder is still there");
  // A temporary name taken by a folder: the write fails and leaves that folder alone.
  const std::string blocked = dir_ + "\\selftest-blocked.txt";
  CreateDirectoryA((blocked + ".tmp").c_str(), nullptr);
  const std::vector<std::string> withFolders = FolderNames(dir_);
  Check(files.WriteFileReplacing(blocked, "x").status == WriteStatus::kFailed,
        "a write whose temporary file cannot be created fails");
  Check(FolderNames(dir_) == withFolders, "a failed write leaves nothing behind");
  RemoveDirectoryA((blocked + ".tmp").c_str());
  // A file held open without leave to delete it: the move over it may fail; whatever happens,
  // no temporary file of any name stays beside it.
  const std::vector<std::string> beforeHeld = FolderNames(dir_);
  const HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  const auto heldWrite = files.WriteFileReplacing(path, "nuovo");
  if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
  Check(FolderNames(dir_) == beforeHeld,
        "a write over a file held open leaves nothing behind (" +
            (heldWrite.Written() ? std::string("written") : heldWrite.error) + ")");
  RemoveDirectoryA(folder.c_str());
  Check(FolderNames(dir_) == before, "refused writes leave nothing behind");
  DeleteFileA(path.c_str());
}

void SelfTest::Audio() {
  tastiera::win32::Win32Audio audio;
  const std::string wave = dir_ + "\\selftest-tick.wav";
  WriteSilentWave(wave);
  auto error = audio.PlayAsync(wave);
  Check(!error, "a wave file plays (" + error.value_or("") + ")");
  error = audio.PlayAsync(wave);
  Check(!error, "it plays again");
  error = audio.PlayAsync(dir_ + "\\assente.wav");
  Check(error && !error->empty(), "a missing file gives an error text: " +
                                      error.value_or(""));
  Settle(150);
  DeleteFileA(wave.c_str());
}

void SelfTest::UnflushedWritesAreTold() {
  using tastiera::win32::DiskFlusher;
  const std::string path = dir_ + "\\selftest-flush.txt";
  auto openForWriting = [&](DWORD access) {
    return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  DiskFlusher flusher("");
  flusher.FlushAndClose(openForWriting(GENERIC_WRITE), path, "casa\r\n", 0);
  Check(!flusher.Finish(), "every flush reached the disk: nothing to tell at the end");
  // A handle that cannot be flushed (opened for reading only) stands for a disk that failed
  // after the append.
  flusher.FlushAndClose(openForWriting(GENERIC_READ), path, "perch\xE9\r\n", 0);
  flusher.FlushAndClose(openForWriting(GENERIC_READ), path, "citt\xE0\r\n", 0);
  const std::optional<DiskFlusher::Unflushed> failed = flusher.Finish();
  Check(failed && failed->path == path && failed->code != 0 &&
            failed->bytes == "perch\xE9\r\ncitt\xE0\r\n",
        "a failed flush nobody took is handed over at the end, with the lines it held");
  Check(!flusher.Finish(), "and only once");
  if (failed) {
    const std::string text = tastiera::win32::UnflushedText(*failed);
    Check(text.rfind("Impossibile scrivere il file " + path + " sul disco: ", 0) == 0 &&
              text.find("Queste parole potrebbero non esservi salvate: perch\xE9, citt\xE0") !=
                  std::string::npos,
          "the end's message names the file and the words: " + text);
  }
  // A failure an append has already reported is not told again.
  flusher.FlushAndClose(openForWriting(GENERIC_READ), path, "mare\r\n", 0);
  flusher.WaitFor(path);
  Check(flusher.TakeFailure(path) != 0 && !flusher.Finish(),
        "a failure taken by the next append is not told again at the end");
  DeleteFileA(path.c_str());
}

namespace {

// A hook whose first call keeps its thread busy well past the 2 seconds an owner once waited.
std::atomic<int> gSlowHookCalls{0};
std::atomic<bool> gSlowHookReturned{false};

LRESULT CALLBACK SlowHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && gSlowHookCalls++ == 0) {
    Sleep(3500);
    gSlowHookReturned = true;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

DWORD WINAPI MoveMouseOnce(LPVOID) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = 1;
  in.mi.dy = 0;
  in.mi.dwFlags = MOUSEEVENTF_MOVE;
  SendInput(1, &in, sizeof in);
  return 0;
}

}  // namespace

void SelfTest::HookThreads() {
  using tastiera::win32::HookThread;
  POINT cursor{};
  GetCursorPos(&cursor);
  auto hook = std::make_unique<HookThread>(WH_MOUSE_LL, SlowHook);
  Check(hook->Install() && hook->Installed(), "a low-level hook is installed on its thread");
  hook->Remove();
  Check(!hook->Installed() && hook->Install() && hook->Installed(),
        "removed, it is installed again");
  // The move is sent from a thread of its own: the system waits for the hook on it.
  HANDLE mover = CreateThread(nullptr, 0, MoveMouseOnce, nullptr, 0, nullptr);
  for (int i = 0; i < 500 && gSlowHookCalls.load() == 0; ++i) Sleep(10);
  const bool called = gSlowHookCalls.load() > 0;
  hook.reset();
  Check(called && gSlowHookReturned.load(),
        "the owner's end waits for the hook's thread, however long its hook runs");
  if (mover) {
    WaitForSingleObject(mover, 10000);
    CloseHandle(mover);
  }
  SetCursorPos(cursor.x, cursor.y);
}

void SelfTest::Pump() {
  PostQuitMessage(7);
  pump.ProcessMessages();
  MSG msg;
  const bool kept = PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
  Check(kept && msg.wParam == 7, "ProcessMessages leaves WM_QUIT for the main loop");
}

}  // namespace shelldemo
