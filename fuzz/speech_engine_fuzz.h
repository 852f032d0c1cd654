#pragma once
// Shared by the speech fuzz targets: an engine on an in-memory program folder "C:\P\" holding
// every file the engine opens (small, valid), so that one input can replace one of them.
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>

#include "NativePlatform.h"
#include "speech/backend/Blowfish.h"
#include "speech/backend/SpeechEngine.h"
#include "speech/backend/VoiceKeys.h"

namespace tastiera::fuzzing {

inline constexpr const char* kDir = "C:\\P\\";

inline std::string Encipher(const std::string& keyText, std::string data) {
  const std::string key = speech::KeyBytesFromText(keyText);
  speech::Cfb8Cipher(reinterpret_cast<const std::uint8_t*>(key.data()), key.size())
      .Encrypt(reinterpret_cast<std::uint8_t*>(data.data()), data.size());
  return data;
}

// A small voice: a syllable and an ending per letter, a few whole words and symbols.
inline void LayFolder(tools::NativePlatform& p) {
  auto put = [&](const std::string& name, const std::string& content) {
    p.written[std::string(kDir) + name] = content;
  };
  for (const char* db : {"speciali.db", "eccz.db", "utente.db"}) put(db, "");
  for (int i = 1; i <= 7; ++i) put("spec" + std::to_string(i) + ".db", "");
  for (int i = 1; i <= 8; ++i) put("eccz" + std::to_string(i) + ".db", "");
  put("parole.db", "ALET=W1\r\nPNTPNTT=W2\r\nHMMHMA=W2\r\n");
  put("simb_spe", "#=S1\r\n@=S2\r\n");
  put("eccz2.db", "CASA\r\n");
  put("spec1.db", "CASA=W1\r\n");
  std::string syl = "A=A0\r\n", fin = "A=A0\r\n", paco = "A=A0\r\n";
  for (char c = 'A'; c <= 'Z'; ++c) {
    const std::string l(1, c);
    syl += l + "A=" + l + "A\r\n" + l + "E=" + l + "E\r\n" + l + "O'=" + l + "O\r\n";
    fin += l + "ERE=" + l + "F\r\n";
    paco += l + "ONTE=" + l + "P\r\n";
  }
  put("sillabe", Encipher(speech::IndexKeyText(), syl + "ZZZZZZZ\r\n"));
  put("finali", Encipher(speech::IndexKeyText(), fin + "ZZZZZZZ\r\n"));
  put("paco", Encipher(speech::IndexKeyText(), paco + "ZZZZZZZ\r\n"));
  put("HEAD4_16.WAV", std::string("RIFF\0\0\0\0WAVEfmt \x10\0\0\0\1\0\1\0\x44\xAC\0\0\x88\x58\1\0\2\0\x10\0data\0\0\0\0", 44));
  put("parlun\\W1.PCM", std::string(40, 'w'));
  put("parlun\\W2.PCM", std::string(8, 'p'));
  put("car_spec\\S1.PCM", std::string(12, 's'));
  put("car_spec\\S2.PCM", std::string(16, 't'));
  for (char c = 'A'; c <= 'Z'; ++c) {
    const std::string l(1, c);
    for (const char* v : {"A", "E", "O"}) {
      put("a2\\" + l + v + ".PCM", Encipher(speech::FolderKeyText("a2"), std::string(20, c)));
    }
    put("a3\\" + l + "F.PCM", Encipher(speech::FolderKeyText("a3"), std::string(24, c)));
    put("a1\\" + l + "P.PCM", Encipher(speech::FolderKeyText("a1"), std::string(28, c)));
  }
}

inline void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

}  // namespace tastiera::fuzzing
