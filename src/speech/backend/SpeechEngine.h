#pragma once
// The speech engine: lays the recorded samples of a word text in the synthesis buffer
// (SynthWord), writes the buffer as BUFFER21.WAV and plays it (PlayBuffer). It reads the voice
// files of the program folder (README.md beside this file) at start-up.
//
// Index:
//   IEngineHost      what the engine shows: the host window's labels, edit box, caption
//   SpeechEngine     start-up, word synthesis, the sample store, the databases, WAV and play
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "speech/backend/EngineState.h"

namespace tastiera::speech {

// The engine's never-shown host window as the engine sees it. The default does nothing (a
// engine without a window, as in tests of the parts that show nothing).
class IEngineHost {
 public:
  virtual ~IEngineHost() = default;
  virtual void SetStatus(const std::string& text) {}      // Label1
  virtual std::string Status() { return {}; }
  virtual void SetWordStatus(const std::string& text) {}  // Label4
  virtual void SetEditText(const std::string& text) {}    // Edit1
  virtual void SetCaption(const std::string& text) {}
  virtual void Hide() {}
  virtual void CloseSecondPlayer() {}  // MediaPlayer2
};

// The result of loading a sample index file.
struct IndexLoad {
  int lines = 0;      // SplitIndexLines' result: the number of lines + 1
  bool terminated = false;  // the "ZZZZZZZ" line was met
};

class SpeechEngine {
 public:
  SpeechEngine(Platform& platform, IEngineHost* host = nullptr);
  SpeechEngine(const SpeechEngine&) = delete;
  SpeechEngine& operator=(const SpeechEngine&) = delete;

  void SetHost(IEngineHost* host) { host_ = host ? host : &nullHost_; }
  EngineState& State() { return st_; }
  const EngineState& State() const { return st_; }

  // ---- start-up (the host window's creation handler runs Start)
  // StoreEngineConfig, LoadEngineConfig, WordPause := 10, StartEngine. Problems met are shown
  // together in one error box at the end. `folderWritable` false: the program folder refuses
  // new files and the user has been told so; default.txt is then kept in memory (never read
  // from the folder, where an old one could name another folder) and the voice stays silent
  // (BUFFER21.WAV cannot be written), without a message of its own.
  void Start(const std::string& programPath, bool folderWritable = true);
  // The program folder with its trailing backslash; rewrites default.txt there.
  std::string StoreEngineConfig(const std::string& programPath);
  void LoadEngineConfig();
  void StartEngine();
  // How long the last Start took, in milliseconds.
  double StartupMilliseconds() const { return startupMs_; }
  // Path of default.txt: ConfigDir, a backslash, "default.txt".
  std::string ConfigPath() const { return st_.ConfigDir + "\\default.txt"; }

  // ---- word synthesis
  // Lays the samples of one word text (upper case) from cell 45 on; returns WritePos.
  std::int32_t SynthWord(const std::string& text);

  // ---- WAV and playback
  // Writes the WAV image as DataDir + "BUFFER21.WAV" and plays it; returns after the play.
  void PlayBuffer(std::int32_t size);
  // Loads the header template into the buffer and writes its fields for n data bytes.
  void PrepareHeader(std::int64_t n);
  // Zeroes the buffer from the byte address of `cell` over 40,000,000 - cell bytes.
  void ClearBuffer(std::int32_t cell);
  // Closes the media player (the reading routine does so before every reading).
  void ClosePlayer();
  // The media player's notification.
  void stacco(PlayEnd how);

  // ---- word databases
  // kind 0: key=value, 1: whole lines, 2: the user's words (at most 250).
  void LoadDb(WordList& list, const std::string& fileName, int kind);
  std::optional<std::string> FindInDb(const std::string& key, const WordList& list);
  static bool InList(const std::string& word, const WordList& list) {
    return list.Find(word) != nullptr;
  }
  int ExceptionKind(const std::string& word) const;
  bool SpecialLookup(const std::string& word, int kind);
  std::optional<std::string> FindInTables(const std::string& word);
  // A symbol of simb_spe: its value, with LookupFound set as FindInDb sets it.
  std::optional<std::string> LookupSymbol(const std::string& symbol) {
    return FindInDb(symbol, st_.SymbolDb);
  }
  bool NotInTables() const { return st_.NotInTables == 1; }

