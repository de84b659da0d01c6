#include "engine/render/graphics.h"

#include "engine/core/log.h"
#include "engine/render/detail/render_system.h"

namespace engine {

void Graphics::DrawMesh(const MeshPtr& mesh, const MaterialPtr& material, const Mat4& world, int layer,
                        int sortingOrder) {
  RenderSystem* system = RenderSystem::Current();
  if (!system) return;
  if (!mesh || !material) {
    // Usually data: a renderer authored without its material. Said once, not every frame.
    static bool said = false;
    if (!said)
      LogErrorF("render: Graphics::DrawMesh without a {}; nothing drawn (give the renderer a material and a mesh)",
                mesh ? "material" : "mesh");
    said = true;
    return;
  }
  system->queued.push_back(QueuedDraw{mesh, material, world, layer, sortingOrder});
}

}  // namespace engine
