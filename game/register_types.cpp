#include "game/register_types.h"

namespace game {

// Each subsystem folder adds its own Register*Types call here as it lands.
void RegisterGameTypes() {}

}  // namespace game
