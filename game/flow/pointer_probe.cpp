/*
 * Passes the pointer id unchanged to the engine's interface hit test.
 */
#include "engine/ui/ui_input.h"
#include "game/flow/user_input.h"

namespace game {

bool IsPointerOverUi(int pointerId) { return engine::UI::IsPointerOverUI(pointerId); }

}  // namespace game
