// voicedata: builds the voice data of the program folder, in three steps around the
// synthesiser and the resampler (make_voice.sh runs them in order):
//
//   voicedata plan WORDLIST LEXICON STAGE   the unit inventory (syllables and endings derived
//       from the word list, whole recordings from the lexicon), the databases, the plain
//       index texts, the header template, and the synthesiser's script STAGE/synth.scm
//   voicedata join STAGE                    the synthesiser's 16 kHz recordings, each trimmed
//       of the silence around it, laid one after another in STAGE/all16.raw
//   voicedata split STAGE                   the resampled STAGE/all44.raw cut back into one
//       sample file a unit (44,100 Hz, 16-bit, mono, raw) under STAGE/voice/<folder>/
//
// Everything written is Windows-1252 text with CR LF line ends, or raw little-endian PCM.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "speech/backend/VoiceFormat.h"
#include "voice_plan.h"

namespace fs = std::filesystem;
using voice::IndexTable;

namespace {

constexpr int kRateIn = 16000;
constexpr int kRateOut = static_cast<int>(tastiera::voice::kSampleRate);
// 160 samples at 16 kHz are exactly 441 at 44.1 kHz: units laid on that grid are cut back
// at exact sample positions after resampling.
constexpr int kGridIn = 160;
constexpr int kGridOut = 441;
static_assert(kGridIn * kRateOut == kGridOut * kRateIn, "the grid must hold at both rates");
// Zeros kept between units in the joined stream, so the resampler's filter never carries one
// unit's sound into the next.
constexpr int kGuardIn = 1600;
// How many endings the inventory keeps (the most frequent ones); a limit on the folder's size.
constexpr size_t kMaxEndings = 600;
constexpr int kMinEndingWords = 12;

[[noreturn]] void Fail(const std::string& msg) {
  std::cerr << "voicedata: " << msg << "\n";
  std::exit(1);
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

std::vector<std::string> SplitOn(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) Fail("cannot write " + p.string());
}

std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  if (!f) Fail("cannot read " + p.string());
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Text lines joined with CR LF, the line end every reader of the program folder expects.
std::string CrLf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// ---------------------------------------------------------------------------------------
// What each unit says.

// One recording to make: its file under the voice folder, and how it is made.
struct Recording {
  std::string folder;  // "a1", "a2", "a3", "parlun", "parspec", "car_spec", "numeri"
  std::string name;    // sample name, the file is NAME.PCM
  std::string kind;    // "text", "phones", "silence", "breath"
  std::string payload; // the text (Windows-1252), the phones, or milliseconds
};

bool IsVowel(char c) { return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U'; }

// Italian phones of the synthesiser for a letter that is sounded on its own.
std::string LetterPhones(char c, bool elided) {
  switch (c) {
    case 'B': return "b";
    case 'C': return elided ? "tS" : "k";
    case 'D': return "d";
    case 'F': return "f";
    case 'G': return elided ? "dZ" : "g";
    case 'J': return "dZ";
    case 'K': case 'Q': return "k";
    case 'L': return "l";
    case 'M': return "m";
    case 'N': return "n";
    case 'P': return "p";
    case 'R': return "r";
    case 'S': return "s";
    case 'T': return "t";
    case 'V': return "v";
    case 'W': return "u";
    case 'X': return "k s";
    case 'Y': return "i";
    case 'Z': return "ts";
    default: return "";
  }
}

// A unit with a vowel is read as text, respelled so that the synthesiser reads it as a
// syllable (it spells unknown letter groups out by their names): a vowel with an apostrophe is
// the stressed, accented vowel; foreign letters become their Italian sounds.
std::string SyllableText(const std::string& u) {
  std::string t;
  for (size_t k = 0; k < u.size(); ++k) {
    char c = u[k];
    char next = k + 1 < u.size() ? u[k + 1] : 0;
    if (IsVowel(c) && next == '\'') {
      static const std::map<char, char> kAcc = {{'A', '\xE0'}, {'E', '\xE8'}, {'I', '\xEC'},
                                                {'O', '\xF2'}, {'U', '\xF9'}};
      t += kAcc.at(c);
      ++k;
      continue;
    }
    switch (c) {
      case 'H':
        if (k > 0 && (u[k - 1] == 'C' || u[k - 1] == 'G')) t += 'h';
        break;
      case 'K': t += (next == 'E' || next == 'I') ? "ch" : "c"; break;
      case 'W': t += 'u'; break;
      case 'Y': case 'J': t += 'i'; break;
      case 'X': t += "cs"; break;
      case '\'': break;
      default: t += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
  }
  // A lone accented vowel is read as the plain one (a vowel alone is stressed anyway, and the
  // synthesiser fails on a lone "\xE8").
  if (t.size() == 1) {
    static const std::string kAccented = "\xE0\xE8\xEC\xF2\xF9", kPlain = "aeiou";
    size_t at = kAccented.find(t[0]);
    if (at != std::string::npos) t = kPlain.substr(at, 1);
  }
  return t;
}

Recording UnitRecording(const std::string& folder, const std::string& name,
                        const std::string& unit) {
  bool vowel = std::any_of(unit.begin(), unit.end(), IsVowel);
  if (vowel) return {folder, name, "text", SyllableText(unit)};
  // c' and g' come before a vowel (c'era, c'è): the voice has no diphone that ends their
  // sound alone, so they are said with the i that spells them.
  if (unit == "C'" || unit == "G'") return {folder, name, "text", unit == "C'" ? "ci" : "gi"};
  bool elided = unit.find('\'') != std::string::npos;
  std::string phones;
  for (char c : unit) {
    std::string p = LetterPhones(c, elided);
    if (!p.empty()) phones += (phones.empty() ? "" : " ") + p;
  }
  // A lone stop between vowels (the first of a double consonant, tutto, acqua) is its
  // closure: a short silence. An h alone is silent.
  bool stop = unit.size() == 1 && std::string("BCDGKPQT").find(unit[0]) != std::string::npos;
  if (phones.empty() || (!elided && stop)) return {folder, name, "silence", stop ? "55" : "15"};
  return {folder, name, "phones", phones};
}

// ---------------------------------------------------------------------------------------
// plan

struct LexLine {
  std::string folder, name, say;
  std::vector<std::string> keys;
};

std::vector<LexLine> ReadLexicon(const fs::path& p) {
  std::vector<LexLine> out;
  std::istringstream in(ReadFile(p));
  std::string line;
  int no = 0;
  while (std::getline(in, line)) {
    ++no;
    std::string t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    std::vector<std::string> f = SplitOn(t, '|');
    if (f.size() != 4) Fail(p.string() + ":" + std::to_string(no) + ": expected 4 fields");
    LexLine l;
    l.folder = Trim(f[0]);
    l.name = voice::Utf8ToCp1252(Trim(f[1]));
    l.say = voice::Utf8ToCp1252(Trim(f[3]));
    std::istringstream ks(Trim(f[2]));
    std::string k;
    while (ks >> k) {
      if (k.size() > 2 && k.compare(0, 2, "U+") == 0) {
        k = std::string(1, static_cast<char>(std::stoi(k.substr(2), nullptr, 16)));
      } else {
        k = voice::Utf8ToCp1252(k);
      }
      l.keys.push_back(k);
    }
    size_t maxName = l.folder == "paco" ? 8 : 9;
    if (l.name.empty() || l.name.size() > maxName)
      Fail(p.string() + ":" + std::to_string(no) + ": sample name must have 1 to " +
           std::to_string(maxName) + " characters");
    for (const std::string& key : l.keys)
      if (key.size() > 17) Fail(p.string() + ":" + std::to_string(no) + ": key over 17");
    out.push_back(l);
  }
  return out;
}

Recording LexRecording(const std::string& folder, const LexLine& l) {
  std::istringstream s(l.say);
  std::string head;
  s >> head;
  std::string rest;
  std::getline(s, rest);
  rest = Trim(rest);
  if (head == "@silence") return {folder, l.name, "silence", rest};
  if (head == "@breath") return {folder, l.name, "breath", rest};
  if (head == "@phones") return {folder, l.name, "phones", rest};
  if (head == "@letter") return {folder, l.name, "letter", rest};
  return {folder, l.name, "text", l.say};
}

// Index text: entries grouped by first letter, letters rising from A, every letter A..Z
// present (the engine's letter index counts blocks, so a missing letter would shift every
// later block), the first line a placeholder (one lookup of the engine starts after line 1),
// and the closing "ZZZZZZZ" line. Placeholders carry "~", which never reaches the engine
// inside a word, and name a real sample.
std::string IndexText(const IndexTable& t, const std::string& placeholderCode) {
  std::map<char, std::vector<std::string>> byLetter;
  for (const auto& [key, code] : t.entries) {
    if (key.empty() || key[0] < 'A' || key[0] > 'Z') Fail("index key not led by a letter: " + key);
    byLetter[key[0]].push_back(key + "=" + code);
  }
  std::vector<std::string> lines;
  for (char c = 'A'; c <= 'Z'; ++c) {
    if (c == 'A' || byLetter[c].empty()) lines.push_back(std::string(1, c) + "~=" + placeholderCode);
    std::vector<std::string>& block = byLetter[c];
    std::sort(block.begin(), block.end());
    lines.insert(lines.end(), block.begin(), block.end());
  }
  lines.push_back("ZZZZZZZ");
  if (lines.size() - 1 > 29997) Fail("index with more than 29,997 entries");
  return CrLf(lines);
}

// A letter's name as a person spelling says it. The synthesiser times a lone "a", "e" or "bi"
// like the unstressed article, conjunction or syllable (85 to 140 ms), too short to be heard
// as a letter; a stressed vowel that ends a word of the name ("bì", "cì", "doppia vù") is
// stretched to at least kLetterVowelSeconds, the rest of the timing stays the synthesiser's.
// The utterance is synthesised module by module so that the stretch is in place before the
// pitch targets and the waveform are made from the timing.
//
// Debian's festival 2.5 crashes in the waveform synthesis of this voice when such a held vowel
// ends between about 0.62 and 0.63 s into the utterance ("cì" held 0.22 s, "pì" 0.25 s, "vù"
// 0.28 s: every consonant-vowel name has one such length); a vowel that would end near there
// starts 40 ms later, after a longer leading silence, which the join trims away.
constexpr double kLetterVowelSeconds = 0.22;
// clang-format off
const std::string kLetterScheme =
    "(define (final-stressed-vowel s)\n"
    "  (let ((syl (item.relation.parent s 'SylStructure)))\n"
    "    (and syl (string-equal (item.feat s \"ph_vc\") \"+\")\n"
    "         (string-equal (item.feat syl \"stress\") \"1\")\n"
    "         (not (item.next (item.relation s 'SylStructure)))\n"
    "         (not (item.next (item.relation syl 'SylStructure))))))\n"
    "(define (hold-final-stress u minv)\n"
    "  (let ((dur 0) (risky nil))\n"
    "    (mapcar (lambda (s)\n"
    "              (set! dur (item.feat s \"segment_duration\"))\n"
    "              (if (and (final-stressed-vowel s) (< dur minv))\n"
    "                  (item.set_feat s \"dur_stretch\" (/ minv dur))))\n"
    "            (utt.relation.items u 'Segment))\n"
    "    (Duration u)\n"
    "    (mapcar (lambda (s)\n"
    "              (if (and (final-stressed-vowel s)\n"
    "                       (> (item.feat s \"end\") 0.61) (< (item.feat s \"end\") 0.64))\n"
    "                  (set! risky t)))\n"
    "            (utt.relation.items u 'Segment))\n"
    "    (if risky\n"
    "        (mapcar (lambda (s) (item.set_feat s \"end\" (+ (item.feat s \"end\") 0.04)))\n"
    "                (utt.relation.items u 'Segment)))\n"
    "    u))\n"
    "(define (tl f s)\n"
    "  (let ((u (eval (list 'Utterance 'Text s))))\n"
    "    (Initialize u) (Text u) (Token_POS u) (Token u) (POS u) (Phrasify u) (Word u)\n"
    "    (Pauses u) (Intonation u) (PostLex u) (Duration u)\n"
    "    (hold-final-stress u " + std::to_string(kLetterVowelSeconds) + ")\n"
    "    (Int_Targets u) (Wave_Synth u)\n"
    "    (utt.save.wave u f 'riff)))\n";
// clang-format on

std::string SchemeString(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string CanonicalHeader() {
  // 44-byte PCM header, 44,100 Hz, 16-bit, mono, for an empty data chunk; the engine writes
  // the sizes and the rate for each utterance.
  std::string h;
  auto put32 = [&](uint32_t v) {
    for (int k = 0; k < 4; ++k) h += static_cast<char>((v >> (8 * k)) & 0xFF);
  };
  auto put16 = [&](uint16_t v) {
    h += static_cast<char>(v & 0xFF);
    h += static_cast<char>(v >> 8);
  };
  h += "RIFF";
  put32(36);
  h += "WAVEfmt ";
  put32(16);
  put16(1);  // PCM
  put16(tastiera::voice::kChannels);
  put32(kRateOut);
  put32(kRateOut * tastiera::voice::kBlockAlign);
  put16(tastiera::voice::kBlockAlign);
  put16(tastiera::voice::kBitsPerSample);
  h += "data";
  put32(0);
  return h;
}

int Plan(const fs::path& wordList, const fs::path& lexicon, const fs::path& stage) {
  // 1. The pieces the engine meets for every word of the list.
  std::vector<std::string> pieces;
  size_t words = 0;
  {
    std::istringstream in(ReadFile(wordList));
    std::string w;
    while (std::getline(in, w)) {
      w = Trim(w);
      if (w.empty()) continue;
      ++words;
      for (const std::string& p : voice::ReaderPieces(voice::Utf8ToCp1252(w))) pieces.push_back(p);
    }
  }
  if (words == 0) Fail("empty word list " + wordList.string());

  // 2. Syllables: every unit of the syllabified pieces, and every letter alone (so that
  // a word always cuts, whatever the longest match meets).
  IndexTable syllables;
  std::set<std::string> unitSet;
  for (const std::string& p : pieces)
    for (const std::string& u : voice::SyllableUnits(p))
      if (!u.empty() && u[0] >= 'A' && u[0] <= 'Z') unitSet.insert(u);
  for (char c = 'A'; c <= 'Z'; ++c) {
    unitSet.insert(std::string(1, c));
    unitSet.insert(std::string(1, c) + "'");
  }
  std::vector<Recording> recs;
  int serial = 0;
  char code[16];
  for (const std::string& u : unitSet) {
    std::snprintf(code, sizeof code, "S%04d", ++serial);
    syllables.Add(u, code);
    recs.push_back(UnitRecording("a2", code, u));
  }

  // 3. Endings: the last two to four units of the pieces as the engine cuts them, the most
  // frequent first.
  IndexTable none;
  std::map<std::string, int> endingCount;
  for (const std::string& p : pieces) {
    voice::Segmentation s = voice::Segment(p, syllables, none);
    if (!s.complete) continue;
    std::string suffix;
    for (size_t m = 1; m <= 4 && m <= s.units.size(); ++m) {
      const std::string& first = s.units[s.units.size() - m].key;
      suffix = first + suffix;
      // An ending starts with a syllable: the synthesiser reads a lone consonant at the start
      // of a text by the letter's name.
      if (m >= 2 && std::any_of(first.begin(), first.end(), IsVowel)) ++endingCount[suffix];
    }
  }
  std::vector<std::pair<int, std::string>> ranked;
  for (const auto& [e, n] : endingCount)
    if (n >= kMinEndingWords) ranked.emplace_back(-n, e);
  std::sort(ranked.begin(), ranked.end());
  if (ranked.size() > kMaxEndings) ranked.resize(kMaxEndings);
  IndexTable endings;
  serial = 0;
  for (const auto& [negCount, e] : ranked) {
    std::snprintf(code, sizeof code, "F%04d", ++serial);
    endings.Add(e, code);
    recs.push_back({"a3", code, "text", SyllableText(e)});
  }
  // The placeholder lines of the ending and whole-word indexes name a silence.
  recs.push_back({"a3", "F0000", "silence", "20"});

  // 4. The lexicon: databases, whole words, symbols.
  std::vector<LexLine> lex = ReadLexicon(lexicon);
  IndexTable wholeWords;
  std::vector<std::string> parole, speciali, eccz, simb;
  std::set<std::string> dbKeys;
  for (const LexLine& l : lex) {
    std::string folder = l.folder == "paco" ? "a1" : l.folder;
    if (folder != "a1" && folder != "parlun" && folder != "parspec" && folder != "car_spec" &&
        folder != "numeri")
      Fail("unknown folder " + l.folder);
    recs.push_back(LexRecording(folder, l));
    for (const std::string& k : l.keys) {
      if (folder == "a1") {
        if (dbKeys.count(k)) Fail("whole word " + k + " is also a database word");
        wholeWords.Add(k, l.name);
      } else if (folder == "parlun") {
        if (!dbKeys.insert(k).second) Fail("database word twice: " + k);
        parole.push_back(k + "=" + l.name);
      } else if (folder == "parspec") {
        speciali.push_back(k + "=" + l.name);
        eccz.push_back(k);
      } else if (folder == "car_spec") {
        simb.push_back(k + "=" + l.name);
      }
    }
  }
  recs.push_back({"a1", "P0000", "silence", "20"});

  // 5. Coverage of the word list by the engine's cut, with the endings.
  size_t covered = 0, unitsTotal = 0;
  {
    std::istringstream in(ReadFile(wordList));
    std::string w;
    while (std::getline(in, w)) {
      w = Trim(w);
      if (w.empty()) continue;
      bool ok = true;
      for (const std::string& p : voice::ReaderPieces(voice::Utf8ToCp1252(w))) {
        if (wholeWords.Find(p) || dbKeys.count(p)) {
          ++unitsTotal;
          continue;
        }
        voice::Segmentation s = voice::Segment(p, syllables, endings);
        ok = ok && s.complete;
        unitsTotal += s.units.size();
      }
      covered += ok;
    }
  }

  // 6. Write the plan.
  fs::create_directories(stage);
  const fs::path db = stage / "db";
  fs::remove_all(db);
  fs::create_directories(db);
  WriteFile(db / "parole.db", CrLf(parole));
  WriteFile(db / "speciali.db", CrLf(speciali));
  WriteFile(db / "eccz.db", CrLf(eccz));
  WriteFile(db / "simb_spe", CrLf(simb));
  for (int k = 1; k <= 7; ++k) WriteFile(db / ("spec" + std::to_string(k) + ".db"), "");
  for (int k = 1; k <= 8; ++k) WriteFile(db / ("eccz" + std::to_string(k) + ".db"), "");
  WriteFile(db / "HEAD4_16.WAV", CanonicalHeader());
  const fs::path idx = stage / "index";
  fs::remove_all(idx);
  WriteFile(idx / "sillabe", IndexText(syllables, "S0001"));
  WriteFile(idx / "finali", IndexText(endings, "F0000"));
  WriteFile(idx / "paco", IndexText(wholeWords, "P0000"));

  std::set<std::string> files;
  for (const Recording& r : recs)
    if (!files.insert(r.folder + "/" + r.name).second)
      Fail("two recordings share the sample " + r.folder + "/" + r.name);

  std::string manifest, scm;
  scm += ";; Written by voicedata plan: every recording the voice needs, in one run.\n";
  // The female Italian diphone voice (festvox-italp16k); pc_diphone is the male one.
  scm += "(voice_lp_diphone)\n";
  scm += "(define (tt f s) (utt.save.wave (SynthText s) f 'riff))\n";
  scm += "(define (tp f p) (let ((u (eval (list 'Utterance 'Phones p)))) (utt.synth u)"
         " (utt.save.wave u f 'riff)))\n";
  scm += kLetterScheme;
  fs::create_directories(stage / "wav16");
  int id = 0;
  for (const Recording& r : recs) {
    ++id;
    manifest += std::to_string(id) + "\t" + r.folder + "\t" + r.name + "\t" + r.kind + "\t" +
                r.payload + "\n";
    std::string wav = (stage / "wav16" / (std::to_string(id) + ".wav")).string();
    if (r.kind == "text") scm += "(tt " + SchemeString(wav) + " " + SchemeString(r.payload) + ")\n";
    if (r.kind == "letter")
      scm += "(tl " + SchemeString(wav) + " " + SchemeString(r.payload) + ")\n";
    if (r.kind == "phones") scm += "(tp " + SchemeString(wav) + " '(# " + r.payload + " #))\n";
  }
  WriteFile(stage / "manifest.tsv", manifest);
  WriteFile(stage / "synth.scm", scm);

  std::ostringstream rep;
  rep << "words " << words << "\ncovered " << covered << "\nsyllables " << syllables.entries.size()
      << "\nendings " << endings.entries.size() << "\nwhole_words " << wholeWords.entries.size()
      << "\nunits_per_word " << static_cast<double>(unitsTotal) / words << "\n";
  WriteFile(stage / "coverage.txt", rep.str());
  std::cout << rep.str();
  return 0;
}

// ---------------------------------------------------------------------------------------
// join and split

struct ManifestRow {
  int id;
  Recording rec;
};

std::vector<ManifestRow> ReadManifest(const fs::path& stage) {
  std::vector<ManifestRow> rows;
  std::istringstream in(ReadFile(stage / "manifest.tsv"));
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> f = SplitOn(line, '\t');
    if (f.size() != 5) Fail("bad manifest line: " + line);
    rows.push_back({std::stoi(f[0]), {f[1], f[2], f[3], f[4]}});
  }
  return rows;
}

std::vector<int16_t> ReadWav16(const fs::path& p) {
  std::string b = ReadFile(p);
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
    Fail("not a WAV file: " + p.string());
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    uint32_t len = static_cast<uint8_t>(b[pos + 4]) | static_cast<uint8_t>(b[pos + 5]) << 8 |
                   static_cast<uint8_t>(b[pos + 6]) << 16 |
                   static_cast<uint32_t>(static_cast<uint8_t>(b[pos + 7])) << 24;
    if (b.compare(pos, 4, "data") == 0) {
      size_t n = std::min<size_t>(len, b.size() - pos - 8) / 2;
      std::vector<int16_t> s(n);
      for (size_t k = 0; k < n; ++k)
        s[k] = static_cast<int16_t>(static_cast<uint8_t>(b[pos + 8 + 2 * k]) |
                                    static_cast<uint8_t>(b[pos + 9 + 2 * k]) << 8);
      return s;
    }
    pos += 8 + len + (len & 1);
  }
  Fail("no data in " + p.string());
}

// The sounding part of a recording, in 5 ms frames. It begins 20 ms before the first frame
// within 32 dB of the loudest one: soft fricative onsets (s, f) stay whole, while the silent
// closure the synthesiser puts before an initial stop (up to 150 ms) shrinks to a natural one,
// so that syllables laid one after another do not stutter. It ends 10 ms after the last frame
// within 40 dB of the loudest, so that endings fade out whole. Frames at the noise floor never
// count.
//
// The synthesiser now and then leaves a lone burst of noise in the silence around the speech
// (one or two frames, louder than the speech at times, a different one at each run); it would
// end a recording with a long silence and a click. A sound of at most 3 frames with at least
// 75 ms below the end threshold on both sides (or the recording's edge) is no part of it: no
// phone of the voice is that short and that far from the others (the release of a final stop
// follows its closure more closely).
std::pair<size_t, size_t> SoundingSpan(const std::vector<int16_t>& s, int frame) {
  constexpr size_t kBurstFrames = 3, kQuietFrames = 15;
  size_t frames = s.size() / frame;
  std::vector<double> rms(frames);
  for (size_t f = 0; f < frames; ++f) {
    double sum = 0;
    for (int k = 0; k < frame; ++k) sum += double(s[f * frame + k]) * s[f * frame + k];
    rms[f] = std::sqrt(sum / frame);
  }
  auto loudest = [&] { return rms.empty() ? 0.0 : *std::max_element(rms.begin(), rms.end()); };
  const double quietBelow = std::max(loudest() * 0.01, 30.0);
  auto quiet = [&](size_t from, size_t to) {
    for (size_t q = from; q < to; ++q)
      if (rms[q] >= quietBelow) return false;
    return true;
  };
  std::vector<std::pair<size_t, size_t>> lone;
  for (size_t f = 0; f < frames;) {
    if (rms[f] < quietBelow) {
      ++f;
      continue;
    }
    size_t end = f;
    while (end < frames && rms[end] >= quietBelow) ++end;
    if (end - f <= kBurstFrames && quiet(f >= kQuietFrames ? f - kQuietFrames : 0, f) &&
        quiet(end, std::min(frames, end + kQuietFrames)))
      lone.emplace_back(f, end);
    f = end;
  }
  for (const auto& [from, to] : lone)
    std::fill(rms.begin() + std::ptrdiff_t(from), rms.begin() + std::ptrdiff_t(to), 0.0);
  const double top = loudest();
  const double onset = std::max(top * 0.025, 30.0), tail = std::max(top * 0.01, 30.0);
  size_t a = 0, b = frames;
  while (a < frames && rms[a] < onset) ++a;
  while (b > a && rms[b - 1] < tail) --b;
  if (a >= b) return {0, 0};
  a = a >= 4 ? a - 4 : 0;
  b = std::min(frames, b + 2);
  return {a * frame, b * frame};
}

void PutLe16(std::string& out, int16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((static_cast<uint16_t>(v) >> 8) & 0xFF);
}

int Join(const fs::path& stage) {
  std::vector<ManifestRow> rows = ReadManifest(stage);
  std::string all, layout;
  size_t at = 0;  // samples written
  auto pad = [&](size_t n) {
    all.append(2 * n, '\0');
    at += n;
  };
  for (const ManifestRow& r : rows) {
    if (r.rec.kind != "text" && r.rec.kind != "phones" && r.rec.kind != "letter") continue;
    std::vector<int16_t> s = ReadWav16(stage / "wav16" / (std::to_string(r.id) + ".wav"));
    auto [a, b] = SoundingSpan(s, kRateIn / 200);
    if (a == b) Fail("silent recording for " + r.rec.folder + "/" + r.rec.name);
    pad(kGuardIn + (kGridIn - (at + kGuardIn) % kGridIn) % kGridIn);
    layout += std::to_string(r.id) + "\t" + std::to_string(at) + "\t" + std::to_string(b - a) + "\n";
    for (size_t k = a; k < b; ++k) PutLe16(all, s[k]);
    at += b - a;
  }
  pad(kGuardIn);
  WriteFile(stage / "all16.raw", all);
  WriteFile(stage / "layout.tsv", layout);
  return 0;
}

// A soft breath: white noise through a gentle low-pass, rising and falling, at about -38 dB.
std::vector<int16_t> Breath(int ms) {
  size_t n = static_cast<size_t>(kRateOut) * ms / 1000;
  std::mt19937 rng(1234);
  std::normal_distribution<double> g(0, 1);
  std::vector<int16_t> s(n);
  double lp = 0;
  for (size_t k = 0; k < n; ++k) {
    lp += 0.15 * (g(rng) - lp);
    double env = std::sin(M_PI * double(k) / double(n));
    s[k] = static_cast<int16_t>(std::lround(lp * env * 900));
  }
  return s;
}

int Split(const fs::path& stage) {
  std::vector<ManifestRow> rows = ReadManifest(stage);
  std::map<int, std::pair<size_t, size_t>> layout;
  {
    std::istringstream in(ReadFile(stage / "layout.tsv"));
    int id;
    size_t start, len;
    while (in >> id >> start >> len) layout[id] = {start, len};
  }
  std::string raw = ReadFile(stage / "all44.raw");
  const size_t total = raw.size() / 2;
  auto sampleAt = [&](size_t k) {
    return static_cast<int16_t>(static_cast<uint8_t>(raw[2 * k]) |
                                static_cast<uint8_t>(raw[2 * k + 1]) << 8);
  };
  const fs::path out = stage / "voice";
  fs::remove_all(out);
  for (const char* d : {"a1", "a2", "a3", "numeri", "parlun", "parspec", "parspec1", "parspec2",
                        "parspec3", "parspec4", "parspec5", "parspec6", "parspec7", "car_spec"})
    fs::create_directories(out / d);
  for (const ManifestRow& r : rows) {
    std::vector<int16_t> s;
    const std::string& k = r.rec.kind;
    if (k == "silence") {
      s.assign(static_cast<size_t>(kRateOut) * std::stoi(r.rec.payload) / 1000, 0);
    } else if (k == "breath") {
      s = Breath(std::stoi(r.rec.payload));
    } else {
      auto it = layout.find(r.id);
      if (it == layout.end()) Fail("no recording laid for " + r.rec.name);
      size_t start = it->second.first / kGridIn * kGridOut;
      size_t len = (it->second.second * kGridOut + kGridIn - 1) / kGridIn;
      if (start + len > total) Fail("resampled stream too short");
      for (size_t j = 0; j < len; ++j) s.push_back(sampleAt(start + j));
      // Fades of 3 ms in and 6 ms out, so that units meet without clicks.
      size_t fin = std::min<size_t>(s.size() / 4, kRateOut * 3 / 1000);
      size_t fout = std::min<size_t>(s.size() / 4, kRateOut * 6 / 1000);
      for (size_t j = 0; j < fin; ++j) s[j] = static_cast<int16_t>(s[j] * double(j) / fin);
      for (size_t j = 0; j < fout; ++j) {
        size_t q = s.size() - 1 - j;
        s[q] = static_cast<int16_t>(s[q] * double(j) / fout);
      }
    }
    // Whole cells of 4 bytes: the engine lays deciphered samples one after another by cells.
    if (s.size() % 2) s.push_back(0);
    if (s.empty()) s.assign(2, 0);
    std::string bytes;
    bytes.reserve(2 * s.size());
    for (int16_t v : s) PutLe16(bytes, v);
    WriteFile(out / r.rec.folder / (r.rec.name + ".PCM"), bytes);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> a(argv + 1, argv + argc);
  if (a.size() == 4 && a[0] == "plan") return Plan(a[1], a[2], a[3]);
  if (a.size() == 2 && a[0] == "join") return Join(a[1]);
  if (a.size() == 2 && a[0] == "split") return Split(a[1]);
  // The rates of the resampling between join and split, for the script that runs it.
  if (a.size() == 1 && a[0] == "rates") {
    std::cout << kRateIn << " " << kRateOut << "\n";
    return 0;
  }
  std::cerr << "usage: voicedata plan WORDLIST LEXICON STAGE | join STAGE | split STAGE | rates\n";
  return 2;
}
