// The ranked engine through IWordEngine, as the window drives it: letters appended to the
// search text, then the target's text read back into the mirror; the space bar's word
// boundary; Enter clearing the search. A recording host, a store and the side file of counts
// on the recording fake's files, and a small base model made for each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dictionary/PredictionModel.h"
#include "dictionary/RankedWordEngine.h"
#include "dictionary/WindowlessEngineHost.h"
#include "dictionary/UsageCounts.h"
#include "fake/FakePlatform.h"
#include "platform/WinConstants.h"

namespace tastiera::testing {
namespace {

using Lines = std::vector<std::string>;

constexpr char kPath[] = "C:\\Prog\\VocabAuto.txt";
constexpr char kCounts[] = "C:\\Prog\\VocabAuto.conteggi";

class Host : public WindowlessEngineHost {
 public:
  Host() { key = 'a'; }
  Lines suggestions;
  void ShowSuggestions(const std::vector<std::string>& items) override { suggestions = items; }
};

// A base model: words with counts, pairs (previous, next, count) and triples (the two words
// before, next, count; their pair among the pairs).
std::shared_ptr<const PredictionModel> Model(
    std::vector<std::pair<std::string, std::uint32_t>> words,
    const std::vector<std::tuple<std::string, std::string, std::uint32_t>>& pairs = {},
    const std::vector<std::tuple<std::string, std::string, std::string, std::uint32_t>>&
        triples = {},
    const std::vector<std::pair<std::string, WordForm>>& written = {}) {
  std::sort(words.begin(), words.end());
  std::vector<std::vector<PredictionModel::Follower>> followers(words.size());
  auto id = [&](const std::string& w) {
    for (std::uint32_t i = 0; i < words.size(); ++i)
      if (words[i].first == w) return i;
    ADD_FAILURE() << w;
    return 0u;
  };
  for (const auto& [a, b, n] : pairs) followers[id(a)].push_back({id(b), n});
  std::vector<std::vector<std::vector<PredictionModel::Follower>>> thirds(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) thirds[i].resize(followers[i].size());
  for (const auto& [a, b, c, n] : triples) {
    const auto& f = followers[id(a)];
    std::size_t k = 0;
    while (k < f.size() && f[k].next != id(b)) ++k;
    if (k == f.size()) ADD_FAILURE() << a << " " << b << " is no pair";
    else thirds[id(a)][k].push_back({id(c), n});
  }
  std::vector<WordForm> forms(words.size(), WordForm::kSmall);
  for (const auto& [w, form] : written) forms[id(w)] = form;
  auto m = PredictionModel::Parse(SerialisePredictionModel(words, followers, thirds, forms),
                                  nullptr);
  return std::make_shared<const PredictionModel>(std::move(*m));
}

class RankedEngine : public ::testing::Test {
 protected:
  void Start(const std::string& words, std::shared_ptr<const PredictionModel> model,
             std::size_t rows = 5) {
    fake.files[kPath] = words;
    store = std::make_unique<WordStore>(
        fake.platform(), [] { return std::string(kPath); }, [] { return false; }, host);
    RankedEngineOptions o;
    o.maxRows = rows;
    o.usagePath = [] { return std::string(kCounts); };
    o.model = std::move(model);
    engine = MakeRankedWordEngine(state, *store, host, fake.platform(), o);
    store->Load();
  }
  // Keys as the keyboard delivers them: letters go to the search box first; every key's
  // character reaches the target, which is read back into the mirror; the space bar's
  // release is the word boundary; Enter clears the search box.
  void Keys(const std::string& keys) {
    for (char c : keys) {
      host.key = static_cast<unsigned char>(c);
      if (c == '\n') {
        host.key = vk::kReturn;
        engine->ClearSearch();
        text += "\r\n";
        engine->TargetTextChanged(text);
        engine->CaptureTextBeforeWord();
        continue;
      }
      const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          static_cast<unsigned char>(c) >= 0xC0;
      if (letter) engine->AppendToSearch(c);
      text += c;
      engine->TargetTextChanged(text);
      if (c == ' ') engine->WordBoundary(' ');
    }
  }
  void Choose(const std::string& shown) {
    const auto& s = engine->Suggestions();
    const auto it = std::find(s.begin(), s.end(), shown);
    std::string listed;
    for (const std::string& row : s) listed += "[" + row + "]";
    ASSERT_NE(it, s.end()) << shown << " is not among " << listed;
    engine->Choose(static_cast<int>(it - s.begin()));
    text = host.target;
  }
  Lines Entries() const { return store->Words().Entries(); }

