#pragma once
// Typed events of one app: a floor raises an event and whoever above it listens handles it, so
// the floor never calls up. Listeners hear an event synchronously, inside Raise, in the order they
// subscribed; an event raised where a call stood happens in the same frame and at the same point
// as that call did.
//
//   Subscription s = Events<MoneyChanged>().Subscribe([](const MoneyChanged& e) { ... });
//   Events<MoneyChanged>().Raise({.money = 12});
//
// A Subscription listens until it is destroyed or reset; one held by a component ends with it.
// A listener may subscribe or unsubscribe listeners while an event is being heard: one added then
// first hears the next event, one removed then is not called any more.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/run_state.h"

namespace game {

namespace events_detail {
struct Listeners {
  struct Entry {
    uint64_t id = 0;
    std::function<void(const void*)> fn;
  };
  std::vector<Entry> entries;
  uint64_t nextId = 1;
};
}  // namespace events_detail

// Ends its listener's subscription when destroyed. Safe to outlive the app its channel belongs to.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<events_detail::Listeners> listeners, uint64_t id)
      : listeners_(std::move(listeners)), id_(id) {}
  Subscription(Subscription&& other) noexcept { *this = std::move(other); }
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      reset();
      listeners_ = std::move(other.listeners_);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { reset(); }

  void reset() {
    if (auto l = listeners_.lock())
      std::erase_if(l->entries, [id = id_](const events_detail::Listeners::Entry& e) { return e.id == id; });
    listeners_.reset();
    id_ = 0;
  }
  explicit operator bool() const { return id_ != 0 && !listeners_.expired(); }

 private:
  std::weak_ptr<events_detail::Listeners> listeners_;
  uint64_t id_ = 0;
};

template <class E> class EventChannel {
 public:
  [[nodiscard]] Subscription Subscribe(std::function<void(const E&)> listener) {
    const uint64_t id = listeners_->nextId++;
    listeners_->entries.push_back({id, [fn = std::move(listener)](const void* e) { fn(*static_cast<const E*>(e)); }});
    return Subscription(listeners_, id);
  }
  // Calls every listener; false when nobody listened (the raiser says what was dropped).
  bool Raise(const E& event) {
    // Ids first: a listener may change the list while it is heard.
    std::vector<uint64_t> ids;
    ids.reserve(listeners_->entries.size());
    for (const auto& e : listeners_->entries) ids.push_back(e.id);
    bool heard = false;
    for (uint64_t id : ids) {
      for (auto& e : listeners_->entries) {
        if (e.id != id) continue;
        // A copy: the listener may unsubscribe itself, which destroys the stored function.
        std::function<void(const void*)> fn = e.fn;
        fn(&event);
        heard = true;
        break;
      }
    }
    return heard;
  }
  size_t listenerCount() const { return listeners_->entries.size(); }

 private:
  std::shared_ptr<events_detail::Listeners> listeners_ = std::make_shared<events_detail::Listeners>();
};

// The current app's channel for E.
template <class E> EventChannel<E>& Events() { return engine::RunState<EventChannel<E>>(); }

}  // namespace game
