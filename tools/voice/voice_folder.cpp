#include "voice_folder.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "speech/backend/Blowfish.h"
#include "speech/backend/VoiceKeys.h"

namespace fs = std::filesystem;
namespace speech = tastiera::speech;

namespace voice {

namespace {

bool ReadBytes(const fs::path& p, std::vector<uint8_t>* out) {
  std::ifstream f(p, std::ios::binary);
  if (!f) return false;
  out->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return true;
}

void Decipher(const std::string& keyText, std::vector<uint8_t>* data) {
  const std::string key = speech::KeyBytesFromText(keyText);
  speech::Cfb8Cipher cipher(reinterpret_cast<const uint8_t*>(key.data()), key.size());
  cipher.Decrypt(data->data(), data->size());
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

}  // namespace

VoiceFolder LoadVoiceFolder(const fs::path& dir) {
  VoiceFolder v;
  v.dir = dir;
  const std::pair<const char*, IndexTable*> files[] = {
      {"sillabe", &v.syllables}, {"finali", &v.endings}, {"paco", &v.wholeWords}};
  for (const auto& [name, table] : files) {
    std::vector<uint8_t> data;
    if (!ReadBytes(dir / name, &data)) {
      v.error = "cannot read " + (dir / name).string();
      return v;
    }
    Decipher(speech::IndexKeyText(), &data);
    std::vector<std::string> lines = Lines(std::string(data.begin(), data.end()));
    std::vector<std::string>& kept = v.indexLines[name];
    for (const std::string& l : lines) {
      kept.push_back(l);
      if (l == "ZZZZZZZ") break;
      size_t eq = l.find('=');
      if (eq == std::string::npos || eq == 0 || eq + 1 == l.size()) {
        v.error = std::string(name) + ": not a KEY=CODE line: " + l.substr(0, 40);
        return v;
      }
      table->Add(l.substr(0, eq), l.substr(eq + 1, 8));
    }
    if (kept.empty() || kept.back() != "ZZZZZZZ") {
      v.error = std::string(name) + ": no ZZZZZZZ line (wrong key?)";
      return v;
    }
  }
  return v;
}

std::vector<std::pair<std::string, std::string>> ReadKeyValueDb(const fs::path& p, bool* ok) {
  std::vector<std::pair<std::string, std::string>> out;
  std::vector<uint8_t> data;
  *ok = ReadBytes(p, &data);
  for (const std::string& l : Lines(std::string(data.begin(), data.end()))) {
    if (l.empty()) continue;
    size_t eq = l.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == l.size()) {
      *ok = false;
      continue;
    }
    out.emplace_back(l.substr(0, eq), l.substr(eq + 1));
  }
  return out;
}

bool ReadSample(const fs::path& dir, const std::string& folder, const std::string& name,
                std::vector<uint8_t>* bytes) {
  if (!ReadBytes(dir / folder / (name + ".PCM"), bytes)) return false;
  if (folder == "a1" || folder == "a2" || folder == "a3")
    Decipher(speech::FolderKeyText(folder), bytes);
  return true;
}

Coverage MeasureCoverage(const fs::path& wordList, const IndexTable& syllables,
                         const IndexTable& endings) {
  Coverage c;
  std::ifstream in(wordList);
  std::string w;
  while (std::getline(in, w)) {
    while (!w.empty() && (w.back() == '\r' || w.back() == ' ')) w.pop_back();
    if (w.empty()) continue;
    ++c.words;
    bool all = true;
    for (const std::string& piece : ReaderPieces(Utf8ToCp1252(w))) {
      Segmentation s = Segment(piece, syllables, endings);
      all = all && s.complete;
      c.units += s.units.size();
    }
    c.covered += all;
  }
  return c;
}

}  // namespace voice
