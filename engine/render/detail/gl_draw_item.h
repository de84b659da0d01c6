#pragma once
// Internal to the render module: one scene draw as the renderer's lists hold it, the instanced
// batches made of them, and the passes they are drawn in.
#include <cstddef>

#include "engine/core/mesh.h"
#include "engine/render/detail/gl_shaders.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace engine::render_detail {

struct DrawItem {
  const MeshPtr* mesh = nullptr;  // owned by a MeshFilter, a queued draw or the renderer, alive all frame
  Material* material = nullptr;
  int submesh = 0;
  gl::SceneShader shader = gl::SceneShader::Standard;
  bool textured = false;
  const Mat4* world = nullptr;
  int sortingOrder = 0;
  float viewDepth = 0;
  float worldSize = 0;  // bounds diagonal times the largest scale
};

struct Batch {
  size_t first = 0;  // into the instance data
  size_t count = 0;
  const DrawItem* item = nullptr;
  float size = 0;  // largest world-space bounds diagonal of its items
};

inline bool HasTexture(const Material& m) {
  const TexturePtr t = m.mainTexture();
  return t && t->width > 0 && t->height > 0;
}

// The passes a scene draw can be in, and the overlay's: each sets its own blend and depth state.
enum class Pass { Opaque, Background, Alpha, Additive, Overlay };

// What of a bound texture a driver may build a shader variant for: filtering, wrapping and whether
// each side is a power of two. Null stands for the white texture (nearest, repeat, 1 × 1).
inline int ShapeOf(const Texture* t) {
  if (!t || t->width <= 0 || t->height <= 0) return 0;
  auto pot = [](int n) { return (n & (n - 1)) == 0; };
  return 1 | (t->linearFilter ? 2 : 0) | (t->repeat ? 4 : 0) | (pot(t->width) ? 8 : 0) | (pot(t->height) ? 16 : 0);
}

// The interface samples a picture with or without its mip chain (see TextureCache::Get).
inline int OverlayShapeOf(const Texture* t, bool chained) { return ShapeOf(t) | (chained ? 32 : 0); }

inline bool SameBatch(const DrawItem& a, const DrawItem& b) {
  return a.mesh->get() == b.mesh->get() && a.material == b.material && a.submesh == b.submesh;
}

}  // namespace engine::render_detail
