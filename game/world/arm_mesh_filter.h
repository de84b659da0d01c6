#pragma once
// Hands the arm's wedge mesh to the mesh filter of its object, when it has one (so a scene may show
// the wedge); a separate file so the collider does not depend on the renderer's headers.
#include "engine/core/mesh.h"

namespace engine {
class GameObject;
}

namespace game {
void GiveMeshToFilter(engine::GameObject& object, const engine::MeshPtr& mesh);
}
