#include "engine/render/graphics.h"

#include "engine/render/render_system.h"

namespace engine {

void Graphics::DrawMesh(const MeshPtr& mesh, const MaterialPtr& material, const Mat4& world, int layer,
                        int sortingOrder) {
  RenderSystem* system = RenderSystem::Current();
  if (!system || !mesh || !material) return;
  system->queued.push_back(QueuedDraw{mesh, material, world, layer, sortingOrder});
}

}  // namespace engine
