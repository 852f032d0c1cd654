// Row-column scanning on a clock the tests move by hand.
#include "forms/Scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tastiera::forms {
namespace {

class ScannerTest : public ::testing::Test, public IScanActions {
 protected:
  ScannerTest() {
    for (const char* name : {"Q", "W", "E", "A", "S", "Exit", "List"}) {
      controls_.push_back(&form_.Add(Kind::kPanel, name));
    }
    groups_ = {{Item("Q"), Item("W"), Item("E")}, {Item("A"), Item("S")}, {Item("Exit")}};
  }
  ScanItem Item(const std::string& name, int row = -1) {
    return ScanItem{form_.Find(name), row};
  }
  std::vector<ScanGroup> ScanGroups() override { return groups_; }
  void Highlight(const std::vector<ScanItem>& items) override {
    std::string shown;
    for (const ScanItem& i : items) {
      shown += (shown.empty() ? "" : " ") + i.control->Name();
      if (i.row >= 0) shown += "#" + std::to_string(i.row);
    }
    highlighted_ = shown;
  }
  void Announce(const ScanItem& item) override { spoken_.push_back(item.control->Name()); }
  void Choose(const ScanItem& item) override {
    chosen_.push_back(item.control->Name() + (item.row >= 0 ? "#" + std::to_string(item.row) : ""));
    now_ += chooseTakesMs_;
  }
  std::uint64_t Now() override { return now_; }

  void Start(bool two = false, unsigned stepMs = 500) {
    forms::ScanOptions o;
    o.on = true;
    o.twoSwitches = two;
    o.stepMs = stepMs;
    scanner_.SetOptions(o, now_);
  }
  // The clock runs for `ms` in ticks of 10 ms.
  void Run(unsigned ms) {
    for (unsigned t = 0; t < ms; t += 10) {
      now_ += 10;
      scanner_.Tick(now_);
    }
  }
  void Choose() { scanner_.Switch(true, now_); }
  void StepSwitch() { scanner_.Switch(false, now_); }

  Form form_{"F"};
  std::vector<Control*> controls_;
  std::vector<ScanGroup> groups_;
  std::string highlighted_;
  std::vector<std::string> spoken_, chosen_;
  unsigned chooseTakesMs_ = 0;
  std::uint64_t now_ = 10000;
  Scanner scanner_{*this};
};

TEST_F(ScannerTest, OneSwitchStepsOverTheGroupsThenTheKeysOfTheOneChosen) {
  Start();
  EXPECT_EQ(highlighted_, "Q W E");
  Run(490);
  EXPECT_EQ(highlighted_, "Q W E");
  Run(10);
  EXPECT_EQ(highlighted_, "A S");
  Choose();
  EXPECT_EQ(highlighted_, "A");
  Run(500);
  EXPECT_EQ(highlighted_, "S");
  EXPECT_EQ(spoken_, (std::vector<std::string>{"A", "S"}));
  Choose();
  EXPECT_EQ(chosen_, std::vector<std::string>{"S"});
  // Again from the first group.
  EXPECT_EQ(highlighted_, "Q W E");
  EXPECT_FALSE(scanner_.OnKeys());
}

TEST_F(ScannerTest, APressHandledAfterTheNextStepChoosesWhatWasShownWhenItWasMade) {
  Start();
  Run(500);
  Choose();  // "A S": A
  // The switch went down at 480 ms; the busy program handles it after the step to "S".
  const std::uint64_t pressed = now_ + 480;
  Run(500);
  EXPECT_EQ(highlighted_, "S");
  scanner_.Switch(true, now_, pressed);
  EXPECT_EQ(chosen_, std::vector<std::string>{"A"});
}

TEST_F(ScannerTest, AGroupSteppedThroughTwiceGoesBackToTheFirstGroup) {
  Start();
  Run(500);
  Choose();  // "A S"
  Run(500 * 3);
  EXPECT_EQ(highlighted_, "S");  // A S A S: the second pass
  EXPECT_TRUE(scanner_.OnKeys());
  Run(500);
  EXPECT_FALSE(scanner_.OnKeys());
  EXPECT_EQ(highlighted_, "Q W E");
  EXPECT_TRUE(chosen_.empty());
}

TEST_F(ScannerTest, AGroupOfOneKeyIsChosenAtOnceAndEmptyGroupsAreSkipped) {
  groups_.insert(groups_.begin() + 1, ScanGroup{});
  Start();
  Run(1000);
  EXPECT_EQ(highlighted_, "Exit");
  Choose();
  EXPECT_EQ(chosen_, std::vector<std::string>{"Exit"});
}

TEST_F(ScannerTest, TwoSwitchesStepOnlyWhenTheStepSwitchIsPressed) {
  Start(true);
  Run(5000);
  EXPECT_EQ(highlighted_, "Q W E");
  StepSwitch();
  StepSwitch();
  StepSwitch();
  EXPECT_EQ(highlighted_, "Q W E");  // round the three groups
  Choose();
  StepSwitch();
  EXPECT_EQ(highlighted_, "W");
  Choose();
  EXPECT_EQ(chosen_, std::vector<std::string>{"W"});
}

TEST_F(ScannerTest, StepsKeepToTheirScheduleAndStartAfterAChosenKeyHasActed) {
  Start();
  // A late tick does not push the following steps later.
  now_ += 530;
  scanner_.Tick(now_);
  EXPECT_EQ(scanner_.LastStep(), 10000u + 500);
  Run(470);
  EXPECT_EQ(scanner_.LastStep(), 10000u + 1000);
  // A key that takes 300 ms to type: the next step comes a whole step after it is done.
  Run(500);  // back to the first group... then choose it and its first key
  while (scanner_.GroupIndex() != 0 || scanner_.OnKeys()) Run(10);
  Choose();
  chooseTakesMs_ = 300;
  const std::uint64_t before = now_;
  Choose();
  EXPECT_EQ(chosen_, std::vector<std::string>{"Q"});
  const std::uint64_t afterKey = before + 300;
  Run(490);
  EXPECT_EQ(highlighted_, "Q W E");
  Run(10);
  EXPECT_EQ(highlighted_, "A S");
  EXPECT_EQ(scanner_.LastStep(), afterKey + 500);
}

TEST_F(ScannerTest, TheGroupsAreTakenAnewAfterEachChoice) {
  Start();
  Choose();
  // The key typed opens the dictionary: its list becomes a group.
  groups_.push_back({Item("List", 0), Item("List", 1)});
  Choose();
  Run(1500);
  EXPECT_EQ(highlighted_, "List#0 List#1");
  Choose();
  Run(500);
  Choose();
  EXPECT_EQ(chosen_, (std::vector<std::string>{"Q", "List#1"}));
}

TEST_F(ScannerTest, OffStopsTheHighlight) {
  Start();
  scanner_.SetOptions(forms::ScanOptions{}, now_);
  EXPECT_EQ(highlighted_, "");
  Choose();
  Run(2000);
  EXPECT_TRUE(chosen_.empty());
  EXPECT_EQ(highlighted_, "");
}

}  // namespace
}  // namespace tastiera::forms
