#include "base/Settings.h"

#include <algorithm>
#include <string_view>

namespace tastiera {

namespace {

// [SECTION] The table --------------------------------------------------------------------------

// The keys a switch can send (switch interfaces send one of these), as the two keys' rows
// offer them. Values are virtual keys.
std::vector<SettingChoice> SwitchKeys() {
  std::vector<SettingChoice> keys = {{vk::kSpace, "spazio", "Spazio"},
                                     {vk::kReturn, "invio", "Invio"}};
  static const char* const kWords[] = {"f1", "f2", "f3", "f4",  "f5",  "f6",
                                       "f7", "f8", "f9", "f10", "f11", "f12"};
  static const char* const kCaptions[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                          "F7", "F8", "F9", "F10", "F11", "F12"};
  for (unsigned i = 0; i < 12; ++i) keys.push_back({vk::kF1 + i, kWords[i], kCaptions[i]});
  return keys;
}

// How many switches scanning listens to.
std::vector<SettingChoice> SwitchCounts() { return {{1, "uno", "Uno"}, {2, "due", "Due"}}; }

// How the dictionary suggests: the word list's order (0), or ranked (1).
std::vector<SettingChoice> SuggestionOrders() {
  return {{0, "elenco", "Elenco"}, {1, "classificati", "Classificati"}};
}

// Every text in Windows-1252.
const std::vector<SettingRow>& Rows() {
  static const std::vector<SettingRow> rows = {
      {"tenuta_ms", "Tenuta", "Tempo di pressione",
       "Il tasto agisce solo se il dito lo tiene premuto per questo tempo.", SettingPage::kTouch,
       SettingKind::kMilliseconds, 100, 3000, 100, 300,
       [](const Settings& s) { return s.pointer.holdMs; },
       [](Settings& s, unsigned v) { s.pointer.holdMs = v; }},
      {"ignora_ripetizioni_ms", "Ignora", "Ignora ripetizioni",
       "Dopo un tasto, i tocchi che arrivano entro questo tempo non contano.", SettingPage::kTouch,
       SettingKind::kMilliseconds, 100, 2000, 100, 300,
       [](const Settings& s) { return s.pointer.ignoreRepeatsMs; },
       [](Settings& s, unsigned v) { s.pointer.ignoreRepeatsMs = v; }},
      {"tasto_al_rilascio", "Rilascio", "Tasto al rilascio del dito",
       "Agisce il tasto da cui il dito si stacca, non quello toccato per primo.",
       SettingPage::kTouch, SettingKind::kYesNo, 0, 1, 1, 1,
       [](const Settings& s) { return s.pointer.keyAtLift ? 1u : 0u; },
       [](Settings& s, unsigned v) { s.pointer.keyAtLift = v != 0; }},
      {"sosta_ms", "Sosta", "Sosta (clic automatico)",
       "Il tasto agisce quando il puntatore vi resta fermo per questo tempo.", SettingPage::kTouch,
       SettingKind::kMilliseconds, 300, 5000, 100, 1000,
       [](const Settings& s) { return s.pointer.dwellMs; },
       [](Settings& s, unsigned v) { s.pointer.dwellMs = v; }},
      {"sosta_ripeti", "SostaRipeti", "Ripeti la sosta",
       "S\xEC: restando fermi sul tasto, agisce ancora. No: bisogna prima uscire dal tasto.",
       SettingPage::kTouch, SettingKind::kYesNo, 0, 1, 1, 1,
       [](const Settings& s) { return s.pointer.dwellRepeat ? 1u : 0u; },
       [](Settings& s, unsigned v) { s.pointer.dwellRepeat = v != 0; }},
      {"scansione", "Scansione", "Scansione",
       "S\xEC: una luce passa sui tasti e un interruttore sceglie quello illuminato.",
       SettingPage::kScan, SettingKind::kYesNo, 0, 1, 1, 1,
       [](const Settings& s) { return s.scan.on ? 1u : 0u; },
       [](Settings& s, unsigned v) { s.scan.on = v != 0; }},
      {"scansione_interruttori", "Interruttori", "Interruttori",
       "Uno: la luce avanza da sola. Due: uno la fa avanzare, l'altro sceglie.", SettingPage::kScan,
       SettingKind::kChoice, 0, 0, 0, 0,
       [](const Settings& s) { return s.scan.twoSwitches ? 2u : 1u; },
       [](Settings& s, unsigned v) { s.scan.twoSwitches = v == 2; }, SwitchCounts()},
      {"scansione_ms", "TempoScansione", "Tempo di scansione",
       "Con un interruttore: quanto resta la luce su ogni tasto o gruppo di tasti.",
       SettingPage::kScan, SettingKind::kMillisecondsNoOff, 300, 5000, 100, 1000,
       [](const Settings& s) { return s.scan.stepMs; },
       [](Settings& s, unsigned v) { s.scan.stepMs = v; }},
      {"tasto_scelta", "TastoScelta", "Tasto per scegliere",
       "Il tasto del computer (o dell'interruttore) che sceglie il tasto illuminato.",
       SettingPage::kScan, SettingKind::kChoice, 0, 0, 0, 0,
       [](const Settings& s) { return s.scan.chooseVk; },
       [](Settings& s, unsigned v) { s.scan.chooseVk = v; }, SwitchKeys()},
      {"tasto_avanza", "TastoAvanza", "Tasto per avanzare (2 interruttori)",
       "Con due interruttori: il tasto che porta la luce al tasto o gruppo seguente.",
       SettingPage::kScan, SettingKind::kChoice, 0, 0, 0, 0,
       [](const Settings& s) { return s.scan.stepVk; },
       [](Settings& s, unsigned v) { s.scan.stepVk = v; }, SwitchKeys(), "tasto_scelta"},
      {"suggerimenti", "Suggerimenti", "Suggerimenti",
       "Elenco: le parole nell'ordine dell'elenco. Classificati: prima le pi\xF9 probabili.",
       SettingPage::kDictionary, SettingKind::kChoice, 0, 0, 0, 0,
       [](const Settings& s) { return s.prediction.ranked ? 1u : 0u; },
       [](Settings& s, unsigned v) { s.prediction.ranked = v == 1; }, SuggestionOrders()},
      {"suggerimenti_righe", "Righe", "Righe di suggerimenti",
       "Classificati: quante parole mostrare al massimo. Automatico: quante ne stanno.",
       SettingPage::kDictionary, SettingKind::kCount, 1, 20, 1, 5,
       [](const Settings& s) { return s.prediction.maxRows; },
       [](Settings& s, unsigned v) { s.prediction.maxRows = v; }},
  };
  return rows;
}

// Above the lines kept from earlier files; the lines below it are kept again at each write.
constexpr std::string_view kKeptHeading =
    "; Righe non valide trovate nel file, conservate qui come commenti:";

// [SECTION] Reading ----------------------------------------------------------------------------

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

enum class ValueCheck { kGood, kNotANumber, kOutOfRange, kNotYesNo, kNotAChoice };

// A time: digits, then "ms" if the user likes ("500", "500 ms", "500MS"). A count: digits.
ValueCheck ReadNumber(const SettingRow& row, std::string_view text, unsigned* value) {
  if (row.kind != SettingKind::kCount && text.size() >= 2 &&
      EqualsIgnoringCase(text.substr(text.size() - 2), "ms")) {
    text = Trim(text.substr(0, text.size() - 2));
  }
  if (text.empty()) return ValueCheck::kNotANumber;
  for (char c : text) {
    if (c < '0' || c > '9') return ValueCheck::kNotANumber;
  }
  // Nine digits or fewer fit; more is far past any range.
  const std::string_view digits = text.substr(std::min(text.find_first_not_of('0'), text.size()));
  if (digits.size() > 9) return ValueCheck::kOutOfRange;
  unsigned v = 0;
  for (char c : digits) v = v * 10 + static_cast<unsigned>(c - '0');
  if (!SettingValueAllowed(row, v)) return ValueCheck::kOutOfRange;
  *value = v;
  return ValueCheck::kGood;
}

// "si" as the program writes it; "s\xEC" with its accent in Windows-1252 or in UTF-8 (Notepad
// saves UTF-8), either case; "1" and "0".
ValueCheck ReadYesNo(std::string_view text, unsigned* value) {
  std::string lower;
  for (char c : text) lower += AsciiLower(c);
  for (std::string_view yes : {"si", "s\xEC", "s\xCC", "s\xC3\xAC", "s\xC3\x8C", "1"}) {
    if (lower == yes) {
      *value = 1;
      return ValueCheck::kGood;
    }
  }
  if (lower == "no" || lower == "0") {
    *value = 0;
    return ValueCheck::kGood;
  }
  return ValueCheck::kNotYesNo;
}

// One of the row's words, in any case.
ValueCheck ReadChoice(const SettingRow& row, std::string_view text, unsigned* value) {
  for (const SettingChoice& choice : row.choices) {
    if (EqualsIgnoringCase(text, choice.word)) {
      *value = choice.value;
      return ValueCheck::kGood;
    }
  }
  return ValueCheck::kNotAChoice;
}

ValueCheck ReadValue(const SettingRow& row, std::string_view text, unsigned* value) {
  switch (row.kind) {
    case SettingKind::kMilliseconds:
    case SettingKind::kMillisecondsNoOff:
    case SettingKind::kCount:
      return ReadNumber(row, text, value);
    case SettingKind::kYesNo:
      return ReadYesNo(text, value);
    case SettingKind::kChoice:
      return ReadChoice(row, text, value);
  }
  return ValueCheck::kNotANumber;
}

const SettingChoice* FindChoice(const SettingRow& row, unsigned value) {
  for (const SettingChoice& choice : row.choices) {
    if (choice.value == value) return &choice;
  }
  return nullptr;
}

// Whether `value` may not be given to `row` because a row it must differ from holds it.
bool TakenByOther(const SettingRow& row, const Settings& settings, unsigned value) {
  for (const SettingRow& other : Rows()) {
    if (&other == &row) continue;
    const bool linked = (row.differsFrom && EqualsIgnoringCase(row.differsFrom, other.key)) ||
                        (other.differsFrom && EqualsIgnoringCase(other.differsFrom, row.key));
    if (linked && other.get(settings) == value) return true;
  }
  return false;
}

// The value the row takes from `from` on, round its choices, that no other row it must differ
// from holds (`from` itself when it is free).
unsigned FreeChoiceFrom(const SettingRow& row, const Settings& settings, unsigned from) {
  unsigned value = from;
  for (std::size_t i = 0; i < row.choices.size(); ++i) {
    if (!TakenByOther(row, settings, value)) return value;
    value = SettingStepUp(row, value);
  }
  return from;
}

// [SECTION] Messages ---------------------------------------------------------------------------

// A key or value as the message shows it: control bytes become '?', and anything long is cut
// to what a message box can show on one line.
std::string Shown(std::string_view text) {
  constexpr std::size_t kMost = 40;
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < kMost; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
  }
  if (text.size() > kMost) out += "...";
  return out;
}

std::string ProblemLine(const SettingsProblem& p) {
  using What = SettingsProblem::What;
  const std::string quoted = "\"" + Shown(p.value) + "\"";
  const SettingRow* row = FindSettingRow(p.key);
  switch (p.what) {
    case What::kNoEquals:
      return "riga " + std::to_string(p.line) + ", " + quoted + ": manca il segno =";
    case What::kUnknownKey:
      return Shown(p.key) + " = " + quoted + ": nome sconosciuto";
    case What::kNotANumber:
      return Shown(p.key) + " = " + quoted + ": non \xE8 un numero (" + SettingRangeText(*row) +
             ")";
    case What::kOutOfRange:
      return Shown(p.key) + " = " + quoted + ": fuori dai limiti (" + SettingRangeText(*row) + ")";
    case What::kNotYesNo:
    case What::kNotAChoice:
      return Shown(p.key) + " = " + quoted + ": si scrive " + SettingRangeText(*row);
    case What::kRepeated:
      return Shown(p.key) + " = " + quoted + " alla riga " + std::to_string(p.line) +
             ": nome ripetuto, vale la riga " + std::to_string(p.firstLine);
    case What::kSameAsOther:
      return Shown(p.key) + " = " + quoted + ": \xE8 lo stesso tasto di " + row->differsFrom +
             ", e i due devono essere diversi";
  }
  return {};
}

// A value as the file writes it: a time's number, "si" or "no", a choice's word.
std::string ValueWord(const SettingRow& row, unsigned value) {
  if (row.kind == SettingKind::kYesNo) return value != 0 ? "si" : "no";
  if (row.kind == SettingKind::kChoice) {
    const SettingChoice* choice = FindChoice(row, value);
    return choice ? choice->word : "";
  }
  return std::to_string(value);
}

}  // namespace

