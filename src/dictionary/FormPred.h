#pragma once
// The predictive dictionary window: the word list, the search box, the suggestions, the mirror
// of the target's text, "Undo parola" and the correction button whose caption colour shows the
// correction gate (DictionaryState::CorrectionOn; red: writing, purple: correcting).
//
// The word list lives twice, kept in step by every change: in MemoParole's lines, which is
// what the user sees, and in a WordList with its precomputed keys and search index.
#include <cstdint>
#include <string>
#include <vector>

#include "base/AppForm.h"
#include "base/Program.h"
#include "dictionary/WordList.h"
#include "platform/WinConstants.h"

namespace tastiera {

// The text before the next word, taken from the mirror at a word boundary: the mirror plus one
// blank, unless the target had already taken the space and the mirror ends with one.
std::string TextWithOneTrailingBlank(const std::string& mirror);

class FrmGuidaDiz;

class FormPred : public AppForm, public IDictionary {
 public:
  explicit FormPred(Program& app);
  // Loads the word file into MemoParole.
  void FormCreate() override;

  forms::Control& BitCorrDiz() { return C("BitCorrDiz"); }
  forms::Control& BitGuidaDiz() { return C("BitGuidaDiz"); }
  forms::Control& BtnAggParola() { return C("BtnAggParola"); }
  forms::Control& TextAggNSill() { return C("TextAggNSill"); }
  forms::Control& MemoParole() { return C("MemoParole"); }
  forms::Control& EdCercaParola() { return C("EdCercaParola"); }
  forms::Control& DelParDiz() { return C("DelParDiz"); }
  forms::Control& ListBoxPred() { return C("ListBoxPred"); }
  forms::Control& RichEdPred() { return C("RichEdPred"); }
  forms::Control& RichEdMemo() { return C("RichEdMemo"); }
  forms::Control& DimFont() { return C("DimFont"); }

  // True while correcting (the correction button's caption is purple).
  bool CorrectionOn();
  // The guide window (wired at start: it is made after the dictionary).
  void SetGuideWindow(FrmGuidaDiz& guide) { guide_ = &guide; }

  // IDictionary
  forms::Form& Window() override { return *this; }
  void OpenAt(const std::function<int(int width)>& leftFor) override;
  // Appends a typed character to the search box (its change handler searches at once).
  void AppendSearchText(unsigned char c) override;
  void DropLastSearchLetter() override;
  void ClearSearch() override;
  void CaptureTextBeforeWord() override;
  void WordBoundary(ShiftState shift) override;
  void KeyReachedDelivery() override;
  void KeyReachedClosedEditor() override;

  // The in-memory word list (equal to MemoParole's lines) and the file it is saved to.
  const WordList& Words() const { return words_; }
  std::string WordFilePath();
  // False after the last word boundary's save failed: the rest of the boundary was skipped.
  // A list kept in memory on purpose (read-only file...) is not a failure.
  bool LastSaveSucceeded() const { return lastSaveSucceeded_; }
  // The program ends: words whose save failed are tried once more, and when that fails too
  // the user is told, once, which words are not in the file.
  void SaveBeforeEnd();

  // The word boundary; reads only PendingChar.
  void RichEdPredKeyDown(std::uint16_t key, ShiftState shift);
  void BtnAggParolaClick();
  void EdCercaParolaChange();
  void RichEdPredChange();
  void ListBoxPredClick();
  void DelParDizClick();
  void FormMouseDown(const forms::MouseEvent& ev);
  void BitCorrDizClick();
  void BitGuidaDizClick();
  void DimFontClick();
  void FormShow();
  void FormHide();
  void FormClose();

 private:
  // How the word file fared at start. An unreadable file blocks saving: writing the list then
  // would replace words that could not be read with the few typed since. So does a folder (or
  // anything else that is not a file) in its place: it is never written over.
  enum class LoadState { kLoaded, kAbsent, kUnreadable, kNotAFile };
  // What became of a word: saved; kept in memory on purpose (the file is read-only, or was
  // unreadable or no file at start; the user has been told once); or a failed write (told
  // every time, and the rest of the word boundary is skipped).
  enum class SaveOutcome { kSaved, kKeptInMemory, kFailed };

  void ReplaceWords(std::vector<std::string> entries);
  void AppendWord(std::string entry);
  // The word stays in memory whenever it is not saved.
  SaveOutcome AddCandidate(const std::string& candidate, bool clearSearch);
  enum class SaveKind { kAdd, kCorrection };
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
  // Saves the entry just added at the end of the list: appended to the file when the file is
  // known to be exactly what a save would write, else the whole list is saved.
  SaveOutcome SaveAddedEntry(const std::string& entry);
  // A write of a new word failed: told once per run of failures (see the .cpp).
  SaveOutcome WriteFailed(const std::string& error);
  void FlashAddCaption(const std::string& text);
  void InsertChosenWord();
  void DeleteSelectedEntry();
  void SendMirrorToTarget();
  // Correction hides the keyboard the user writes with and brings the same one back.
  void HideKeyboardInUse();
  void ShowKeyboardInUse();
  void EnterCorrection();
  void LeaveCorrection();
  void RefreshStatusLabels();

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
  std::vector<std::string> deferredAdds_;  // candidates that arrived while a save was writing
  bool lastSaveSucceeded_ = true;
  // The last save of a new word failed to write (the words after knownCount_ wait in memory),
  // with this error; the failure has been told, and is not told again until a save works.
  bool writeFailed_ = false;
  std::string lastWriteError_;
  bool writeFailureTold_ = false;
  FrmGuidaDiz* guide_ = nullptr;
};

}  // namespace tastiera
