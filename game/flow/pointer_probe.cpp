#include "game/flow/user_input.h"

namespace game {

// Until the engine's interface module offers its pointer test, nothing counts as over a control.
bool IsPointerOverUi(int /*pointerId*/) { return false; }

}  // namespace game
