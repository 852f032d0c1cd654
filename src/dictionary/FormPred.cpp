// The predictive dictionary window.
//
// [SECTION] Layout and bindings
// [SECTION] The word list: load, word boundary, add, save
// [SECTION] Search and the rebuild from the mirror
// [SECTION] Insertion into the target and undo
// [SECTION] Correction mode
// [SECTION] Window handlers and the guide
#include "dictionary/FormPred.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "base/AppState.h"
#include "dictionary/FrmGuidaDiz.h"
#include "dictionary/WordFileEncoding.h"
#include "keyboard/core/KeyDelivery.h"

namespace tastiera {

using forms::Kind;

namespace {

const char kWordFileName[] = "VocabAuto.txt";
const char kWritingCaption[] = "Predizione vocaboli attivo";
const char kCorrectingCaption[] = "Attento: seleziona e cancella!";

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

bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Keys after which a key-down in the mirror lets mirror changes rebuild the search word again:
// letters, backspace and the codes of the Italian layout's accented-letter and symbol keys.
bool KeepsMirrorWord(unsigned char c) {
  if (IsAsciiLetter(c) || c == vk::kBack) return true;
  for (unsigned char k : {0xDD, 0xC0, 0xDE, 0xBF, 0xBA, 0x82, 0xDB}) {
    if (c == k) return true;
  }
  return false;
}

}  // namespace

std::string TextWithOneTrailingBlank(const std::string& mirror) {
  // Nothing before the word, or a line just begun: a blank there would start the line with it.
  if (mirror.empty()) return mirror;
  const char last = mirror.back();
  if (last == ' ' || last == '\n' || last == '\r') return mirror;
  return mirror + ' ';
}

// [SECTION] Layout and bindings ----------------------------------------------------------------

FormPred::FormPred(Program& app) : AppForm(app, "TFormPred") {
  SetBounds(600, 100, 239, 542);
  SetCaption(kWritingCaption);
  // The add button and its candidate lie under the correction button, which covers them.
  auto& agg = Place(*this, Kind::kButton, "BtnAggParola", 4, 4, 80, 24);
  agg.SetCaption("AggParola:");
  agg.SetHint("Aggiungi nuovi vocaboli");
  Place(*this, Kind::kEdit, "TextAggNSill", 84, 4, 54, 21);
  auto& bevel = Place(*this, Kind::kBevel, "Bevel1", 2, 2, 138, 54);
  bevel.SetHint("Per correggere il contenuto del dizionario (il tasto \xE8 attivo solo all'avvio)");
  auto& corr = Place(*this, Kind::kButton, "BitCorrDiz", 4, 4, 134, 24);
  corr.SetCaption("Correzione dizionario pred. ");
  corr.SetFont({"Tahoma", 9, clr::kRed, false});
  corr.SetHint("Per correggere il contenuto del dizionario (funzione attiva solo all'avvio)");
  auto& guida = Place(*this, Kind::kButton, "BitGuidaDiz", 4, 30, 134, 24);
  guida.SetCaption("Guida dizionario predittivo");
  auto& dim = Place(*this, Kind::kButton, "DimFont", 142, 62, 90, 22);
  dim.SetCaption("DimensFont");
  dim.SetHint("Dimensione massima  ");
  dim.SetVisible(false);
  auto& memo = Place(*this, Kind::kMemo, "MemoParole", 142, 4, 90, 56);
  memo.SetFont({"Small Fonts", 5, clr::kBlack, false});
  memo.SetReadOnly(true);
  memo.SetHint("Mostra tutti i vocaboli disponibili");
  Place(*this, Kind::kEdit, "EdCercaParola", 4, 60, 134, 24);
  auto& undo = Place(*this, Kind::kButton, "DelParDiz", 142, 60, 90, 24);
  undo.SetCaption("Undo parola");
  undo.SetHint("Cancella l'ultima parola inserita");
  undo.SetFont({"Tahoma", 9, clr::kMaroon, false});
  // The mirror and the status labels lie under the suggestion list.
  auto& mirror = Place(*this, Kind::kRichEdit, "RichEdPred", 0, 88, 225, 425);
  mirror.SetHint("Scrivi un testo");
  mirror.SetWordWrap(false);
  auto& hidden = Place(*this, Kind::kRichEdit, "RichEdMemo", 0, 88, 225, 100);
  hidden.SetVisible(false);
  hidden.SetWordWrap(false);
  Place(*this, Kind::kLabel, "Label6", 4, 480, 50, 14).SetCaption("LungTxt:");
  Place(*this, Kind::kLabel, "Label3", 56, 480, 40, 14).SetCaption("0");
  Place(*this, Kind::kLabel, "Label5", 4, 494, 50, 14).SetCaption("Posiz.:");
  Place(*this, Kind::kLabel, "LabPosz", 56, 494, 40, 14).SetCaption("0");
  Place(*this, Kind::kLabel, "Label4", 100, 480, 40, 14).SetCaption("Linea:");
  Place(*this, Kind::kLabel, "LabLinea", 140, 480, 40, 14).SetCaption("0");
  auto& list = Place(*this, Kind::kListBox, "ListBoxPred", 0, 88, 225, 425);
  list.SetFont({"Verdana", 14, clr::kBlack, false});
  list.SetColor(clr::kWindow);
  list.SetAccessibleName("Parole suggerite");

  EdCercaParola().onChange = [this] { EdCercaParolaChange(); };
  RichEdPred().onChange = [this] { RichEdPredChange(); };
  ListBoxPred().onClick = [this] { ListBoxPredClick(); };
  DelParDiz().onClick = [this] { DelParDizClick(); };
  BtnAggParola().onClick = [this] { BtnAggParolaClick(); };
  BitCorrDiz().onClick = [this] { BitCorrDizClick(); };
  BitGuidaDiz().onClick = [this] { BitGuidaDizClick(); };
  DimFont().onClick = [this] { DimFontClick(); };
  onMouseDown = [this](const forms::MouseEvent& ev) { FormMouseDown(ev); };
  onShow = [this] { FormShow(); };
  onHide = [this] { FormHide(); };
  onClose = [this] { FormClose(); };
}

void FormPred::AppendSearchText(unsigned char c) {
  EdCercaParola().SetText(EdCercaParola().Text() + static_cast<char>(c));
}

void FormPred::DropLastSearchLetter() {
  if (Visible() && !EdCercaParola().Text().empty()) {
    std::string s = EdCercaParola().Text();
    s.pop_back();
    EdCercaParola().SetText(s);
  }
}

void FormPred::ClearSearch() { EdCercaParola().SetText(""); }

void FormPred::CaptureTextBeforeWord() {
  st().dict.TextBeforeWord = TextWithOneTrailingBlank(RichEdPred().Text());
  RichEdMemo().SetText(st().dict.TextBeforeWord);
}

void FormPred::OpenAt(const std::function<int(int width)>& leftFor) {
  KeyboardState& k = kb();
  IWindowSystem& w = app_.GetPlatform().windows;
  Show();
  k.PredictionOn = 1;
  const int height = ListBoxPred().Height() + DelParDiz().Height() + MemoParole().Height() + 60;
  const int width = MemoParole().Right() + 23;
  SetBounds(leftFor(width), w.ScreenHeight() - height - k.TaskbarMargin, width, height);
  CaptureTextBeforeWord();
  EdCercaParola().SetText("");
  DelParDiz().SetEnabled(false);
}

void FormPred::WordBoundary(ShiftState shift) {
  st().dict.MirrorWordOff = 0;
  CaptureTextBeforeWord();
  RichEdPredKeyDown(st().dict.SpaceKeyCode, shift);
  // The word could not be saved (the user was told; it stays in the list for the next save):
  // the rest of this key is skipped.
  if (!LastSaveSucceeded()) return;
  if (CorrectionGateOpen(app_)) DelParDiz().SetEnabled(true);
  // The word boundary emptied the search box when it took the word; what it holds now was
  // typed during the save and belongs to the next word.
}

void FormPred::KeyReachedDelivery() {
  st().dict.CorrectionAllowed = 0;
  BitCorrDiz().SetEnabled(false);
}

void FormPred::KeyReachedClosedEditor() {
  forms::Control& search = EdCercaParola();
  if (!search.Text().empty()) search.SetText("");
}

std::string FormPred::WordFilePath() { return kb().AppDir + kWordFileName; }

// [SECTION] The word list: load, word boundary, add, save --------------------------------------

void FormPred::ReplaceWords(std::vector<std::string> entries) {
  MemoParole().SetLines(entries);
  words_.Assign(std::move(entries));
}

void FormPred::AppendWord(std::string entry) {
  MemoParole().AddLine(entry);
  words_.Append(std::move(entry));
}

// The file is read whole and parsed in memory (a few milliseconds even for a hundred thousand
// words), then the list is published at once and pending messages are processed: no handler
// ever sees, or saves, a half-loaded list.
void FormPred::FormCreate() {
  SetTopMost(true);
  ReplaceWords({});
  Platform& p = app_.GetPlatform();
  const std::string path = WordFilePath();
  switch (p.files.Probe(path)) {
    case PathKind::kMissing:
      // The first run: the first added word creates the file. Nothing to tell the user.
      loadState_ = LoadState::kAbsent;
      return;
    case PathKind::kNotAFile:
      // Never taken for a first run: the first word would try to write over it.
      loadState_ = LoadState::kNotAFile;
      p.ui.ShowError(NotAFileAtStartText(path));
      return;
    case PathKind::kFile:
    case PathKind::kReadOnlyFile:
    case PathKind::kUnknown:
      break;
  }
  std::string error;
  const std::optional<std::string> bytes = p.files.ReadFile(path, &error);
  if (!bytes) {
    loadState_ = LoadState::kUnreadable;
    p.ui.ShowError(UnreadableAtStartText(error));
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
  p.pump.ProcessMessages();
  // After the pump: a box opened inside it would hold the start-up until it is closed.
  if (!file.repairedLines.empty()) p.ui.ShowError(RepairedText(path, file.repairedLines));
  if (!file.setAsideLines.empty()) p.ui.ShowError(SetAsideText(path, file.setAsideLines));
}

void FormPred::RichEdPredKeyDown(std::uint16_t, ShiftState) {
  DictionaryState& d = st().dict;
  const unsigned char c = kb().PendingChar;
  d.MirrorWordOff = KeepsMirrorWord(c) ? 0 : 1;
  d.EnterPending = c == vk::kReturn ? 1 : 0;
  d.WordPicked = 0;
  lastSaveSucceeded_ = true;
  if (c == ' ') {
    TextAggNSill().SetText(EdCercaParola().Text() + " ");
    // The word is taken: letters touched from here on, even while the save below runs, begin
    // the next word and must not be cleared with this one.
    if (!EdCercaParola().Text().empty()) EdCercaParola().SetText("");
    d.TextBeforeWord = TextWithOneTrailingBlank(RichEdPred().Text());
    BtnAggParolaClick();
    // A failed save ends the word boundary here; the word waits in memory for the next save.
    // A list kept in memory on purpose (a read-only file, say) is no failure.
    if (!lastSaveSucceeded_) return;
    TextAggNSill().SetText("");
    d.MirrorWord.clear();
  }
  app_.GetPlatform().pump.ProcessMessages();
}

void FormPred::BtnAggParolaClick() {
  const std::string candidate = TextAggNSill().Text();
  if (candidate.empty()) return;
  // Keys are not delivered while correcting, so the word was typed nowhere; the add button is
  // disabled then, and the list on disk is about to be replaced by the correction listing.
  if (CorrectionOn()) return;
  if (saving_) {
    // Only one save writes at a time: this word is added as soon as the running save ends.
    deferredAdds_.push_back(candidate);
    TextAggNSill().SetText("");
    return;
  }
  lastSaveSucceeded_ = AddCandidate(candidate, true) != SaveOutcome::kFailed;
}

void FormPred::FlashAddCaption(const std::string& text) {
  forms::Control& b = BtnAggParola();
  b.SetCaption(text);
  b.SetFontColor(clr::kRed);
  b.SetCaption("AggSillabe");
  b.SetFontColor(clr::kNavy);
}

FormPred::SaveOutcome FormPred::AddCandidate(const std::string& candidate, bool clearSearch) {
  switch (words_.Check(candidate)) {
    case AddCheck::kEmpty:
    case AddCheck::kRefused:
      return SaveOutcome::kSaved;
    case AddCheck::kDuplicate:
      FlashAddCaption("Esiste gi\xE0");
      TextAggNSill().SetText("");
      return SaveOutcome::kSaved;
    case AddCheck::kNew:
      break;
  }
  AppendWord(AsciiUpper(candidate));
  FlashAddCaption("Salvato!");
  TextAggNSill().SetText("");
  // A deferred word's boundary cleared the search box long ago; what it holds now is the
  // next word. A box the word boundary has just emptied is left alone: emptying it again ran
  // the search and refilled the list for nothing, inside the space bar's handler.
  if (clearSearch && !EdCercaParola().Text().empty()) EdCercaParola().SetText("");
  const SaveOutcome saved = SaveAddedEntry(words_.Entries().back());
  while (!deferredAdds_.empty()) {
    const std::string next = deferredAdds_.front();
    deferredAdds_.erase(deferredAdds_.begin());
    AddCandidate(next, false);
  }
  return saved;
}

// A new word costs the same whatever the list's length: its line is appended to the file,
// which the platform flushes to disk shortly after without the keyboard waiting. Only a file
// known to be exactly the list as this program writes it is appended to, so the file always
// reads back as the list; the platform also checks that the file still has the size we know
// (nobody edited it meanwhile) and is a regular writable file, or writes nothing, and then the
// whole list is saved as before, with its checks and messages.
FormPred::SaveOutcome FormPred::SaveAddedEntry(const std::string& entry) {
  // Never in step with a file that could not be read, or with a folder in its place.
  if (!fileInStep_) return SaveWords(SaveKind::kAdd);
  Platform& p = app_.GetPlatform();
  const std::string line = SerialiseWordFile({entry});
  saving_ = true;
  const AppendResult result = p.files.AppendToFile(WordFilePath(), line, fileSize_);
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
FormPred::SaveOutcome FormPred::WriteFailed(const std::string& error) {
  writeFailed_ = true;
  lastWriteError_ = error;
  if (kb().FolderReadOnly == 1 || writeFailureTold_) return SaveOutcome::kKeptInMemory;
  writeFailureTold_ = true;
  app_.GetPlatform().ui.ShowError(AddSaveFailedText(error));
  return SaveOutcome::kFailed;
}

void FormPred::SaveBeforeEnd() {
  // Refusals (a read-only file, a file unreadable at start, a folder in its place, a
  // read-only program folder) told the user that the words last until the program closes.
  if (!writeFailed_ || kb().FolderReadOnly == 1 || CorrectionOn()) return;
  if (knownCount_ >= words_.Size()) return;
  // Told already: only a write that fails again (not a refusal, which says so itself) brings
  // the last message.
  writeFailureTold_ = true;
  writeFailed_ = false;
  if (SaveWords(SaveKind::kAdd) == SaveOutcome::kSaved || !writeFailed_) return;
  const std::vector<std::string> unsaved(words_.Entries().begin() + knownCount_,
                                         words_.Entries().end());
  app_.GetPlatform().ui.ShowError(UnsavedAtEndText(lastWriteError_, unsaved));
}

FormPred::ForeignLines FormPred::LinesAddedByOthers(const std::vector<std::string>& known) {
  ForeignLines found;
  Platform& p = app_.GetPlatform();
  const std::string path = WordFilePath();
  const PathKind kind = p.files.Probe(path);
  if (kind == PathKind::kMissing || kind == PathKind::kNotAFile) return found;
  std::string error;
  const std::optional<std::string> bytes = p.files.ReadFile(path, &error);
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
FormPred::SaveOutcome FormPred::SaveWords(SaveKind kind, std::vector<std::string>* listing) {
  Platform& p = app_.GetPlatform();
  const std::string path = WordFilePath();
  if (kind == SaveKind::kAdd && loadState_ == LoadState::kUnreadable) {
    if (!refusalReported_) {
      refusalReported_ = true;
      p.ui.ShowError(SaveBlockedText(path));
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
  const WriteResult result = p.files.WriteFileReplacing(path, content);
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
    p.ui.ShowError(CorrectionSaveFailedText(result.error));
    return SaveOutcome::kFailed;
  }
  // The user was told at start that the program folder refuses files: the words stay offered
  // for the session, and every add tries again, silently.
  if (kb().FolderReadOnly == 1) return SaveOutcome::kKeptInMemory;
  if (result.status == WriteStatus::kFailed) return WriteFailed(result.error);
  // The owner keeps the file as it is: said once, not at every word. Every add tries again,
  // so the list is saved as soon as the file may be written.
  if (!refusalReported_) {
    refusalReported_ = true;
    p.ui.ShowError(result.status == WriteStatus::kReadOnly ? ReadOnlyText(path)
                                                           : NotAFileText(path));
  }
  return SaveOutcome::kKeptInMemory;
}

// [SECTION] Search and the rebuild from the mirror ---------------------------------------------

void FormPred::EdCercaParolaChange() {
  if (kb().PredictionOn != 1 || st().dict.EnterPending == 1) return;
  // While correcting, the list holds the word file being corrected: letters typed meanwhile
  // must not replace it, or leaving correction mode would save a partial list.
  if (CorrectionOn()) return;
  ListBoxPred().SetItems(words_.Search(EdCercaParola().Text(), kb().ShiftOn == 1));
}

void FormPred::RefreshStatusLabels() {
  // A text set from outside leaves the caret at its start: line 0, position 1.
  C("Label3").SetCaption(std::to_string(RichEdPred().Text().size()));
  C("LabLinea").SetCaption("0");
  C("LabPosz").SetCaption("1");
}

void FormPred::RichEdPredChange() {
  if (kb().PredictionOn != 1) return;
  Platform& p = app_.GetPlatform();
  if (CorrectionOn()) {
    // Going back to writing saves the corrections.
    BitCorrDizClick();
    p.pump.ProcessMessages();
    return;
  }
  RefreshStatusLabels();
  DictionaryState& d = st().dict;
  if (d.MirrorWordOff == 1) return;
  if (d.EnterPending == 1) {
    EdCercaParola().SetText("");
    return;
  }
  if (kb().PendingChar == ' ' || d.WordPicked == 1) return;
  ListBoxPred().ClearItems();
  const std::string t = RichEdPred().Text();
  if (t.empty()) return;
  std::size_t start = t.size();
  while (start > 0 && t[start - 1] != ' ' && t[start - 1] != '\n') --start;
  // One search per character: the last one lists the completions of the whole word.
  d.MirrorWord.clear();
  for (std::size_t i = start; i < t.size(); ++i) {
    if (t[i] != '?') d.MirrorWord += t[i];
    EdCercaParola().SetText(d.MirrorWord);
  }
}

// [SECTION] Insertion into the target and undo -------------------------------------------------

void FormPred::ListBoxPredClick() {
  if (CorrectionOn()) {
    DeleteSelectedEntry();
  } else {
    InsertChosenWord();
  }
}

void FormPred::SendMirrorToTarget() {
  IWindowSystem& w = app_.GetPlatform().windows;
  const WindowHandle target = kb().TargetWnd;
  w.SetWindowText(target, RichEdPred().Text());
  WakeTarget(app_, target, false);
}

void FormPred::InsertChosenWord() {
  DictionaryState& d = st().dict;
  forms::Control& list = ListBoxPred();
  if (!list.Items().empty()) DelParDiz().SetEnabled(true);
  if (list.ItemIndex() >= 0) {
    d.ChosenWord = list.Items()[static_cast<std::size_t>(list.ItemIndex())];
    d.WordPicked = 1;
  }
  const std::string chosen =
      kb().ShiftOn == 1 ? AsciiUpper(d.ChosenWord) : AsciiLower(d.ChosenWord);
  const std::string mirror = RichEdPred().Text();
  if (mirror != d.TextBeforeWord) {
    // Letters were typed since the last boundary or insertion: they give way to the word.
    const std::string before = d.TextBeforeWord;
    RichEdPred().SetText(before + chosen);
    d.UndoText = before;
    d.HasUndoText = true;
    d.TextBeforeWord = RichEdPred().Text();
  } else if (d.HasUndoText && mirror != d.UndoText) {
    // Right after an insertion: the new word replaces the one just inserted. Before any
    // insertion there is no text to rebuild from, and the target's text is left as it is.
    RichEdPred().SetText(d.UndoText + chosen);
    d.TextBeforeWord = RichEdPred().Text();
  }
  SendMirrorToTarget();
  // Clearing the search text empties the list; the suggestions come back at once, so that a
  // wrong choice is mended with one more touch (the next word replaces the one just inserted)
  // until the next key is typed.
  std::vector<std::string> suggestions = list.Items();
  EdCercaParola().SetText("");
  if (list.Items().empty() && !suggestions.empty()) list.SetItems(std::move(suggestions));
  app_.GetPlatform().pump.ProcessMessages();
  app_.Picker().MoveTargetCaretToEnd();
}

void FormPred::DelParDizClick() {
  DictionaryState& d = st().dict;
  // Nothing was inserted yet in this run: there is nothing to put back, and the target's text
  // must not be replaced by an empty one.
  if (!d.HasUndoText) return;
  app_.GetPlatform().windows.SetWindowText(kb().TargetWnd, d.UndoText);
  if (RichEdPred().Text() != d.UndoText) {
    RichEdPred().SetText(d.UndoText);
    d.TextBeforeWord = d.UndoText;
    EdCercaParola().SetText("");
  }
  app_.Picker().MoveTargetCaretToEnd();
}

void FormPred::FormMouseDown(const forms::MouseEvent& ev) {
  if (ev.button != forms::MouseButton::kLeft) return;
  IUserInterface& ui = app_.GetPlatform().ui;
  ui.FocusControl(ListBoxPred());
  ListBoxPredClick();
  // While correcting, setting the mirror would end correction mode after one deletion.
  if (CorrectionOn()) return;
  RichEdPred().SetText(st().dict.TextBeforeWord);
  ui.FocusControl(RichEdPred());
  SendKeyDown(app_, vk::kNext);
  SendKeyDown(app_, vk::kEnd);
}

// [SECTION] Correction mode --------------------------------------------------------------------

bool FormPred::CorrectionOn() { return st().dict.CorrectionOn == 1; }

void FormPred::HideKeyboardInUse() {
  IKeyboards& keyboards = app_.Keyboards();
  // Remembered on the way in: while correcting both keyboards are hidden.
  if (!CorrectionOn()) {
    st().dict.CorrectingFromCompact = keyboards.InUse() == KeyboardId::kCompact ? 1 : 0;
  }
  keyboards.HideAll();
}

void FormPred::ShowKeyboardInUse() {
  app_.Keyboards().Show(st().dict.CorrectingFromCompact == 1 ? KeyboardId::kCompact
                                                             : KeyboardId::kExtended);
}

void FormPred::BitCorrDizClick() {
  // Correction is offered only before the first key of the run reached delivery.
  if (!CorrectionOn() && st().dict.CorrectionAllowed == 0) return;
  HideKeyboardInUse();
  if (CorrectionOn()) {
    LeaveCorrection();
  } else {
    EnterCorrection();
  }
}

void FormPred::EnterCorrection() {
  Platform& p = app_.GetPlatform();
  if (!EdCercaParola().Text().empty()) {
    // A word is being typed: nothing to do, and the keyboard stays at hand.
    ShowKeyboardInUse();
    return;
  }
  EdCercaParola().SetEnabled(false);
  ListBoxPred().SetColor(clr::kInfoBk);
  const std::string path = WordFilePath();
  std::string error;
  std::optional<std::string> bytes;
  std::string refusal;
  switch (p.files.Probe(path)) {
    case PathKind::kMissing:
      refusal = kNothingToCorrectText;
      break;
    case PathKind::kNotAFile:
      refusal = CorrectionNotAFileText(path);
      break;
    case PathKind::kReadOnlyFile:
      // The corrections could never be saved.
      refusal = CorrectionReadOnlyText(path);
      break;
    case PathKind::kFile:
    case PathKind::kUnknown:
      bytes = p.files.ReadFile(path, &error);
      if (!bytes) refusal = CorrectionUnreadableText(error);
      break;
  }
  if (!bytes) {
    // Nothing on disk to correct: back to writing.
    EdCercaParola().SetEnabled(true);
    ListBoxPred().SetColor(clr::kWindow);
    p.ui.ShowError(refusal);
    ShowKeyboardInUse();
    return;
  }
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
  ListBoxPred().SetItems(std::move(listing));
  SetCaption(kCorrectingCaption);
  BtnAggParola().SetEnabled(false);
  DimFont().SetEnabled(false);
  DelParDiz().SetEnabled(false);
  st().dict.CorrectionOn = 1;
  BitCorrDiz().SetFontColor(clr::kPurple);
  BitCorrDiz().SetCaption("SalvaModif.");
}

void FormPred::DeleteSelectedEntry() {
  forms::Control& list = ListBoxPred();
  if (list.Items().empty()) return;
  // The first entry can never be deleted.
  if (list.ItemIndex() <= 0) return;
  const auto index = static_cast<std::size_t>(list.ItemIndex());
  if (index < correctionFileEntries_) --correctionFileEntries_;
  list.DeleteItem(index);
}

void FormPred::LeaveCorrection() {
  Platform& p = app_.GetPlatform();
  ListBoxPred().SetColor(clr::kWindow);
  std::vector<std::string> listing = ListBoxPred().Items();
  const std::size_t listed = listing.size();
  const SaveOutcome saved = SaveWords(SaveKind::kCorrection, &listing);
  // Lines another writer added while the user corrected are shown with the rest.
  if (listing.size() != listed) ListBoxPred().SetItems(listing);
  if (saved != SaveOutcome::kSaved) {
    // Nothing is lost: the listing stays on screen and "SalvaModif." tries again.
    ListBoxPred().SetColor(clr::kInfoBk);
    ShowKeyboardInUse();
    return;
  }
  // The in-memory list follows the file at once, before any other handler can run and add a
  // word to the old list.
  ReplaceWords(std::move(listing));
  knownCount_ = words_.Size();
  correctionRead_.clear();
  loadState_ = LoadState::kLoaded;
  p.pump.ProcessMessages();
  SetCaption(kWritingCaption);
  BtnAggParola().SetEnabled(true);
  DimFont().SetEnabled(true);
  DelParDiz().SetEnabled(true);
  st().dict.CorrectionOn = 0;
  BitCorrDiz().SetFontColor(clr::kRed);
  BitCorrDiz().SetCaption("Correzione Dizion.");
  p.pump.ProcessMessages();
  p.pump.ProcessMessages();
  EdCercaParola().SetEnabled(true);
  // Letters typed while correcting belong to no word.
  if (!EdCercaParola().Text().empty()) EdCercaParola().SetText("");
  ShowKeyboardInUse();
}

// [SECTION] Window handlers and the guide ------------------------------------------------------

void FormPred::FormShow() { EdCercaParola().SetText(""); }

void FormPred::FormHide() { kb().PredictionOn = 0; }

void FormPred::FormClose() {
  // Closing the window while correcting ends correction mode as going back to writing does:
  // the corrections are saved and the extended keyboard comes back.
  if (CorrectionOn()) BitCorrDizClick();
  KeyboardState& k = kb();
  k.PredictionOn = 0;
  if (k.DictionaryOpen == 1) {
    // Closed by its own close box: both dictionary keys show the closed book again.
    app_.Keyboards().ShowDictionaryClosed();
    k.DictionaryOpen = 0;
  }
}

void FormPred::BitGuidaDizClick() {
  FrmGuidaDiz& guide = *guide_;
  guide.Show();
  forms::Control& bevel = guide.C("Bevel1");
  guide.SetWidth(bevel.Width() + 20);
  guide.SetHeight(bevel.Height() + 40);
}

void FormPred::DimFontClick() {
  const auto chosen = app_.GetPlatform().ui.ChooseFont();
  if (!chosen) return;
  forms::Font font = ListBoxPred().GetFont();
  font.name = chosen->first;
  font.size = chosen->second;
  ListBoxPred().SetFont(font);
}

}  // namespace tastiera
