// The word databases: loading the key=value and word-list files, lookups, exception lists.
#include "speech/backend/SpeechEngine.h"

namespace tastiera::speech {


namespace {

// The lines of a text file: ends are CR LF, LF or a lone CR; a last line without an end
// counts; an empty file is one empty line.
std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

int ParseDbText(const std::string& text, int kind, WordList& list, bool* userLimitReached) {
  int badLines = 0;
  int counted = 0;
  if (userLimitReached) *userLimitReached = false;
  for (const std::string& line : TextLines(text)) {
    if (line.empty()) continue;
    if (kind == 0) {
      const std::size_t eq = line.find('=');
      if (eq == std::string::npos || eq == 0 || eq + 1 >= line.size()) {
        ++badLines;
        continue;
      }
      list.Insert(line.substr(0, eq), line.substr(eq + 1));
    } else if (kind == 1) {
      list.Insert(line, std::string());
    } else {
      if (counted == kUserWordsMax) {
        if (userLimitReached) *userLimitReached = true;
        break;
      }
      list.Insert(line, std::string());
      ++counted;
    }
  }
  return badLines;
}

void SpeechEngine::LoadDb(WordList& list, const std::string& fileName, int kind) {
  const std::string path = st_.SampleDir + fileName;
  std::string error;
  auto text = platform_.files.ReadFile(path, &error);
  Pump();
  if (!text) {
    // Without this file the words it holds are not spoken; the keyboard goes on.
    const std::string message = "NON POSSO APRIRE IL FILE " + st_.SampleDir + fileName;
    host_->SetEditText(message);
    Report(message + (error.empty() ? "" : " (" + error + ")"));
    return;
  }
  bool limit = false;
  const int bad = ParseDbText(*text, kind, list, &limit);
  if (limit) {
    host_->SetStatus("Non si possono inserire pi\xF9 di 250 parole nel file utente.db");
  }
  if (bad > 0) {
    Report("Il file " + path + " ha " + std::to_string(bad) +
           (bad == 1 ? " riga" : " righe") +
           " senza la forma chiave=valore: " + (bad == 1 ? "\xE8 ignorata." : "sono ignorate."));
  }
}

std::optional<std::string> SpeechEngine::FindInDb(const std::string& key, const WordList& list) {
  if (const parolal* r = list.Find(key)) {
    st_.LookupFound = 1;
    return r->value;
  }
  st_.LookupFound = 0;
  return std::nullopt;
}

int SpeechEngine::ExceptionKind(const std::string& word) const {
  for (int i = 0; i < 9; ++i) {
    if (InList(word, st_.ExceptionDb[std::size_t(i)])) return i + 1;
  }
  return 0;
}

std::optional<std::string> SpeechEngine::FindInTables(const std::string& word) {
  const Flag saved = st_.LookupFound;
  const auto code = TableHasKey(word);
  st_.LookupFound = saved;
  if (code) {
    st_.NotInTables = 0;
    return word;
  }
  st_.NotInTables = 1;
  return std::nullopt;
}

bool SpeechEngine::SpecialLookup(const std::string& word, int kind) {
  const Flag saved = st_.LookupFound;
  std::optional<std::string> name;
  std::int32_t code = 0;
  if (kind == 1) {
    name = FindInDb(word, st_.SpecialDb);
    code = kFolderSpecial;
  } else if (kind >= 2 && kind <= 8) {
    name = FindInDb(word, st_.SpecDb[std::size_t(kind - 2)]);
    code = kind + 5;
  } else if (kind == 9) {
    const Flag keep = st_.LookupFound;
    const auto table = TableHasKey(word);
    st_.LookupFound = keep;
    st_.NotInTables = table ? 0 : 1;
    if (table) {
      name = word;
      code = *table;
    }
  }
  st_.LookupFound = saved;
  if (!name) return false;
  std::string n = *name;
  if (n.size() > kUnitNameMax) n.resize(kUnitNameMax);
  st_.UnitList[1] = UnitSlot{n, code};
  return true;
}

}  // namespace tastiera::speech
