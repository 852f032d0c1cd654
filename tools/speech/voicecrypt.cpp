// voicecrypt: enciphers or deciphers voice files with the program's own keys (Blowfish,
// 8-bit cipher feedback, the register started from eight 0xFF bytes; see
// src/speech/backend/README.md).
//
//   voicecrypt encipher|decipher KEY IN OUT
//   voicecrypt encipher|decipher KEY --dir IN_DIR OUT_DIR
//
// KEY is "index" (the index files sillabe, finali, paco) or a sample folder "a1", "a2", "a3".
// With --dir every regular file of IN_DIR is written under the same name into OUT_DIR (made if
// missing); each file is enciphered on its own, from the register's initial state. IN and OUT
// may be the same file. Exit status 0 on success, 1 on a file error, 2 on a usage error.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "speech/backend/Blowfish.h"
#include "speech/backend/VoiceKeys.h"

namespace fs = std::filesystem;
using namespace tastiera::speech;

namespace {

int Usage() {
  std::cerr << "usage: voicecrypt encipher|decipher index|a1|a2|a3 IN OUT\n"
               "       voicecrypt encipher|decipher index|a1|a2|a3 --dir IN_DIR OUT_DIR\n";
  return 2;
}

bool Transform(bool encipher, const std::string& key, const fs::path& in, const fs::path& out) {
  std::ifstream f(in, std::ios::binary);
  if (!f) {
    std::cerr << "voicecrypt: cannot read " << in << "\n";
    return false;
  }
  std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(f)),
                                 std::istreambuf_iterator<char>());
  f.close();
  Cfb8Cipher cipher(reinterpret_cast<const std::uint8_t*>(key.data()), key.size());
  if (encipher) {
    cipher.Encrypt(data.data(), data.size());
  } else {
    cipher.Decrypt(data.data(), data.size());
  }
  // Written beside the target and renamed, so an interrupted run never leaves half a file.
  const fs::path tmp = out.string() + ".tmp";
  {
    std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
    o.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    if (!o) {
      std::cerr << "voicecrypt: cannot write " << tmp << "\n";
      return false;
    }
  }
  std::error_code ec;
  fs::rename(tmp, out, ec);
  if (ec) {
    std::cerr << "voicecrypt: cannot replace " << out << ": " << ec.message() << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() != 4 && args.size() != 5) return Usage();
  const std::string& mode = args[0];
  if (mode != "encipher" && mode != "decipher") return Usage();
  const bool encipher = mode == "encipher";
  const std::string keyName = args[1];
  std::string keyText;
  if (keyName == "index") {
    keyText = IndexKeyText();
  } else {
    keyText = FolderKeyText(keyName);
    if (keyText.empty()) return Usage();
  }
  const std::string key = KeyBytesFromText(keyText);

  if (args.size() == 4) {
    if (args[2] == "--dir") return Usage();
    return Transform(encipher, key, args[2], args[3]) ? 0 : 1;
  }
  if (args[2] != "--dir") return Usage();
  const fs::path inDir = args[3], outDir = args[4];
  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (ec) {
    std::cerr << "voicecrypt: cannot make " << outDir << ": " << ec.message() << "\n";
    return 1;
  }
  int done = 0;
  for (const auto& entry : fs::directory_iterator(inDir, ec)) {
    if (!entry.is_regular_file()) continue;
    if (!Transform(encipher, key, entry.path(), outDir / entry.path().filename())) return 1;
    ++done;
  }
  if (ec) {
    std::cerr << "voicecrypt: cannot list " << inDir << ": " << ec.message() << "\n";
    return 1;
  }
  std::cerr << "voicecrypt: " << done << " files " << mode << "ed\n";
  return 0;
}
