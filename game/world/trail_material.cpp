// The trail's own material instance.
#include "game/world/trail_offset.h"

namespace game {

void Trail_offset::TakeMaterial() {}
void Trail_offset::ApplyOffset() {}

}  // namespace game
