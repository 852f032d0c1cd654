// A program folder that refuses new files (read-only, or inside Program Files): one message at
// start says so, and neither the voice nor the dictionary brings a box of its own afterwards.
#include <gtest/gtest.h>

#include "dictionary/DictionaryFixture.h"
#include "speech/backend/SpeechEngine.h"

namespace tastiera::testing {
namespace {

constexpr char kFolder[] = "C:\\Prog\\";
// default.txt as the speech engine names it: the folder, then "\\default.txt".
constexpr char kConfig[] = "C:\\Prog\\\\default.txt";

class ReadOnlyFolder : public DictionaryFixture {
 protected:
  void StartInReadOnlyFolder(const std::string& wordFile) {
    fake.readOnlyFolders.insert(kFolder);
    StartWith(wordFile);
  }
  std::string Errors() {
    std::string all;
    for (const std::string& e : fake.errors) all += "[" + e + "]\n";
    return all;
  }
  std::size_t WritesOf(const std::string& name) {
    std::size_t n = 0;
    for (const Call& c : fake.CallsOf("write")) n += c.text == kFolder + name;
    return n;
  }
};

TEST_F(ReadOnlyFolder, OneMessageAtStartNamesTheFolderWhatFailsAndWhatToDo) {
  StartInReadOnlyFolder("CASA \r\n");
  ASSERT_EQ(fake.errors.size(), 1u) << Errors();
  const std::string& message = fake.errors[0];
  for (const char* part : {"C:\\Prog\\", "non si pu\xF2 scrivere", "voce", "parole nuove",
                           "installare", "copiare", "Accesso negato"}) {
    EXPECT_NE(message.find(part), std::string::npos) << part << " in: " << message;
  }
  EXPECT_EQ(message.find("default.txt"), std::string::npos) << message;
  EXPECT_EQ(fake.files.count(kConfig), 0u);
}

TEST_F(ReadOnlyFolder, NewWordsAndSpokenKeysBringNoFurtherMessage) {
  StartInReadOnlyFolder("CASA \r\n");
  fake.errors.clear();
  OpenDictionary();
  for (const char* word : {"ciao", "mondo", "sole"}) EndWord(word);
  EXPECT_EQ(Memo(), (std::vector<std::string>{"CASA ", "CIAO ", "MONDO ", "SOLE "}))
      << "the words stay offered for the session";
  EXPECT_EQ(File(), "CASA \r\n");

  kb().SpellingOn = 1;
  PickEditor("Edit");
  Tap("ImA");
  Tap("ImB");
  EXPECT_EQ(WritesOf("BUFFER21.WAV"), 0u) << "nothing to write the voice into";
  EXPECT_TRUE(fake.CallsOf("mciplay").empty());
  EXPECT_TRUE(fake.errors.empty()) << Errors();
}

TEST_F(ReadOnlyFolder, AnOldConfigurationLeftInTheFolderIsNotRead) {
  // Copied from another computer: it names a folder that is not this one.
  fake.files[kConfig] = "D:\\Vecchia\\\r\n10\r\n0\r\n0\r\n0\r\n0\r\n0\r\nD:\\Vecchia\\\r\n";
  StartInReadOnlyFolder("CASA \r\n");
  EXPECT_EQ(app->Speech().State().DataDir, kFolder);
  EXPECT_EQ(app->Speech().State().SampleDir, kFolder);
}

}  // namespace
}  // namespace tastiera::testing
