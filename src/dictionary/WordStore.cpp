// The word list and its file.
//
// [SECTION] Messages
// [SECTION] Load
// [SECTION] Adding a word
// [SECTION] Whole saves and other writers' lines
// [SECTION] Correction listing
#include "dictionary/WordStore.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <unordered_map>

#include "dictionary/WordFileEncoding.h"

namespace tastiera {

namespace {

// [SECTION] Messages ---------------------------------------------------------------------------

// Messages the user sees (Windows-1252). The platform's error texts name the file already.
std::string UnreadableAtStartText(const std::string& err) {
  return "Il dizionario predittivo non \xE8 stato caricato.\n" + err +
         "\n\nIl dizionario parte vuoto e, per non perdere le parole del file, non verr\xE0 "
         "salvato fino al prossimo avvio del programma.";
}
std::string SaveBlockedText(const std::string& path) {
  return "Il dizionario non viene salvato: all'avvio il file\n" + path +
         "\nnon si poteva leggere, e riscriverlo ora ne farebbe perdere le parole.\n\n"
         "Le parole nuove restano disponibili fino alla chiusura del programma.";
}
std::string AddSaveFailedText(const std::string& err) {
  return "Il dizionario non \xE8 stato salvato.\n" + err +
         "\n\nLe parole nuove restano nel dizionario e verranno salvate al prossimo salvataggio "
         "riuscito: la tastiera riprova a ogni parola nuova, senza ripetere questo messaggio "
         "finch\xE9 il salvataggio non riesce.";
}
// The words are listed trimmed; a long list is cut after the first few.
std::string UnsavedAtEndText(const std::string& err, const std::vector<std::string>& words) {
  constexpr std::size_t kShown = 20;
  std::string list;
  for (std::size_t i = 0; i < words.size() && i < kShown; ++i) {
    std::string_view w = words[i];
    while (!w.empty() && static_cast<unsigned char>(w.back()) <= ' ') w.remove_suffix(1);
    while (!w.empty() && static_cast<unsigned char>(w.front()) <= ' ') w.remove_prefix(1);
    list += (i ? ", " : "") + std::string(w);
  }
  if (words.size() > kShown) list += " e altre " + std::to_string(words.size() - kShown);
  const bool one = words.size() == 1;
  return "Il dizionario non \xE8 stato salvato neanche alla chiusura del programma.\n" + err +
         "\n\n" +
         (one ? "Questa parola nuova non \xE8 nel file e non ci sar\xE0"
              : "Queste parole nuove non sono nel file e non ci saranno") +
         " alla prossima apertura: " + list + ".\n\nPer non perderle, scriverle di nuovo con " +
         "il dizionario aperto quando il file si potr\xE0 salvare.";
}
std::string CorrectionSaveFailedText(const std::string& err) {
  return "Le correzioni del dizionario non sono state salvate.\n" + err +
         "\n\nLa correzione resta aperta: per riprovare tocca \"SalvaModif.\".";
}
std::string CorrectionUnreadableText(const std::string& err) {
  return "Il dizionario non si pu\xF2 correggere.\n" + err;
}
std::string NotAFileAtStartText(const std::string& path) {
  return "Il dizionario predittivo non \xE8 stato caricato: al posto del file\n" + path +
         "\nc'\xE8 una cartella, o qualcosa che non \xE8 un file, e il programma la lascia "
         "com'\xE8.\n\nLe parole nuove restano disponibili fino alla chiusura del programma, ma "
         "non vengono salvate.";
}
std::string ReadOnlyText(const std::string& path) {
  return "Il dizionario non viene salvato: il file\n" + path +
         "\n\xE8 di sola lettura, e il programma non lo modifica.\n\nLe parole nuove restano "
         "disponibili fino alla chiusura del programma. Per salvarle, togli al file l'attributo "
         "\"Sola lettura\": saranno salvate con la prossima parola nuova.";
}
std::string NotAFileText(const std::string& path) {
  return "Il dizionario non viene salvato: al posto del file\n" + path +
         "\nc'\xE8 una cartella, o qualcosa che non \xE8 un file, e il programma la lascia "
         "com'\xE8.\n\nLe parole nuove restano disponibili fino alla chiusura del programma.";
}
std::string CorrectionReadOnlyText(const std::string& path) {
  return "Il dizionario non si pu\xF2 correggere: il file\n" + path +
         "\n\xE8 di sola lettura, e il programma non lo modifica.";
}
std::string CorrectionNotAFileText(const std::string& path) {
  return "Il dizionario non si pu\xF2 correggere: al posto del file\n" + path +
         "\nc'\xE8 una cartella, o qualcosa che non \xE8 un file.";
}
// Lines are numbered from 1; a long list is cut after the first few.
std::string LineNumbers(const std::vector<std::size_t>& lines) {
  constexpr std::size_t kShown = 10;
  std::string numbers;
  for (std::size_t i = 0; i < lines.size() && i < kShown; ++i) {
    if (i > 0) numbers += i + 1 == lines.size() ? " e " : ", ";
    numbers += std::to_string(lines[i]);
  }
  if (lines.size() > kShown) numbers += " e altre " + std::to_string(lines.size() - kShown);
  return numbers;
}
std::string RepairedText(const std::string& path, const std::vector<std::size_t>& lines) {
  const bool one = lines.size() == 1;
  return "Il file del dizionario\n" + path + "\n\xE8 danneggiato: " +
         (one ? "la riga " + LineNumbers(lines) + " conteneva"
              : "le righe " + LineNumbers(lines) + " contenevano") +
         " caratteri di controllo, come pu\xF2 lasciarne un'interruzione di corrente o un altro "
         "programma.\n\nI caratteri di controllo sono stati tolti e ogni parola leggibile \xE8 "
         "rimasta; il file sar\xE0 riscritto pulito alla prossima parola nuova. Se una parola "
         "\xE8 sbagliata, si pu\xF2 cancellare con \"Correzione dizionario\".";
}
std::string SetAsideText(const std::string& path, const std::vector<std::size_t>& lines) {
  const std::string numbers = LineNumbers(lines);
  const bool one = lines.size() == 1;
  return "Nel file del dizionario\n" + path + "\n" +
         (one ? "la riga " + numbers + " contiene" : "le righe " + numbers + " contengono") +
         " caratteri che la tastiera non sa scrivere.\n\n" +
         (one ? "Questa riga non viene proposta, ma resta nel file cos\xEC com'\xE8"
              : "Queste righe non vengono proposte, ma restano nel file cos\xEC come sono") +
         ", in fondo all'elenco.";
}
const char kNothingToCorrectText[] = "Il dizionario non contiene ancora parole da correggere.";

}  // namespace

WordStore::WordStore(Platform& platform, std::function<std::string()> path,
                     std::function<bool()> folderReadOnly, IWordListView& view)
    : p_(platform),
      path_(std::move(path)),
      folderReadOnly_(std::move(folderReadOnly)),
      view_(view) {}

void WordStore::ReplaceWords(std::vector<std::string> entries) {
  view_.ShowWords(entries);
  words_.Assign(std::move(entries));
}

void WordStore::Append(std::string entry) {
  view_.ShowWordAdded(entry);
  words_.Append(std::move(entry));
}

// [SECTION] Load -------------------------------------------------------------------------------

// The file is read whole and parsed in memory (a few milliseconds even for a hundred thousand
// words), then the list is published at once and pending messages are processed: no handler
// ever sees, or saves, a half-loaded list.
void WordStore::Load() {
  ReplaceWords({});
  const std::string path = path_();
  switch (p_.files.Probe(path)) {
    case PathKind::kMissing:
      // The first run: the first added word creates the file. Nothing to tell the user.
      loadState_ = LoadState::kAbsent;
      return;
    case PathKind::kNotAFile:
      // Never taken for a first run: the first word would try to write over it.
      loadState_ = LoadState::kNotAFile;
      p_.ui.ShowError(NotAFileAtStartText(path));
      return;
    case PathKind::kFile:
    case PathKind::kReadOnlyFile:
    case PathKind::kUnknown:
      break;
  }
  std::string error;
  const std::optional<std::string> bytes = p_.files.ReadFile(path, &error);
  if (!bytes) {
    loadState_ = LoadState::kUnreadable;
    p_.ui.ShowError(UnreadableAtStartText(error));
    return;
  }
  loadState_ = LoadState::kLoaded;
  DecodedWordFile file = DecodeWordFile(*bytes);
  // A file in another form (UTF-8, no final line end, LF line ends, a cut end...) is saved
  // whole at the first new word, and appended to from then on; a list with lines set aside is
  // always saved whole (SaveWords).
  fileInStep_ = file.canonical;
  fileSize_ = bytes->size();
  setAside_ = std::move(file.setAside);
  ReplaceWords(std::move(file.entries));
  knownCount_ = words_.Size();
  p_.pump.ProcessMessages();
  // After the pump: a box opened inside it would hold the start-up until it is closed.
  if (!file.repairedLines.empty()) p_.ui.ShowError(RepairedText(path, file.repairedLines));
  if (!file.setAsideLines.empty()) p_.ui.ShowError(SetAsideText(path, file.setAsideLines));
}

// [SECTION] Adding a word ---------------------------------------------------------------------

// A new word costs the same whatever the list's length: its line is appended to the file,
// which the platform flushes to disk shortly after without the keyboard waiting. Only a file
// known to be exactly the list as this program writes it is appended to, so the file always
// reads back as the list; the platform also checks that the file still has the size we know
// (nobody edited it meanwhile) and is a regular writable file, or writes nothing, and then the
// whole list is saved as before, with its checks and messages.
SaveOutcome WordStore::SaveLastEntry() {
  const std::string& entry = words_.Entries().back();
  // Never in step with a file that could not be read, or with a folder in its place.
  if (!fileInStep_) return SaveWords(SaveKind::kAdd);
  const std::string line = SerialiseWordFile({entry});
  saving_ = true;
  const AppendResult result = p_.files.AppendToFile(path_(), line, fileSize_);
  saving_ = false;
  switch (result.status) {
    case AppendStatus::kAppended:
      fileSize_ += line.size();
      knownCount_ = words_.Size();
      refusalReported_ = false;
      writeFailed_ = writeFailureTold_ = false;
      return SaveOutcome::kSaved;
    case AppendStatus::kFailed:
      // The word waits in memory; the next add saves the whole list.
      fileInStep_ = false;
      return WriteFailed(result.error);
    case AppendStatus::kNotAppended:
      break;
  }
  fileInStep_ = false;
  return SaveWords(SaveKind::kAdd);
}

// A failed write of a new word (a full disk, a folder gone): told at the first failure, with
// the rest of that word boundary skipped; while every later save fails too, nothing more is
// said and the words wait in memory. A save that works ends the episode: the next failure is
// told again. A program folder found read-only at start was told then, and is never told
// again.
SaveOutcome WordStore::WriteFailed(const std::string& error) {
  writeFailed_ = true;
  lastWriteError_ = error;
  if (folderReadOnly_() || writeFailureTold_) return SaveOutcome::kKeptInMemory;
  writeFailureTold_ = true;
  p_.ui.ShowError(AddSaveFailedText(error));
  return SaveOutcome::kFailed;
}

void WordStore::SaveBeforeEnd() {
  // Refusals (a read-only file, a file unreadable at start, a folder in its place, a
  // read-only program folder) told the user that the words last until the program closes.
  if (!writeFailed_ || folderReadOnly_()) return;
  if (knownCount_ >= words_.Size()) return;
  // Told already: only a write that fails again (not a refusal, which says so itself) brings
  // the last message.
  writeFailureTold_ = true;
  writeFailed_ = false;
  if (SaveWords(SaveKind::kAdd) == SaveOutcome::kSaved || !writeFailed_) return;
  const std::vector<std::string> unsaved(words_.Entries().begin() + knownCount_,
                                         words_.Entries().end());
  p_.ui.ShowError(UnsavedAtEndText(lastWriteError_, unsaved));
}

WordStore::ForeignLines WordStore::LinesAddedByOthers(const std::vector<std::string>& known) {
  ForeignLines found;
  const std::string path = path_();
  const PathKind kind = p_.files.Probe(path);
  if (kind == PathKind::kMissing || kind == PathKind::kNotAFile) return found;
  std::string error;
  const std::optional<std::string> bytes = p_.files.ReadFile(path, &error);
  // Unreadable now: nothing can be told apart; the write that follows says whether the file
  // can be used at all.
  if (!bytes) return found;
  DecodedWordFile now = DecodeWordFile(*bytes);
  // Counted with their repeats: a line the file holds twice and the list once is one more.
  std::unordered_map<std::string_view, std::size_t> count;
  count.reserve(known.size());
  for (const std::string& e : known) ++count[e];
  for (std::string& e : now.entries) {
    auto it = count.find(e);
    if (it != count.end() && it->second > 0) {
      --it->second;
    } else if (!e.empty()) {
      found.entries.push_back(std::move(e));
    }
  }
  count.clear();
  for (const std::string& e : setAside_) ++count[e];
  for (std::string& e : now.setAside) {
    auto it = count.find(e);
    if (it != count.end() && it->second > 0) {
      --it->second;
    } else {
      found.setAside.push_back(std::move(e));
    }
  }
  return found;
}

// Writes the whole list through WriteFileReplacing, so the file on disk is always the old or
// the new list, followed by the lines set aside at load. No messages are processed while
// writing. A correction listing always holds a whole file just read (and the words not saved
// yet after it), so it may be saved even when the start-up load failed; any refusal of it is a
// failure (correction mode stays on, and the list in memory keeps every word).
SaveOutcome WordStore::SaveWords(SaveKind kind, std::vector<std::string>* listing) {
  const std::string path = path_();
  if (kind == SaveKind::kAdd && loadState_ == LoadState::kUnreadable) {
    if (!refusalReported_) {
      refusalReported_ = true;
      p_.ui.ShowError(SaveBlockedText(path));
    }
    return SaveOutcome::kKeptInMemory;
  }
  // Told at start already.
  if (kind == SaveKind::kAdd && loadState_ == LoadState::kNotAFile) {
    return SaveOutcome::kKeptInMemory;
  }
  // Lines another writer added since this program last read or wrote the file are kept: a
  // whole save must never write over them. The words this program has not saved yet follow
  // them, as in the file they will be written after them. Lines the user deleted while
  // correcting were in the file as this program knows it, and do not come back.
  ForeignLines added =
      LinesAddedByOthers(kind == SaveKind::kCorrection ? correctionRead_ : words_.Entries());
  if (!added.entries.empty()) {
    if (kind == SaveKind::kCorrection) {
      // After the file's entries the user kept, before the words not saved yet.
      const std::size_t split = std::min(correctionFileEntries_, listing->size());
      correctionRead_.insert(correctionRead_.end(), added.entries.begin(), added.entries.end());
      listing->insert(listing->begin() + split, std::make_move_iterator(added.entries.begin()),
                      std::make_move_iterator(added.entries.end()));
      correctionFileEntries_ = split + added.entries.size();
    } else {
      const std::vector<std::string>& old = words_.Entries();
      const std::size_t split = std::min(knownCount_, old.size());
      std::vector<std::string> merged(old.begin(), old.begin() + split);
      merged.reserve(old.size() + added.entries.size());
      for (std::string& e : added.entries) merged.push_back(std::move(e));
      merged.insert(merged.end(), old.begin() + split, old.end());
      knownCount_ = split + added.entries.size();
      ReplaceWords(std::move(merged));
    }
  }
  for (std::string& e : added.setAside) setAside_.push_back(std::move(e));
  const std::vector<std::string>& entries =
      kind == SaveKind::kCorrection ? *listing : words_.Entries();
  const std::string content = SerialiseWordFile(entries) + SerialiseWordFile(setAside_);
  saving_ = true;
  const WriteResult result = p_.files.WriteFileReplacing(path, content);
  saving_ = false;
  // Lines set aside follow the list: an entry appended after them would not be where a save
  // puts it, so such a list is always saved whole.
  fileInStep_ = result.Written() && setAside_.empty();
  fileSize_ = content.size();
  if (result.Written()) {
    refusalReported_ = false;
    writeFailed_ = writeFailureTold_ = false;
    if (kind == SaveKind::kAdd) knownCount_ = words_.Size();
    return SaveOutcome::kSaved;
  }
  if (kind == SaveKind::kCorrection) {
    p_.ui.ShowError(CorrectionSaveFailedText(result.error));
    return SaveOutcome::kFailed;
  }
  // The user was told at start that the program folder refuses files: the words stay offered
  // for the session, and every add tries again, silently.
  if (folderReadOnly_()) return SaveOutcome::kKeptInMemory;
  if (result.status == WriteStatus::kFailed) return WriteFailed(result.error);
  // The owner keeps the file as it is: said once, not at every word. Every add tries again,
  // so the list is saved as soon as the file may be written.
  if (!refusalReported_) {
    refusalReported_ = true;
    p_.ui.ShowError(result.status == WriteStatus::kReadOnly ? ReadOnlyText(path)
                                                            : NotAFileText(path));
  }
  return SaveOutcome::kKeptInMemory;
}

// [SECTION] Correction listing -----------------------------------------------------------------

std::optional<std::vector<std::string>> WordStore::ReadForCorrection(std::string* refusal) {
  const std::string path = path_();
  std::string error;
  std::optional<std::string> bytes;
  switch (p_.files.Probe(path)) {
    case PathKind::kMissing:
      *refusal = kNothingToCorrectText;
      break;
    case PathKind::kNotAFile:
      *refusal = CorrectionNotAFileText(path);
      break;
    case PathKind::kReadOnlyFile:
      // The corrections could never be saved.
      *refusal = CorrectionReadOnlyText(path);
      break;
    case PathKind::kFile:
    case PathKind::kUnknown:
      bytes = p_.files.ReadFile(path, &error);
      if (!bytes) *refusal = CorrectionUnreadableText(error);
      break;
  }
  if (!bytes) return std::nullopt;
  // The whole word file, read as at start, so that leaving without deleting anything writes
  // back the same entries (and the lines set aside, after them).
  DecodedWordFile file = DecodeWordFile(*bytes);
  setAside_ = std::move(file.setAside);
  correctionRead_ = file.entries;
  // Then the words not saved yet (a failed write, a file unreadable at start): they are in no
  // file, and the list takes the saved listing on leaving, so a listing without them would
  // lose them. The user may delete them like any other.
  std::vector<std::string> listing = std::move(file.entries);
  correctionFileEntries_ = listing.size();
  const std::vector<std::string>& known = words_.Entries();
  listing.insert(listing.end(), known.begin() + std::min(knownCount_, known.size()), known.end());
  return listing;
}

void WordStore::ListedEntryDeleted(std::size_t index) {
  if (index < correctionFileEntries_) --correctionFileEntries_;
}

bool WordStore::SaveCorrection(std::vector<std::string>& listing) {
  return SaveWords(SaveKind::kCorrection, &listing) == SaveOutcome::kSaved;
}

void WordStore::TakeCorrection(std::vector<std::string> listing) {
  ReplaceWords(std::move(listing));
  knownCount_ = words_.Size();
  correctionRead_.clear();
  loadState_ = LoadState::kLoaded;
}

}  // namespace tastiera
