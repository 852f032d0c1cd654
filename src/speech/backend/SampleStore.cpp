// The sample store: folder names and keys, the unit loader, deciphering of samples and index
// files, the index tables and their letter-block lookups.
#include <algorithm>

#include "speech/backend/Blowfish.h"
#include "speech/backend/SpeechEngine.h"
#include "speech/backend/VoiceKeys.h"

namespace tastiera::speech {

namespace {

const char* const kIndexFiles[3] = {"sillabe", "finali", "paco"};
// Missing samples come many at a time when a folder is missing: one box for all of them.
const char kMissingSample[] = "campione mancante";

// Keeps a position inside what an int32 can hold while staying far from overflow.
std::int32_t ClampPos(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -(std::int64_t(1) << 30),
                                                            std::int64_t(kBufferCells)));
}

}  // namespace

std::string SpeechEngine::FolderName(std::int32_t code) {
  std::string folder;
  switch (code) {
    case kFolderSyllable: folder = "a2"; break;
    case kFolderFinal: folder = "a3"; break;
    case kFolderNumbers: folder = "numeri"; break;
    case kFolderWordTable: folder = "a1"; break;
    case kFolderWordDb: folder = "parlun"; break;
    case kFolderSpecial: folder = "parspec"; break;
    case kFolderUser: folder = "utente"; break;
    case kFolderSymbol: folder = "car_spec"; break;
    default:
      if (code >= 7 && code <= 13) folder = "parspec" + std::to_string(code - 6);
      break;
  }
  if (code == kFolderSyllable || code == kFolderFinal || code == kFolderWordTable) {
    st_.KeyText = FolderKeyText(folder);
  }
  return folder.empty() ? folder : folder + "\\";
}

std::optional<std::string> SpeechEngine::ReadWhole(const std::string& path, std::size_t limit,
                                                   const std::string& tooBigText,
                                                   const std::string& once) {
  if (auto size = platform_.files.FileSize(path); size && *size > limit) {
    Report(tooBigText);
    return std::nullopt;
  }
  std::string error;
  auto data = platform_.files.ReadFile(path, &error);
  if (!data) {
    ReportFileProblem("NON POSSO APRIRE IL FILE " + path + (error.empty() ? "" : " (" + error + ")"),
                      once);
    return std::nullopt;
  }
  if (data->size() > limit) {
    Report(tooBigText);
    return std::nullopt;
  }
  return data;
}

std::int32_t SpeechEngine::LoadUnits(std::int32_t position, int count) {
  std::int64_t pos = position;
  count = std::clamp(count, 1, kUnitSlots);
  for (int k = 1; k <= count; ++k) {
    Pump();
    const UnitSlot slot = st_.UnitList[k];
    if (slot.name.empty()) return position;
    // Names that sort at or below a blank, or from "z" on, are no sample.
    if (slot.name <= " " || slot.name >= "z") continue;
    if (!layUnits) {
      if (onUnitLaid) onUnitLaid(slot.code, slot.name, 0);
      continue;
    }
    const std::string path = st_.SampleDir + FolderName(slot.code) + slot.name + ".PCM";
    if (slot.code == kFolderSyllable || slot.code == kFolderFinal ||
        slot.code == kFolderWordTable) {
      auto n = DecipherSample(path, st_.KeyText, ClampPos(pos));
      if (!n) return ClampPos(pos);
      if (onUnitLaid) onUnitLaid(slot.code, slot.name, *n);
      pos = pos + *n - 50;
      continue;
    }
    auto data = ReadWhole(path, kSampleFileMax,
                          "Il campione " + path + " \xE8 troppo grande (pi\xF9 di " +
                              std::to_string(kSampleFileMax) + " byte)",
                          SampleOnce(path, kMissingSample));
    if (!data) return ClampPos(pos);
    if (data->empty()) {
      // An empty recording: that word goes unspoken, the keyboard goes on.
      Report("Problema!!! non sono riuscito a leggere il campione " + path + "\r\nlughezza file=0",
             SampleOnce(path, {}));
      return ClampPos(pos);
    }
    if (pos < 0 || !st_.SampleBuffer.Write(std::size_t(pos) * 4, data->data(), data->size())) {
      Report("Testo troppo lungo: il buffer della voce \xE8 pieno.");
      return ClampPos(pos);
    }
    if (onUnitLaid) onUnitLaid(slot.code, slot.name, std::int64_t(data->size()));
    pos = ClampPos(pos + std::int64_t(data->size()));
  }
  for (int k = 1; k <= 10; ++k) st_.UnitList[k] = UnitSlot{};
  return ClampPos(pos);
}

