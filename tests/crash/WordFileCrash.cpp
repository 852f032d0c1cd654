// The word file survives a process killed at any moment, through the program's own Win32 file
// code (Win32FileSystem: appends flushed by its thread, whole rewrites beside the file).
//
//   wordfilecrash.exe run FOLDER [ROUNDS]     the test: exit status 0 when every check passed
//   wordfilecrash.exe writer FILE MODE        the process that is killed (started by `run`)
//   wordfilecrash.exe bench LIST FOLDER       figures: a whole rewrite and an append of a word
//                                             to LIST (a word file), under Wine
//
// `run` first checks what an append refuses (a missing file, another size than expected, a
// file held by another program, a read-only file, a folder), then, for each way of saving (appends only; whole rewrites only; both, as a keyboard does
// after a correction), lays a word file of a known list of words, then again and again starts
// a writer that goes on adding the next words of that list, waits until it is writing, kills
// it (TerminateProcess) after a random few milliseconds, and checks the file it left:
//   - every line whole and ended by CR LF, and nothing else;
//   - it reads back (as the keyboard reads it at start) as the first K words of the list;
//   - K is the number of words the writer had finished saving, or one more (the word being
//     written): no earlier word is ever lost.
// The writer reports the words it finished in a block of shared memory the test reads after
// the kill. Each round goes on from the file the last one left.
#include "platform/win32/WinApi.h"
// After WinApi.h: the generic-name macros must be gone first.
#include "platform/win32/Win32Platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "dictionary/WordFileEncoding.h"
#include "dictionary/WordList.h"
#include "platform/win32/Runtime.h"

namespace {

using tastiera::AppendStatus;
using tastiera::win32::Win32FileSystem;

const char kSharedName[] = "Local\\tastiera-wordfilecrash";

// What the writer tells the test, in shared memory.
struct Progress {
  volatile LONG saved;    // words of the list in the file when the last save returned
  volatile LONG writing;  // 1 while a save is under way
};

// The list the writers follow: ASCII and Windows-1252 letters, as the keyboard writes them.
std::string Entry(std::size_t i) {
  static const char* const kStems[] = {"CASA", "PERCH\xC9", "CITT\xC0", "MARE", "VIRT\xD9",
                                       "SOLE", "PI\xD9", "LUNA"};
  std::string word = kStems[i % 8];
  for (std::size_t n = i; n > 0; n /= 26) word += static_cast<char>('A' + n % 26);
  return word + " ";
}

std::vector<std::string> Entries(std::size_t count) {
  std::vector<std::string> entries;
  entries.reserve(count);
  for (std::size_t i = 0; i < count; ++i) entries.push_back(Entry(i));
  return entries;
}

// --- The writer ------------------------------------------------------------------------------

// Adds the next words of the list to FILE until it is killed: by appending (as the keyboard
// does when the file is the list as it writes it), by whole rewrites, or both.
int Writer(const std::string& path, const std::string& mode) {
  const HANDLE mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, kSharedName);
  if (!mapping) return 3;
  auto* progress =
      static_cast<Progress*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(Progress)));
  if (!progress) return 3;
  Win32FileSystem files;
  std::string error;
  const auto bytes = files.ReadFile(path, &error);
  if (!bytes) return 4;
  const tastiera::DecodedWordFile file = tastiera::DecodeWordFile(*bytes);
  std::vector<std::string> entries = file.entries;
  bool inStep = file.canonical;
  std::uint64_t size = bytes->size();
  for (std::size_t n = entries.size();; ++n) {
    entries.push_back(Entry(n));
    const bool rewrite = mode == "rewrite" || (mode == "mixed" && n % 5 == 0) || !inStep;
    InterlockedExchange(&progress->writing, 1);
    if (rewrite) {
      const std::string content = tastiera::SerialiseWordFile(entries);
      if (!files.WriteFileReplacing(path, content).Written()) return 5;
      size = content.size();
      inStep = true;
    } else {
      const std::string line = tastiera::SerialiseWordFile({entries.back()});
      if (files.AppendToFile(path, line, size).status != AppendStatus::kAppended) return 5;
      size += line.size();
    }
    InterlockedExchange(&progress->saved, static_cast<LONG>(entries.size()));
    InterlockedExchange(&progress->writing, 0);
  }
}

// --- The test --------------------------------------------------------------------------------

std::string ProgramPath() { return tastiera::win32::ProgramPath(); }

bool ReadWhole(const std::string& path, std::string* bytes) {
  std::string error;
  auto content = Win32FileSystem().ReadFile(path, &error);
  if (!content) return false;
  *bytes = std::move(*content);
  return true;
}

