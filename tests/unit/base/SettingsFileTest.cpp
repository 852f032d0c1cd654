// impostazioni.ini: what any text makes of the settings, which lines the message names, the
// steps of "+" and "-", and that what the program writes reads back the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Settings.h"

namespace tastiera::testing {
namespace {

using What = SettingsProblem::What;

forms::PointerOptions Options(unsigned hold, unsigned ignore, bool lift, unsigned dwell, bool repeat) {
  forms::PointerOptions o;
  o.holdMs = hold;
  o.ignoreRepeatsMs = ignore;
  o.keyAtLift = lift;
  o.dwellMs = dwell;
  o.dwellRepeat = repeat;
  return o;
}

std::string Describe(const forms::PointerOptions& o) {
  return "hold " + std::to_string(o.holdMs) + ", ignore " + std::to_string(o.ignoreRepeatsMs) +
         ", lift " + std::to_string(o.keyAtLift) + ", dwell " + std::to_string(o.dwellMs) +
         ", repeat " + std::to_string(o.dwellRepeat);
}

forms::ScanOptions Scan(bool on, bool two, unsigned ms, unsigned choose, unsigned step) {
  forms::ScanOptions o;
  o.on = on;
  o.twoSwitches = two;
  o.stepMs = ms;
  o.chooseVk = choose;
  o.stepVk = step;
  return o;
}

std::string Describe(const forms::ScanOptions& o) {
  return "on " + std::to_string(o.on) + ", two " + std::to_string(o.twoSwitches) + ", step " +
         std::to_string(o.stepMs) + " ms, choose " + std::to_string(o.chooseVk) + ", step key " +
         std::to_string(o.stepVk);
}

constexpr unsigned kSpace = 0x20, kEnter = 0x0D, kF1 = 0x70, kF2 = 0x71, kF3 = 0x72, kF5 = 0x74,
                   kF12 = 0x7B;

struct Named {
  What what;
  std::string key;
  bool operator==(const Named& o) const { return what == o.what && key == o.key; }
};
std::ostream& operator<<(std::ostream& out, const Named& n) {
  return out << static_cast<int>(n.what) << ":" << n.key;
}

const std::string kGood =
    "tenuta_ms=500\r\nignora_ripetizioni_ms=300\r\ntasto_al_rilascio=si\r\nsosta_ms=1200\r\n"
    "sosta_ripeti=no\r\n";

TEST(SettingsFile, EveryKindOfTextGivesTheGoodValuesAndNamesTheBadLines) {
  const struct {
    const char* name;
    std::string text;
    forms::PointerOptions expected;
    std::vector<Named> problems;
  } cases[] = {
      {"empty", "", {}, {}},
      {"only blanks and comments", "\r\n  \r\n; tenuta_ms=500\r\n# sosta_ms=800\r\n\t\r\n", {}, {}},
      {"all good, CR LF", kGood, Options(500, 300, true, 1200, false), {}},
      {"LF, blanks around, any case, ms, Notepad's UTF-8 mark",
       "\xEF\xBB\xBF  Tenuta_MS =  700 ms \nSOSTA_MS=300MS\nsosta_ripeti = S\xC3\xAC\n",
       Options(700, 0, false, 300, true),
       {}},
      {"no final line end", "sosta_ms=5000", Options(0, 0, false, 5000, false), {}},
      {"yes and no as written by hand",
       "tasto_al_rilascio=S\xEC\r\nsosta_ripeti=1\r\n",
       Options(0, 0, true, 0, true),
       {}},
      {"zero is off, the bounds are in range",
       "tenuta_ms=0\nignora_ripetizioni_ms=2000\nsosta_ms=300\n",
       Options(0, 2000, false, 300, false),
       {}},
      {"not a number; the other values stay",
       "tenuta_ms=abc\nignora_ripetizioni_ms=1.5\nsosta_ms=800\nsosta_ripeti=\n",
       Options(0, 0, false, 800, false),
       {{What::kNotANumber, "tenuta_ms"},
        {What::kNotANumber, "ignora_ripetizioni_ms"},
        {What::kNotYesNo, "sosta_ripeti"}}},
      {"a negative time and an empty one",
       "tenuta_ms=-5\nsosta_ms=\n",
       {},
       {{What::kNotANumber, "tenuta_ms"}, {What::kNotANumber, "sosta_ms"}}},
      {"out of range, below and above, and far above",
       "tenuta_ms=50\nignora_ripetizioni_ms=2100\nsosta_ms=99999999999999999999\n"
       "tasto_al_rilascio=si\n",
       Options(0, 0, true, 0, false),
       {{What::kOutOfRange, "tenuta_ms"},
        {What::kOutOfRange, "ignora_ripetizioni_ms"},
        {What::kOutOfRange, "sosta_ms"}}},
      {"not yes or no",
       "tasto_al_rilascio=forse\nsosta_ripeti=2\n",
       {},
       {{What::kNotYesNo, "tasto_al_rilascio"}, {What::kNotYesNo, "sosta_ripeti"}}},
      {"unknown key",
       "colore=rosso\r\ntenuta_ms=200\r\n",
       Options(200, 0, false, 0, false),
       {{What::kUnknownKey, "colore"}}},
      {"a line without =",
       "tenuta_ms 200\r\nsosta_ms=400\r\n",
       Options(0, 0, false, 400, false),
       {{What::kNoEquals, ""}}},
      {"the first line of a key decides",
       "tenuta_ms=200\ntenuta_ms=400\nsosta_ms=x\nsosta_ms=900\n",
       Options(200, 0, false, 0, false),
       {{What::kRepeated, "tenuta_ms"},
        {What::kNotANumber, "sosta_ms"},
        {What::kRepeated, "sosta_ms"}}},
      {"binary junk around a good line",
       std::string("\x00\x01\xFF\xFE=\x80\n\x00\x00\x00\ntenuta_ms=200\n\x1A", 26),
       Options(200, 0, false, 0, false),
       {{What::kUnknownKey, std::string("\x00\x01\xFF\xFE", 4)},
        {What::kNoEquals, ""},
        {What::kNoEquals, ""}}},
      {"a lone CR does not end a line",
       "tenuta_ms=200\rsosta_ms=400\n",
       {},
       {{What::kNotANumber, "tenuta_ms"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SettingsFile file = ParseSettingsFile(c.text);
    EXPECT_EQ(file.settings.pointer, c.expected) << Describe(file.settings.pointer);
    std::vector<Named> named;
    for (const SettingsProblem& p : file.problems) named.push_back({p.what, p.key});
    EXPECT_EQ(named, c.problems);
    EXPECT_EQ(file.keptLines.size(), c.problems.size()) << "every bad line is kept";
  }
}

TEST(SettingsFile, ScanningSettingsReadTheirWordsInAnyCaseAndNameTheBadOnes) {
  const forms::ScanOptions defaults;
  const struct {
    const char* name;
    std::string text;
    forms::ScanOptions expected;
    std::vector<Named> problems;
  } cases[] = {
      {"none given", "tenuta_ms=300\r\n", defaults, {}},
      {"all good",
       "scansione=si\r\nscansione_interruttori=due\r\nscansione_ms=1500\r\ntasto_scelta=f5\r\n"
       "tasto_avanza=f12\r\n",
       Scan(true, true, 1500, kF5, kF12),
       {}},
      {"any case, blanks around, ms, UTF-8 s\xEC",
       "SCANSIONE = S\xC3\xAC\nScansione_Interruttori= UNO \nscansione_ms=300 MS\n"
       "Tasto_Scelta=Invio\ntasto_avanza =\tSPAZIO\n",
       Scan(true, false, 300, kEnter, kSpace),
       {}},
      {"the bounds of the time",
       "scansione_ms=5000\n",
       Scan(false, false, 5000, kSpace, kEnter),
       {}},
      {"a time is never off, and its first line decides",
       "scansione_ms=0\nscansione_ms=200\n",
       defaults,
       {{What::kOutOfRange, "scansione_ms"}, {What::kRepeated, "scansione_ms"}}},
      {"above the range; the other values stay",
       "scansione_ms=5100\nscansione=si\n",
       Scan(true, false, 1000, kSpace, kEnter),
       {{What::kOutOfRange, "scansione_ms"}}},
      {"not a number", "scansione_ms=veloce\n", defaults, {{What::kNotANumber, "scansione_ms"}}},
      {"words that are no choice",
       "scansione_interruttori=tre\ntasto_scelta=f13\ntasto_avanza=ctrl\nscansione_ms=700\n",
       Scan(false, false, 700, kSpace, kEnter),
       {{What::kNotAChoice, "scansione_interruttori"},
        {What::kNotAChoice, "tasto_scelta"},
        {What::kNotAChoice, "tasto_avanza"}}},
      {"numbers, an empty value and a word with more in it are no choice either",
       "scansione_interruttori=2\ntasto_scelta=\ntasto_avanza=f1 f2\n",
       defaults,
       {{What::kNotAChoice, "scansione_interruttori"},
        {What::kNotAChoice, "tasto_scelta"},
        {What::kNotAChoice, "tasto_avanza"}}},
      {"both switches on one key: the one that steps is wrong and takes its default",
       "tasto_scelta=f3\ntasto_avanza=F3\n",
       Scan(false, false, 1000, kF3, kEnter),
       {{What::kSameAsOther, "tasto_avanza"}}},
      {"both on the default of the one that steps: it takes the next key",
       "tasto_scelta=invio\ntasto_avanza=invio\n",
       Scan(false, false, 1000, kEnter, kF1),
       {{What::kSameAsOther, "tasto_avanza"}}},
      {"the one that chooses on the other's default: the next key, and nothing is wrong",
       "tasto_scelta=invio\n",
       Scan(false, false, 1000, kEnter, kF1),
       {}},
      {"the one that steps on the other's default",
       "tasto_avanza=spazio\n",
       defaults,
       {{What::kSameAsOther, "tasto_avanza"}}},
      {"the one that steps written first, among other problems",
       "tasto_avanza=f2\nscansione=forse\ntasto_avanza=f3\ntasto_scelta=f2\n",
       Scan(false, false, 1000, kF2, kEnter),
       {{What::kSameAsOther, "tasto_avanza"},
        {What::kNotYesNo, "scansione"},
        {What::kRepeated, "tasto_avanza"}}},
      {"a wrong word where the default is taken",
       "tasto_scelta=invio\ntasto_avanza=f99\n",
       Scan(false, false, 1000, kEnter, kF1),
       {{What::kNotAChoice, "tasto_avanza"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SettingsFile file = ParseSettingsFile(c.text);
    EXPECT_EQ(file.settings.scan, c.expected) << Describe(file.settings.scan);
    std::vector<Named> named;
    for (const SettingsProblem& p : file.problems) named.push_back({p.what, p.key});
    EXPECT_EQ(named, c.problems);
    EXPECT_EQ(file.keptLines.size(), c.problems.size()) << "every bad line is kept";
    for (std::size_t i = 1; i < file.problems.size(); ++i) {
      EXPECT_LT(file.problems[i - 1].line, file.problems[i].line) << "in the file's order";
    }
  }
}

TEST(SettingsFile, TheDictionarysSettingsReadTheirWordsAndCountsAndNameTheBadOnes) {
  const struct {
    const char* name;
    std::string text;
    bool ranked;
    unsigned rows;
    std::vector<Named> problems;
  } cases[] = {
      // A file of an older version: the word list's order, every word.
      {"none given", "tenuta_ms=300\r\nscansione=si\r\n", false, 0, {}},
      {"ranked, five rows", "suggerimenti=classificati\r\nsuggerimenti_righe=5\r\n", true, 5,
       {}},
      {"any case, blanks around; the bounds of the count",
       " Suggerimenti = CLASSIFICATI \nSUGGERIMENTI_RIGHE=20\n", true, 20, {}},
      {"the list's order, and 0 for as many as fit",
       "suggerimenti=Elenco\nsuggerimenti_righe=0\n", false, 0, {}},
      {"one row", "suggerimenti_righe=1\n", false, 1, {}},
      {"words that are no choice; the other value stays",
       "suggerimenti=ordinati\nsuggerimenti_righe=7\n", false, 7,
       {{What::kNotAChoice, "suggerimenti"}}},
      {"a number is no choice", "suggerimenti=1\n", false, 0,
       {{What::kNotAChoice, "suggerimenti"}}},
      {"a count above the range, and a second line",
       "suggerimenti_righe=21\nsuggerimenti_righe=3\nsuggerimenti=classificati\n", true, 0,
       {{What::kOutOfRange, "suggerimenti_righe"}, {What::kRepeated, "suggerimenti_righe"}}},
      {"a count is no time: no ms, no word, no sign",
       "suggerimenti_righe=5 ms\n", false, 0, {{What::kNotANumber, "suggerimenti_righe"}}},
      {"a negative count", "suggerimenti_righe=-2\n", false, 0,
       {{What::kNotANumber, "suggerimenti_righe"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SettingsFile file = ParseSettingsFile(c.text);
    EXPECT_EQ(file.settings.prediction.ranked, c.ranked);
    EXPECT_EQ(file.settings.prediction.maxRows, c.rows);
    std::vector<Named> named;
    for (const SettingsProblem& p : file.problems) named.push_back({p.what, p.key});
    EXPECT_EQ(named, c.problems);
    EXPECT_EQ(file.keptLines.size(), c.problems.size()) << "every bad line is kept";
  }
  // The message says what the values should be, as it does for the others.
  const SettingsFile bad =
      ParseSettingsFile("suggerimenti=ordinati\r\nsuggerimenti_righe=50\r\n");
  const std::string text = SettingsProblemsText("C:\\Prog\\impostazioni.ini", bad.problems);
  for (const char* part : {"suggerimenti = \"ordinati\": si scrive elenco oppure classificati",
                           "suggerimenti_righe = \"50\": fuori dai limiti (0 = quante ne "
                           "stanno, oppure da 1 a 20)"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
  }
}

TEST(SettingsFile, TheLineOfASwitchOnTheOthersKeyIsKeptInItsPlace) {
  const SettingsFile file = ParseSettingsFile(
      "colore=rosso\r\n  Tasto_Avanza = F1 \r\ntenuta_ms=x\r\ntasto_scelta=f1\r\n"
      "; Righe non valide trovate nel file, conservate qui come commenti:\r\n; vecchia=riga\r\n");
  ASSERT_EQ(file.problems.size(), 3u);
  const SettingsProblem& same = file.problems[1];
  EXPECT_EQ(same.what, What::kSameAsOther);
  EXPECT_EQ(same.line, 2u);
  EXPECT_EQ(same.key, "Tasto_Avanza");
  EXPECT_EQ(same.value, "F1");
  EXPECT_EQ(file.keptLines, (std::vector<std::string>{"; colore=rosso", ";   Tasto_Avanza = F1 ",
                                                      "; tenuta_ms=x", "; vecchia=riga"}));
  EXPECT_EQ(file.settings.scan.chooseVk, kF1);
  EXPECT_EQ(file.settings.scan.stepVk, kEnter);
  // Written back, the line stays as a comment and is named no more.
  const SettingsFile back = ParseSettingsFile(SerialiseSettingsFile(file.settings, file.keptLines));
  EXPECT_TRUE(back.problems.empty());
  EXPECT_EQ(back.keptLines, file.keptLines);
  EXPECT_EQ(back.settings, file.settings);
}

TEST(SettingsFile, AProblemKnowsItsLineAndValue) {
  const SettingsFile file =
      ParseSettingsFile("; commento\r\n\r\n tenuta_ms = 12x \r\ntenuta_ms=300\r\n");
  ASSERT_EQ(file.problems.size(), 2u);
  EXPECT_EQ(file.problems[0].line, 3u);
  EXPECT_EQ(file.problems[0].value, "12x");
  EXPECT_EQ(file.problems[1].what, What::kRepeated);
  EXPECT_EQ(file.problems[1].line, 4u);
  EXPECT_EQ(file.problems[1].firstLine, 3u);
  EXPECT_EQ(file.keptLines, (std::vector<std::string>{";  tenuta_ms = 12x ", "; tenuta_ms=300"}));
}

TEST(SettingsFile, AHugeLineIsOneProblem) {
  const std::string text =
      "tenuta_ms=" + std::string(2'000'000, '7') + "\nsosta_ms=600\n" + std::string(1'000'000, 'x');
  const SettingsFile file = ParseSettingsFile(text);
  EXPECT_EQ(file.settings.pointer, Options(0, 0, false, 600, false));
  ASSERT_EQ(file.problems.size(), 2u);
  EXPECT_EQ(file.problems[0].what, What::kOutOfRange);
  EXPECT_EQ(file.problems[1].what, What::kNoEquals);
  const std::string message = SettingsProblemsText("C:\\Prog\\impostazioni.ini", file.problems);
  EXPECT_LT(message.size(), 2000u) << "the values are cut in the message";
}

TEST(SettingsFile, WhatTheProgramWritesReadsBackTheSame) {
  const std::vector<std::string> kept = {"; colore=rosso", std::string("; \x00\xFF junk", 9)};
  const struct {
    forms::PointerOptions options;
    forms::ScanOptions scan;
    std::vector<std::string> kept;
  } cases[] = {
      {{}, {}, {}},
      {Options(3000, 2000, true, 5000, true), Scan(true, true, 5000, kF12, kF1), {}},
      {Options(100, 0, false, 300, true), Scan(true, false, 300, kEnter, kSpace), kept},
      {{}, Scan(false, true, 1300, kF5, kF2), kept},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Describe(c.options) + "; " + Describe(c.scan));
    Settings settings;
    settings.pointer = c.options;
    settings.scan = c.scan;
    const std::string bytes = SerialiseSettingsFile(settings, c.kept);
    const SettingsFile back = ParseSettingsFile(bytes);
    EXPECT_EQ(back.settings, settings);
    EXPECT_TRUE(back.problems.empty());
    EXPECT_EQ(back.keptLines, c.kept) << "kept lines survive every later write";
    for (std::size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1)) {
      ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "CR LF at byte " << i;
    }
    for (const SettingRow& row : SettingRows()) {
      EXPECT_NE(bytes.find(std::string("\r\n") + row.key + "="), std::string::npos) << row.key;
    }
  }
}

// The user's own lines (comments, blank lines, the settings' lines) stay in their place at
// every write; a changed setting's line is rewritten where it stands, the settings the file
// did not give are added after them, and the lines not understood go under their heading.
TEST(SettingsFile, AWriteKeepsTheUsersOwnLinesInTheirPlace) {
  const std::string rest = SerialiseSettingsFile(Settings{}, {});  // the template's settings
  const struct {
    const char* what;
    std::string text;
    std::string begins;   // the written file's first lines (after changing the hold time)
    std::string ends;     // and its last ones
  } cases[] = {
      {"comments above a setting", "; mia nota\r\n# altra nota\r\ntenuta_ms=500\r\n",
       "; mia nota\r\n# altra nota\r\ntenuta_ms=700\r\n\r\n; Ignora ripetizioni: ",
       "\r\nsuggerimenti_righe=0\r\n"},
      {"blank lines, LF ends, a setting unchanged as written",
       "# a\n\n  Sosta_MS = 1500 ms\n\n; b\ntenuta_ms=500\n\n",
       "# a\r\n\r\n  Sosta_MS = 1500 ms\r\n\r\n; b\r\ntenuta_ms=700\r\n\r\n\r\n; Ignora",
       "\r\nsuggerimenti_righe=0\r\n"},
      {"a bad line between comments",
       "; nota\r\ncolore=rosso\r\n; dopo\r\ntenuta_ms=500\r\n",
       "; nota\r\n; dopo\r\ntenuta_ms=700\r\n",
       "suggerimenti_righe=0\r\n\r\n; Righe non valide trovate nel file, conservate qui come "
       "commenti:\r\n; colore=rosso\r\n"},
      {"no setting at all", "; solo una nota\r\n",
       "; solo una nota\r\n\r\n; Tempo di pressione: ", "\r\nsuggerimenti_righe=0\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SettingsFile file = ParseSettingsFile(c.text);
    Settings changed = file.settings;
    changed.pointer.holdMs = 700;
    const std::string bytes = SerialiseSettingsFile(changed, file.keptLines, file.ownLines);
    EXPECT_EQ(bytes.substr(0, std::string(c.begins).size()), c.begins) << bytes;
    ASSERT_GE(bytes.size(), std::string(c.ends).size());
    EXPECT_EQ(bytes.substr(bytes.size() - std::string(c.ends).size()), c.ends) << bytes;
    EXPECT_EQ(bytes.find("Impostazioni di Tastiera."), std::string::npos)
        << "the user's file gets no heading of the program's";
    // Read back: the same settings, no problem, every setting once; a second write is the
    // same file.
    const SettingsFile back = ParseSettingsFile(bytes);
    EXPECT_EQ(back.settings, changed);
    EXPECT_TRUE(back.problems.empty());
    EXPECT_EQ(back.keptLines, file.keptLines);
    EXPECT_EQ(SerialiseSettingsFile(back.settings, back.keptLines, back.ownLines), bytes);
    for (const SettingRow& row : SettingRows()) {
      const std::string key = std::string("\n") + row.key + "=";
      const std::size_t at = bytes.find(key);
      EXPECT_TRUE(at != std::string::npos || bytes.find(" Sosta_MS ") != std::string::npos)
          << row.key;
      if (at != std::string::npos) EXPECT_EQ(bytes.find(key, at + 1), std::string::npos) << row.key;
    }
  }
  // The program's own file, written again with nothing changed, is the same file; a note
  // added to it by hand stays where it was put.
  std::string own = rest;
  own.insert(own.find("sosta_ms="), "; la sosta mi serve lunga\r\n");
  const SettingsFile ownFile = ParseSettingsFile(own);
  EXPECT_EQ(SerialiseSettingsFile(ownFile.settings, ownFile.keptLines, ownFile.ownLines), own);
}

TEST(SettingsFile, BadLinesAreKeptThroughTwoWritesAndNamedNoMore) {
  const SettingsFile first = ParseSettingsFile("colore=rosso\ntenuta_ms=abc\nsosta_ms=700\n");
  ASSERT_EQ(first.problems.size(), 2u);
  const SettingsFile second =
      ParseSettingsFile(SerialiseSettingsFile(first.settings, first.keptLines));
  const SettingsFile third =
      ParseSettingsFile(SerialiseSettingsFile(second.settings, second.keptLines));
  EXPECT_TRUE(third.problems.empty());
  EXPECT_EQ(third.settings.pointer.dwellMs, 700u);
  EXPECT_EQ(third.keptLines, (std::vector<std::string>{"; colore=rosso", "; tenuta_ms=abc"}));
}

TEST(SettingsFile, TheFileWritesTheChoicesAsWords) {
  Settings settings;
  settings.scan = Scan(true, true, 2500, kF5, kSpace);
  const std::string bytes = SerialiseSettingsFile(settings, {});
  for (const char* line : {"scansione=si", "scansione_interruttori=due", "scansione_ms=2500",
                           "tasto_scelta=f5", "tasto_avanza=spazio"}) {
    EXPECT_NE(bytes.find(std::string("\r\n") + line + "\r\n"), std::string::npos) << line;
  }
  EXPECT_NE(bytes.find("; uno oppure due.\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("; da 300 a 5000 ms.\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("; spazio, invio, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11 oppure f12."),
            std::string::npos);
}

TEST(SettingsFile, TheMessageNamesEachBadKeyAndValueAndSaysTheDefaultsHold) {
  const std::string path = "C:\\Users\\Nicol\xC3\xB2\\Tastiera\\impostazioni.ini";
  const SettingsFile file = ParseSettingsFile(
      "tenuta_ms=abc\nsosta_ms=800\nignora_ripetizioni_ms=9000\ncolore=rosso\n@@@\n"
      "tasto_al_rilascio=forse\nsosta_ms=900\nsosta_ripeti=a\x01\x7F"
      "b\n");
  const std::string message = SettingsProblemsText(path, file.problems);
  for (const char* part :
       {path.c_str(), "tenuta_ms = \"abc\"", "ignora_ripetizioni_ms = \"9000\"", "da 100 a 2000 ms",
        "colore = \"rosso\"", "riga 5, \"@@@\"", "tasto_al_rilascio = \"forse\"", "alla riga 7",
        "vale la riga 2", "sosta_ripeti = \"a??b\"", "valori predefiniti", "restano come sono",
        "commento"}) {
    EXPECT_NE(message.find(part), std::string::npos) << part << " in:\n" << message;
  }
  EXPECT_EQ(message.find("\"800\""), std::string::npos) << "a good value is not named";
}

TEST(SettingsFile, TheMessageSaysWhatAScanningValueShouldBe) {
  const SettingsFile file = ParseSettingsFile(
      "scansione_ms=0\ntasto_scelta=F13\nscansione_interruttori=tre\ntasto_avanza=f13\n"
      "tasto_scelta=f4\ntasto_avanza=spazio\n");
  const std::string message = SettingsProblemsText("impostazioni.ini", file.problems);
  for (const char* part :
       {"scansione_ms = \"0\": fuori dai limiti (da 300 a 5000 ms)",
        "tasto_scelta = \"F13\": si scrive spazio, invio, f1, f2", "f11 oppure f12",
        "scansione_interruttori = \"tre\": si scrive uno oppure due",
        "tasto_avanza = \"f13\": si scrive", "alla riga 5", "alla riga 6"}) {
    EXPECT_NE(message.find(part), std::string::npos) << part << " in:\n" << message;
  }
  const SettingsFile same = ParseSettingsFile("tasto_scelta=f4\ntasto_avanza=F4\n");
  const std::string sameMessage = SettingsProblemsText("impostazioni.ini", same.problems);
  EXPECT_NE(sameMessage.find("tasto_avanza = \"F4\": \xE8 lo stesso tasto di tasto_scelta"),
            std::string::npos)
      << sameMessage;
}

TEST(SettingsFile, ALongListOfProblemsIsCut) {
  std::string text;
  for (int i = 0; i < 25; ++i) text += "chiave" + std::to_string(i) + "=1\n";
  const std::string message =
      SettingsProblemsText("impostazioni.ini", ParseSettingsFile(text).problems);
  EXPECT_NE(message.find("chiave9 "), std::string::npos);
  EXPECT_EQ(message.find("chiave10 "), std::string::npos);
  EXPECT_NE(message.find("e altre 15 righe"), std::string::npos) << message;
}

TEST(SettingRows, StepsTurnOffAtTheBottomStartFromOffAndStopAtTheTop) {
  const struct {
    const char* key;
    unsigned from, up, down;
  } cases[] = {
      {"tenuta_ms", 0, 300, 0},
      {"tenuta_ms", 100, 200, 0},
      {"tenuta_ms", 150, 250, 0},
      {"tenuta_ms", 200, 300, 100},
      {"tenuta_ms", 3000, 3000, 2900},
      {"tenuta_ms", 2950, 3000, 2850},
      {"ignora_ripetizioni_ms", 0, 300, 0},
      {"ignora_ripetizioni_ms", 2000, 2000, 1900},
      {"sosta_ms", 0, 1000, 0},
      {"sosta_ms", 300, 400, 0},
      {"sosta_ms", 400, 500, 300},
      {"sosta_ms", 5000, 5000, 4900},
      {"tasto_al_rilascio", 0, 1, 0},
      {"sosta_ripeti", 1, 1, 0},
      // A time that is never off stops at its minimum.
      {"scansione_ms", 1000, 1100, 900},
      {"scansione_ms", 300, 400, 300},
      {"scansione_ms", 350, 450, 300},
      {"scansione_ms", 5000, 5000, 4900},
      // Choices go round their list.
      {"scansione_interruttori", 1, 2, 2},
      {"scansione_interruttori", 2, 1, 1},
      {"tasto_scelta", kSpace, kEnter, kF12},
      {"tasto_scelta", kEnter, kF1, kSpace},
      {"tasto_avanza", kF12, kSpace, 0x7A},
      // A count: "+" from as many as fit starts at five, "-" at one goes back to it.
      {"suggerimenti_righe", 0, 5, 0},
      {"suggerimenti_righe", 1, 2, 0},
      {"suggerimenti_righe", 5, 6, 4},
      {"suggerimenti_righe", 20, 20, 19},
      {"suggerimenti", 0, 1, 1},
      {"suggerimenti", 1, 0, 0},
  };
  for (const auto& c : cases) {
    const SettingRow* row = FindSettingRow(c.key);
    ASSERT_NE(row, nullptr) << c.key;
    EXPECT_EQ(SettingStepUp(*row, c.from), c.up) << c.key << " + from " << c.from;
    EXPECT_EQ(SettingStepDown(*row, c.from), c.down) << c.key << " - from " << c.from;
  }
}

TEST(SettingRows, ValuesReadAsTheWindowShowsThem) {
  const SettingRow& hold = *FindSettingRow("TENUTA_MS");
  const SettingRow& lift = *FindSettingRow("tasto_al_rilascio");
  EXPECT_EQ(SettingValueText(hold, 0), "Spento");
  EXPECT_EQ(SettingValueText(hold, 500), "500 ms");
  EXPECT_EQ(SettingValueText(lift, 1), "S\xEC");
  EXPECT_EQ(SettingValueText(lift, 0), "No");
  const struct {
    const char* key;
    unsigned value;
    const char* text;
  } cases[] = {
      {"scansione_ms", 1000, "1000 ms"},    {"scansione_interruttori", 1, "Uno"},
      {"scansione_interruttori", 2, "Due"}, {"tasto_scelta", kSpace, "Spazio"},
      {"tasto_scelta", kEnter, "Invio"},    {"tasto_avanza", kF5, "F5"},
      {"tasto_avanza", kF12, "F12"},        {"suggerimenti", 0, "Elenco"},
      {"suggerimenti", 1, "Classificati"},  {"suggerimenti_righe", 0, "Automatico"},
      {"suggerimenti_righe", 1, "1 riga"},  {"suggerimenti_righe", 13, "13 righe"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SettingValueText(*FindSettingRow(c.key), c.value), c.text) << c.key;
  }
}

TEST(SettingRows, ChangingAKeyStepsPastTheOtherSwitchsKey) {
  const struct {
    const char* key;
    unsigned choose, step, next;
  } cases[] = {
      {"tasto_scelta", kSpace, kEnter, kF1},  {"tasto_scelta", kSpace, kF1, kEnter},
      {"tasto_scelta", kF12, kSpace, kEnter}, {"tasto_scelta", kF12, kF1, kSpace},
      {"tasto_avanza", kSpace, kEnter, kF1},  {"tasto_avanza", kSpace, kF12, kEnter},
      {"tasto_avanza", kF1, kEnter, kF2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " with " + std::to_string(c.choose) + " and " +
                 std::to_string(c.step));
    Settings settings;
    settings.scan.chooseVk = c.choose;
    settings.scan.stepVk = c.step;
    EXPECT_EQ(SettingNextChoice(*FindSettingRow(c.key), settings), c.next);
  }
  Settings settings;
  EXPECT_EQ(SettingNextChoice(*FindSettingRow("scansione_interruttori"), settings), 2u)
      << "a choice no other row shares takes every value";
}

}  // namespace
}  // namespace tastiera::testing