std::optional<std::int64_t> SpeechEngine::DecipherSample(const std::string& path,
                                                         const std::string& keyText,
                                                         std::int32_t position) {
  Pump();
  const std::string key = KeyBytesFromText(keyText);
  auto data = ReadWhole(path, kSampleFileMax,
                        "Il campione " + path + " \xE8 troppo grande (pi\xF9 di " +
                            std::to_string(kSampleFileMax) + " byte)",
                        SampleOnce(path, kMissingSample));
  if (!data) return std::nullopt;
  const std::int64_t e = position == 56 ? kFirstSampleCell : st_.CipherCursor;
  std::uint8_t* dest =
      e < 0 ? nullptr : st_.SampleBuffer.Span(std::size_t(e) * 4, data->size());
  if (!dest) {
    Report("Testo troppo lungo: il buffer della voce \xE8 pieno.");
    return std::nullopt;
  }
  Cfb8Cipher cipher(reinterpret_cast<const std::uint8_t*>(key.data()), key.size());
  cipher.Decrypt(reinterpret_cast<const std::uint8_t*>(data->data()), dest, data->size());
  cipher.Burn();
  st_.CipherCursor = ClampPos(e + std::int64_t(data->size() / 4));
  Pump();
  return std::int64_t(data->size());
}

std::optional<std::string> SpeechEngine::DecipherIndexFile(const std::string& path,
                                                           const std::string& keyText) {
  const std::string key = KeyBytesFromText(keyText);
  auto data = ReadWhole(path, kCipherScratchBytes,
                        "Il file indice " + path + " \xE8 troppo grande (pi\xF9 di " +
                            std::to_string(kCipherScratchBytes) + " byte)");
  Pump();
  if (!data) return std::nullopt;
  Cfb8Cipher cipher(reinterpret_cast<const std::uint8_t*>(key.data()), key.size());
  cipher.Decrypt(reinterpret_cast<std::uint8_t*>(data->data()), data->size());
  cipher.Burn();
  Pump();
  return data;
}

IndexLoad SpeechEngine::SplitIndexLines(const std::string& text) {
  std::vector<std::string>& lines = st_.StageLines;
  lines.assign(1, std::string());
  std::size_t i = 0;
  int a = 1;
  for (;;) {
    std::string line;
    bool atEnd = false;
    while (line != "ZZZZZZZ") {
      if (i >= text.size()) {
        atEnd = true;
        break;
      }
      const char b = text[i];
      if (b == '\r') break;
      line += b;
      if (i == kSplitByteLimit) break;
      ++i;
    }
    if (line.size() > kStageLineMax) line.resize(kStageLineMax);
    lines.push_back(line);
    if (line == "ZZZZZZZ") return {a + 1, true};
    if (atEnd || a >= kStageLineSlots) return {a + 1, false};
    i += 2;
    ++a;
  }
}

void SpeechEngine::FillTable(IndexTable& table, int m, const std::string& fileName) {
  table.Clear();
  int entries = std::max(0, m - 2);
  if (entries > kTableEntries) {
    Report("Il file indice " + fileName + " ha pi\xF9 di " + std::to_string(kTableEntries) +
           " voci: sono lette le prime " + std::to_string(kTableEntries) + ".");
    entries = kTableEntries;
  }
  // One slot past the last entry stays empty: the last letter's block reaches it.
  table.names.assign(std::size_t(entries) + 2, std::string());
  table.codes.assign(std::size_t(entries) + 2, std::string());
  for (int k = 1; k <= entries && k < static_cast<int>(st_.StageLines.size()); ++k) {
    const std::string& line = st_.StageLines[std::size_t(k)];
    const std::size_t eq = line.find('=');
    // Without "=" the key is empty and the whole line is the value.
    table.names[std::size_t(k)] = eq == std::string::npos ? std::string() : line.substr(0, eq);
    std::string code = eq == std::string::npos ? line : line.substr(eq + 1);
    if (code.size() > kEntryCodeMax) code.resize(kEntryCodeMax);
    table.codes[std::size_t(k)] = code;
  }
  table.count = entries;
  // The letter index, built over entries + 1: a block starts where the first letter rises.
  const int mm = entries + 1;
  auto& li = table.LetterIndex;
  li.fill(0);
  li[1] = 1;
  unsigned char prev = 'A';
  int j = 1;
  bool overflow = false;
  for (int k = 1; k <= mm - 2; ++k) {
    const std::string& name = table.names[std::size_t(k) + 1];
    const unsigned char ch = name.empty() ? 0 : static_cast<unsigned char>(name[0]);
    if (ch > prev) {
      if (j + 1 < kLetterSlots - 1) {
        li[std::size_t(j) + 1] = k;
        ++j;
      } else {
        overflow = true;
      }
    }
    prev = ch;
  }
  li[std::size_t(j) + 1] = mm;
  if (overflow) {
    Report("Il file indice " + fileName +
           " ha chiavi che non cominciano con una lettera da A a Z: alcune non saranno trovate.");
  }
}

