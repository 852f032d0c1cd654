#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "fake/AppFixture.h"
#include "fake/FakeSpeechBackend.h"
#include "keyboard/compact/CompactKeyTable.h"
#include "keyboard/shared/KeyModel.h"
#include "speech/backend/KeyWords.h"
#include "speech/backend/SpeechEngine.h"
#include "speech/frontend/Reader.h"

namespace tastiera::testing {
namespace {

// The code word of every character key of the extended keyboard, unshifted and shifted,
// written out here on their own so that a slip in the key table shows.
const std::map<std::string, std::pair<std::string, std::string>>& ExpectedCodeWords() {
  static const auto* words = [] {
    auto* m = new std::map<std::string, std::pair<std::string, std::string>>{
        {"1", {"uno ", "pescl "}},          {"2", {"due ", "at "}},
        {"3", {"tre ", "cnclt "}},          {"4", {"quattro ", "dollr "}},
        {"5", {"cinque ", "percent "}},     {"6", {"sei ", "apice "}},
        {"7", {"sette ", "ecomm "}},        {"8", {"otto ", "asterisc "}},
        {"9", {"nove ", "tondaap "}},       {"0", {"zero ", "tondach "}},
        {"Men", {"meno ", "undersc "}},     {"Ugl", {"piu ", "uguale "}},
        {"PQa", {"qdrap ", "grfap "}},      {"PQc", {"qdrch ", "grfch "}},
        {"BSls", {"barsinis ", "brdrt "}},  {"PnVr", {"puntvirg ", "duepunt "}},
        {"Apst", {"apstrf ", "virgolet "}}, {"Egrv", {"emaiscacc ", "emaiscacc "}},
        {"Eact", {"emaiscacc ", "emaiscacc "}}, {"Vrg", {"virgola ", "minore "}},
        {"Pnt", {"punto ", "magg "}},       {"Slsh", {"sslascia ", "domand "}},
        {"Oac", {"oacc ", "oacc "}},        {"Aac", {"aacc ", "aacc "}},
        {"Uac", {"uacc ", "uacc "}},        {"Iac", {"imaiscacc ", "imaiscacc "}},
        {"Euro", {"euro ", "euro "}},       {"BDiv", {"diviso ", "diviso "}},
        {"BPer", {"per ", "per "}},         {"BMen", {"meno ", "meno "}},
        {"BPiu", {"piu ", "piu "}},         {"BPnt", {"punto ", "punto "}},
        {"BVrg", {"virgola ", "virgola "}},
    };
    const char* digits[] = {"zero ", "uno ", "due ", "tre ", "quattro ",
                            "cinque ", "sei ", "sette ", "otto ", "nove "};
    for (int d = 0; d <= 9; ++d) (*m)["B" + std::to_string(d)] = {digits[d], digits[d]};
    for (char c = 'A'; c <= 'Z'; ++c) {
      const std::string w = c == 'H' ? "hacca " : std::string(1, static_cast<char>(c - 'A' + 'a')) + "let ";
      (*m)[std::string(1, c)] = {w, w};
    }
    return m;
  }();
  return *words;
}

std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

class SpokenKeys : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    app->SetSpeechBackend(&backend);
  }
  FakeSpeechBackend backend{fake};
};

TEST_F(SpokenKeys, EveryCharacterKeyHandsItsCodeWordToTheReaderInBothShiftStates) {
  kb().SpellingOn = 1;
  PickEditor("Edit");
  std::size_t keys = 0;
  for (const CharKeyRow& row : CharKeyTable()) {
    const auto expected = ExpectedCodeWords().find(row.name);
    ASSERT_NE(expected, ExpectedCodeWords().end()) << "no code word written down for " << row.name;
    for (int shift : {0, 1}) {
      const std::string& word = shift == 0 ? expected->second.first : expected->second.second;
      kb().ShiftOn = static_cast<Flag>(shift);
      fake.ClearCalls();
      Tap("Im" + row.name);
      EXPECT_EQ(kb().SpeakText, word) << row.name << " shift " << shift;
      EXPECT_EQ(backend.Synthesized(), std::vector<std::string>{Upper(word)})
          << row.name << " shift " << shift;
      EXPECT_EQ(backend.Played(), std::vector<std::string>{Upper(word)})
          << row.name << " shift " << shift;
      // The character reaches the editor before the key is spoken.
      const auto& calls = fake.calls;
      auto firstPost = std::find_if(calls.begin(), calls.end(),
                                    [](const Call& c) { return c.kind == "post"; });
      auto firstSynth = std::find_if(calls.begin(), calls.end(),
                                     [](const Call& c) { return c.kind == "synth"; });
      EXPECT_LT(firstPost - calls.begin(), firstSynth - calls.begin()) << row.name;
    }
    ++keys;
  }
  EXPECT_EQ(keys, ExpectedCodeWords().size()) << "a key of the list is missing from the keyboard";
}

// Start-up checks the recordings of the words in KeyWords(): it must hold exactly the words
// the keys of both keyboards hand over, as the engine meets them.
TEST(KeyWords, AreTheWordsOfEveryKeyOfBothKeyboards) {
  std::set<std::string> fromKeys;
  for (const auto* table : {&CharKeyTable(), &CompactCharKeyTable()}) {
    for (const CharKeyRow& row : *table) {
      for (const std::string& spoken : row.spoken)
        fromKeys.insert(speech::TrimBlanks(Upper(spoken)));
    }
  }
  std::set<std::string> listed;
  for (const speech::KeyWord& k : speech::KeyWords()) {
    EXPECT_TRUE(listed.insert(k.word).second) << k.word << " is listed twice";
    EXPECT_STRNE(k.keys, "") << k.word;
  }
  EXPECT_EQ(listed, fromKeys);
}

TEST_F(SpokenKeys, WithSpellingOffTheKeysAreSynthesizedButSilent) {
  kb().SpellingOn = 0;
  fake.ClearCalls();
  Tap("ImQ");
  Tap("Im7");
  EXPECT_EQ(backend.Synthesized(), (std::vector<std::string>{"QLET ", "SETTE "}));
  EXPECT_TRUE(backend.Played().empty());
}

}  // namespace
}  // namespace tastiera::testing
