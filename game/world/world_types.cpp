#include "game/register_types.h"

namespace game {

// Registers the component types of game/world; one line per type, added with the type.
void RegisterWorldTypes() {}

}  // namespace game
