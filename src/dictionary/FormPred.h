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
#include "base/Settings.h"
#include "dictionary/RankedWordEngine.h"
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
  // The ranked engine's files beside the word list: the user's counts (written by it) and
  // the base model of Italian (shipped with the program, read once).
  std::string UsageFilePath();
  std::string ModelFilePath();

  // How the dictionary suggests (the settings "Suggerimenti" and "Righe di suggerimenti"): the
  // engine is made again when they change, and takes over the word being typed, the target's
  // text and the word offered for learning, so nothing typed is lost. A change that comes
  // while an engine's call lets messages in, or while correcting, waits for the call's end,
  // or for correction's.
  void UsePrediction(const PredictionOptions& options);
  const PredictionOptions& Prediction() const { return prediction_; }
  // The engine in use: whether it ranks, its rows (0 for the list's order), and how many
  // engines the window has made so far (one more at each change that took hold).
  bool EngineRanks() const { return engineMadeFor_.ranked; }
  std::size_t EngineRows() const { return engineRows_; }
  std::size_t EnginesMade() const { return enginesMade_; }
  // The ranked suggestions shown at most: the setting, or the rows the list shows at once.
  std::size_t RankedRows();
  // The engine the window shows.
  IWordEngine& Engine() { return *engine_; }
  // False after the last word boundary's save failed: the rest of the boundary was skipped.
  // A list kept in memory on purpose (read-only file...) is not a failure.
  bool LastSaveSucceeded() const { return engine_->LastSaveSucceeded(); }
  // Whether the engine finds the word being written likely among the suggestions (always, in
  // the list's order): switch scanning offers them first only then.
  bool SuggestionsLikely() const { return !engine_ || engine_->SuggestionsLikely(); }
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

  // Every call into the engine goes through Run(): the guard it returns lives to the end of
  // the call's statement and counts the calls under way, so the engine is never replaced (and
  // destroyed) under a call that let messages in; the replacement waits for the outermost
  // call to end.
  class EngineCall {
   public:
    explicit EngineCall(FormPred& form);
    ~EngineCall();
    EngineCall(const EngineCall&) = delete;
    EngineCall& operator=(const EngineCall&) = delete;
    IWordEngine* operator->() { return form_.engine_.get(); }

   private:
    FormPred& form_;
  };
  EngineCall Run() { return EngineCall(*this); }
  std::unique_ptr<IWordEngine> MakeEngine();
  // Replaces the engine when the settings asked for another one and nothing stands in the way.
  void SwapEngineIfDue();
  // The base model, read the first time the ranked engine is made (a damaged one is told).
  const std::shared_ptr<const PredictionModel>& Model();

  WordStore store_;
  PredictionOptions prediction_;
  // The options the engine in use was made with.
  PredictionOptions engineMadeFor_;
  std::size_t engineRows_ = 0;
  std::size_t enginesMade_ = 1;
  std::shared_ptr<const PredictionModel> model_;
  bool modelRead_ = false;
  int engineCalls_ = 0;
  std::unique_ptr<IWordEngine> engine_;
  // An edit is being set to show the engine's state.
  bool showing_ = false;
  // The character of the key being delivered (DeliveringKey), until the next key.
  unsigned char keyInDelivery_ = 0;
  FrmGuidaDiz* guide_ = nullptr;
};

}  // namespace tastiera
