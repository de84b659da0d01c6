#include "game/register_types.h"

namespace game {

// Registers the component types of game/flow; one line per type, added with the type.
void RegisterFlowTypes() {}

}  // namespace game
