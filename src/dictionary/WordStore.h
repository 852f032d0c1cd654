#pragma once
// The word list and its file, VocabAuto.txt: loading it at start, saving a learned word
// (appended, or the whole list), keeping the lines another writer added, and the correction
// listing's read and save. No window in sight: what the user must be told goes to the
// platform's error boxes, and whoever shows the list hears of every change (IWordListView).
//
// Every word engine learns through it, so the file keeps one form whatever the suggestions
// are made from.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dictionary/WordList.h"
#include "platform/Platform.h"

namespace tastiera {

// Told of every change of the list, so that a display of it never parts from it.
class IWordListView {
 public:
  virtual ~IWordListView() = default;
  // The whole list was replaced (a load, a merge with another writer's lines, a correction).
  virtual void ShowWords(const std::vector<std::string>& entries) = 0;
  // One entry was added at the end.
  virtual void ShowWordAdded(const std::string& entry) = 0;
};

// What became of a word: saved; kept in memory on purpose (the file is read-only, or was
// unreadable or no file at start; the user has been told once); or a failed write (told at the
// first failure of a run, and the rest of that word boundary is skipped).
enum class SaveOutcome { kSaved, kKeptInMemory, kFailed };

class WordStore {
 public:
  // `path` gives the word file's path when it is needed (the program folder is known only once
  // the program has started); `folderReadOnly` says whether the user was told at start that
  // the program folder refuses files, which then are never told again.
  WordStore(Platform& platform, std::function<std::string()> path,
            std::function<bool()> folderReadOnly, IWordListView& view);

  // Reads the word file at start and publishes the list at once, then lets pending messages
  // in; a damaged or unreadable file is told in Italian.
  void Load();

  const WordList& Words() const { return words_; }
  std::string Path() const { return path_(); }
  // A save or an append is writing: no second one may start until it ends.
  bool Writing() const { return saving_; }

  AddCheck Check(const std::string& candidate) const { return words_.Check(candidate); }
  // Adds an entry at the end of the list (not saved yet: SaveLastEntry).
  void Append(std::string entry);
  // Saves the entry just added at the end of the list: appended to the file when the file is
  // known to be exactly what a save would write, else the whole list is saved. The word stays
  // in memory whenever it is not saved.
  SaveOutcome SaveLastEntry();
  // The program ends: words whose save failed are tried once more, and when that fails too the
  // user is told, once, which words are not in the file.
  void SaveBeforeEnd();

  // Correction: the word file read again whole, followed by the words not saved yet; nothing
  // (and `refusal` the Italian reason) when there is no file to correct or it cannot be read
  // or written.
  std::optional<std::vector<std::string>> ReadForCorrection(std::string* refusal);
  // The listing's entry at `index` was deleted.
  void ListedEntryDeleted(std::size_t index);
  // Saves the correction listing whole. Lines another writer added meanwhile join `listing`
  // (after the file's entries, before the words not saved yet). A failed save is told.
  bool SaveCorrection(std::vector<std::string>& listing);
  // The saved listing becomes the list, before any other handler can add a word to the old one.
  void TakeCorrection(std::vector<std::string> listing);

 private:
  // How the word file fared at start. An unreadable file blocks saving: writing the list then
  // would replace words that could not be read with the few typed since. So does a folder (or
  // anything else that is not a file) in its place: it is never written over.
  enum class LoadState { kLoaded, kAbsent, kUnreadable, kNotAFile };
  enum class SaveKind { kAdd, kCorrection };

  void ReplaceWords(std::vector<std::string> entries);
  // Saves the whole list: the in-memory list for an add, the correction listing (which then
  // takes the lines another writer added meanwhile) for a correction.
  SaveOutcome SaveWords(SaveKind kind, std::vector<std::string>* listing = nullptr);
  // The lines another writer (a second copy of the program, a hand edit while it runs) added
  // to the file since this program last read or wrote it: the entries of the file on disk now,
  // in its order, beyond those of `known` (counted with their repeats), and its set-aside
  // lines beyond setAside_. Empty lines are no words and are not taken. Nothing when the file
  // is missing or cannot be read now.
  struct ForeignLines {
    std::vector<std::string> entries;
    std::vector<std::string> setAside;
  };
  ForeignLines LinesAddedByOthers(const std::vector<std::string>& known);
  // A write of a new word failed: told once per run of failures (see the .cpp).
  SaveOutcome WriteFailed(const std::string& error);

  Platform& p_;
  std::function<std::string()> path_;
  std::function<bool()> folderReadOnly_;
  IWordListView& view_;

  WordList words_;
  LoadState loadState_ = LoadState::kAbsent;
  // A refusal to save (unreadable at start, read-only, not a file) has been told; a successful
  // save clears it.
  bool refusalReported_ = false;
  // Lines of the file with characters that have no Windows-1252 form: offered by no search,
  // written back unchanged after the list.
  std::vector<std::string> setAside_;
  // The file on disk is exactly SerialiseWordFile(the list) (after a load whose bytes are
  // that, or after a save or an append of ours), and fileSize_ is its size: a new entry may
  // then be appended to it. Anything else, or any doubt, and the next add saves the whole list.
  bool fileInStep_ = false;
  std::uint64_t fileSize_ = 0;
  // How many of the list's first entries the file held when this program last read or wrote
  // it; the entries after them are words not saved yet. Lines another writer added are put
  // between the two.
  std::size_t knownCount_ = 0;
  // While correcting: the entries of the file as the correction read it, and how many entries
  // at the top of the listing come from the file (the words not saved yet follow them).
  std::vector<std::string> correctionRead_;
  std::size_t correctionFileEntries_ = 0;
  bool saving_ = false;
  // The last save of a new word failed to write (the words after knownCount_ wait in memory),
  // with this error; the failure has been told, and is not told again until a save works.
  bool writeFailed_ = false;
  std::string lastWriteError_;
  bool writeFailureTold_ = false;
};

}  // namespace tastiera