const std::vector<SettingRow>& SettingRows() { return Rows(); }

const SettingRow* FindSettingRow(const std::string& key) {
  for (const SettingRow& row : Rows()) {
    if (EqualsIgnoringCase(key, row.key)) return &row;
  }
  return nullptr;
}

bool SettingValueAllowed(const SettingRow& row, unsigned value) {
  switch (row.kind) {
    case SettingKind::kMilliseconds:
    case SettingKind::kCount:
      return value == 0 || (value >= row.minimum && value <= row.maximum);
    case SettingKind::kMillisecondsNoOff:
      return value >= row.minimum && value <= row.maximum;
    case SettingKind::kYesNo:
      return value <= 1;
    case SettingKind::kChoice:
      return FindChoice(row, value) != nullptr;
  }
  return false;
}

unsigned SettingStepUp(const SettingRow& row, unsigned value) {
  switch (row.kind) {
    case SettingKind::kMilliseconds:
    case SettingKind::kCount:
      if (value == 0) return row.start;
      return std::min(row.maximum, value + row.step);
    case SettingKind::kMillisecondsNoOff:
      return std::min(row.maximum, std::max(row.minimum, value + row.step));
    case SettingKind::kYesNo:
      return 1;
    case SettingKind::kChoice: {
      const SettingChoice* choice = FindChoice(row, value);
      if (!choice || choice + 1 == row.choices.data() + row.choices.size()) {
        return row.choices.front().value;
      }
      return (choice + 1)->value;
    }
  }
  return value;
}