void SpeechEngine::LoadIndexTables() {
  std::string keyText = IndexKeyText();
  IndexTable* tables[3] = {&st_.SyllableTable, &st_.FinalTable, &st_.WordTable};
  for (int t = 0; t < 3; ++t) {
    tables[t]->Clear();
    const std::string path = st_.DataDir + kIndexFiles[t];
    auto text = DecipherIndexFile(path, keyText);
    if (!text) continue;
    const IndexLoad load = SplitIndexLines(*text);
    if (!load.terminated) {
      Report("Il file indice " + path +
             " non termina con la riga ZZZZZZZ: \xE8 danneggiato o cifrato con un'altra chiave.");
    }
    FillTable(*tables[t], load.lines, path);
    Pump();
  }
  // The deciphered lines are not kept, nor the key text.
  std::vector<std::string>().swap(st_.StageLines);
  std::fill(keyText.begin(), keyText.end(), '\0');
}

const std::string& SpeechEngine::EntryCode(int table, int k) const {
  static const std::string kEmpty;
  switch (table) {
    case kFolderSyllable: return st_.SyllableTable.Code(k);
    case kFolderFinal: return st_.FinalTable.Code(k);
    case kFolderWordTable: return st_.WordTable.Code(k);
    default: return kEmpty;
  }
}

namespace {

// Entries LetterIndex[x] + 1 .. LetterIndex[x + 1] of a table (x of 1..28): the first equal to
// key, or 0.
int FindInBlock(const IndexTable& t, int x, const std::string& key) {
  if (x < 1 || x + 1 >= kLetterSlots) return 0;
  const std::int64_t from = std::int64_t(t.LetterIndex[std::size_t(x)]) + 1;
  const std::int64_t to = std::min<std::int64_t>(t.LetterIndex[std::size_t(x) + 1],
                                                 std::int64_t(t.names.size()) - 1);
  for (std::int64_t k = std::max<std::int64_t>(from, 1); k <= to; ++k) {
    if (t.names[std::size_t(k)] == key) return int(k);
  }
  return 0;
}

}  // namespace

std::optional<std::int32_t> SpeechEngine::TableHasKey(const std::string& key) {
  if (key.size() < 2) {
    st_.LookupFound = 0;
    return std::nullopt;
  }
  const int x = static_cast<unsigned char>(key[0]) - 64;
  if (FindInBlock(st_.SyllableTable, x, key)) {
    st_.LookupFound = 1;
    return kFolderSyllable;
  }
  if (FindInBlock(st_.WordTable, x, key)) {
    st_.LookupFound = 1;
    return kFolderWordTable;
  }
  if (FindInBlock(st_.FinalTable, x, key)) {
    st_.LookupFound = 1;
    return kFolderFinal;
  }
  st_.LookupFound = 0;
  return std::nullopt;
}

// Whole-word sample table lookup of the word loop: block of the first letter, block "A" for a
// lower-case first letter, nothing for any other first character.
int WordTableEntry(const IndexTable& t, const std::string& word) {
  if (word.empty()) return 0;
  const unsigned char c = static_cast<unsigned char>(word[0]);
  int x = 0;
  if (c >= 'A' && c <= 'Z') x = c - 'A' + 1;
  if (c >= 'a' && c <= 'z') x = 1;
  return FindInBlock(t, x, word);
}

}  // namespace tastiera::speech
