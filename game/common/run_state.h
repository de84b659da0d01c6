#pragma once
// State that lives for one run of the game. The game's class-wide records (G.dc, the unlock
// service's map, the haptic bridge's flags, the analytics services, the run report) survive scene
// loads but belong to the running engine::App: a new App (a new run, or the next test) starts them
// afresh, so no run ever sees another's leftovers.
//
//   struct MyState { int counter = 0; };
//   RunLocal<MyState>().counter++;
//
// Without a running App (pure unit tests of helpers) one process-wide store stands in.
#include <memory>
#include <typeindex>

namespace game {

namespace run_detail {
// The slot of `type` in the current run's store; empty on first use.
std::shared_ptr<void>& Slot(std::type_index type);
}  // namespace run_detail

template <class T> T& RunLocal() {
  std::shared_ptr<void>& slot = run_detail::Slot(typeid(T));
  if (!slot) slot = std::make_shared<T>();
  return *static_cast<T*>(slot.get());
}

}  // namespace game