unsigned SettingStepDown(const SettingRow& row, unsigned value) {
  switch (row.kind) {
    case SettingKind::kMilliseconds:
    case SettingKind::kCount:
      if (value < row.minimum + row.step) return 0;
      return value - row.step;
    case SettingKind::kMillisecondsNoOff:
      if (value < row.minimum + row.step) return row.minimum;
      return std::min(row.maximum, value - row.step);
    case SettingKind::kYesNo:
      return 0;
    case SettingKind::kChoice: {
      const SettingChoice* choice = FindChoice(row, value);
      if (!choice || choice == row.choices.data()) return row.choices.back().value;
      return (choice - 1)->value;
    }
  }
  return value;
}

unsigned SettingNextChoice(const SettingRow& row, const Settings& settings) {
  const unsigned value = row.get(settings);
  return FreeChoiceFrom(row, settings, SettingStepUp(row, value));
}

std::string SettingValueText(const SettingRow& row, unsigned value) {
  switch (row.kind) {
    case SettingKind::kMilliseconds:
    case SettingKind::kMillisecondsNoOff:
      if (value == 0) return "Spento";
      return std::to_string(value) + " ms";
    case SettingKind::kYesNo:
      return value != 0 ? "S\xEC" : "No";
    case SettingKind::kChoice: {
      const SettingChoice* choice = FindChoice(row, value);
      return choice ? choice->caption : "?";
    }
    case SettingKind::kCount:
      if (value == 0) return "Automatico";
      return std::to_string(value) + (value == 1 ? " riga" : " righe");
  }
  return {};
}

