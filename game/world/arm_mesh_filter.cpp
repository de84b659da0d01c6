/*
 * An empty definition: the call returns without using either argument.
 */
#include "game/world/arm_mesh_filter.h"

namespace game {
void GiveMeshToFilter(engine::GameObject&, const engine::MeshPtr&) {}
}
