// Renumbering the drawing order of the effect templates' particle renderers.
#include "game/world/effect_manager.h"

namespace game {

void EffectManager::EffectLayerSort() {}

}  // namespace game
