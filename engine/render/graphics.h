#pragma once
// Immediate draws for this frame, beside the scene's mesh renderers: particles, debug shapes,
// anything that is not an object of its own. A queued draw is drawn by every camera whose culling
// mask holds `layer`, in the pass of its material's queue, and forgotten when the
// frame after the one that drew it starts.
#include "engine/core/math.h"
#include "engine/core/mesh.h"
#include "engine/render/material.h"

namespace engine {

class Graphics {
 public:
  // Queues one draw of `mesh` (every submesh with `material`) at `world`. Transparent draws sort by
  // `sortingOrder` (higher on top), then back to front. Without an installed renderer the call
  // does nothing. The mesh may be edited until the render phase; it is read then.
  static void DrawMesh(const MeshPtr& mesh, const MaterialPtr& material, const Mat4& world, int layer = 0,
                       int sortingOrder = 0);
};

}  // namespace engine
