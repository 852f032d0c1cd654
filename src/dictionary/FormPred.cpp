// The predictive dictionary window: it shows the word engine and hands it what happens.
//
// [SECTION] Layout and bindings
// [SECTION] The engine and its settings
// [SECTION] What the keyboards tell the dictionary
// [SECTION] What the engine shows and does
// [SECTION] Touches and changes handed to the engine
// [SECTION] Correction mode
// [SECTION] Window handlers and the guide
#include "dictionary/FormPred.h"

#include <algorithm>

#include "base/AppState.h"
#include "dictionary/FrmGuidaDiz.h"
#include "keyboard/core/KeyDelivery.h"

namespace tastiera {

using forms::Kind;

namespace {

const char kWordFileName[] = "VocabAuto.txt";
const char kUsageFileName[] = "VocabAuto.conteggi";
const char kModelFileName[] = "Italiano.modello";
const char kWritingCaption[] = "Predizione vocaboli attivo";
const char kCorrectingCaption[] = "Attento: seleziona e cancella!";

}  // namespace

// [SECTION] Layout and bindings ----------------------------------------------------------------

FormPred::FormPred(Program& app)
    : AppForm(app, "TFormPred"),
      store_(
          app.GetPlatform(), [this] { return WordFilePath(); },
          [this] { return kb().FolderReadOnly == 1; }, static_cast<IWordListView&>(*this)),
      prediction_(st().settings.current.prediction),
      engine_(std::make_unique<PrefixWordEngine>(st().dict, store_,
                                                 static_cast<IWordEngineHost&>(*this))) {
  SetBounds(600, 100, 239, 542);
  SetCaption(kWritingCaption);
  // The add button and its candidate lie under the correction button, which covers them.
  auto& agg = Place(*this, Kind::kButton, "BtnAggParola", 4, 4, 80, 24);
  agg.SetCaption("AggParola:");
  agg.SetHint("Aggiungi nuovi vocaboli");
  Place(*this, Kind::kEdit, "TextAggNSill", 84, 4, 54, 21).SetAccessibleName("Parola da aggiungere");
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
  memo.SetAccessibleName("Vocaboli disponibili");
  Place(*this, Kind::kEdit, "EdCercaParola", 4, 60, 134, 24).SetAccessibleName("Cerca parola");
  auto& undo = Place(*this, Kind::kButton, "DelParDiz", 142, 60, 90, 24);
  undo.SetCaption("Undo parola");
  undo.SetHint("Cancella l'ultima parola inserita");
  undo.SetFont({"Tahoma", 9, clr::kMaroon, false});
  // The mirror and the status labels lie under the suggestion list.
  auto& mirror = Place(*this, Kind::kRichEdit, "RichEdPred", 0, 88, 225, 425);
  mirror.SetHint("Scrivi un testo");
  mirror.SetWordWrap(false);
  mirror.SetAccessibleName("Testo dell'editor");
  auto& hidden = Place(*this, Kind::kRichEdit, "RichEdMemo", 0, 88, 225, 100);
  hidden.SetVisible(false);
  hidden.SetWordWrap(false);
  hidden.SetAccessibleName("Testo di lavoro");
  Place(*this, Kind::kLabel, "Label6", 4, 480, 50, 14).SetCaption("LungTxt:");
  // The figures are named by what they count, their value being the figure.
  Place(*this, Kind::kLabel, "Label3", 56, 480, 40, 14).SetCaption("0");
  C("Label3").SetAccessibleName("Lunghezza del testo");
  Place(*this, Kind::kLabel, "Label5", 4, 494, 50, 14).SetCaption("Posiz.:");
  Place(*this, Kind::kLabel, "LabPosz", 56, 494, 40, 14).SetCaption("0");
  C("LabPosz").SetAccessibleName("Posizione");
  Place(*this, Kind::kLabel, "Label4", 100, 480, 40, 14).SetCaption("Linea:");
  Place(*this, Kind::kLabel, "LabLinea", 140, 480, 40, 14).SetCaption("0");
  C("LabLinea").SetAccessibleName("Numero di linea");
  auto& list = Place(*this, Kind::kListBox, "ListBoxPred", 0, 88, 225, 425);
  list.SetFont({"Verdana", 14, clr::kBlack, false});
  list.SetColor(clr::kWindow);
  list.SetAccessibleName("Parole suggerite");

  EdCercaParola().onChange = [this] { EdCercaParolaChange(); };
  TextAggNSill().onChange = [this] { TextAggNSillChange(); };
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

void FormPred::FormCreate() {
  SetTopMost(true);
  store_.Load();
  // The engine of the settings read at start, over the list just read (the ranked one reads
  // the base model now, once).
  SwapEngineIfDue();
}

std::string FormPred::WordFilePath() { return kb().AppDir + kWordFileName; }
std::string FormPred::UsageFilePath() { return kb().AppDir + kUsageFileName; }
std::string FormPred::ModelFilePath() { return kb().AppDir + kModelFileName; }

// [SECTION] The engine and its settings --------------------------------------------------------

FormPred::EngineCall::EngineCall(FormPred& form) : form_(form) { ++form_.engineCalls_; }

FormPred::EngineCall::~EngineCall() {
  if (--form_.engineCalls_ == 0) form_.SwapEngineIfDue();
}

std::size_t FormPred::RankedRows() {
  if (prediction_.maxRows != 0) return prediction_.maxRows;
  // As the window system lays a list's rows out: the font's line (its height in pixels and a
  // fifth more for the ascenders and descenders) and half a line more between rows, room for
  // a finger.
  const forms::Control& list = ListBoxPred();
  const int pixels = (list.GetFont().size * 96 + 36) / 72;
  const int line = (pixels * 6 + 4) / 5;
  const int row = line + std::max(4, line / 2);
  return static_cast<std::size_t>(std::max(1, list.Height() / std::max(1, row)));
}

const std::shared_ptr<const PredictionModel>& FormPred::Model() {
  if (modelRead_) return model_;
  modelRead_ = true;
  Platform& p = app_.GetPlatform();
  std::string problem;
  model_ = LoadPredictionModel(p, ModelFilePath(), &problem);
  // A missing model is no fault: the user's own counts rank the words. A damaged one is told.
  if (!problem.empty()) p.ui.ShowError(problem);
  return model_;
}

std::unique_ptr<IWordEngine> FormPred::MakeEngine() {
  engineMadeFor_ = prediction_;
  ++enginesMade_;
  auto& host = static_cast<IWordEngineHost&>(*this);
  if (!prediction_.ranked) {
    engineRows_ = 0;
    return std::make_unique<PrefixWordEngine>(st().dict, store_, host);
  }
  RankedEngineOptions options;
  engineRows_ = RankedRows();
  options.maxRows = engineRows_;
  options.usagePath = [this] { return UsageFilePath(); };
  options.model = Model();
  return MakeRankedWordEngine(st().dict, store_, host, app_.GetPlatform(), std::move(options));
}

void FormPred::UsePrediction(const PredictionOptions& options) {
  prediction_ = options;
  SwapEngineIfDue();
}

void FormPred::SwapEngineIfDue() {
  const bool same = prediction_.ranked == engineMadeFor_.ranked &&
                    (!prediction_.ranked || RankedRows() == engineRows_);
  if (same || engineCalls_ > 0 || engine_->Correcting()) return;
  // Read before the old engine goes: telling a damaged model may let messages in.
  if (prediction_.ranked) Model();
  // The old engine goes first: what it keeps of the user's counts is written before the new
  // one reads them.
  const std::string target = engine_->TargetText();
  const std::string search = engine_->SearchText();
  const std::string candidate = engine_->Candidate();
  engine_.reset();
  engine_ = MakeEngine();
  // The new engine's own calls count too: one that lets messages in is not replaced under it.
  ++engineCalls_;
  engine_->CandidateTyped(candidate);
  engine_->TargetTextChanged(target);
  engine_->SearchTyped(search);
  ShowText(EdCercaParola(), search);
  --engineCalls_;
  SwapEngineIfDue();
}

void FormPred::SaveBeforeEnd() {
  // The listing is saved by leaving correction mode, never behind the user's back.
  if (CorrectionOn()) return;
  store_.SaveBeforeEnd();
}

// [SECTION] What the keyboards tell the dictionary ---------------------------------------------

void FormPred::AppendSearchText(unsigned char c) { Run()->AppendToSearch(static_cast<char>(c)); }

void FormPred::DropLastSearchLetter() {
  if (Visible()) Run()->DropLastSearchLetter();
}

void FormPred::ClearSearch() { Run()->ClearSearch(); }

void FormPred::CaptureTextBeforeWord() { Run()->CaptureTextBeforeWord(); }

void FormPred::OpenAt(const std::function<int(int width)>& leftFor) {
  KeyboardState& k = kb();
  IWindowSystem& w = app_.GetPlatform().windows;
  Show();
  k.PredictionOn = 1;
  const int height = ListBoxPred().Height() + DelParDiz().Height() + MemoParole().Height() + 60;
  const int width = MemoParole().Right() + 23;
  SetBounds(leftFor(width), w.ScreenHeight() - height - k.TaskbarMargin, width, height);
  Run()->CaptureTextBeforeWord();
  Run()->ClearSearch();
  DelParDiz().SetEnabled(false);
}

void FormPred::DeliveringKey(unsigned char c) { keyInDelivery_ = c; }

void FormPred::WordBoundary(unsigned char key, ShiftState) {
  keyInDelivery_ = key;
  // The word could not be saved (the user was told; it stays in the list for the next save):
  // the rest of this key is skipped.
  if (!Run()->WordBoundary(key)) return;
  if (CorrectionGateOpen(app_)) DelParDiz().SetEnabled(true);
  // The word boundary emptied the search box when it took the word; what it holds now was
  // typed during the save and belongs to the next word.
}

void FormPred::TakeTypedKey(unsigned char key) { Run()->KeyTyped(key); }

void FormPred::KeyReachedDelivery() {
  st().dict.CorrectionAllowed = 0;
  BitCorrDiz().SetEnabled(false);
}

void FormPred::KeyReachedClosedEditor() {
  if (!Run()->SearchText().empty()) Run()->ClearSearch();
}

// [SECTION] What the engine shows and does -----------------------------------------------------

bool FormPred::Open() { return kb().PredictionOn == 1; }

bool FormPred::Capitals() { return kb().ShiftOn == 1; }

unsigned char FormPred::KeyInDelivery() { return keyInDelivery_; }

void FormPred::ShowText(forms::Control& edit, const std::string& text) {
  const bool wasShowing = showing_;
  showing_ = true;
  edit.SetText(text);
  showing_ = wasShowing;
}

void FormPred::ShowSearchText(const std::string& text) { ShowText(EdCercaParola(), text); }

void FormPred::ShowSuggestions(const std::vector<std::string>& items) {
  if (items.empty()) {
    ListBoxPred().ClearItems();
  } else {
    ListBoxPred().SetItems(items);
  }
}

void FormPred::RemoveSuggestion(std::size_t index) { ListBoxPred().DeleteItem(index); }

void FormPred::ShowTargetText(const std::string& text) { ShowText(RichEdPred(), text); }

void FormPred::ShowTargetStatus(const std::string& text) {
  // A text set from outside leaves the caret at its start: line 0, position 1.
  C("Label3").SetCaption(std::to_string(text.size()));
  C("LabLinea").SetCaption("0");
  C("LabPosz").SetCaption("1");
}

void FormPred::ShowTextBeforeWord(const std::string& text) { RichEdMemo().SetText(text); }

void FormPred::ShowCandidate(const std::string& text) { ShowText(TextAggNSill(), text); }

void FormPred::ShowAddResult(const std::string& text) {
  forms::Control& b = BtnAggParola();
  b.SetCaption(text);
  b.SetFontColor(clr::kRed);
  b.SetCaption("AggSillabe");
  b.SetFontColor(clr::kNavy);
}

void FormPred::OfferUndo() { DelParDiz().SetEnabled(true); }

void FormPred::ReplaceTargetText(const std::string& text, bool refresh) {
  IWindowSystem& w = app_.GetPlatform().windows;
  const WindowHandle target = kb().TargetWnd;
  w.SetWindowText(target, text);
  if (!refresh) return;
  WakeTarget(app_, target, false);
}

void FormPred::MoveTargetCaretToEnd() { app_.Picker().MoveTargetCaretToEnd(); }

void FormPred::LetMessagesIn() { app_.GetPlatform().pump.ProcessMessages(); }

void FormPred::CorrectionInterrupted() {
  // Going back to writing saves the corrections.
  BitCorrDizClick();
  app_.GetPlatform().pump.ProcessMessages();
}

void FormPred::ShowWords(const std::vector<std::string>& entries) {
  MemoParole().SetLines(entries);
}

void FormPred::ShowWordAdded(const std::string& entry) { MemoParole().AddLine(entry); }

// [SECTION] Touches and changes handed to the engine -------------------------------------------

void FormPred::EdCercaParolaChange() {
  if (!showing_) Run()->SearchTyped(EdCercaParola().Text());
}

void FormPred::TextAggNSillChange() {
  if (!showing_) Run()->CandidateTyped(TextAggNSill().Text());
}

void FormPred::RichEdPredChange() {
  if (!showing_) Run()->TargetTextChanged(RichEdPred().Text());
}

void FormPred::BtnAggParolaClick() { Run()->LearnCandidate(); }

void FormPred::ListBoxPredClick() {
  const int index = ListBoxPred().ItemIndex();
  if (CorrectionOn()) {
    Run()->DeleteListed(index);
  } else {
    Run()->Choose(index);
  }
}

void FormPred::DelParDizClick() { Run()->Undo(); }

void FormPred::FormMouseDown(const forms::MouseEvent& ev) {
  if (ev.button != forms::MouseButton::kLeft) return;
  forms::IShell& shell = app_.Shell();
  shell.FocusControl(ListBoxPred());
  ListBoxPredClick();
  // While correcting, setting the mirror would end correction mode after one deletion.
  if (CorrectionOn()) return;
  Run()->SetMirror(st().dict.TextBeforeWord);
  shell.FocusControl(RichEdPred());
  SendKeyDown(app_, vk::kNext);
  SendKeyDown(app_, vk::kEnd);
}

// [SECTION] Correction mode --------------------------------------------------------------------

bool FormPred::CorrectionOn() { return Run()->Correcting(); }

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
  if (!Run()->SearchText().empty()) {
    // A word is being typed: nothing to do, and the keyboard stays at hand.
    ShowKeyboardInUse();
    return;
  }
  EdCercaParola().SetEnabled(false);
  ListBoxPred().SetColor(clr::kInfoBk);
  std::string refusal;
  if (!Run()->BeginCorrection(&refusal)) {
    // Nothing on disk to correct: back to writing.
    EdCercaParola().SetEnabled(true);
    ListBoxPred().SetColor(clr::kWindow);
    p.ui.ShowError(refusal);
    ShowKeyboardInUse();
    return;
  }
  SetCaption(kCorrectingCaption);
  BtnAggParola().SetEnabled(false);
  DimFont().SetEnabled(false);
  DelParDiz().SetEnabled(false);
  BitCorrDiz().SetFontColor(clr::kPurple);
  BitCorrDiz().SetCaption("SalvaModif.");
}

void FormPred::LeaveCorrection() {
  Platform& p = app_.GetPlatform();
  ListBoxPred().SetColor(clr::kWindow);
  if (!Run()->SaveCorrection()) {
    // Nothing is lost: the listing stays on screen and "SalvaModif." tries again.
    ListBoxPred().SetColor(clr::kInfoBk);
    ShowKeyboardInUse();
    return;
  }
  p.pump.ProcessMessages();
  SetCaption(kWritingCaption);
  BtnAggParola().SetEnabled(true);
  DimFont().SetEnabled(true);
  DelParDiz().SetEnabled(true);
  Run()->EndCorrection();
  BitCorrDiz().SetFontColor(clr::kRed);
  BitCorrDiz().SetCaption("Correzione Dizion.");
  p.pump.ProcessMessages();
  p.pump.ProcessMessages();
  EdCercaParola().SetEnabled(true);
  // Letters typed while correcting belong to no word.
  if (!Run()->SearchText().empty()) Run()->ClearSearch();
  ShowKeyboardInUse();
}

// [SECTION] Window handlers and the guide ------------------------------------------------------

void FormPred::FormShow() { Run()->ClearSearch(); }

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
  // Ranked suggestions as many as the list shows: another font shows another number of rows.
  SwapEngineIfDue();
}

}  // namespace tastiera
