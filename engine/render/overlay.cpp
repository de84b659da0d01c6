#include "engine/render/overlay.h"

#include "engine/core/app_state.h"

namespace engine {

void OverlayList::AddQuad(Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], const Color& color,
                          const Vec4& clip) {
  bool merge = !draws.empty() && draws.back().texture == texture && draws.back().clip == clip;
  if (!merge) {
    OverlayDraw d;
    d.texture = texture;
    d.clip = clip;
    d.firstVertex = static_cast<uint32_t>(vertices.size());
    draws.push_back(d);
  }
  for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], uvs[i], color});
  draws.back().vertexCount += 4;
}

// The running app's (see app_state.h): quads left by one app point at its textures, which the
// next app must never draw.
OverlayList& Overlay() { return AppState<OverlayList>(); }

}  // namespace engine
