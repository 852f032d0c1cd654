// eventlog: listens as a screen reader does to the window events of every program
// (SetWinEventHook, system-wide and out of context: the events reach this process's message
// queue), and writes a line to LOG for each object event raised by the windows of the program
// that shows the window named FORM:
//
//   EVENT OBJECT CHILD "NAME" STATE
//
// EVENT the event's short name (FOCUS, SELECTION, SELECTIONADD, NAMECHANGE, VALUECHANGE,
// STATECHANGE, SHOW, HIDE, REORDER, ...; others in hexadecimal), OBJECT "client", "window" or
// the number, CHILD the child id, NAME the name of the object the event names, asked as a
// client asks (AccessibleObjectFromEvent), in UTF-8, and STATE its state in hexadecimal at
// that moment. The first line is "listening" once the hook is in place. It runs until that
// program has ended.
//
//   eventlog.exe FORM LOG
#include <windows.h>
#include <ole2.h>
#include <oleacc.h>

#include <cstdio>
#include <deque>
#include <string>

#include "platform/win32/CtlName.h"

namespace {

DWORD gProgram = 0;
FILE* gLog = nullptr;

std::string Utf8(const wchar_t* text, int length) {
  if (!text || length <= 0) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, length, &out[0], n, nullptr, nullptr);
  return out;
}

std::string EventName(DWORD event) {
  switch (event) {
    case EVENT_OBJECT_CREATE: return "CREATE";
    case EVENT_OBJECT_DESTROY: return "DESTROY";
    case EVENT_OBJECT_SHOW: return "SHOW";
    case EVENT_OBJECT_HIDE: return "HIDE";
    case EVENT_OBJECT_REORDER: return "REORDER";
    case EVENT_OBJECT_FOCUS: return "FOCUS";
    case EVENT_OBJECT_SELECTION: return "SELECTION";
    case EVENT_OBJECT_SELECTIONADD: return "SELECTIONADD";
    case EVENT_OBJECT_SELECTIONREMOVE: return "SELECTIONREMOVE";
    case EVENT_OBJECT_SELECTIONWITHIN: return "SELECTIONWITHIN";
    case EVENT_OBJECT_STATECHANGE: return "STATECHANGE";
    case EVENT_OBJECT_LOCATIONCHANGE: return "LOCATIONCHANGE";
    case EVENT_OBJECT_NAMECHANGE: return "NAMECHANGE";
    case EVENT_OBJECT_DESCRIPTIONCHANGE: return "DESCRIPTIONCHANGE";
    case EVENT_OBJECT_VALUECHANGE: return "VALUECHANGE";
    case EVENT_OBJECT_PARENTCHANGE: return "PARENTCHANGE";
    case EVENT_OBJECT_HELPCHANGE: return "HELPCHANGE";
    case EVENT_OBJECT_DEFACTIONCHANGE: return "DEFACTIONCHANGE";
    default: {
      char text[16];
      std::snprintf(text, sizeof text, "0x%04lx", static_cast<unsigned long>(event));
      return text;
    }
  }
}

std::string ObjectName(LONG object) {
  if (object == OBJID_CLIENT) return "client";
  if (object == OBJID_WINDOW) return "window";
  return std::to_string(object);
}

// An event received, to be logged in its turn.
struct Received {
  DWORD event;
  HWND hwnd;
  LONG object;
  LONG child;
};
std::deque<Received> gReceived;

// Only queued here: asking the object back sends the program a message, and while this
// thread waits for the answer the events after it arrive (the hook's calls nest), which would
// log them before it. The loop logs them in the order they came.
void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD,
                      DWORD) {
  if (!hwnd || event < EVENT_OBJECT_CREATE || event > 0x80FF) return;
  // Moves of windows and of the caret are not what this listens for.
  if (event == EVENT_OBJECT_LOCATIONCHANGE || object == OBJID_CARET || object == OBJID_CURSOR)
    return;
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != gProgram) return;
  gReceived.push_back(Received{event, hwnd, object, child});
}

void Log(const Received& r) {
  const DWORD event = r.event;
  const HWND hwnd = r.hwnd;
  const LONG object = r.object;
  const LONG child = r.child;
  std::string name = "?";
  long state = 0;
  IAccessible* acc = nullptr;
  VARIANT id;
  VariantInit(&id);
  if (SUCCEEDED(AccessibleObjectFromEvent(hwnd, static_cast<DWORD>(object),
                                          static_cast<DWORD>(child), &acc, &id)) &&
      acc) {
    BSTR b = nullptr;
    name = SUCCEEDED(acc->get_accName(id, &b)) && b
               ? Utf8(b, static_cast<int>(SysStringLen(b)))
               : std::string();
    SysFreeString(b);
    VARIANT s;
    VariantInit(&s);
    if (SUCCEEDED(acc->get_accState(id, &s)) && s.vt == VT_I4) state = s.lVal;
    VariantClear(&s);
    acc->Release();
  }
  VariantClear(&id);
  std::fprintf(gLog, "%s %s %ld \"%s\" %lx\n", EventName(event).c_str(), ObjectName(object).c_str(),
               static_cast<long>(child), name.c_str(), static_cast<unsigned long>(state));
  std::fflush(gLog);
}

struct Search {
  std::string name;
  HWND found = nullptr;
};

BOOL CALLBACK FindNamed(HWND w, LPARAM lp) {
  auto* s = reinterpret_cast<Search*>(lp);
  char name[256] = "";
  GetControlName(w, name, sizeof name);
  if (_stricmp(name, s->name.c_str()) != 0) return TRUE;
  s->found = w;
  return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: eventlog FORM LOG\n");
    return 2;
  }
  Search search{argv[1]};
  for (int waited = 0; !search.found && waited < 30000; waited += 100) {
    EnumWindows(FindNamed, reinterpret_cast<LPARAM>(&search));
    if (!search.found) Sleep(100);
  }
  if (!search.found) {
    std::fprintf(stderr, "eventlog: no window named %s\n", argv[1]);
    return 1;
  }
  GetWindowThreadProcessId(search.found, &gProgram);
  const HANDLE program = OpenProcess(SYNCHRONIZE, FALSE, gProgram);
  gLog = std::fopen(argv[2], "ab");
  if (!gLog) {
    std::fprintf(stderr, "eventlog: cannot write %s\n", argv[2]);
    return 1;
  }
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // Every program's events (a screen reader's hook): the callback keeps the keyboard's.
  const HWINEVENTHOOK hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, OnEvent, 0, 0,
                                             WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
  if (!hook) {
    std::fprintf(stderr, "eventlog: SetWinEventHook failed, error %lu\n", GetLastError());
    return 1;
  }
  std::fprintf(gLog, "listening\n");
  std::fflush(gLog);
  for (;;) {
    const DWORD woke = MsgWaitForMultipleObjects(program ? 1 : 0, &program, FALSE, INFINITE,
                                                 QS_ALLINPUT);
    if (program && woke == WAIT_OBJECT_0) break;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) goto done;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    while (!gReceived.empty()) {
      const Received next = gReceived.front();
      gReceived.pop_front();
      Log(next);
    }
  }
done:
  UnhookWinEvent(hook);
  std::fclose(gLog);
  CoUninitialize();
  return 0;
}
