#include "forms/TouchQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tastiera::forms {
namespace {

// A message loop in miniature: touches "arrive" while a handler lets the loop run, and are
// handed to the queue there, as the shell's window procedure hands them.
struct Loop {
  TouchQueue queue;
  // The input queue: a pump, at any depth, takes what arrived, first come first.
  std::deque<std::function<void()>> arriving;
  std::string ran;
  int nesting = 0;
  int deepest = 0;

  void Pump() {
    while (!arriving.empty()) {
      auto touch = std::move(arriving.front());
      arriving.pop_front();
      queue.Submit(std::move(touch));
    }
  }
  // A touch that records its name and lets the loop run `pumps` times while it is handled.
  std::function<void()> Touch(char name, int pumps = 1) {
    return [this, name, pumps] {
      ++nesting;
      deepest = std::max(deepest, nesting);
      ran += name;
      for (int i = 0; i < pumps; ++i) Pump();
      --nesting;
    };
  }
};

TEST(TouchQueue, HundredsOfTouchesArrivingInsideASlowTouchRunOnceInOrderTwoDeepAtMost) {
  Loop loop;
  std::string expected = "A";
  // Each touch's handler lets the loop run three times, and at every pump two more touches
  // have arrived: they pile up much faster than they are handled.
  int next = 0;
  std::function<void()> arrive = [&] {
    for (int k = 0; k < 2 && next < 400; ++k, ++next) {
      const char name = static_cast<char>('a' + next % 26);
      expected += name;
      loop.arriving.push_back([&loop, name, &arrive] {
        loop.Touch(name, 0)();
        arrive();
        loop.Pump();
        loop.Pump();
      });
    }
  };
  loop.queue.Submit([&] {
    loop.Touch('A', 0)();
    arrive();
    for (int i = 0; i < 3; ++i) loop.Pump();
  });
  EXPECT_EQ(loop.ran, expected);
  EXPECT_EQ(loop.ran.size(), 401u);
  EXPECT_LE(loop.queue.DeepestNesting(), 2);
  EXPECT_GT(loop.queue.MostWaiting(), 100u) << "the touches did pile up";
  EXPECT_EQ(loop.queue.Waiting(), 0u);
  EXPECT_EQ(loop.queue.Running(), 0);
}

TEST(TouchQueue, ATouchInsideAnotherRunsAtOnceAndALaterOneWaitsForTheNestedOneToEnd) {
  Loop loop;
  // A is being read aloud (its handler pumps); B comes and runs inside it, as a key that cuts
  // the reading must; C comes while B delivers and waits until B ends, then runs before A
  // goes on.
  loop.queue.Submit([&] {
    loop.ran += "A<";
    loop.arriving.push_back([&] {
      loop.ran += "B<";
      loop.arriving.push_back([&] { loop.ran += "C"; });
      loop.Pump();
      loop.ran += ">B";
    });
    loop.Pump();
    loop.ran += ">A";
  });
  EXPECT_EQ(loop.ran, "A<B<>BC>A");
  EXPECT_EQ(loop.queue.DeepestNesting(), 2);
}

TEST(TouchQueue, AThrowingTouchLeavesTheQueueWorking) {
  struct Case {
    const char* name;
    bool throwerRunsNow;  // the touch that throws is the one run at once, or a waiting one
  };
  for (const Case& c : {Case{"run now", true}, Case{"waiting", false}}) {
    TouchQueue queue(1);
    std::string ran;
    auto thrower = [&] {
      ran += "X";
      throw std::runtime_error("handler failed");
    };
    auto first = [&] {
      ran += "A";
      // Arrive while A runs: they wait (one at a time).
      queue.Submit(c.throwerRunsNow ? std::function<void()>([&] { ran += "B"; })
                                    : std::function<void()>(thrower));
      queue.Submit([&] { ran += "C"; });
      if (c.throwerRunsNow) throw std::runtime_error("handler failed");
    };
    if (c.throwerRunsNow) {
      EXPECT_THROW(queue.Submit(first), std::runtime_error) << c.name;
      EXPECT_EQ(ran, "ABC") << c.name;
    } else {
      EXPECT_NO_THROW(queue.Submit(first)) << c.name;
      EXPECT_EQ(ran, "AXC") << c.name;
    }
    EXPECT_EQ(queue.Running(), 0) << c.name;
    EXPECT_EQ(queue.Waiting(), 0u) << c.name;
    // And the next touch runs at once.
    queue.Submit([&] { ran += "D"; });
    EXPECT_EQ(ran.back(), 'D') << c.name;
  }
}

}  // namespace
}  // namespace tastiera::forms
