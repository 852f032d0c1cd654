#pragma once
// The predictive dictionary window: it shows the word engine's state (the search box, the
// suggestions, the mirror of the target's text, the word being learned) and the word list, and
// hands the engine every touch and every change from outside. "Undo parola" and the correction
// button whose caption colour shows the correction gate (DictionaryState::CorrectionOn; red:
// writing, purple: correcting) are its own.
//
// The word list lives twice, kept in step by every change: in MemoParole's lines, which is
// what the user sees, and in the WordStore's WordList with its precomputed keys and search
// index. The widgets are never read back to decide anything: an edit's change handler hands
// its new text to the engine only when the user (or a test) changed it, not when it shows the
// engine's own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/AppForm.h"
#include "base/Program.h"
#include "dictionary/WordEngine.h"
#include "dictionary/WordStore.h"
#include "platform/WinConstants.h"

namespace tastiera {

class FrmGuidaDiz;

class FormPred : public AppForm,
                 public IDictionary,
                 private IWordEngineHost,
                 private IWordListView {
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
  void DeliveringKey(unsigned char c) override;
  void WordBoundary(unsigned char key, ShiftState shift) override;
  void KeyReachedDelivery() override;
  void KeyReachedClosedEditor() override;

  // The in-memory word list (equal to MemoParole's lines) and the file it is saved to.
  const WordList& Words() const { return store_.Words(); }
  std::string WordFilePath();
  // The engine the window shows.
  IWordEngine& Engine() { return *engine_; }
  // False after the last word boundary's save failed: the rest of the boundary was skipped.
  // A list kept in memory on purpose (read-only file...) is not a failure.
  bool LastSaveSucceeded() const { return engine_->LastSaveSucceeded(); }
  // The program ends: words whose save failed are tried once more, and when that fails too
  // the user is told, once, which words are not in the file.
  void SaveBeforeEnd();

  // A key just typed reaches the dictionary: a space learns the word typed.
  void TakeTypedKey(unsigned char key);
  void BtnAggParolaClick();
  void EdCercaParolaChange();
  void TextAggNSillChange();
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
  // IWordEngineHost
  bool Open() override;
  bool Capitals() override;
  unsigned char KeyInDelivery() override;
  void ShowSearchText(const std::string& text) override;
  void ShowSuggestions(const std::vector<std::string>& items) override;
  void RemoveSuggestion(std::size_t index) override;
  void ShowTargetText(const std::string& text) override;
  void ShowTargetStatus(const std::string& text) override;
  void ShowTextBeforeWord(const std::string& text) override;
  void ShowCandidate(const std::string& text) override;
  void ShowAddResult(const std::string& text) override;
  void OfferUndo() override;
  void ReplaceTargetText(const std::string& text, bool refresh) override;
  void MoveTargetCaretToEnd() override;
  void LetMessagesIn() override;
  void CorrectionInterrupted() override;
  // IWordListView
  void ShowWords(const std::vector<std::string>& entries) override;
  void ShowWordAdded(const std::string& entry) override;

  // Sets an edit's text to show the engine's state, which its change handler then leaves
  // alone.
  void ShowText(forms::Control& edit, const std::string& text);
  // Correction hides the keyboard the user writes with and brings the same one back.
  void HideKeyboardInUse();
  void ShowKeyboardInUse();
  void EnterCorrection();
  void LeaveCorrection();

  WordStore store_;
  std::unique_ptr<IWordEngine> engine_;
  // An edit is being set to show the engine's state.
  bool showing_ = false;
  // The character of the key being delivered (DeliveringKey), until the next key.
  unsigned char keyInDelivery_ = 0;
  FrmGuidaDiz* guide_ = nullptr;
};

}  // namespace tastiera
