#pragma once
// The screen-space overlay pass: textured, coloured quads in screen pixels (origin bottom left),
// drawn after every camera, in submission order, with alpha blending and an optional clip
// rectangle. The UI module fills it each frame; the renderer draws and clears it.
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

struct OverlayVertex {
  Vec2 position;  // screen pixels
  Vec2 uv;
  Color color;
};

struct OverlayDraw {
  Texture* texture = nullptr;  // null: plain white
  Vec4 clip{0, 0, 0, 0};       // x, y, w, h in pixels; zero size: no clipping
  uint32_t firstVertex = 0;
  uint32_t vertexCount = 0;  // multiple of 4: quads (0,1,2,3 = bottom-left, top-left, top-right, bottom-right)
};

class OverlayList {
 public:
  // Adds a quad; consecutive quads with the same texture and clip share one draw.
  void AddQuad(Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], const Color& color,
               const Vec4& clip = Vec4(0));
  void Clear() {
    vertices.clear();
    draws.clear();
  }
  std::vector<OverlayVertex> vertices;
  std::vector<OverlayDraw> draws;
};

// The overlay of the running app (each app has its own), drawn by the renderer at the end of the frame's render phase.
OverlayList& Overlay();

}  // namespace engine
