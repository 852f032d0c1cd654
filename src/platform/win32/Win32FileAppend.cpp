// Appending to a file without waiting for the disk (Win32FileSystem::AppendToFile).
//
// A learned word is one short line added at the end of the word list. The append is
// synchronous, so its errors are known at once, and costs the same whatever the file's size:
// open, check on the handle, one WriteFile. The flush to disk (FlushFileBuffers) is left to
// DiskFlusher's thread, a few milliseconds later; the keyboard goes on meanwhile.
#include "platform/win32/WinApi.h"
// Included after WinApi.h on purpose: the generic-name macros must be gone first.
#include "platform/win32/Win32Platform.h"

#include "platform/win32/Runtime.h"
#include "platform/win32/WidePath.h"

namespace tastiera::win32 {

Win32FileSystem::Win32FileSystem() : learnProbe_(EnvironmentValue("TASTIERA_LEARN_PROBE")) {}

Win32FileSystem::~Win32FileSystem() = default;

std::string UnflushedText(const DiskFlusher::Unflushed& failed) {
  // The lines whose flush failed, as the user typed them: a few, named, so they can be added
  // again.
  constexpr std::size_t kShown = 20;
  std::string lines;
  std::size_t count = 0;
  std::size_t from = 0;
  while (from < failed.bytes.size()) {
    std::size_t end = failed.bytes.find('\n', from);
    if (end == std::string::npos) end = failed.bytes.size();
    std::size_t first = from, last = end;
    while (first < last && static_cast<unsigned char>(failed.bytes[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(failed.bytes[last - 1]) <= ' ') --last;
    if (last > first) {
      if (count < kShown) lines += (count ? ", " : "") + failed.bytes.substr(first, last - first);
      ++count;
    }
    from = end + 1;
  }
  if (count > kShown) lines += " e altre " + std::to_string(count - kShown);
  std::string text = "Impossibile scrivere il file " + failed.path + " sul disco: " +
                     SystemMessage(failed.code);
  if (count > 0) {
    text += std::string("\n\n") +
            (count == 1 ? "Questa parola potrebbe non esservi salvata: "
                        : "Queste parole potrebbero non esservi salvate: ") +
            lines;
  }
  return text;
}

std::string Win32FileSystem::FinishWrites() {
  if (!flusher_) return {};
  const std::optional<DiskFlusher::Unflushed> failed = flusher_->Finish();
  return failed ? UnflushedText(*failed) : std::string();
}

AppendResult Win32FileSystem::AppendToFile(const std::string& path, const std::string& bytes,
                                           std::uint64_t expectedSize) {
  const std::string cannot = "Impossibile scrivere il file " + path + ": ";
  if (flusher_) {
    // An earlier append never reached the disk: the caller saves the whole file again.
    if (const DWORD code = flusher_->TakeFailure(path)) {
      return {AppendStatus::kFailed,
              "Impossibile scrivere il file " + path + " sul disco: " + SystemMessage(code)};
    }
  }
  const AppendResult notAppended{AppendStatus::kNotAppended, {}};
  // A link is never written through (FILE_FLAG_OPEN_REPARSE_POINT), a folder does not open
  // without FILE_FLAG_BACKUP_SEMANTICS, a read-only file does not open for writing: all of
  // them, a missing file and a file another program holds, are left to the whole rewrite,
  // which says what is wrong.
  const HANDLE file =
      CreateFileW(FilePath(path).c_str(),
                  FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return notAppended;
  // The ...Ex classes: GetFileInformationByHandle also asks for the volume, which takes Wine
  // a good half millisecond.
  FILE_BASIC_INFO basic;
  FILE_STANDARD_INFO standard;
  const DWORD notRegular = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE |
                           FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY;
  if (!GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) ||
      (basic.FileAttributes & notRegular) != 0 ||
      !GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard) ||
      standard.Directory ||
      static_cast<std::uint64_t>(standard.EndOfFile.QuadPart) != expectedSize) {
    CloseHandle(file);
    return notAppended;
  }
  const LARGE_INTEGER size = standard.EndOfFile;
  // At the end that was checked: the handle also has FILE_WRITE_DATA (FlushFileBuffers and
  // the cut below need it), so it writes where its pointer stands.
  const DWORD length = static_cast<DWORD>(bytes.size());
  DWORD written = 0;
  BOOL ok = SetFilePointerEx(file, size, nullptr, FILE_BEGIN);
  if (ok) ok = WriteFile(file, bytes.data(), length, &written, nullptr);
  if (!ok || written != length) {
    const DWORD code = ok ? ERROR_DISK_FULL : GetLastError();
    // Nothing of a failed write stays: a partial line would be read as a word.
    SetFilePointerEx(file, size, nullptr, FILE_BEGIN);
    SetEndOfFile(file);
    CloseHandle(file);
    return {AppendStatus::kFailed, cannot + SystemMessage(code)};
  }
  const double writtenMs = learnProbe_.empty() ? 0 : PerformanceCounterMs();
  if (!flusher_) flusher_ = std::make_unique<DiskFlusher>(learnProbe_);
  flusher_->FlushAndClose(file, path, bytes, writtenMs);
  return {};
}

}  // namespace tastiera::win32
