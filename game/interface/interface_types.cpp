#include "game/register_types.h"

namespace game {

// Registers the component types of game/interface; one line per type, added with the type.
void RegisterInterfaceTypes() {}

}  // namespace game
