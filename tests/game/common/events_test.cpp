// The floors' events: listeners hear an event inside Raise in the order they subscribed, a
// subscription ends with its handle, and listeners may change the list while they are heard.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/common/events.h"

namespace {

struct Ping {
  int value = 0;
};

using game::EventChannel;
using game::Subscription;

TEST(EventsTest, ListenersHearEachEventInSubscriptionOrderAndRaiseSaysWhetherAnyoneDid) {
  EventChannel<Ping> channel;
  std::vector<std::string> heard;
  EXPECT_FALSE(channel.Raise({.value = 1})) << "nobody listens yet";
  Subscription a = channel.Subscribe([&](const Ping& p) { heard.push_back("a" + std::to_string(p.value)); });
  Subscription b = channel.Subscribe([&](const Ping& p) { heard.push_back("b" + std::to_string(p.value)); });
  EXPECT_TRUE(channel.Raise({.value = 2}));
  EXPECT_TRUE(channel.Raise({.value = 3}));
  EXPECT_EQ(heard, (std::vector<std::string>{"a2", "b2", "a3", "b3"}));
}

TEST(EventsTest, ASubscriptionEndsWhenItsHandleIsResetDestroyedOrMovedOver) {
  EventChannel<Ping> channel;
  int heard = 0;
  auto count = [&](const Ping&) { ++heard; };
  {
    Subscription scoped = channel.Subscribe(count);
    EXPECT_TRUE(scoped);
    channel.Raise({});
  }
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(channel.listenerCount(), 0u) << "destroyed with its handle";

  Subscription first = channel.Subscribe(count);
  Subscription second = channel.Subscribe(count);
  first = std::move(second);  // the first listener ends, the second lives on in `first`
  EXPECT_EQ(channel.listenerCount(), 1u);
  EXPECT_FALSE(second);
  channel.Raise({});
  EXPECT_EQ(heard, 2);
  first.reset();
  EXPECT_FALSE(channel.Raise({}));
  EXPECT_EQ(heard, 2);
}

TEST(EventsTest, AHandleMayOutliveItsChannel) {
  Subscription s;
  {
    EventChannel<Ping> channel;
    s = channel.Subscribe([](const Ping&) {});
    EXPECT_TRUE(s);
  }
  EXPECT_FALSE(s) << "the channel is gone";
  s.reset();  // nothing to remove, nothing touched
}

TEST(EventsTest, ListenersMayUnsubscribeThemselvesOthersOrAddListenersWhileHeard) {
  EventChannel<Ping> channel;
  std::vector<std::string> heard;
  Subscription self, other, added;
  self = channel.Subscribe([&](const Ping&) {
    heard.push_back("self");
    self.reset();   // its own function is destroyed while it runs
    other.reset();  // a later listener is not called any more
    added = channel.Subscribe([&](const Ping&) { heard.push_back("added"); });
  });
  other = channel.Subscribe([&](const Ping&) { heard.push_back("other"); });
  EXPECT_TRUE(channel.Raise({}));
  EXPECT_EQ(heard, (std::vector<std::string>{"self"})) << "the one added hears the next event, not this one";
  EXPECT_TRUE(channel.Raise({}));
  EXPECT_EQ(heard, (std::vector<std::string>{"self", "added"}));
}

}  // namespace
