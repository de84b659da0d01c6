#pragma once
// State that lives for one run of the game. The game's class-wide records (G.dc, the unlock
// service's map, the haptic bridge's flags, the analytics services, the run report) survive scene
// loads but belong to the running engine::App (its RunState): a new App (a new run, or the next
// test) starts them afresh, so no run ever sees another's leftovers.
//
//   struct MyState { int counter = 0; };
//   RunLocal<MyState>().counter++;
//
// Without a running App (pure unit tests of helpers) one process-wide store stands in.
#include "engine/core/app_state.h"

namespace game {

template <class T> T& RunLocal() { return engine::AppState<T>(); }

}  // namespace game
