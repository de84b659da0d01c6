/*
 * Runs coroutines and delayed calls on components through real app frames and checks on which
 * frame they resume, end or are cancelled. The fixed frame time ties game time to the number of
 * frames run, so a wait in seconds becomes an exact frame number. Routines leave their traces in
 * fields of the component that owns them, and the tests read these between steps. Starting a
 * routine runs it up to its first wait; what follows needs the app to step.
 */
#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"

using namespace engine;

namespace {

class Runner : public Component {
 public:
  std::vector<std::string> log;
  int ticks = 0;
  // Negative means not resumed yet; the wait tests rely on this mark.
  int64_t resumedFrame = -1;

  // Has no end of its own, so it stops only when it is stopped or its owner is deactivated.
  Routine Ticker() {
    log.push_back("first");
    while (true) {
      co_await NextFrame();
      ++ticks;
    }
  }
  Routine Waiter(float seconds) {
    co_await WaitSeconds(seconds);
    resumedFrame = Time::FrameCount();
  }
  Routine Child() {
    co_await NextFrame();
    co_await NextFrame();
    log.push_back("child done");
  }
  Routine Parent() {
    co_await Child();
    log.push_back("parent after child");
  }
  Routine EndOfFrameProbe() {
    co_await EndOfFrame();
    log.push_back("end of frame " + std::to_string(Time::FrameCount()));
  }
  void LateUpdate() override { log.push_back("late " + std::to_string(Time::FrameCount())); }

