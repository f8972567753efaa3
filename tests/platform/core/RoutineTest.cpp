/*
 * Drives coroutines through the engine's scheduler and checks when they resume, in what order, and
 * that their frames are freed once they are stopped. Small components supply the routine bodies,
 * which push lines to a journal shared with the fixture. A test starts a body with StartRoutine,
 * advances the engine in ticks of 0.1 s and compares the journal. StartRoutine runs the body up to
 * its first wait and returns an id, or 0 if nothing is left running. A component's journal pointer
 * must be set before it starts a routine that writes to it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace mamori {
namespace {

struct Runner : Component {
  std::vector<std::string>* journal = nullptr;

  Routine Game(float seconds) {
    journal->push_back("game start");
    co_await WaitSeconds{seconds};
    journal->push_back("game done");
  }
  Routine Real(float seconds) {
    co_await WaitRealSeconds{seconds};
    journal->push_back("real done");
  }
  Routine Frames(int n) {
    // Each pass suspends once, so n is the number of frames waited; with 0 the body would end
    // without waiting.
    for (int i = 0; i < n; ++i) co_await NextFrame{};
    journal->push_back("frames done");
  }
  Routine Child() {
    co_await WaitSeconds{0.1f};
    journal->push_back("child done");
  }
  Routine Parent() {
    co_await Child();
    journal->push_back("parent done");
  }
  // Waits a frame, acts, then goes on to its end.
  Routine ActThenGoOn(std::function<void()> action) {
    // This wait moves the action into a scheduler step; without it the action would run inside
    // StartRoutine.
    co_await NextFrame{};
    action();
    co_await NextFrame{};
    journal->push_back("went on");
  }
  // Holds a resource so that a destroyed coroutine frame shows up as released.
  Routine Holding(std::shared_ptr<int> held) {
    co_await WaitSeconds{100};
    journal->push_back("never");
  }
};

// Where the stack stands in a routine's body, to see whether chains of
// children pile up on it.
uintptr_t StackHere() { return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)); }
// Takes the smaller from the larger, because the unsigned difference would wrap otherwise; the
// result does not depend on which way the stack grows.
uintptr_t Apart(uintptr_t a, uintptr_t b) { return a > b ? a - b : b - a; }

// Children in chains and in long runs, each noting how deep the stack is.
struct Chains : Component {
  std::vector<std::string>* journal = nullptr;
  // topStack is the mark the depths are measured against, so Chain and Many set it before they
  // await a child.
  uintptr_t topStack = 0, deepestStack = 0, widestApart = 0;
  int ended = 0;

  Routine Down(int depth, bool waits) {
    if (depth == 0) {
      // Noted before the wait, so that the depth can be checked as soon as StartRoutine returns.
      deepestStack = StackHere();
      if (waits) co_await NextFrame{};
      co_return;
    }
    co_await Down(depth - 1, waits);
    // Counted only after the child has ended, and depth 0 returns above without counting: Down(3)
    // adds 3, for depths 1, 2 and 3 in that order.
    ++ended;
  }
  Routine Chain(int depth, bool waits) {
    topStack = StackHere();
    co_await Down(depth, waits);
    journal->push_back("chain done");
  }
  Routine Instant() {
    // Keeps the largest distance of the whole run, so a stack that creeps a little with each child
    // in a row shows up too.
    widestApart = std::max(widestApart, Apart(StackHere(), topStack));
    ++ended;
    co_return;
  }
  Routine Many(int count) {
    topStack = StackHere();
    for (int i = 0; i < count; ++i) co_await Instant();
    journal->push_back("many done");
  }
  Routine Holding(std::shared_ptr<int> held) {
    co_await WaitSeconds{100};
    journal->push_back("child went on");
  }
  // Stacks parents above Holding, each with its own copy of held: depth 0 makes two coroutine
  // frames, depth 5 makes seven.
  Routine HoldingDeep(int depth, std::shared_ptr<int> held) {
    if (depth == 0) {
      co_await Holding(held);
    } else {
      co_await HoldingDeep(depth - 1, held);
    }
    journal->push_back("parent went on");
  }
};

struct RoutineTest : ::testing::Test {
  // Declared before the engine and so destroyed after it, since components in the world keep raw
  // pointers to this vector.
  std::vector<std::string> journal;
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  Runner* runner = nullptr;
  void SetUp() override {
    runner = engine.world().Create("runner")->AddComponent<Runner>();
    runner->journal = &journal;
  }
  // Validates the world after each tick, so a broken state is reported in the frame that caused it
  // and not at the end of the run.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine.Tick(0.1);
      EXPECT_TRUE(engine.world().Validate());
    }
  }
};

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnceAndResumesAfterTheGameTime) {
  runner->StartRoutine(runner->Game(0.25f));
  EXPECT_EQ(journal, std::vector<std::string>{"game start"});
  // Two frames make 0.2 s, short of the 0.25 s wait; the third makes 0.3 s and ends it.
  Frames(2);
  EXPECT_EQ(journal.size(), 1u);
  Frames(1);
  EXPECT_EQ(journal.back(), "game done");
}

TEST_F(RoutineTest, GameTimeStopsAtTimeScaleZeroButRealTimeGoesOn) {
  runner->StartRoutine(runner->Game(0.15f));
  runner->StartRoutine(runner->Real(0.15f));
  engine.time().SetTimeScale(0);
  Frames(5);
  EXPECT_EQ(journal, (std::vector<std::string>{"game start", "real done"}));
  // At scale 2 one frame of 0.1 s gives 0.2 s of game time, enough for the whole 0.15 s wait; at
  // scale 1 it would give too little.
  engine.time().SetTimeScale(2);
  Frames(1);
  EXPECT_EQ(journal.back(), "game done") << "double speed halves the wait";
}

TEST_F(RoutineTest, NextFrameWaitsExactlyOneFrameEach) {
  runner->StartRoutine(runner->Frames(3));
  Frames(2);
  EXPECT_TRUE(journal.empty());
  Frames(1);
  EXPECT_EQ(journal, std::vector<std::string>{"frames done"});
}

TEST_F(RoutineTest, AwaitedChildRunsToItsEndBeforeTheParentGoesOn) {
  runner->StartRoutine(runner->Parent());
  Frames(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"child done", "parent done"}));
}

TEST_F(RoutineTest, AChildThatEndsHandsBackToItsParentInTheSameFrame) {
  Chains* chains = engine.world().Create("chains")->AddComponent<Chains>();
  chains->journal = &journal;
  // Three routines stand in line here: Chain, Down(1) and Down(0). Only the last waits for the
  // frame, and its end lets both others finish in that same frame.
  chains->StartRoutine(chains->Chain(1, true));
  EXPECT_TRUE(journal.empty());
  Frames(1);
  EXPECT_EQ(journal, std::vector<std::string>{"chain done"}) << "the frame the child ends, its parent goes on";
}

TEST_F(RoutineTest, AChildThatNeverWaitsLetsItsParentGoOnAtOnce) {
  Chains* chains = engine.world().Create("chains")->AddComponent<Chains>();
  chains->journal = &journal;
  EXPECT_EQ(chains->StartRoutine(chains->Chain(3, false)), 0u) << "it ended within the start";
  EXPECT_EQ(journal, std::vector<std::string>{"chain done"});
  EXPECT_EQ(chains->ended, 3);
}

// Each child is started and resumed from the scheduler, not from inside the
// one before it: however long the chain, the stack stays where it was.
TEST_F(RoutineTest, AThousandDeepChainOfChildrenRunsAndEndsOnAFlatStack) {
  Chains* chains = engine.world().Create("chains")->AddComponent<Chains>();
  chains->journal = &journal;
  chains->StartRoutine(chains->Chain(1000, true));
  // 4096 bytes over 1000 levels leave about 4 bytes a level, too little for nested calls, so
  // resuming children inside their parents would fail this check.
  EXPECT_LT(Apart(chains->deepestStack, chains->topStack), 4096u);
  // The lowest child is still suspended, so no level has got past its co_await yet.
  EXPECT_EQ(chains->ended, 0);
  Frames(1);
  EXPECT_EQ(chains->ended, 1000);
  EXPECT_EQ(journal, std::vector<std::string>{"chain done"});
  EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(RoutineTest, AHundredThousandChildrenThatEndAtOnceRunInOneGo) {
  Chains* chains = engine.world().Create("chains")->AddComponent<Chains>();
  chains->journal = &journal;
  EXPECT_EQ(chains->StartRoutine(chains->Many(100000)), 0u);
  EXPECT_EQ(chains->ended, 100000);
  EXPECT_EQ(journal, std::vector<std::string>{"many done"});
  EXPECT_LT(chains->widestApart, 4096u);
}

// A child suspended under its parents goes with them, its frame and theirs
// freed, and none of them runs again.
TEST_F(RoutineTest, StoppingOrDestroyingAParentEndsTheChildItAwaits) {
  struct Case {
    const char* how;
    std::function<void(Chains& chains, RoutineId id)> end;
  };
  const Case cases[] = {
      {"StopRoutine", [](Chains& chains, RoutineId id) { chains.StopRoutine(id); }},
      {"StopAllRoutines", [](Chains& chains, RoutineId) { chains.StopAllRoutines(); }},
      {"deactivating its object", [](Chains& chains, RoutineId) { chains.gameObject().SetActive(false); }},
      {"destroying its object", [this](Chains& chains, RoutineId) { engine.Destroy(&chains.gameObject()); }},
  };
  for (const Case& c : cases)
    for (int depth : {0, 5}) {
      SCOPED_TRACE(std::string(c.how) + ", depth " + std::to_string(depth));
      journal.clear();
      Chains* chains = engine.world().Create("chains")->AddComponent<Chains>();
      chains->journal = &journal;
      auto held = std::make_shared<int>(1);
      RoutineId id = chains->StartRoutine(chains->HoldingDeep(depth, held));
      // An id other than 0 shows that the chain is suspended, so there is something for the case
      // to end.
      ASSERT_NE(id, 0u);
      ASSERT_NO_FATAL_FAILURE(Frames(1));
      c.end(*chains, id);
      ASSERT_NO_FATAL_FAILURE(Frames(1));
      // The one owner left is the test itself; a coroutine frame still alive would hold its copy
      // and raise the count.
      EXPECT_EQ(held.use_count(), 1) << "every frame of the chain was destroyed";
      EXPECT_FALSE(engine.routines().IsRunning(id));
      EXPECT_EQ(engine.routines().Count(), 0u);
      engine.time().SetTimeScale(100);
      ASSERT_NO_FATAL_FAILURE(Frames(2));
      engine.time().SetTimeScale(1);
      EXPECT_TRUE(journal.empty()) << "nothing of the chain ran again";
      if (GameObject* left = engine.world().Find("chains")) engine.Destroy(left);  // unless the case destroyed it
      ASSERT_NO_FATAL_FAILURE(Frames(1));
    }
}

TEST_F(RoutineTest, EndsWithItsOwnerAndFreesItsFrame) {
  auto held = std::make_shared<int>(7);
  runner->StartRoutine(runner->Holding(held));
  // One owner is the test, the other the coroutine frame, which keeps its by-value parameter for
  // as long as it lives.
  EXPECT_EQ(held.use_count(), 2);
  engine.Destroy(&runner->gameObject());
  Frames(1);
  EXPECT_EQ(held.use_count(), 1) << "the coroutine frame was destroyed with its owner";
  EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(RoutineTest, StopsWhenItsObjectIsDeactivatedAndCannotStartOnAnInactiveOne) {
  runner->StartRoutine(runner->Game(0.1f));
  runner->gameObject().SetActive(false);
  // Three frames give 0.3 s, well past the 0.1 s wait, so "game done" would be in the journal if
  // the routine were still running.
  Frames(3);
  EXPECT_EQ(journal, std::vector<std::string>{"game start"});
  // A refused start returns 0 just as a routine that ended at once does; the warning in the log is
  // what tells them apart here.
  EXPECT_EQ(runner->StartRoutine(runner->Game(0.1f)), 0u);
  EXPECT_TRUE(engine.log().Contains(LogLevel::Warning, "runner"));
}

TEST_F(RoutineTest, StopRoutineEndsOnlyThatOne) {
  RoutineId a = runner->StartRoutine(runner->Real(0.1f));
  runner->StartRoutine(runner->Frames(1));
  runner->StopRoutine(a);
  // Long enough for the 0.1 s real-time wait as well, so only the stop keeps "real done" out of
  // the journal.
  Frames(2);
  EXPECT_EQ(journal, std::vector<std::string>{"frames done"});
}

// The routine resumed last in a step ends one that comes before it in the
// scheduler's list, so the list shrinks under the step's own position.
TEST_F(RoutineTest, TheLastRoutineOfAStepCanEndAnEarlierOne) {
  struct Case {
    const char* how;
    std::function<void(Runner& victim, RoutineId id)> end;
  };
  const Case cases[] = {
      {"StopRoutine", [](Runner& victim, RoutineId id) { victim.StopRoutine(id); }},
      {"deactivating its object", [](Runner& victim, RoutineId) { victim.gameObject().SetActive(false); }},
      {"StopAllRoutines", [](Runner& victim, RoutineId) { victim.StopAllRoutines(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    journal.clear();
    Runner* victim = engine.world().Create("victim")->AddComponent<Runner>();
    victim->journal = &journal;
    RoutineId early = victim->StartRoutine(victim->Game(100));
    // c is captured by reference, which holds because the action runs in the Frames call below,
    // before this pass of the loop ends.
    runner->StartRoutine(runner->ActThenGoOn([&, victim, early] { c.end(*victim, early); }));
    ASSERT_NO_FATAL_FAILURE(Frames(3));
    EXPECT_FALSE(engine.routines().IsRunning(early));
    // "went on" shows that the acting routine kept its place and was resumed again in the frame
    // after the list shrank.
    EXPECT_EQ(journal, (std::vector<std::string>{"game start", "went on"}));
    EXPECT_EQ(engine.routines().Count(), 0u);
    engine.Destroy(&victim->gameObject());
  }
}

}  // namespace
}  // namespace mamori