struct Tally {
  int rounds = 0;
  int killedWhileWriting = 0;
  int failures = 0;
};

// One kill; false (with the reason printed) when the file is not as it must be.
bool KillAndCheck(const std::string& path, const std::string& mode, Progress* progress,
                  std::mt19937& rng, Tally& tally) {
  const LONG before = progress->saved;
  std::string command = "\"" + ProgramPath() + "\" writer \"" + path + "\" " + mode;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi)) {
    std::printf("FAIL %s: the writer did not start (%lu)\n", mode.c_str(), GetLastError());
    return false;
  }
  // Until the writer has saved a word of its own (its start-up is no part of the test).
  const DWORD started = GetTickCount();
  while (progress->saved == before && GetTickCount() - started < 20000) {
    if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) break;
    Sleep(1);
  }
  DWORD code = STILL_ACTIVE;
  if (progress->saved == before) {
    GetExitCodeProcess(pi.hProcess, &code);
    std::printf("FAIL %s: the writer saved nothing (exit code %lu)\n", mode.c_str(), code);
    TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return false;
  }
  Sleep(std::uniform_int_distribution<int>(0, 12)(rng));
  const bool wasWriting = progress->writing != 0;
  TerminateProcess(pi.hProcess, 9);
  WaitForSingleObject(pi.hProcess, INFINITE);
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  ++tally.rounds;
  if (wasWriting) ++tally.killedWhileWriting;
  if (code != 9) {
    std::printf("FAIL %s: the writer ended by itself (exit code %lu)\n", mode.c_str(), code);
    return false;
  }
  const LONG saved = progress->saved;
  std::string bytes;
  if (!ReadWhole(path, &bytes)) {
    std::printf("FAIL %s: the word file cannot be read after the kill\n", mode.c_str());
    return false;
  }
  if (!tastiera::IsSerialisedWordFile(bytes)) {
    std::printf("FAIL %s: a line is not whole or not ended by CR LF (%zu bytes)\n", mode.c_str(),
                bytes.size());
    return false;
  }
  const std::vector<std::string> read = tastiera::DecodeWordFile(bytes).entries;
  const std::size_t k = read.size();
  for (std::size_t i = 0; i < k; ++i) {
    if (read[i] != Entry(i)) {
      std::printf("FAIL %s: line %zu of %zu is not the list's word\n", mode.c_str(), i + 1, k);
      return false;
    }
  }
  if (k != static_cast<std::size_t>(saved) && k != static_cast<std::size_t>(saved) + 1) {
    std::printf("FAIL %s: %zu words in the file, %ld saved before the kill\n", mode.c_str(), k,
                static_cast<long>(saved));
    return false;
  }
  // The next writer goes on from this file: what it reports starts here.
  InterlockedExchange(&progress->saved, static_cast<LONG>(k));
  return true;
}

// What an append refuses, and what it leaves for the calls after it, before any kill.
int AppendChecks(const std::string& folder) {
  int failures = 0;
  auto check = [&](bool ok, const char* what) {
    if (!ok) {
      std::printf("FAIL append: %s\n", what);
      ++failures;
    }
  };
  Win32FileSystem files;
  std::string bytes;
  const std::string path = folder + "\\checks.txt";
  check(files.AppendToFile(path, "CASA \r\n", 0).status == AppendStatus::kNotAppended &&
            !files.FileExists(path),
        "a missing file is neither appended to nor created");
  check(files.WriteFileReplacing(path, "CASA \r\n").Written(), "the file is written");
  check(files.AppendToFile(path, "MARE \r\n", 8).status == AppendStatus::kNotAppended &&
            ReadWhole(path, &bytes) && bytes == "CASA \r\n",
        "a file of another size than the one expected is left as it is");
  check(files.AppendToFile(path, "MARE \r\n", 7).Appended() && ReadWhole(path, &bytes) &&
            bytes == "CASA \r\nMARE \r\n",
        "a file of the size expected gets the bytes at its end, readable at once");
  check(files.WriteFileReplacing(path, "SOLE \r\n").Written() && ReadWhole(path, &bytes) &&
            bytes == "SOLE \r\n",
        "the file just appended to can be replaced (its handle was flushed and closed first)");
  const HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  check(files.AppendToFile(path, "LUNA \r\n", 7).status == AppendStatus::kNotAppended,
        "a file another program holds without leave to write is left as it is");
  if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
  check(files.AppendToFile(path, "LUNA \r\n", 7).status == AppendStatus::kNotAppended &&
            ReadWhole(path, &bytes) && bytes == "SOLE \r\n",
        "a read-only file is left as it is");
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(path.c_str());
  const std::string dir = folder + "\\cartella.txt";
  CreateDirectoryA(dir.c_str(), nullptr);
  check(files.AppendToFile(dir, "LUNA \r\n", 0).status == AppendStatus::kNotAppended &&
            files.Probe(dir) == tastiera::PathKind::kNotAFile,
        "a folder is left as it is");
  RemoveDirectoryA(dir.c_str());
  return failures;
}

