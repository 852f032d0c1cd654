// Error boxes: a warning box now, or once the current message has been handled (one box at a
// time, never during a press nor before the keyboard shows), and one text for all the
// pictures that could not be loaded.
#include "platform/win32/ErrorBoxes.h"

#include <algorithm>
#include <utility>

#include "platform/win32/WidePath.h"

namespace tastiera::win32 {

namespace {

constexpr char kMessageClass[] = "TastieraShellMessages";
constexpr UINT kMsgShowErrors = WM_APP + 1;

}  // namespace

ErrorBoxes::ErrorBoxes(HINSTANCE instance, std::string programDir, std::function<bool()> mayShow)
    : programDir_(std::move(programDir)), mayShow_(std::move(mayShow)) {
  WNDCLASSEXA mc = {};
  mc.cbSize = sizeof mc;
  mc.hInstance = instance;
  mc.lpfnWndProc = &ErrorBoxes::MessageProc;
  mc.lpszClassName = kMessageClass;
  RegisterClassExA(&mc);
  messageWindow_ =
      CreateWindowExA(0, kMessageClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, this);
}

ErrorBoxes::~ErrorBoxes() {
  if (messageWindow_) DestroyWindow(messageWindow_);
  // The program's end: a message the end itself raised (the words the dictionary could not
  // save) waits for a keyboard that is no longer shown, and would be lost. Shown now, each in
  // its box, before the program goes.
  if (!errorDisplay_ && !showingError_) {
    for (const std::string& text : pendingErrors_) ShowErrorBox(text);
  }
}

void ErrorBoxes::ShowSoon() {
  if (!pendingErrors_.empty() && messageWindow_) PostMessageA(messageWindow_, kMsgShowErrors, 0, 0);
}

LRESULT CALLBACK ErrorBoxes::MessageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* boxes = reinterpret_cast<ErrorBoxes*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (boxes && msg == kMsgShowErrors) {
    boxes->ShowPendingErrors();
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void ErrorBoxes::ShowErrorBox(const std::string& text) {
  if (errorDisplay_) {
    errorDisplay_(text);
    return;
  }
  // No owner: a box owned by the keyboard would disable it, and the user must be able to go
  // on typing while the message stands.
  // The text is Windows-1252 and the paths it names UTF-8 (WidePath.h): shown as UTF-16, a
  // folder "Très ☃" reads as it is named.
  MessageBoxW(nullptr, MessageText(text).c_str(), L"tastiera", MB_OK | MB_ICONWARNING | MB_TOPMOST);
}

void ErrorBoxes::ReportErrorLater(const std::string& text) {
  if (std::find(pendingErrors_.begin(), pendingErrors_.end(), text) != pendingErrors_.end()) {
    return;
  }
  pendingErrors_.push_back(text);
  if (messageWindow_) PostMessageA(messageWindow_, kMsgShowErrors, 0, 0);
}

void ErrorBoxes::PictureMissing(const std::string& path) {
  missingPictures_.push_back(path);
  if (!missingPicturesTold_ && messageWindow_) PostMessageA(messageWindow_, kMsgShowErrors, 0, 0);
}

// Kept as it was written, line for line.
std::string ErrorBoxes::MissingPicturesText() const {
  const std::string& first = missingPictures_.front();
  const std::size_t slash = first.find_last_of("\\/");
  const std::string folder = slash == std::string::npos ? std::string() : first.substr(0, slash);
  bool sameFolder = !folder.empty();
  for (const std::string& p : missingPictures_) {
    if (p.compare(0, folder.size() + 1, folder + "\\") != 0) sameFolder = false;
  }
  const bool absolute = folder.size() >= 2 && (folder[1] == ':' || folder[0] == '\\');
  const std::string where =
      absolute || programDir_.empty() ? folder : programDir_ + "\\" + folder;
  const DWORD attributes =
      sameFolder ? GetFileAttributesW(FilePath(where).c_str()) : INVALID_FILE_ATTRIBUTES;
  std::string text;
  if (sameFolder && (attributes == INVALID_FILE_ATTRIBUTES ||
                     (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)) {
    text = "Manca la cartella delle immagini dei tasti:\n" + where + "\n";
  } else if (missingPictures_.size() == 1) {
    text = "Impossibile caricare l'immagine " + first + ".\n";
  } else {
    text = "Impossibile caricare " + std::to_string(missingPictures_.size()) +
           " immagini (la prima: " + first + ").\n";
  }
  return text +
         "I tasti restano utilizzabili e mostrano la loro scritta al posto dell'immagine.\n"
         "Per riavere le immagini, reinstallare il programma o ricopiare la sua cartella "
         "completa.";
}

void ErrorBoxes::ShowPendingErrors() {
  // One box at a time: errors raised while a box is open wait for it to close. Not in the
  // middle of a press either (its handler may let the message loop run): the box would hold
  // the key down until it is closed.
  // Not before the keyboard is on the screen: start-up lets the message loop run (the speech
  // engine loads its files), and a box met there would stand alone until closed. PaintNow,
  // right after start-up, asks again (mayShow_).
  if (showingError_ || !mayShow_()) return;
  if (!missingPictures_.empty() && !missingPicturesTold_) {
    // Every picture the first paint missed is counted by now: one message for them all.
    missingPicturesTold_ = true;
    pendingErrors_.push_back(MissingPicturesText());
  }
  showingError_ = true;
  while (!pendingErrors_.empty()) {
    const std::string text = pendingErrors_.front();
    ShowErrorBox(text);
    pendingErrors_.pop_front();
  }
  showingError_ = false;
}

}  // namespace tastiera::win32
