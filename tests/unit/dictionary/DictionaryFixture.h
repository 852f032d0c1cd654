#pragma once
// A started program whose word file holds what the test says, with the dictionary window at
// hand.
#include <string>
#include <vector>

#include "dictionary/FormPred.h"
#include "fake/AppFixture.h"

namespace tastiera::testing {

constexpr char kWordFile[] = "C:\\Prog\\VocabAuto.txt";

// Records the captions and caption colours an observed form's controls go through.
class LookRecorder : public forms::IFormObserver {
 public:
  explicit LookRecorder(std::string control) : control_(std::move(control)) {}
  void OnChanged(forms::Control& c, forms::Change what) override {
    if (c.Name() == control_ && what == forms::Change::kLook)
      seen.push_back({c.Caption(), c.GetFont().color});
  }
  struct Look {
    std::string caption;
    Color color;
    bool operator==(const Look& o) const { return caption == o.caption && color == o.color; }
  };
  std::vector<Look> seen;
  bool Saw(const std::string& caption, Color color) const {
    for (const auto& l : seen) {
      if (l == Look{caption, color}) return true;
    }
    return false;
  }

 private:
  std::string control_;
};

class DictionaryFixture : public AppFixture {
 protected:
  void SetUp() override {}

  // Starts the program with the word file holding `bytes` (no file at all when absent).
  void StartWith(const std::string& bytes) {
    fake.files[kWordFile] = bytes;
    StartApp();
  }
  void StartWithoutWordFile() { StartApp(); }

  FormPred& pred() { return app->Pred(); }
  std::vector<std::string> Items() { return pred().ListBoxPred().Items(); }
  const std::vector<std::string>& Memo() { return pred().MemoParole().Lines(); }
  std::string File() { return fake.files.at(kWordFile); }
  // Every save that reached the file system: whole rewrites and appends.
  std::size_t Writes() { return Rewrites() + Appends().size(); }
  std::size_t Rewrites() { return fake.CallsOf("write").size(); }
  // The bytes of every append, in order.
  std::vector<std::string> Appends() {
    std::vector<std::string> bytes;
    for (const Call& c : fake.CallsOf("append")) bytes.push_back(c.text);
    return bytes;
  }

  // Opens the dictionary with its key on the extended keyboard.
  void OpenDictionary() { Tap("ImWin"); }

  // Ends a word typed into the search box with the space bar.
  void EndWord(const std::string& searchText) {
    pred().EdCercaParola().SetText(searchText);
    Tap("ImBarraSp2");
  }

  // Touches the letter keys of a lower-case ASCII word.
  void TypeLetters(const std::string& letters) {
    for (char c : letters) {
      std::string face = "Im";
      face += static_cast<char>(c - 'a' + 'A');
      Tap(face);
    }
  }

  // Touches the suggestion at `index` of the list.
  void TouchSuggestion(int index) {
    pred().ListBoxPred().SetItemIndex(index);
    ASSERT_EQ(pred().ListBoxPred().ItemIndex(), index) << "no such suggestion";
    Click(pred().ListBoxPred());
  }

  // The in-memory list and what the user sees must never part.
  void ExpectMemoMatchesList() {
    EXPECT_EQ(Memo(), pred().Words().Entries()) << "MemoParole differs from the word list";
  }
};

}  // namespace tastiera::testing