int Run(const std::string& folder, int rounds) {
  const int refused = AppendChecks(folder);
  const HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                            sizeof(Progress), kSharedName);
  if (!mapping) return 2;
  auto* progress =
      static_cast<Progress*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(Progress)));
  if (!progress) return 2;
  std::mt19937 rng(20240517);
  Tally tally;
  const struct {
    const char* mode;
    std::size_t start;
  } ways[] = {// The rewrites start from a larger file, which takes long enough to write
              // that kills land in the middle of it.
              {"append", 500}, {"rewrite", 30000}, {"mixed", 5000}};
  for (const auto& way : ways) {
    const std::string path = folder + "\\" + way.mode + ".txt";
    DeleteFileA((path + ".tmp").c_str());
    if (!Win32FileSystem().WriteFileReplacing(path, tastiera::SerialiseWordFile(Entries(way.start)))
             .Written())
      return 2;
    InterlockedExchange(&progress->saved, static_cast<LONG>(way.start));
    InterlockedExchange(&progress->writing, 0);
    for (int r = 0; r < rounds; ++r) {
      if (!KillAndCheck(path, way.mode, progress, rng, tally)) ++tally.failures;
    }
    std::printf("%s: %ld words in the file after %d kills\n", way.mode,
                static_cast<long>(progress->saved), rounds);
  }
  std::printf("wordfilecrash: %d kills, %d of them while a save was under way, %d failed; "
              "%d append checks failed\n",
              tally.rounds, tally.killedWhileWriting, tally.failures, refused);
  return tally.failures == 0 && refused == 0 ? 0 : 1;
}

// --- Figures ---------------------------------------------------------------------------------

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// A word saved into LIST (a word file, copied into FOLDER first) the old way, by a whole
// rewrite, and the new way, by an append: the call's time, and for the append the time until
// its flush is done.
int Bench(const std::string& listPath, const std::string& folder) {
  using tastiera::win32::PerformanceCounterMs;
  std::string bytes;
  if (!ReadWhole(listPath, &bytes)) {
    std::printf("FAIL bench: cannot read %s\n", listPath.c_str());
    return 2;
  }
  std::vector<std::string> entries = tastiera::ParseWordFile(bytes);
  const std::string path = folder + "\\bench.txt";
  std::vector<double> rewrites, appends;
  {
    Win32FileSystem files;
    for (int i = 0; i < 21; ++i) {
      entries.push_back("ZZBENCH" + std::to_string(i) + " ");
      const std::string content = tastiera::SerialiseWordFile(entries);
      const double t0 = PerformanceCounterMs();
      if (!files.WriteFileReplacing(path, content).Written()) return 2;
      rewrites.push_back(PerformanceCounterMs() - t0);
    }
    std::uint64_t size = tastiera::SerialiseWordFile(entries).size();
    for (int i = 0; i < 101; ++i) {
      const std::string line = "ZZAPPEND" + std::to_string(i) + " \r\n";
      const double t0 = PerformanceCounterMs();
      if (!files.AppendToFile(path, line, size).Appended()) return 2;
      appends.push_back(PerformanceCounterMs() - t0);
      size += line.size();
      Sleep(5);
    }
  }
  std::printf("bench learn_word_full_rewrite_116k_wine: %.2f ms\n", Median(rewrites));
  std::printf("bench learn_word_append_call_116k_wine: %.3f ms\n", Median(appends));
  DeleteFileA(path.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "writer" && argc == 4) return Writer(argv[2], argv[3]);
  if (what == "run" && (argc == 3 || argc == 4)) return Run(argv[2], argc == 4 ? std::atoi(argv[3]) : 15);
  if (what == "bench" && argc == 4) return Bench(argv[2], argv[3]);
  std::fprintf(stderr,
               "usage: wordfilecrash.exe run FOLDER [ROUNDS]\n"
               "       wordfilecrash.exe bench LIST FOLDER\n");
  return 2;
}
