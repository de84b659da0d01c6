/*
 * Binds the session to the run state, so every caller shares one mutable PlaySession per app.
 */
#include "game/common/play_session.h"

#include "engine/core/run_state.h"

namespace game {

PlaySession& Session() { return engine::RunState<PlaySession>(); }

}  // namespace game
