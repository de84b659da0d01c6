#pragma once
// State of one run that belongs to no scene and no system (settings, caches, render lists,
// counters), reached without including the whole app: one T per type, made with its defaults on
// first use and destroyed with the app after its scenes and systems. A second App in the same
// process has its own, so no run sees another's leftovers.
//
//   struct MyCache { std::vector<int> entries; };
//   AppState<MyCache>().entries.push_back(1);
//
// Without a running app (unit tests of helpers, set-up before the app exists) one process-wide
// store stands in; what is put there stays there and is never seen by an app.
#include <memory>
#include <typeindex>

namespace engine {

namespace app_state_detail {
// The current app's slot for `type` (or the process-wide stand-in's); empty until first use.
std::shared_ptr<void>& Slot(std::type_index type);
}  // namespace app_state_detail

template <class T> T& AppState() {
  std::shared_ptr<void>& slot = app_state_detail::Slot(typeid(T));
  if (!slot) slot = std::make_shared<T>();
  return *static_cast<T*>(slot.get());
}

}  // namespace engine
