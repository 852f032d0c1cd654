#pragma once
// A voice folder in the recording fake's files: the databases, the enciphered index files, the
// header template and samples, built the way the voice data build lays them out.
#include <string>
#include <utility>
#include <vector>

#include "fake/FakePlatform.h"
#include "speech/backend/Blowfish.h"
#include "speech/backend/KeyWords.h"
#include "speech/backend/VoiceKeys.h"

namespace tastiera::testing {

class VoiceFolder {
 public:
  VoiceFolder(FakePlatform& fake, std::string dir) : fake_(fake), dir_(std::move(dir)) {}

  static std::string Encipher(const std::string& keyText, std::string data) {
    const std::string key = speech::KeyBytesFromText(keyText);
    speech::Cfb8Cipher(reinterpret_cast<const std::uint8_t*>(key.data()), key.size())
        .Encrypt(reinterpret_cast<std::uint8_t*>(data.data()), data.size());
    return data;
  }

  // The canonical 44-byte header of 44.1 kHz 16-bit mono PCM.
  static std::string HeaderTemplate() {
    const unsigned char h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm',
                                 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0, 0x44, 0xAC, 0, 0, 0x88,
                                 0x58, 0x01, 0, 2, 0, 16, 0, 'd', 'a', 't', 'a', 0, 0, 0, 0};
    return std::string(reinterpret_cast<const char*>(h), 44);
  }

  // Every file the engine opens: empty databases and index files with no entry, but for the
  // keys' words, which parole.db names with a short recording each (start-up checks them);
  // the header template.
  void LayEmpty() {
    for (const char* db : {"speciali.db", "simb_spe", "eccz.db", "utente.db"}) File(db, "");
    File("parole.db", KeyWordsDb());
    for (const speech::KeyWord& k : speech::KeyWords()) Sample("parlun", k.word, "kkkk");
    for (int i = 1; i <= 7; ++i) File("spec" + std::to_string(i) + ".db", "");
    for (int i = 1; i <= 8; ++i) File("eccz" + std::to_string(i) + ".db", "");
    for (const char* idx : {"sillabe", "finali", "paco"}) Index(idx, {});
    File("HEAD4_16.WAV", HeaderTemplate());
  }

  // parole.db's lines for the keys' words ("ALET=ALET"), each naming parlun\ALET.PCM.
  static std::string KeyWordsDb() {
    std::string db;
    for (const speech::KeyWord& k : speech::KeyWords())
      db += std::string(k.word) + "=" + k.word + "\r\n";
    return db;
  }
  void File(const std::string& name, const std::string& content) {
    fake_.files[dir_ + name] = content;
  }
  // An index file from its entries (the "ZZZZZZZ" line is added), enciphered.
  void Index(const std::string& name, const std::vector<std::pair<std::string, std::string>>& e) {
    std::string text;
    for (const auto& [key, code] : e) text += key + "=" + code + "\r\n";
    text += "ZZZZZZZ\r\n";
    IndexText(name, text);
  }
  // An index file laid out as the engine needs it: the entries grouped by first letter from A
  // to Z, a filler entry ("Q" twice after the letter) for every letter that has none, and the
  // one-letter entry "A" first (a whole-key lookup never reaches the first line).
  void FullIndex(const std::string& name,
                 const std::vector<std::pair<std::string, std::string>>& entries) {
    std::vector<std::pair<std::string, std::string>> laid = {{"A", "FIRST"}};
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      bool any = letter == 'A';
      for (const auto& e : entries) {
        if (!e.first.empty() && e.first[0] == letter) {
          laid.push_back(e);
          any = true;
        }
      }
      if (!any) laid.push_back({std::string(1, letter) + "QQ", std::string("F") + letter});
    }
    Index(name, laid);
  }
  void IndexText(const std::string& name, const std::string& plain) {
    File(name, Encipher(speech::IndexKeyText(), plain));
  }
  // A sample: enciphered with its folder's key in a1, a2, a3, plain elsewhere.
  void Sample(const std::string& folder, const std::string& name, const std::string& pcm) {
    const std::string key = speech::FolderKeyText(folder);
    File(folder + "\\" + name + ".PCM", key.empty() ? pcm : Encipher(key, pcm));
  }

 private:
  FakePlatform& fake_;
  std::string dir_;
};

// A file of the voice folder or the speech engine's default.txt (not the dictionary's).
inline bool IsVoiceFolderFile(const std::string& path) {
  const std::string name = path.substr(path.find_last_of('\\') + 1);
  static const char* const kNames[] = {"HEAD4_16.WAV", "default.txt", "simb_spe", "sillabe",
                                       "finali", "paco", "BUFFER21.WAV"};
  for (const char* n : kNames) {
    if (name == n) return true;
  }
  return name.size() > 3 && name.compare(name.size() - 3, 3, ".db") == 0;
}

// Lays an empty voice folder for a program path, unless one is there.
inline void LayVoiceFolderFor(FakePlatform& fake, const std::string& programPath) {
  std::string dir = programPath;
  while (!dir.empty() && dir.back() != '\\') dir.pop_back();
  if (fake.files.count(dir + "parole.db")) return;
  VoiceFolder(fake, dir).LayEmpty();
}

}  // namespace tastiera::testing
