// The activation step on its own: which controls may act, and the one Shift latch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/Activation.h"

namespace tastiera::forms {
namespace {

struct Runner : IControlRunner {
  void RunPress(Control& c, const MouseEvent&) override { log.push_back("press " + c.Name()); }
  void RunRelease(Control& c, const MouseEvent&) override {
    log.push_back("release " + c.Name());
  }
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

class ActivationTest : public ::testing::Test {
 protected:
  ActivationTest() {
    form_.SetVisible(true);
    row_ = &form_.Add(Kind::kPanel, "Row");
    key_ = &row_->Add(Kind::kPanel, "PnlQ");
    face_ = &key_->Add(Kind::kImage, "ImQ");
    shift_ = &row_->Add(Kind::kPanel, "PnlShift");
    shiftFace_ = &shift_->Add(Kind::kImage, "ImShift");
    shift_->SetModifier(true);  // marked on the panel only
    for (Control* c : {key_, face_, shift_, shiftFace_}) c->onMouseDown = [](const MouseEvent&) {};
  }

  Form form_{"F"};
  Control* row_;
  Control* key_;
  Control* face_;
  Control* shift_;
  Control* shiftFace_;
  Runner runner_;
  TouchQueue queue_;
  Activation activation_{runner_, queue_};
};

TEST_F(ActivationTest, OnlyAShownEnabledControlAnsweringATouchMayAct) {
  const struct {
    const char* what;
    void (*change)(Control& row, Control& key);
    bool mayAct;
  } cases[] = {
      {"as it is", [](Control&, Control&) {}, true},
      {"its row hidden", [](Control& row, Control&) { row.SetVisible(false); }, false},
      {"its row disabled", [](Control& row, Control&) { row.SetEnabled(false); }, false},
      {"itself hidden", [](Control&, Control& key) { key.SetVisible(false); }, false},
      {"no handler", [](Control&, Control& key) { key.onMouseDown = nullptr; }, false},
      {"a click only",
       [](Control&, Control& key) {
         key.onMouseDown = nullptr;
         key.onClick = [] {};
       },
       true},
  };
  for (const auto& c : cases) {
    row_->SetVisible(true);
    row_->SetEnabled(true);
    key_->SetVisible(true);
    key_->onMouseDown = [](const MouseEvent&) {};
    key_->onClick = nullptr;
    c.change(*row_, *key_);
    EXPECT_EQ(MayAct(*key_), c.mayAct) << c.what;
    runner_.log.clear();
    activation_.Choose(*key_, {});
    EXPECT_EQ(runner_.log.empty(), !c.mayAct) << c.what << ": chosen, it acts only when it may";
  }
}

TEST_F(ActivationTest, AShiftChosenHoldsForTheNextKeyAndAKeyThatMayNotActLeavesItHeld) {
  activation_.Choose(*shiftFace_, {});  // its face: the panel is the modifier
  EXPECT_EQ(runner_.log, (Log{"press ImShift"}));
  key_->SetVisible(false);
  activation_.Choose(*key_, {});
  EXPECT_EQ(activation_.Held(), shiftFace_) << "nothing acted: Shift still waits for a key";
  key_->SetVisible(true);
  activation_.Choose(*face_, {});
  EXPECT_EQ(runner_.log, (Log{"press ImShift", "press ImQ", "release ImQ", "release ImShift"}));
  EXPECT_EQ(activation_.Held(), nullptr);
}

TEST_F(ActivationTest, AFingersKeyLetsAHeldShiftGoButAFingersShiftDoesNot) {
  activation_.Choose(*shift_, {});
  activation_.Press(*shiftFace_, {});
  activation_.Release(*shiftFace_, {});
  EXPECT_EQ(activation_.Held(), shift_) << "a Shift touched is no key";
  activation_.Press(*key_, {});
  activation_.Release(*key_, {});
  EXPECT_EQ(runner_.log, (Log{"press PnlShift", "press ImShift", "release ImShift", "press PnlQ",
                              "release PnlQ", "release PnlShift"}));
}

TEST_F(ActivationTest, TheSameShiftChosenAgainByItsPanelOrFaceIsLetGo) {
  activation_.Choose(*shift_, {});
  activation_.Choose(*shiftFace_, {});
  EXPECT_EQ(runner_.log, (Log{"press PnlShift", "release PnlShift"}));
  EXPECT_EQ(activation_.Held(), nullptr);
}

}  // namespace
}  // namespace tastiera::forms