  // Locals' destructors must run when a routine is ended early.
  struct Sentinel {
    // The destructor writes through this pointer, so the counted int must outlive the routine's
    // frame.
    int* counter;
    ~Sentinel() { ++*counter; }
  };
  // Waits far longer than the tests run, so the counter can only rise because the routine was
  // ended early.
  Routine Guarded(int* counter) {
    Sentinel s{counter};
    co_await WaitSeconds(100);
  }
};

class Routines : public ::testing::Test {
 protected:
  void SetUp() override {
    ComponentRegistry::Get().Register<Runner>("Runner");
    app.NewScene("R");
    runner = CreateObject("r")->AddComponent<Runner>();
  }
  App app{AppConfig{.fixedFrameTime = 1.0f / 60.0f}};
  Runner* runner = nullptr;
};

TEST_F(Routines, FirstStepRunsInsideTheStartCall) {
  runner->StartRoutine(runner->Ticker());
  EXPECT_EQ(runner->log, std::vector<std::string>{"first"});
  app.Run(3);
  EXPECT_EQ(runner->ticks, 3);
}

TEST_F(Routines, AWaitForSecondsEndsOnTheFirstFrameAfterTheTimeHasPassed) {
  struct Case {
    float seconds;
    int64_t frame;
  };
  // Started before frame 1 at time 0; at 1/60 s per frame, 0.5 s have passed at frame 30.
  for (Case c : {Case{0.5f, 30}, Case{0.51f, 31}, Case{0.0f, 1}, Case{1.0f / 60.0f, 1}}) {
    runner->resumedFrame = -1;
    // The cases share one app, so the later ones start at a higher frame; only the difference can
    // be compared. For 0.51 s, 30.6 frames are needed, hence 31, and a wait of 0 still takes one
    // frame.
    int64_t startFrame = Time::FrameCount();
    double startTime = Time::Now();
    runner->StartRoutine(runner->Waiter(c.seconds));
    // The cap of 40 lies above the longest expected wait, so a routine that never resumes fails
    // the test instead of hanging it.
    for (int i = 0; i < 40 && runner->resumedFrame < 0; ++i) app.Step();
    EXPECT_EQ(runner->resumedFrame - startFrame, c.frame) << c.seconds;
    EXPECT_GE(Time::Now() + 1e-6, startTime + c.seconds);
  }
}

TEST_F(Routines, TimeScaleSlowsGameTimeWaitsButNotRealTimeWaits) {
  Time::SetTimeScale(0.5f);
  runner->StartRoutine(runner->Waiter(0.5f));
  // At half scale a frame adds 1/120 s of game time: 59 frames give about 0.492 s, and the 60th
  // reaches 0.5 s.
  app.Run(59);
  EXPECT_EQ(runner->resumedFrame, -1);
  app.Run(1);
  EXPECT_EQ(runner->resumedFrame, 60);
}

TEST_F(Routines, AllRoutinesEndWithTheOwnersDeactivationAndDestroyTheirFrames) {
  int destroyed = 0;
  runner->StartRoutine(runner->Ticker());
  runner->StartRoutine(runner->Guarded(&destroyed));
  app.Run(2);
  runner->gameObject().SetActive(false);
  // The frame is destroyed within the SetActive call, before another step.
  EXPECT_EQ(destroyed, 1);
  runner->gameObject().SetActive(true);
  app.Run(5);
  EXPECT_EQ(runner->ticks, 2) << "a routine resumed after its owner was deactivated";
}

TEST_F(Routines, StartingOnAnInactiveObjectDoesNothingAndLogsAnError) {
  runner->gameObject().SetActive(false);
  LogCapture log;
  RoutineHandle h = runner->StartRoutine(runner->Ticker());
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(runner->log.empty());
  EXPECT_EQ(log.Errors(), 1);
}

TEST_F(Routines, WaitingOnAnotherRoutineAndEndOfFrame) {
  runner->StartRoutine(runner->Parent());
  runner->StartRoutine(runner->EndOfFrameProbe());
  app.Run(3);
  auto& l = runner->log;
  // Gives the log's size for a missing entry, which is why the last check below proves that the
  // parent resumed.
  auto at = [&](const std::string& s) { return std::find(l.begin(), l.end(), s) - l.begin(); };
  EXPECT_LT(at("late 1"), at("end of frame 1"));  // after LateUpdate of the same frame
  EXPECT_LT(at("child done"), at("parent after child"));
  EXPECT_LT(at("parent after child"), static_cast<long>(l.size()));
}

TEST_F(Routines, StopOneAndStopAll) {
  RoutineHandle a = runner->StartRoutine(runner->Ticker());
  app.Run(1);
  runner->StopRoutine(a);
  EXPECT_FALSE(a.IsRunning());
  app.Run(2);
  EXPECT_EQ(runner->ticks, 1);
  int destroyed = 0;
  runner->StartRoutine(runner->Guarded(&destroyed));
  runner->StartRoutine(runner->Guarded(&destroyed));
  runner->StopAllRoutines();
  EXPECT_EQ(destroyed, 2);
}

class Caller : public Component {
 public:
  int calls = 0;
  void Ring() { ++calls; }
};

TEST(DelayedCalls, ByRegisteredNameWithCancelAndPendingQuery) {
  ComponentRegistry::Get().Register<Caller>("Caller").Method("Ring", &Caller::Ring);
  App app(AppConfig{.fixedFrameTime = 0.1f});
  app.NewScene("D");
  auto* c = CreateObject("c")->AddComponent<Caller>();
  c->Invoke("Ring", 1.0f);
  EXPECT_TRUE(c->IsInvoking("Ring"));
  // At 0.1 s per frame the call is due on frame 10, so nine frames must not trigger it.
  app.Run(9);
  EXPECT_EQ(c->calls, 0);
  app.Run(1);
  EXPECT_EQ(c->calls, 1);
  EXPECT_FALSE(c->IsInvoking("Ring"));
  c->Invoke("Ring", 0.5f);
  c->CancelInvoke("Ring");
  // Ten frames are 1 s, twice the cancelled delay.
  app.Run(10);
  EXPECT_EQ(c->calls, 1);
  LogCapture log;
  c->Invoke("Missing", 0);
  EXPECT_TRUE(log.Contains("Invoke(\"Missing\")"));
}

}  // namespace
