#pragma once
// Typed events of one app: a floor raises an event and whoever above it listens handles it, so
// the floor never calls up. A channel per event type, kept in the app's run state, over the
// engine's Event: listeners hear an event synchronously, inside Raise, in the order they
// subscribed, so an event raised where a call stood happens in the same frame and at the same
// point as that call did.
//
//   Subscription s = Events<MoneyChanged>().Subscribe([](const MoneyChanged& e) { ... });
//   Events<MoneyChanged>().Raise({.money = 12});
//
// A Subscription listens until it is destroyed or Reset; one held by a component ends with it.
// A listener may subscribe or unsubscribe listeners while an event is being heard: one added then
// first hears the next event, one removed then is not called any more.
#include <cstddef>
#include <functional>
#include <utility>

#include "engine/core/event.h"
#include "engine/core/run_state.h"

namespace game {

using engine::Subscription;

template <class E> class EventChannel {
 public:
  [[nodiscard]] Subscription Subscribe(std::function<void(const E&)> listener) {
    return event_.Subscribe(std::move(listener));
  }
  // Calls every listener; false when nobody listened (the raiser says what was dropped).
  bool Raise(const E& event) {
    const bool heard = event_.listenerCount() > 0;
    event_.Raise(event);
    return heard;
  }
  size_t listenerCount() const { return event_.listenerCount(); }

 private:
  engine::Event<const E&> event_;
};

// The current app's channel for E.
template <class E> EventChannel<E>& Events() { return engine::RunState<EventChannel<E>>(); }

}  // namespace game
