#pragma once
// Event<Args...>: a list of listeners that any number of callers join, each for as long as it
// keeps the Subscription that Subscribe hands back. Dropping (or Reset) the Subscription leaves
// the list; a Subscription that outlives its event does nothing when dropped.
//
//   Event<int> scored;
//   Subscription s = scored.Subscribe([](int points) { ... });
//   scored.Raise(3);  // every listener, in the order they subscribed
//
// Guarantees of Raise: listeners run in subscription order, synchronously, on the caller's thread.
// A listener may subscribe or unsubscribe anyone (itself included) while it runs: one that leaves
// is not called again, even later in the same Raise; one that joins is called from the next Raise
// on. A Raise from inside a listener runs the whole list again (keep such chains finite).
// Not thread-safe: one event belongs to one thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace event_detail {
// What a Subscription reaches of its event: the event owns it, subscriptions only watch it.
class Listeners {
 public:
  virtual ~Listeners() = default;
  virtual void Remove(uint64_t id) = 0;
};
}  // namespace event_detail

// Membership of one listener in one event. Move-only; leaving happens at most once.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<event_detail::Listeners> list, uint64_t id) : list_(std::move(list)), id_(id) {}
  ~Subscription() { Reset(); }
  Subscription(Subscription&& other) noexcept : list_(std::move(other.list_)), id_(other.id_) { other.id_ = 0; }
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      list_ = std::move(other.list_);
      id_ = other.id_;
      other.id_ = 0;
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

  // Leaves the event now (nothing when already left, or when the event is gone).
  void Reset() {
    if (id_ != 0)
      if (auto list = list_.lock()) list->Remove(id_);
    list_.reset();
    id_ = 0;
  }
  // Whether this still listens (false once left, or once the event is gone).
  bool active() const { return id_ != 0 && !list_.expired(); }

 private:
  std::weak_ptr<event_detail::Listeners> list_;
  uint64_t id_ = 0;
};

template <class... Args> class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() : list_(std::make_shared<List>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // An empty listener is refused: the Subscription it returns listens to nothing.
  [[nodiscard]] Subscription Subscribe(Listener listener) {
    if (!listener) return Subscription();
    const uint64_t id = ++list_->lastId;
    list_->entries.push_back({id, std::make_shared<Listener>(std::move(listener))});
    return Subscription(list_, id);
  }

  void Raise(Args... args) {
    // Kept alive through the raise, should a listener drop the event's owner.
    const std::shared_ptr<List> keep = list_;
    List& l = *keep;
    // Only those subscribed when the raise began; the entries may grow (and move) meanwhile, so
    // each is reached by index, and its function held for the call (its entry may be cleared).
    const size_t count = l.entries.size();
    struct Raising {  // ends the raise also when a listener throws
      List& l;
      explicit Raising(List& list) : l(list) { ++l.raising; }
      ~Raising() {
        if (--l.raising == 0) l.Compact();
      }
    } raising(l);
    for (size_t i = 0; i < count && i < l.entries.size(); ++i) {
      if (l.entries[i].id == 0) continue;
      const std::shared_ptr<Listener> call = l.entries[i].listener;
      (*call)(args...);
    }
  }

  size_t listenerCount() const {
    size_t n = 0;
    for (const Entry& e : list_->entries) n += e.id != 0 ? 1 : 0;
    return n;
  }

 private:
  struct Entry {
    uint64_t id = 0;  // 0: left during a raise, removed once the raise ends
    std::shared_ptr<Listener> listener;
  };
  struct List final : event_detail::Listeners {
    std::vector<Entry> entries;
    uint64_t lastId = 0;
    int raising = 0;
    void Remove(uint64_t id) override {
      for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].id == id) {
          if (raising > 0) {
            entries[i].id = 0;
            entries[i].listener.reset();
          } else {
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
          }
          return;
        }
    }
    void Compact() {
      std::erase_if(entries, [](const Entry& e) { return e.id == 0; });
    }
  };
  std::shared_ptr<List> list_;
};

}  // namespace engine
