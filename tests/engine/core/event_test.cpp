#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

TEST(Event, EveryListenerRunsInSubscriptionOrderUntilItsSubscriptionGoes) {
  Event<int> e;
  std::vector<std::string> calls;
  Subscription a = e.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
  auto b = std::make_unique<Subscription>(e.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); }));
  Subscription c = e.Subscribe([&](int v) { calls.push_back("c" + std::to_string(v)); });
  e.Raise(1);
  b.reset();  // dropping the handle leaves
  e.Raise(2);
  c.Reset();
  c.Reset();  // a second leave changes nothing
  e.Raise(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2", "a3"}));
  EXPECT_EQ(e.listenerCount(), 1u);
  EXPECT_TRUE(a.active());
  EXPECT_FALSE(c.active());
}

TEST(Event, AMovedSubscriptionKeepsListeningAndTheOldHandleLeavesNothing) {
  Event<> e;
  int n = 0;
  Subscription moved;
  {
    Subscription first = e.Subscribe([&] { ++n; });
    moved = std::move(first);
  }  // `first` ends here, emptied by the move
  e.Raise();
  EXPECT_EQ(n, 1);
  Subscription other = e.Subscribe([&] { n += 10; });
  moved = std::move(other);  // the listener it held leaves; the new one stays
  e.Raise();
  EXPECT_EQ(n, 11);
  EXPECT_EQ(e.listenerCount(), 1u);
}

TEST(Event, ASubscriptionThatOutlivesItsEventIsHarmless) {
  Subscription s;
  {
    Event<int> e;
    s = e.Subscribe([](int) {});
    EXPECT_TRUE(s.active());
  }
  EXPECT_FALSE(s.active());
  s.Reset();
}

TEST(Event, ListenersMayJoinAndLeaveWhileItRaises) {
  Event<> e;
  std::vector<std::string> calls;
  Subscription self, later, joined;
  self = e.Subscribe([&] {
    calls.push_back("self");
    self.Reset();   // itself, mid-call
    later.Reset();  // one not yet called in this raise
    joined = e.Subscribe([&] { calls.push_back("joined"); });
  });
  later = e.Subscribe([&] { calls.push_back("later"); });
  e.Raise();
  e.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "joined"}));
  EXPECT_EQ(e.listenerCount(), 1u);
}

TEST(Event, AnEmptyListenerIsRefused) {
  Event<int> e;
  Subscription s = e.Subscribe(nullptr);
  EXPECT_FALSE(s.active());
  EXPECT_EQ(e.listenerCount(), 0u);
  e.Raise(1);
}

TEST(Event, AThrowingListenerLeavesTheEventUsable) {
  Event<> e;
  int n = 0;
  Subscription thrower = e.Subscribe([&] {
    thrower.Reset();
    throw std::runtime_error("listener failed");
  });
  Subscription counter = e.Subscribe([&] { ++n; });
  EXPECT_THROW(e.Raise(), std::runtime_error);
  // The raise ended: the listener that left mid-raise is gone for good, the rest still run.
  EXPECT_EQ(e.listenerCount(), 1u);
  e.Raise();
  EXPECT_EQ(n, 1);
}

}  // namespace