  FakePlatform fake;
  Host host;
  DictionaryState state;
  std::unique_ptr<WordStore> store;
  std::unique_ptr<IWordEngine> engine;
  std::string text;
};

TEST_F(RankedEngine, RanksByTheUsersCountsThenTheModelAtMostTheRowsAsked) {
  Start("CASA \r\nCANE \r\nCAMPO \r\n",
        Model({{"CANE", 50}, {"CASA", 40}, {"CAMPO", 30}, {"CAVO", 20}, {"CARTA", 10}, {"CALDO", 5}}),
        4);
  Keys("ca");
  EXPECT_EQ(engine->Suggestions(), (Lines{"cane ", "casa ", "campo ", "cavo "}))
      << "the model's order, four rows";
  Keys("mpo ");
  Keys("ca");
  ASSERT_FALSE(engine->Suggestions().empty());
  EXPECT_EQ(engine->Suggestions()[0], "campo ") << "the word the user has just used comes first";
}

TEST_F(RankedEngine, AWordThatFollowsThePreviousOneIsOfferedAmongManyMoreFrequent) {
  // Of the model's many words with these letters only a few are scored: the one that follows
  // the previous word must be among them however rare it is on its own.
  std::vector<std::pair<std::string, std::uint32_t>> words = {{"MANGIO", 50}, {"CAVOLO", 1}};
  for (char c = 'A'; c <= 'Z'; ++c) words.push_back({std::string("CA") + c + "ZZ", 40});
  Start("PRIMA \r\n", Model(words, {{"MANGIO", "CAVOLO", 30}}), 2);
  Keys("mangio ca");
  EXPECT_EQ(engine->Suggestions(), (Lines{"cavolo ", "caazz "}))
      << "the pair first, then the most frequent, the first by key among equals";
}

TEST_F(RankedEngine, OffersTheNextWordBeforeItsFirstLetterTheUsersPairsFirst) {
  Start("PRIMA \r\n", Model({{"BUON", 10}, {"GIORNO", 8}, {"ANNO", 6}, {"LAVORO", 3}},
                            {{"BUON", "ANNO", 5}, {"BUON", "GIORNO", 3}}));
  Keys("buon ");
  ASSERT_GE(engine->Suggestions().size(), 2u);
  EXPECT_EQ(Lines(engine->Suggestions().begin(), engine->Suggestions().begin() + 2),
            (Lines{"anno ", "giorno "}))
      << "the model's pairs";
  Keys("lavoro buon ");
  ASSERT_FALSE(engine->Suggestions().empty());
  EXPECT_EQ(engine->Suggestions()[0], "lavoro ") << "what the user wrote after it";
  Choose("lavoro ");
  EXPECT_EQ(host.target, "buon lavoro buon lavoro ") << "appended, not replacing";
}

TEST_F(RankedEngine, TheNextWordAtASentencesOrAClausesStartIsOneThatOftenOpensIt) {
  // DI is the most frequent word; the model counts IL as the usual first word of a sentence
  // and CHE as the usual one after a comma. The starts themselves are never offered.
  auto model = Model({{kSentenceStart, 30}, {kClauseStart, 20}, {"DI", 90}, {"IL", 10},
                      {"CHE", 8}, {"CASA", 5}},
                     {{kSentenceStart, "IL", 25}, {kClauseStart, "CHE", 16}});
  struct Case {
    const char* keys;
    Lines first;
  } cases[] = {
      // The user began the text with "casa": their own opener first, then the model's.
      {"casa. ", {"Casa ", "Il "}},
      {"casa! ", {"Casa ", "Il "}},
      {"(casa. ", {"Il "}},  // not begun with it: the model's
      {"casa, ", {"che "}},
      {"casa; ", {"che "}},
      {"casa ", {"di "}},  // no pair known after CASA: the most frequent
      {"casa, di casa, ", {"di ", "che "}},  // the user's own after a comma
  };
  for (const Case& c : cases) {
    Start("PRIMA \r\n", model);
    text.clear();
    Keys(c.keys);
    ASSERT_GE(engine->Suggestions().size(), c.first.size()) << c.keys;
    EXPECT_EQ(Lines(engine->Suggestions().begin(), engine->Suggestions().begin() + c.first.size()),
              c.first)
        << c.keys;
    for (const std::string& row : engine->Suggestions()) {
      EXPECT_NE(row.substr(0, 1), kSentenceStart) << c.keys;
      EXPECT_NE(row.substr(0, 1), kClauseStart) << c.keys;
    }
  }
}

TEST_F(RankedEngine, AWordThatFollowsTheTwoBeforeItComesBeforeOneThatFollowsTheLastOnly) {
  // After CHE SONO the model most often has STATI, after SONO alone it most often has IN.
  auto model =
      Model({{"CHE", 20}, {"SONO", 20}, {"IN", 30}, {"STATI", 5}, {"ANCHE", 10}},
            {{"CHE", "SONO", 6}, {"ANCHE", "SONO", 2}, {"SONO", "IN", 9}, {"SONO", "STATI", 3}},
            {{"CHE", "SONO", "STATI", 3}});
  Start("PRIMA \r\n", model);
  Keys("che sono ");
  ASSERT_GE(engine->Suggestions().size(), 2u);
  EXPECT_EQ(engine->Suggestions()[0], "stati ");
  EXPECT_EQ(engine->Suggestions()[1], "in ");
  Start("PRIMA \r\n", model);
  text.clear();
  Keys("anche sono ");
  ASSERT_FALSE(engine->Suggestions().empty());
  EXPECT_EQ(engine->Suggestions()[0], "in ") << "another word before SONO: its own pair";
}

TEST_F(RankedEngine, TheSuggestionsAreLikelyWhenTheModelOrTheUserGivesTheirWordsMostOfItsWeight) {
  // Forty words of equal weight, of which two rows show two; BUON is followed by GIORNO nine
  // times in ten.
  std::vector<std::pair<std::string, std::uint32_t>> words = {{"BUON", 10}, {"GIORNO", 10}};
  for (char a = 'A'; a <= 'T'; ++a) {
    words.push_back({std::string("S") + a + "X", 10});
    words.push_back({std::string("T") + a + "X", 10});
  }
  auto model = Model(words, {{"BUON", "GIORNO", 9}});
  struct Case {
    const char* keys;
    bool likely;
  } cases[] = {
      {"x ", false},        // nothing before it the model knows: forty words alike
      {"x s", false},       // twenty alike
      {"x sc", true},       // one
      {"buon ", true},      // GIORNO after BUON
      {"buon t", false},    // letters GIORNO does not have
      {"buon g", true},
  };
  for (const Case& c : cases) {
    Start("PRIMA \r\n", model, 2);
    text.clear();
    Keys(c.keys);
    EXPECT_EQ(engine->SuggestionsLikely(), c.likely) << c.keys;
  }
}

TEST_F(RankedEngine, ANameOrAnAcronymIsOfferedAndWrittenAsTheModelWritesIt) {
  // The model writes DEBIAN with a capital and APT in capitals inside sentences.
  auto model = Model({{"USA", 10}, {"DEBIAN", 9}, {"APT", 8}, {"DATI", 1}, {"ALTRO", 1}},
                     {{"USA", "DEBIAN", 5}, {"USA", "APT", 4}}, {},
                     {{"DEBIAN", WordForm::kCapital}, {"APT", WordForm::kCapitals}});
  struct Case {
    const char* keys;
    const char* shown;
  } cases[] = {
      {"usa ", "Debian "},  // nothing typed: as the model writes it
      {"usa ", "APT "},
      {"usa D", "Debian "},
      {"usa A", "APT "},    // a first capital typed: the capitals it is written in
      {"usa d", "debian "},  // a letter typed small keeps it small
      {"usa a", "apt "},
      {"usa AP", "APT "},
  };
  for (const Case& c : cases) {
    Start("PRIMA \r\n", model);
    text.clear();
    Keys(c.keys);
    const auto& rows = engine->Suggestions();
    std::string listed;
    for (const std::string& row : rows) listed += "[" + row + "]";
    EXPECT_NE(std::find(rows.begin(), rows.end(), c.shown), rows.end())
        << c.keys << ": " << c.shown << " is not among " << listed;
    Choose(c.shown);
    EXPECT_EQ(host.target, std::string("usa ") + c.shown) << c.keys << ": written as shown";
  }
}

TEST_F(RankedEngine, ANextWordTouchedRightAfterAChosenWordFollowsIt) {
  // After a choice the list holds the words that follow it: a touch on one writes it after
  // the word just chosen, which stays, and the letters typed before that choice stay gone.
  Start("PRIMA \r\n", Model({{"BUON", 10}, {"GIORNO", 8}, {"LAVORO", 3}},
                            {{"BUON", "GIORNO", 5}, {"GIORNO", "LAVORO", 2}}));
  Keys("a bu");
  Choose("buon ");
  ASSERT_EQ(host.target, "a buon ");
  Choose("giorno ");
  EXPECT_EQ(host.target, "a buon giorno ");
  Choose("lavoro ");
  EXPECT_EQ(host.target, "a buon giorno lavoro ");
  engine->Undo();
  EXPECT_EQ(host.target, "a buon giorno ") << "undo takes back the last word only";
}

TEST_F(RankedEngine, AnElisionAQuoteOrABracketEndsTheWordBeforeIt) {
  Start("PRIMA \r\n", Model({{"L'", 20}, {"ORTO", 5}, {"ACQUA", 9}, {"ACQUE", 2}, {"DELL'", 9}},
                            {{"DELL'", "ACQUA", 4}}));
  Keys("l'o");
  EXPECT_EQ(engine->Suggestions(), Lines{"orto "}) << "the word after the apostrophe";
  Keys("rto ");
  EXPECT_EQ(Entries().back(), "ORTO ") << "learned on its own";
  Keys("dell'");
  ASSERT_FALSE(engine->Suggestions().empty());
  EXPECT_EQ(engine->Suggestions()[0], "acqua ") << "offered after the elision";
  Keys("ac");
  Choose("acqua ");
  EXPECT_EQ(host.target, "l'orto dell'acqua ") << "what stands before it is kept";
  Keys("(acq");
  EXPECT_EQ(engine->Suggestions()[0], "acqua ");
  Keys("\"ort");
  EXPECT_EQ(engine->Suggestions(), Lines{"orto "});
}

TEST_F(RankedEngine, AWordBegunAfterASlashADashOrADotIsCompletedWhereItStands) {
  Start("PRIMA \r\n", Model({{"LINUX", 9}, {"FREE", 5}, {"ORG", 4}, {"CASA", 3}}));
  const struct {
    const char* keys;
    const char* shown;
    const char* text;
  } cases[] = {
      {"GNU/l", "linux ", "GNU/linux "},
      {"non-f", "free ", "non-free "},
      {"debian.o", "org ", "debian.org "},
      {"la casa,", "casa ", "la casa, casa "},  // nothing typed of it: a word of its own
  };
  for (const auto& c : cases) {
    text.clear();
    host.target.clear();
    engine->SetMirror("");
    engine->ClearSearch();
    Keys(c.keys);
    Choose(c.shown);
    EXPECT_EQ(host.target, c.text) << c.keys;
  }
}

TEST_F(RankedEngine, EnterACommaOrAFullStopLearnLikeTheSpaceBar) {
  Start("PRIMA \r\n", Model({{"CASA", 3}}));
  Keys("mare, sole. vento\n");
  EXPECT_EQ(Entries(), (Lines{"PRIMA ", "MARE ", "SOLE ", "VENTO "}));
  Keys("nube:");
  EXPECT_EQ(Entries().back(), "NUBE ");
  EXPECT_EQ(fake.files.at(kPath), "PRIMA \r\nMARE \r\nSOLE \r\nVENTO \r\nNUBE \r\n")
      << "the word file keeps its one form";
}

TEST_F(RankedEngine, AMarkAfterAChosenWordTakesTheBlanksPlace) {
  Start("PRIMA \r\n", Model({{"CASA", 3}}));
  for (const char* mark : {".", ",", ":", ";", "?", "!"}) {
    text.clear();
    host.target.clear();
    engine->SetMirror("");
    Keys("a ca");
    Choose("casa ");
    Keys(mark);
    EXPECT_EQ(host.target, std::string("a casa") + mark + " ") << mark;
  }
  // A blank the user typed stays.
  text.clear();
  engine->SetMirror("");
  Keys("la casa .");
  EXPECT_EQ(text, "la casa .");
}

TEST_F(RankedEngine, AWordBeginningASentenceGetsACapitalUnlessTypedInSmallLetters) {
  Start("PRIMA \r\n", Model({{"IL", 50}, {"GIORNO", 8}}), 13);
  // The row shows the word as it is written.
  const struct {
    const char* keys;
    bool shift;
    const char* shown;
    const char* text;
  } cases[] = {
      {"", false, "Il ", "Il "},                              // the start of the text
      {"\n ", false, "Il ", "\r\n Il "},                      // only line ends and blanks
      {"a casa. ", false, "Il ", "a casa. Il "},
      {"va?\n", false, "Il ", "va?\r\nIl "},
      {"\"basta!\" ", false, "Il ", "\"basta!\" Il "},        // a closing quote after the mark
      {"(fine.) ", false, "Il ", "(fine.) Il "},
      {"fine. i", false, "il ", "fine. il "},                 // the small letter typed wins
      {"vedi e. g", false, "giorno ", "vedi e. giorno "},     // an abbreviation's dot
      {"vedi e.g", false, "giorno ", "vedi e.giorno "},
      {"fine. I", false, "Il ", "fine. Il "},
      {"fine. IL", false, "IL ", "fine. IL "},                // two capitals typed
      {"fine. ", true, "IL ", "fine. IL "},                   // Shift on
      {"a casa ", false, "il ", "a casa il "},                // the middle of a sentence
      {"a casa, ", false, "il ", "a casa, il "},
      {"a casa.", false, "Il ", "a casa. Il "},               // the blank a touch adds
      {"vado a G", false, "Giorno ", "vado a Giorno "},       // a capital typed mid-sentence
  };
  for (const auto& c : cases) {
    text.clear();
    host.target.clear();
    host.capitals = false;
    engine->SetMirror("");
    engine->ClearSearch();
    Keys(c.keys);
    host.capitals = c.shift;
    if (c.shift) engine->ClearSearch();  // Shift lists the words again
    Choose(c.shown);
    EXPECT_EQ(host.target, c.text) << c.keys;
  }
  host.capitals = false;
  // The full stop typed after a chosen word: the next word begins a sentence, and the one after
  // it does not.
  text.clear();
  engine->SetMirror("");
  Keys("a ca");
  Choose("casa ");
  Keys(".");
  Choose("Il ");
  EXPECT_EQ(host.target, "a casa. Il ");
  Choose("giorno ");
  EXPECT_EQ(host.target, "a casa. Il giorno ");
}

TEST_F(RankedEngine, TheSideFileHoldsCountsNotTextAndIsRebuiltOrDroppedWithoutHarm) {
  Start("PRIMA \r\n", Model({{"CASA", 3}}));
  Keys("segreto ");
  ASSERT_TRUE(fake.files.count(kCounts));
  EXPECT_EQ(fake.files.at(kCounts).find("SEGRETO"), std::string::npos);
  EXPECT_EQ(LowerCase(fake.files.at(kCounts)).find("segreto"), std::string::npos);
  UsageCounts read;
  EXPECT_EQ(read.Load(fake.files.at(kCounts)), UsageCounts::Read::kWhole);
  EXPECT_EQ(read.Of(WordHash("SEGRETO")).count, 1u);

  // A cut last record (a write cut short) is dropped silently; a damaged file is told and
  // dropped; the word list is untouched either way and learning goes on.
  const struct {
    const char* what;
    std::string bytes;
    std::size_t messages;
  } cases[] = {
      {"cut", fake.files.at(kCounts).substr(0, fake.files.at(kCounts).size() - 7), 0},
      {"damaged", "TSTCONT1" + std::string(40, 'x') + std::string(40, 'y'), 1},
      {"not ours", "ciao", 1},
  };
  for (const auto& c : cases) {
    fake.errors.clear();
    fake.files[kCounts] = c.bytes;
    text.clear();
    Start("PRIMA \r\nSEGRETO \r\n", Model({{"CASA", 3}}));
    Keys("sole ");
    EXPECT_EQ(fake.errors.size(), c.messages) << c.what;
    EXPECT_EQ(Entries().back(), "SOLE ") << c.what;
    UsageCounts after;
    EXPECT_EQ(after.Load(fake.files.at(kCounts)), UsageCounts::Read::kWhole) << c.what;
    EXPECT_EQ(after.Of(WordHash("SOLE")).count, 1u) << c.what;
  }
  // Deleted: counts start again from zero.
  fake.files.erase(kCounts);
  text.clear();
  Start("PRIMA \r\n", Model({{"CASA", 3}}));
  Keys("luna ");
  UsageCounts fresh;
  EXPECT_EQ(fresh.Load(fake.files.at(kCounts)), UsageCounts::Read::kWhole);
  EXPECT_EQ(fresh.Of(WordHash("LUNA")).count, 1u);
}

TEST_F(RankedEngine, AWordCorrectionRemovesLosesItsCounts) {
  Start("PRIMA \r\n", Model({{"CASA", 3}}));
  Keys("gatto topo gatto ");
  ASSERT_EQ(Entries(), (Lines{"PRIMA ", "GATTO ", "TOPO "}));
  std::string refusal;
  ASSERT_TRUE(engine->BeginCorrection(&refusal)) << refusal;
  engine->DeleteListed(1);  // GATTO
  ASSERT_TRUE(engine->SaveCorrection());
  engine->EndCorrection();
  UsageCounts read;
  read.Load(fake.files.at(kCounts));
  EXPECT_EQ(read.Of(WordHash("GATTO")).count, 0u);
  EXPECT_EQ(read.Of(WordHash("TOPO")).count, 1u);
  EXPECT_EQ(read.After(WordHash("GATTO")), nullptr) << "its pairs go too";
}

TEST_F(RankedEngine, AWordRemovedWhileSuggestingInListOrderLosesItsCountsAtTheNextStart) {
  Start("PRIMA \r\n", Model({{"CASA", 3}}));
  Keys("gatto topo gatto ");
  // The list-order engine corrects the same list; then the ranked one starts again.
  PrefixWordEngine plain(state, *store, host);
  std::string refusal;
  ASSERT_TRUE(plain.BeginCorrection(&refusal)) << refusal;
  plain.DeleteListed(1);  // GATTO
  ASSERT_TRUE(plain.SaveCorrection());
  plain.EndCorrection();
  ASSERT_EQ(fake.files.at(kPath).find("GATTO"), std::string::npos);
  const std::string list = fake.files.at(kPath);
  text.clear();
  Start(list, Model({{"CASA", 3}}));
  Keys("g");
  UsageCounts read;
  read.Load(fake.files.at(kCounts));
  EXPECT_EQ(read.Of(WordHash("GATTO")).count, 0u);
  EXPECT_EQ(read.After(WordHash("GATTO")), nullptr) << "its pairs go too";
  EXPECT_EQ(read.Of(WordHash("TOPO")).count, 1u) << "a word still listed keeps its counts";
}

TEST_F(RankedEngine, AWordTheUserUsedComesBeforeWordsOnlyTheModelKnows) {
  // ORTO is rare in the model and OGGETTO frequent; the user has written orto once.
  Start("PRIMA \r\n", Model({{"OGGETTO", 900}, {"OGNI", 800}, {"ORA", 700}, {"ORTO", 1}}), 3);
  Keys("orto ");
  Keys("o");
  ASSERT_FALSE(engine->Suggestions().empty());
  EXPECT_EQ(engine->Suggestions()[0], "orto ");
}

TEST(PredictionModelFile, ReadsBackWhatIsWrittenAndRefusesDamage) {
  const std::vector<std::pair<std::string, std::uint32_t>> words{{"A", 3}, {"CASA", 2}, {"CASE", 1}};
  const std::string bytes = SerialisePredictionModel(words, {{{1, 2}}, {}, {{0, 1}}});
  std::string problem;
  auto m = PredictionModel::Parse(bytes, &problem);
  ASSERT_TRUE(m) << problem;
  EXPECT_EQ(m->Size(), 3u);
  EXPECT_EQ(m->Total(), 6u);
  EXPECT_EQ(m->Find("CASE"), 2u);
  EXPECT_FALSE(m->Find("CAS"));
  EXPECT_EQ(m->PrefixRange("CAS"), std::make_pair(1u, 3u));
  EXPECT_EQ(m->PrefixRange("Z"), std::make_pair(3u, 3u));
  ASSERT_EQ(m->FollowersEnd(0) - m->FollowersBegin(0), 1);
  EXPECT_EQ(m->FollowersBegin(0)->next, 1u);
  for (std::size_t cut : {std::size_t{0}, std::size_t{10}, bytes.size() - 1}) {
    EXPECT_FALSE(PredictionModel::Parse(bytes.substr(0, cut), &problem)) << cut;
    EXPECT_NE(problem.find("danneggiato"), std::string::npos);
  }
  std::string flipped = bytes;
  flipped[30] ^= 1;
  EXPECT_FALSE(PredictionModel::Parse(flipped, &problem));
}

TEST(PredictionModelFile, ReadsBackTheWordsAfterEachPair) {
  const std::vector<std::pair<std::string, std::uint32_t>> words{
      {"A", 3}, {"CASA", 2}, {"CASE", 1}, {"DI", 4}};
  // A then CASA (then CASE twice, DI once); A then DI; DI then A (then CASA once).
  const std::vector<std::vector<PredictionModel::Follower>> followers{
      {{1, 2}, {3, 1}}, {}, {}, {{0, 1}}};
  const std::string bytes = SerialisePredictionModel(
      words, followers, {{{{2, 2}, {3, 1}}, {}}, {}, {}, {{{1, 1}}}});
  std::string problem;
  auto m = PredictionModel::Parse(bytes, &problem);
  ASSERT_TRUE(m) << problem;
  const auto aCasa = m->Pair(0, 1), aDi = m->Pair(0, 3), diA = m->Pair(3, 0);
  ASSERT_TRUE(aCasa && aDi && diA);
  EXPECT_FALSE(m->Pair(1, 0)) << "CASA then A is no pair";
  EXPECT_EQ(m->PairCount(*aCasa), 2u);
  ASSERT_EQ(m->ThirdsEnd(*aCasa) - m->ThirdsBegin(*aCasa), 2);
  EXPECT_EQ(m->ThirdsBegin(*aCasa)[0].next, 2u);
  EXPECT_EQ(m->ThirdsBegin(*aCasa)[0].count, 2u);
  EXPECT_EQ(m->ThirdsBegin(*aCasa)[1].next, 3u);
  EXPECT_EQ(m->ThirdsEnd(*aDi) - m->ThirdsBegin(*aDi), 0);
  ASSERT_EQ(m->ThirdsEnd(*diA) - m->ThirdsBegin(*diA), 1);
  EXPECT_EQ(m->ThirdsBegin(*diA)->next, 1u);
  EXPECT_EQ(m->Form(0), WordForm::kSmall) << "no forms given: small letters";
  const auto named = PredictionModel::Parse(
      SerialisePredictionModel(words, followers, {}, {WordForm::kCapitals, WordForm::kCapital}),
      &problem);
  ASSERT_TRUE(named) << problem;
  EXPECT_EQ(named->Form(0), WordForm::kCapitals);
  EXPECT_EQ(named->Form(1), WordForm::kCapital);
  EXPECT_EQ(named->Form(3), WordForm::kSmall);

  // A third naming a word the model does not have is refused, as a damaged file.
  const std::string bad =
      SerialisePredictionModel(words, followers, {{{{7, 2}}, {}}, {}, {}, {}});
  EXPECT_FALSE(PredictionModel::Parse(bad, &problem));
  EXPECT_NE(problem.find("danneggiato"), std::string::npos);
  // A model written in the earlier form (pairs only) is not read as this one.
  std::string older = bytes;
  older[7] = '1';
  EXPECT_FALSE(PredictionModel::Parse(older, &problem));
}

}  // namespace
}  // namespace tastiera::testing
