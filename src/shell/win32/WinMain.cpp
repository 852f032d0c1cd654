// The keyboard program: the Win32 platform objects, the shell, the Application, the loop.
#include "platform/win32/WinApi.h"

#include <exception>
#include <string>

#include "app/Application.h"
#include "speech/backend/SpeechEngine.h"
#include "shell/win32/PictureCache.h"
#include "platform/win32/Runtime.h"
#include "shell/win32/Shell.h"
#include "platform/win32/SingleInstance.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Platform.h"
#include "shell/win32/ShellUserInterface.h"

namespace {

using tastiera::win32::Shell;

// Destroys the windows before the Application (and with it the model) goes away.
struct WindowsGoFirst {
  Shell& shell;
  ~WindowsGoFirst() { shell.DestroyWindows(); }
};

std::string InternalError(const std::exception& e) {
  return std::string("Errore interno: ") + e.what();
}

int Run(HINSTANCE instance) {
  namespace w = tastiera::win32;
  w::StartupTrace("WinMain");
  w::RaisePriority();
  w::GdiplusSession gdiplus;
  w::InitSystemControls();
  w::StartupTrace("system controls ready");
  const std::string programPath = w::ProgramPath();
  // A second start from the same folder brings the running keyboard to the front and ends:
  // two copies would each rewrite the other's words.
  w::SingleInstance instanceOfFolder(w::FolderOf(programPath));
  if (!instanceOfFolder.First()) {
    instanceOfFolder.BringRunningToFront();
    return 0;
  }

  Shell shell(instance, w::FolderOf(programPath));
  w::Win32WindowSystem windows;
  w::Win32KeyInput input;
  w::Win32MessagePump pump;
  pump.beforePump = [&shell] { shell.FlushBounds(); };
  pump.inputWaiting = [&shell] { return shell.TouchesWaiting(); };
  pump.insideTouch = [&shell] { return shell.InsideTouch(); };
  pump.runAfterTouches = [&shell](std::function<void()> task) {
    shell.RunAfterTouches(std::move(task));
  };
  w::Win32Audio audio;
  // Outlives the Application: its end waits for the learned words still being flushed to disk.
  w::Win32FileSystem files;
  w::Win32UserInterface ui(shell);
  w::Win32MediaPlayer player;
  w::Win32Clipboard clipboard;
  w::Win32ForeignFocus foreign;
  tastiera::Platform platform{windows, input, pump, audio, files, ui, player, clipboard, foreign};

  try {
    tastiera::Application app(platform, ui, programPath);
    WindowsGoFirst windowsGoFirst{shell};
    try {
      app.Start([&shell](tastiera::forms::Form& form) {
        shell.Realise(form);
        w::StartupTrace(("realised " + form.Name()).c_str());
      });
      w::StartupTrace("all forms created and the keyboard shown");
    } catch (const std::exception& e) {
      // Whatever was built keeps working: the user relies on the keyboard all day.
      shell.ShowErrorBox(InternalError(e));
      bool shown = false;
      for (tastiera::forms::Form* form : app.Forms()) {
        if (form && form->IsMain() && Shell::WindowOf(*form)) {
          form->Show();
          shown = true;
        }
      }
      if (!shown) return 1;
    }
    // The keyboard is drawn before the loop starts. Left to the loop, the first paint would
    // hold back the timers, and a program or a test that saw the windows answer would touch a
    // keyboard not yet drawn.
    shell.PaintNow();
    // TASTIERA_SPEECH_PROBE: how long the speech engine's start-up took inside TForm1's
    // creation (configuration, databases, index tables), for the benchmarks.
    w::WriteProbe("TASTIERA_SPEECH_PROBE", app.Speech().StartupMilliseconds());
    w::StartupTrace("painted");
    const int exitCode = w::RunMessageLoop();
    // The words learned last are flushed to disk on a thread of the file system: a flush that
    // failed after the last append is told now, or it would end unheard with the program.
    const std::string unflushed = files.FinishWrites();
    if (!unflushed.empty()) shell.ShowErrorBox(unflushed);
    return exitCode;
  } catch (const std::exception& e) {
    shell.ShowErrorBox(InternalError(e));
    return 1;
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return Run(instance); }