  // ---- sample store
  std::string FolderName(std::int32_t code);
  std::int32_t LoadUnits(std::int32_t position, int count);
  // Deciphers a sample into the buffer at CipherCursor; its length in bytes, or nullopt when
  // it could not be read or laid (reported).
  std::optional<std::int64_t> DecipherSample(const std::string& path, const std::string& keyText,
                                             std::int32_t position);
  // Reads and deciphers an index file; nullopt when it cannot be read (reported).
  std::optional<std::string> DecipherIndexFile(const std::string& path,
                                               const std::string& keyText);
  // Cuts a deciphered index text into StageLines; the number of lines + 1.
  IndexLoad SplitIndexLines(const std::string& text);
  // Fills a table from StageLines and builds its letter index (m: SplitIndexLines' result).
  void FillTable(IndexTable& table, int m, const std::string& fileName);
  void LoadIndexTables();
  const std::string& EntryCode(int table, int k) const;
  // The table (1, 4, 2) that holds the key; LookupFound set to 1 or 0.
  std::optional<std::int32_t> TableHasKey(const std::string& key);
  // The recording the word loop lays for a word said whole (trimmed, upper case), looked up in
  // its order: the user's words, the special lists, parole.db, the whole-word table. nullopt
  // when the word would be cut into syllables. Changes no flag and no unit slot.
  std::optional<UnitSlot> WholeWordUnit(const std::string& word);

  // ---- test and tool hooks
  // The interjection mixes a token into short texts now and then (on in the program).
  bool interjections = true;
  // The clock text the interjection reads its offset from ("HH:MM:SS" by default).
  std::function<std::string()> timeText;
  std::mt19937& Random() { return rng_; }
  // Called with each unit as it is laid: folder code, sample name, byte length laid.
  std::function<void(std::int32_t, const std::string&, std::int64_t)> onUnitLaid;
  // When false the loader reads no sample: it reports each unit (with 0 bytes) and lays
  // nothing (the tools measure how words are cut this way).
  bool layUnits = true;
  // Called when a word has been cut into syllables, before its units are loaded, with the
  // number of unit slots it asks for (UnitList holds them).
  std::function<void(int)> onSegmented;
  // Bytes of the last BUFFER21.WAV written.
  std::string lastWav;

 private:
  friend struct EngineTestAccess;
  // Lets the message loop run. Not during start-up: it runs inside the host window's creation,
  // before the keyboard is shown, where a pending error box of another form would open and
  // hold the creation of the remaining forms until it is closed.
  void Pump() {
    if (!starting_) platform_.pump.StepMessages();
  }
  // Shows a problem in Label1 and, once per run for each text, in an error box (during
  // start-up the boxes wait for its end and come as one).
  // `once`: the error box is shown once per run for every text of that kind (missing samples,
  // which come many at a time when a folder is missing); empty: once for each text.
  void Report(const std::string& text, const std::string& once = {});
  // A voice file that cannot be read or written while the keyboard runs (its folder renamed
  // away, a disk gone): told as Report tells it, unless another one was told since the last
  // voice file that could be read. Then it goes to the status line only: a folder gone is one
  // box, not one per word.
  void ReportFileProblem(const std::string& text, const std::string& once = {});
  std::optional<std::string> ReadWhole(const std::string& path, std::size_t limit,
                                       const std::string& tooBigText,
                                       const std::string& once = {});
  void LayGapAfterUnits();
  void Pause(char ch);
  void LoadAndGap(int count);
  void Interjection(std::string& text);
  void Segment(std::string word);
  bool ZeroCells(std::int64_t firstCell, std::int64_t cells);
  void ResetUnitSlots();
  // Start-up's check that every key's word has a present, non-empty recording; what is
  // missing joins the start-up problems, one line for each kind of fault.
  void CheckKeyRecordings();
  // The key for Report of a problem with the sample at `path`: the path itself when start-up
  // already named it (the status label shows it again, no second box), else `otherwise`.
  std::string SampleOnce(const std::string& path, const std::string& otherwise) const {
    return keySamplesReported_.count(path) ? path : otherwise;
  }
  // A sound device that cannot play is reported once per run.
  void DeviceProblem(const std::string& path, const std::string& error);

  Platform& platform_;
  IEngineHost nullHost_;
  IEngineHost* host_;
  EngineState st_;
  std::mt19937 rng_;
  std::set<std::string> reported_;
  bool fileProblemTold_ = false;  // see ReportFileProblem
  std::set<std::string> keySamplesReported_;  // paths of key recordings start-up named
  bool starting_ = false;
  bool folderWritable_ = true;
  std::string configText_;  // default.txt as last stored
  std::vector<std::string> startupProblems_;
  bool deviceErrorShown_ = false;
  std::uint64_t playGeneration_ = 0;
  std::uint32_t blockAlign_ = 2;  // of the header last prepared
  double startupMs_ = 0;
};

// Parses a database text into `list` (kind as LoadDb); the number of key=value lines without
// a key or a value, which are left out. `userLimitReached`: kind 2 met more than 250 words.
int ParseDbText(const std::string& text, int kind, WordList& list, bool* userLimitReached);

// Whole-word table lookup of the word loop: the entry of `word` in its letter block (block
// "A" for a lower-case first letter), or 0.
int WordTableEntry(const IndexTable& table, const std::string& word);

// Text helpers shared with the tools and tests.
std::string TrimBlanks(const std::string& s);      // drops bytes <= ' ' at both ends
std::string TrimLeftBlanks(const std::string& s);  // drops bytes <= ' ' at the start
std::string UpperAscii(std::string s);

}  // namespace tastiera::speech