std::string SettingRangeText(const SettingRow& row) {
  switch (row.kind) {
    case SettingKind::kMilliseconds:
      return "0 = spento, oppure da " + std::to_string(row.minimum) + " a " +
             std::to_string(row.maximum) + " ms";
    case SettingKind::kMillisecondsNoOff:
      return "da " + std::to_string(row.minimum) + " a " + std::to_string(row.maximum) + " ms";
    case SettingKind::kYesNo:
      return "si oppure no";
    case SettingKind::kCount:
      return "0 = quante ne stanno, oppure da " + std::to_string(row.minimum) + " a " +
             std::to_string(row.maximum);
    case SettingKind::kChoice: {
      std::string text;
      for (std::size_t i = 0; i < row.choices.size(); ++i) {
        if (i > 0) text += i + 1 == row.choices.size() ? " oppure " : ", ";
        text += row.choices[i].word;
      }
      return text;
    }
  }
  return {};
}

namespace {

// Reads a settings file: its lines one by one, then the rows that may not hold another's value.
class SettingsReader {
 public:
  SettingsReader()
      : rows_(Rows()),
        firstLineOf_(rows_.size(), 0),
        goodLineOf_(rows_.size(), 0),
        goodTextOf_(rows_.size()) {}

  SettingsFile Read(const std::string& bytes) {
    std::string_view rest(bytes);
    // Notepad's UTF-8 byte-order mark.
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
    for (std::size_t lineNumber = 1; !rest.empty(); ++lineNumber) {
      const std::size_t end = rest.find('\n');
      std::string_view line = rest.substr(0, end);
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      ReadLine(lineNumber, line);
    }
    SettleRowsThatDiffer();
    return std::move(file_);
  }

