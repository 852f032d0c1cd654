// Engine start-up and its configuration file default.txt.
#include <chrono>
#include <cstdio>
#include <ctime>

#include "speech/backend/KeyWords.h"
#include "speech/backend/SpeechEngine.h"
#include "speech/backend/VoiceFormat.h"

namespace tastiera::speech {

namespace {

std::string ClockText() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
#ifdef _WIN32
  localtime_s(&tm, &t);
#else
  localtime_r(&t, &tm);
#endif
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

// A decimal number of a whole line (optional sign, digits, nothing else) within [lo, hi].
std::optional<long long> LineNumber(const std::string& line, long long lo, long long hi) {
  std::size_t i = 0;
  bool negative = false;
  if (i < line.size() && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
  if (i >= line.size()) return std::nullopt;
  long long v = 0;
  for (; i < line.size(); ++i) {
    if (line[i] < '0' || line[i] > '9') return std::nullopt;
    v = v * 10 + (line[i] - '0');
    if (v > hi + 1) return std::nullopt;
  }
  if (negative) v = -v;
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

// "A (parlun\ALET.PCM), B (...)": at most a dozen keys, then how many more.
std::string KeyList(const std::vector<std::string>& keys) {
  constexpr std::size_t kShown = 12;
  std::string text;
  for (std::size_t i = 0; i < keys.size() && i < kShown; ++i) text += (i ? ", " : "") + keys[i];
  if (keys.size() > kShown) text += " e altri " + std::to_string(keys.size() - kShown);
  return text + ".";
}

}  // namespace

SpeechEngine::SpeechEngine(Platform& platform, IEngineHost* host)
    : timeText(ClockText),
      platform_(platform),
      host_(host ? host : &nullHost_),
      rng_(static_cast<std::mt19937::result_type>(
          std::chrono::steady_clock::now().time_since_epoch().count())) {}

void SpeechEngine::Report(const std::string& text, const std::string& once) {
  host_->SetStatus(text);
  if (starting_) {
    for (const std::string& p : startupProblems_) {
      if (p == text) return;
    }
    startupProblems_.push_back(text);
    return;
  }
  if (reported_.insert(once.empty() ? text : once).second) platform_.ui.ShowError(text);
}

void SpeechEngine::ReportFileProblem(const std::string& text, const std::string& once) {
  if (starting_) return Report(text, once);
  if (fileProblemTold_) {
    host_->SetStatus(text);
    return;
  }
  fileProblemTold_ = true;
  Report(text, once);
}

void SpeechEngine::Start(const std::string& programPath, bool folderWritable) {
  const auto began = std::chrono::steady_clock::now();
  folderWritable_ = folderWritable;
  starting_ = true;
  startupProblems_.clear();
  StoreEngineConfig(programPath);
  LoadEngineConfig();
  st_.WordPause = 10;
  StartEngine();
  starting_ = false;
  startupMs_ =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  if (!startupProblems_.empty()) {
    std::string text = "La voce non \xE8 completa:";
    for (const std::string& p : startupProblems_) {
      text += "\n" + p;
      reported_.insert(p);
    }
    text += "\nLa tastiera funziona; le parole che mancano non sono pronunciate.";
    platform_.ui.ShowError(text);
  }
}

std::string SpeechEngine::StoreEngineConfig(const std::string& programPath) {
  std::string folder = programPath;
  while (!folder.empty() && folder.back() != '\\') folder.pop_back();
  st_.ConfigDir = st_.DataDir = st_.SampleDir = folder;
  st_.SavedSampleDir = folder;
  const std::string lines[10] = {st_.SavedSampleDir,
                                 std::to_string(st_.SavedGap),
                                 "0",
                                 "0",
                                 "0",
                                 "0",
                                 "0",
                                 st_.DataDir,
                                 std::to_string(st_.ModeByte1),
                                 std::to_string(st_.ModeByte2)};
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  configText_ = text;
  if (folderWritable_) {
    const WriteResult written = platform_.files.WriteFileReplacing(ConfigPath(), text);
    if (!written.Written()) {
      Report("NON POSSO SCRIVERE IL FILE " + ConfigPath() + " (" + written.error + ")");
    }
  }
  st_.SampleDir = st_.SavedSampleDir;
  if (st_.SavedGap != 0) st_.GapSetting = st_.SavedGap;
  return folder;
}

void SpeechEngine::LoadEngineConfig() {
  std::string error;
  auto text = folderWritable_ ? platform_.files.ReadFile(ConfigPath(), &error)
                              : std::optional<std::string>(configText_);
  if (!text) {
    Report("NON POSSO APRIRE IL FILE " + ConfigPath() + (error.empty() ? "" : " (" + error + ")"));
    return;
  }
  std::string lines[10];
  std::size_t at = 0;
  for (std::string& line : lines) {
    while (at < text->size() && (*text)[at] != '\r' && (*text)[at] != '\n') line += (*text)[at++];
    if (at < text->size() && (*text)[at] == '\r') ++at;
    if (at < text->size() && (*text)[at] == '\n') ++at;
  }
  if (lines[1].empty()) {
    st_.GapSetting = 10;
  } else {
    st_.GapSetting = std::uint16_t(LineNumber(lines[1], 0, 65535).value_or(10));
  }
  if (!lines[7].empty()) st_.DataDir = lines[7];
  if (!lines[8].empty()) {
    if (auto v = LineNumber(lines[8], 0, 255)) st_.ModeByte1 = std::uint8_t(*v);
  }
  if (!lines[9].empty()) {
    if (auto v = LineNumber(lines[9], 0, 255)) st_.ModeByte2 = std::uint8_t(*v);
  }
}

void SpeechEngine::StartEngine() {
  LoadEngineConfig();
  st_.LookupFound = 0;
  st_.NotInTables = 0;
  st_.SymbolName.clear();
  st_.TextToApostrophe.clear();
  host_->SetCaption("Coralte ver. 1.0 - Lettore vocale della lingua italiana -  ");
  Pump();
  st_.SampleRate = voice::kSampleRate;
  LoadEngineConfig();
  ClearBuffer(44);
  PrepareHeader(60'000'000);
  Pump();
  st_.GapSetting = 10;
  st_.WritePos = 45;
  st_.UnitEnd = 0;
  st_.CipherCursor = 0;
  st_.Playing = 0;
  st_.NotInTables = 0;

  st_.WordDb.Clear();
  st_.SpecialDb.Clear();
  for (WordList& l : st_.SpecDb) l.Clear();
  st_.SymbolDb.Clear();
  for (WordList& l : st_.ExceptionDb) l.Clear();
  st_.UserDb.Clear();
  LoadDb(st_.WordDb, "parole.db", 0);
  LoadDb(st_.SpecialDb, "speciali.db", 0);
  for (int i = 0; i < 7; ++i) LoadDb(st_.SpecDb[std::size_t(i)], "spec" + std::to_string(i + 1) + ".db", 0);
  LoadDb(st_.SymbolDb, "simb_spe", 0);
  LoadDb(st_.ExceptionDb[0], "eccz.db", 1);
  for (int i = 1; i < 9; ++i) {
    LoadDb(st_.ExceptionDb[std::size_t(i)], "eccz" + std::to_string(i) + ".db", 1);
  }
  LoadDb(st_.UserDb, "utente.db", 2);

  Pump();
  st_.LookupFound = 1;
  LoadIndexTables();
  CheckKeyRecordings();
  Pump();
  host_->CloseSecondPlayer();
  host_->Hide();
}

// A key whose word finds no recording, or a recording that is missing or empty, is silent
// when touched; a damaged line of parole.db or a lost sample would otherwise go unnoticed.
void SpeechEngine::CheckKeyRecordings() {
  std::vector<std::string> none, missing, empty;
  for (const KeyWord& key : KeyWords()) {
    const std::optional<UnitSlot> unit = WholeWordUnit(key.word);
    // The loader skips a name at or below a blank, or from "z" on: no sound either.
    if (!unit || unit->name <= " " || unit->name >= "z") {
      none.push_back(std::string(key.keys) + " (" + key.word + ")");
      continue;
    }
    const std::string file = FolderName(unit->code) + unit->name + ".PCM";
    const std::string path = st_.SampleDir + file;
    const std::optional<std::uint64_t> size = platform_.files.FileSize(path);
    if (!size && !platform_.files.FileExists(path)) {
      missing.push_back(std::string(key.keys) + " (" + file + ")");
    } else if (size && *size == 0) {
      empty.push_back(std::string(key.keys) + " (" + file + ")");
    } else {
      continue;
    }
    keySamplesReported_.insert(path);
    reported_.insert(path);
  }
  if (!none.empty()) {
    Report("Tasti muti senza registrazione (parole.db non ha la loro parola): " + KeyList(none));
  }
  if (!missing.empty()) {
    Report("Tasti muti per una registrazione mancante in " + st_.SampleDir + ": " +
           KeyList(missing));
  }
  if (!empty.empty()) {
    Report("Tasti muti per una registrazione vuota in " + st_.SampleDir + ": " + KeyList(empty));
  }
}

}  // namespace tastiera::speech
