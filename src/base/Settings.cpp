#include "base/Settings.h"

#include <algorithm>
#include <string_view>

namespace tastiera {

namespace {

// [SECTION] The table --------------------------------------------------------------------------

// Every text in Windows-1252.
const std::vector<SettingRow>& Rows() {
  static const std::vector<SettingRow> rows = {
      {"tenuta_ms", "Tenuta", "Tempo di pressione",
       "Il tasto agisce solo se il dito lo tiene premuto per questo tempo.",
       SettingKind::kMilliseconds, 100, 3000, 100, 300,
       [](const Settings& s) { return s.pointer.holdMs; },
       [](Settings& s, unsigned v) { s.pointer.holdMs = v; }},
      {"ignora_ripetizioni_ms", "Ignora", "Ignora ripetizioni",
       "Dopo un tasto, i tocchi che arrivano entro questo tempo non contano.",
       SettingKind::kMilliseconds, 100, 2000, 100, 300,
       [](const Settings& s) { return s.pointer.ignoreRepeatsMs; },
       [](Settings& s, unsigned v) { s.pointer.ignoreRepeatsMs = v; }},
      {"tasto_al_rilascio", "Rilascio", "Tasto al rilascio del dito",
       "Agisce il tasto da cui il dito si stacca, non quello toccato per primo.",
       SettingKind::kYesNo, 0, 1, 1, 1,
       [](const Settings& s) { return s.pointer.keyAtLift ? 1u : 0u; },
       [](Settings& s, unsigned v) { s.pointer.keyAtLift = v != 0; }},
      {"sosta_ms", "Sosta", "Sosta (clic automatico)",
       "Il tasto agisce quando il puntatore vi resta fermo per questo tempo.",
       SettingKind::kMilliseconds, 300, 5000, 100, 1000,
       [](const Settings& s) { return s.pointer.dwellMs; },
       [](Settings& s, unsigned v) { s.pointer.dwellMs = v; }},
      {"sosta_ripeti", "SostaRipeti", "Ripeti la sosta",
       "S\xEC: restando fermi sul tasto, agisce ancora. No: bisogna prima uscire dal tasto.",
       SettingKind::kYesNo, 0, 1, 1, 1,
       [](const Settings& s) { return s.pointer.dwellRepeat ? 1u : 0u; },
       [](Settings& s, unsigned v) { s.pointer.dwellRepeat = v != 0; }},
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

enum class ValueCheck { kGood, kNotANumber, kOutOfRange, kNotYesNo };

// A time: digits, then "ms" if the user likes ("500", "500 ms", "500MS").
ValueCheck ReadMilliseconds(const SettingRow& row, std::string_view text, unsigned* value) {
  if (text.size() >= 2 && EqualsIgnoringCase(text.substr(text.size() - 2), "ms")) {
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
      return Shown(p.key) + " = " + quoted + ": si scrive " + SettingRangeText(*row);
    case What::kRepeated:
      return Shown(p.key) + " = " + quoted + " alla riga " + std::to_string(p.line) +
             ": nome ripetuto, vale la riga " + std::to_string(p.firstLine);
  }
  return {};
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
  if (row.kind == SettingKind::kYesNo) return value <= 1;
  return value == 0 || (value >= row.minimum && value <= row.maximum);
}

unsigned SettingStepUp(const SettingRow& row, unsigned value) {
  if (row.kind == SettingKind::kYesNo) return 1;
  if (value == 0) return row.start;
  return std::min(row.maximum, value + row.step);
}

unsigned SettingStepDown(const SettingRow& row, unsigned value) {
  if (row.kind == SettingKind::kYesNo) return 0;
  if (value < row.minimum + row.step) return 0;
  return value - row.step;
}

std::string SettingValueText(const SettingRow& row, unsigned value) {
  if (row.kind == SettingKind::kYesNo) return value != 0 ? "S\xEC" : "No";
  if (value == 0) return "Spento";
  return std::to_string(value) + " ms";
}

std::string SettingRangeText(const SettingRow& row) {
  if (row.kind == SettingKind::kYesNo) return "si oppure no";
  return "0 = spento, oppure da " + std::to_string(row.minimum) + " a " +
         std::to_string(row.maximum) + " ms";
}

SettingsFile ParseSettingsFile(const std::string& bytes) {
  using What = SettingsProblem::What;
  SettingsFile file;
  const std::vector<SettingRow>& rows = Rows();
  std::vector<std::size_t> firstLineOf(rows.size(), 0);
  bool belowKeptHeading = false;
  std::string_view rest(bytes);
  // Notepad's UTF-8 byte-order mark.
  if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
  for (std::size_t lineNumber = 1; !rest.empty(); ++lineNumber) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view text = Trim(line);
    if (text.empty()) continue;
    if (text.front() == ';' || text.front() == '#') {
      if (belowKeptHeading) {
        file.keptLines.emplace_back(line);
      } else if (text == kKeptHeading) {
        belowKeptHeading = true;
      }
      continue;
    }
    SettingsProblem problem;
    problem.line = lineNumber;
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
      problem.what = What::kNoEquals;
      problem.value = std::string(text);
    } else {
      problem.key = std::string(Trim(text.substr(0, equals)));
      problem.value = std::string(Trim(text.substr(equals + 1)));
      const SettingRow* row = FindSettingRow(problem.key);
      if (!row) {
        problem.what = What::kUnknownKey;
      } else {
        const std::size_t index = static_cast<std::size_t>(row - rows.data());
        if (firstLineOf[index] != 0) {
          problem.what = What::kRepeated;
          problem.firstLine = firstLineOf[index];
        } else {
          firstLineOf[index] = lineNumber;
          unsigned value = 0;
          const ValueCheck check = row->kind == SettingKind::kYesNo
                                       ? ReadYesNo(problem.value, &value)
                                       : ReadMilliseconds(*row, problem.value, &value);
          if (check == ValueCheck::kGood) {
            row->set(file.settings, value);
            continue;
          }
          problem.what = check == ValueCheck::kNotANumber   ? What::kNotANumber
                         : check == ValueCheck::kOutOfRange ? What::kOutOfRange
                                                            : What::kNotYesNo;
        }
      }
    }
    file.keptLines.push_back("; " + std::string(line));
    file.problems.push_back(std::move(problem));
  }
  return file;
}

std::string SerialiseSettingsFile(const Settings& settings,
                                  const std::vector<std::string>& keptLines) {
  std::string out =
      "; Impostazioni di Tastiera.\r\n"
      "; La tastiera riscrive questo file ogni volta che si cambia un'impostazione nella\r\n"
      "; finestra Impostazioni (tasto ? della tastiera, poi \"Impostazioni\").\r\n"
      "; Si pu\xF2 modificare anche con il Blocco note, a tastiera chiusa: un'impostazione per\r\n"
      "; riga, nome=valore; le righe che cominciano con ; o # sono commenti. Un valore non\r\n"
      "; valido vale come spento (o no), e la tastiera lo dice all'avvio.\r\n";
  for (const SettingRow& row : Rows()) {
    out += "\r\n; ";
    out += row.label;
    out += ": ";
    out += row.explanation;
    out += "\r\n; " + SettingRangeText(row) + ".\r\n";
    out += row.key;
    out += "=";
    const unsigned value = row.get(settings);
    out += row.kind == SettingKind::kYesNo ? (value != 0 ? "si" : "no") : std::to_string(value);
    out += "\r\n";
  }
  if (!keptLines.empty()) {
    out += "\r\n";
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
          (one ? "Per questa impostazione vale il valore predefinito"
               : "Per queste impostazioni valgono i valori predefiniti") +
          " (spento, o no); le altre impostazioni del file restano come sono.\n\n" +
          (one ? "La riga resta nel file" : "Le righe restano nel file") +
          ": quando si cambia un'impostazione nella finestra Impostazioni, il file viene "
          "riscritto e " +
          (one ? "la riga viene conservata" : "le righe vengono conservate") +
          " in fondo, come commento.";
  return text;
}

}  // namespace tastiera