 private:
  using What = SettingsProblem::What;

  void ReadLine(std::size_t lineNumber, std::string_view line) {
    const std::string_view text = Trim(line);
    if (text.empty()) {
      if (!belowKeptHeading_) file_.ownLines.push_back({std::string(line)});
      return;
    }
    if (text.front() == ';' || text.front() == '#') {
      ReadComment(lineNumber, line, text);
      return;
    }
    SettingsProblem problem;
    problem.line = lineNumber;
    if (ReadSetting(line, text, &problem)) return;
    file_.keptLines.push_back("; " + std::string(line));
    keptLineNumbers_.push_back(lineNumber);
    file_.problems.push_back(std::move(problem));
  }

  void ReadComment(std::size_t lineNumber, std::string_view line, std::string_view text) {
    if (belowKeptHeading_) {
      file_.keptLines.emplace_back(line);
      keptLineNumbers_.push_back(lineNumber);
    } else if (text == kKeptHeading) {
      belowKeptHeading_ = true;
    } else {
      file_.ownLines.push_back({std::string(line)});
    }
  }

  // A "key = value" line: true when it gave its row a value; otherwise `problem` says why not.
  bool ReadSetting(std::string_view line, std::string_view text, SettingsProblem* problem) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
      problem->what = What::kNoEquals;
      problem->value = std::string(text);
      return false;
    }
    problem->key = std::string(Trim(text.substr(0, equals)));
    problem->value = std::string(Trim(text.substr(equals + 1)));
    const SettingRow* row = FindSettingRow(problem->key);
    if (!row) {
      problem->what = What::kUnknownKey;
      return false;
    }
    const std::size_t index = static_cast<std::size_t>(row - rows_.data());
    if (firstLineOf_[index] != 0) {
      problem->what = What::kRepeated;
      problem->firstLine = firstLineOf_[index];
      return false;
    }
    firstLineOf_[index] = problem->line;
    unsigned value = 0;
    const ValueCheck check = ReadValue(*row, problem->value, &value);
    if (check != ValueCheck::kGood) {
      problem->what = check == ValueCheck::kNotANumber   ? What::kNotANumber
                      : check == ValueCheck::kOutOfRange ? What::kOutOfRange
                      : check == ValueCheck::kNotYesNo   ? What::kNotYesNo
                                                         : What::kNotAChoice;
      return false;
    }
    row->set(file_.settings, value);
    goodLineOf_[index] = problem->line;
    goodTextOf_[index] = std::string(line);
    file_.ownLines.push_back({std::string(line), static_cast<int>(index), value});
    return true;
  }

  // A row that may not hold another's value (the switch that steps, beside the one that
  // chooses): when the file gave it that value its line is wrong, and it takes its default,
  // or, when the default is taken too, the next free choice.
  void SettleRowsThatDiffer() {
    for (std::size_t index = 0; index < rows_.size(); ++index) {
      const SettingRow& row = rows_[index];
      if (!row.differsFrom || !TakenByOther(row, file_.settings, row.get(file_.settings))) continue;
      if (goodLineOf_[index] != 0) KeepAsSameAsOther(index);
      row.set(file_.settings, FreeChoiceFrom(row, file_.settings, row.get(Settings{})));
    }
  }

  // The line that gave row `index` another row's value goes among the lines not understood,
  // in its place by line number, with its problem.
  void KeepAsSameAsOther(std::size_t index) {
    SettingsProblem problem;
    problem.what = What::kSameAsOther;
    problem.line = goodLineOf_[index];
    const std::string_view text = Trim(goodTextOf_[index]);
    const std::size_t equals = text.find('=');
    problem.key = std::string(Trim(text.substr(0, equals)));
    problem.value = std::string(Trim(text.substr(equals + 1)));
    const auto keptAt =
        std::upper_bound(keptLineNumbers_.begin(), keptLineNumbers_.end(), problem.line) -
        keptLineNumbers_.begin();
    file_.keptLines.insert(file_.keptLines.begin() + keptAt, "; " + goodTextOf_[index]);
    // Kept with the lines not understood instead of in its place.
    const auto own =
        std::find_if(file_.ownLines.begin(), file_.ownLines.end(),
                     [&](const SettingsLine& l) { return l.row == static_cast<int>(index); });
    if (own != file_.ownLines.end()) file_.ownLines.erase(own);
    keptLineNumbers_.insert(keptLineNumbers_.begin() + keptAt, problem.line);
    const auto problemAt =
        std::find_if(file_.problems.begin(), file_.problems.end(),
                     [&](const SettingsProblem& p) { return p.line > problem.line; });
    file_.problems.insert(problemAt, std::move(problem));
  }

  const std::vector<SettingRow>& rows_;
  SettingsFile file_;
  // The line that first named each row; the line that gave it its value, and that line as
  // written.
  std::vector<std::size_t> firstLineOf_;
  std::vector<std::size_t> goodLineOf_;
  std::vector<std::string> goodTextOf_;
  // The file's line of each kept line, so that a line found wrong only at the end (a key the
  // same as another) takes its place among them.
  std::vector<std::size_t> keptLineNumbers_;
  bool belowKeptHeading_ = false;
};

}  // namespace

