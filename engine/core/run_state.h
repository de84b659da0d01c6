#pragma once
// State of one run that belongs to no scene and no system (settings, caches, render lists,
// counters), reached without including the whole app: one T per type, made with its defaults on
// first use and destroyed with the app after its scenes and systems. A second App in the same
// process has its own, so no run sees another's leftovers.
//
//   struct MyCache { std::vector<int> entries; };
//   RunState<MyCache>().entries.push_back(1);
//
// Without a running app (unit tests of helpers, set-up before the app exists) one process-wide
// store stands in; what is put there stays there and is never seen by an app.
#include <cstddef>
#include <memory>

namespace engine {

namespace run_state_detail {
// A small number per state type, handed out on first use: the type's place in an app's table, so
// a lookup is an index instead of a hash of the type's name (the render lists and the random
// sequence are reached every frame).
size_t NextIndex();
template <class T> size_t IndexOf() {
  static const size_t index = NextIndex();
  return index;
}
// The current app's slot at `index` (or the process-wide stand-in's); empty until first use.
// References stay valid while the table grows, since a state's constructor may reach others.
std::shared_ptr<void>& Slot(size_t index);
template <class T> T& Made(std::shared_ptr<void>& slot) {
  if (!slot) slot = std::make_shared<T>();
  return *static_cast<T*>(slot.get());
}
}  // namespace run_state_detail

template <class T> T& RunState() {
  return run_state_detail::Made<T>(run_state_detail::Slot(run_state_detail::IndexOf<T>()));
}

}  // namespace engine