SettingsFile ParseSettingsFile(const std::string& bytes) { return SettingsReader().Read(bytes); }

std::string SerialiseSettingsFile(const Settings& settings,
                                  const std::vector<std::string>& keptLines,
                                  const std::vector<SettingsLine>& ownLines) {
  const std::vector<SettingRow>& rows = Rows();
  std::vector<bool> written(rows.size(), false);
  std::string out;
  // The user's own lines first, in their place; a setting's line as the user wrote it while
  // its value is the same.
  for (const SettingsLine& line : ownLines) {
    if (line.row < 0 || static_cast<std::size_t>(line.row) >= rows.size()) {
      out += line.text + "\r\n";
      continue;
    }
    const SettingRow& row = rows[static_cast<std::size_t>(line.row)];
    written[static_cast<std::size_t>(line.row)] = true;
    const unsigned value = row.get(settings);
    out += value == line.value ? line.text : std::string(row.key) + "=" + ValueWord(row, value);
    out += "\r\n";
  }
  // A new file starts with what it is.
  if (ownLines.empty()) out +=
      "; Impostazioni di Tastiera.\r\n"
      "; La tastiera riscrive questo file ogni volta che si cambia un'impostazione nella\r\n"
      "; finestra Impostazioni (tasto ? della tastiera, poi \"Impostazioni\").\r\n"
      "; Si pu\xF2 modificare anche con il Blocco note, a tastiera chiusa: un'impostazione per\r\n"
      "; riga, nome=valore; le righe che cominciano con ; o # sono commenti. Con un valore non\r\n"
      "; valido vale quello predefinito, e la tastiera lo dice all'avvio.\r\n";
  for (std::size_t index = 0; index < rows.size(); ++index) {
    if (written[index]) continue;
    const SettingRow& row = rows[index];
    out += "\r\n; ";
    out += row.label;
    out += ": ";
    out += row.explanation;
    out += "\r\n; " + SettingRangeText(row) + ".\r\n";
    out += row.key;
    out += "=";
    out += ValueWord(row, row.get(settings));
    out += "\r\n";
  }
  if (!keptLines.empty()) {
    // One blank line before the heading: the user's own lines may end with it already.
    if (out.size() < 4 || out.compare(out.size() - 4, 4, "\r\n\r\n") != 0) out += "\r\n";
    out += kKeptHeading;
    out += "\r\n";
    for (const std::string& line : keptLines) out += line + "\r\n";
  }
  return out;
}

std::string SettingsProblemsText(const std::string& path,
                                 const std::vector<SettingsProblem>& problems) {
  constexpr std::size_t kShown = 10;
  const bool one = problems.size() == 1;
  std::string text = std::string("Nel file delle impostazioni\n") + path + "\n" +
                     (one ? "una riga non \xE8 valida:\n" : "alcune righe non sono valide:\n");
  for (std::size_t i = 0; i < problems.size() && i < kShown; ++i) {
    text += "\n- " + ProblemLine(problems[i]);
  }
  if (problems.size() > kShown) {
    text += "\n- e altre " + std::to_string(problems.size() - kShown) + " righe";
  }
  text += std::string("\n\n") +
          (one ? "Per questa impostazione vale il valore predefinito, visibile"
               : "Per queste impostazioni valgono i valori predefiniti, visibili") +
          " nella finestra Impostazioni; le altre impostazioni del file restano come sono.\n\n" +
          (one ? "La riga resta nel file" : "Le righe restano nel file") +
          ": quando si cambia un'impostazione nella finestra Impostazioni, il file viene "
          "riscritto e " +
          (one ? "la riga viene conservata" : "le righe vengono conservate") +
          " in fondo, come commento.";
  return text;
}

}  // namespace tastiera
