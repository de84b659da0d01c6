#pragma once
// The screen-space overlay pass: textured, coloured quads in screen pixels (origin bottom left),
// drawn after every camera, in submission order, with alpha blending and an optional clip
// rectangle. The UI module fills it each frame; the renderer draws and clears it.
//
// A quad is cut down to the part of it where its picture can show (the texture's opaqueArea, plus
// the texels that filtering reaches from there) when that provably changes no pixel: a
// parallelogram whose texture coordinates run along its sides and stay inside the picture. Any
// other quad (a radial fill's triangles, a repeated texture, a texture of unknown area) is kept
// whole; a quad that can show nothing is dropped.
//
// A draw asks the renderer for its texture's mip chain only when some quad shrinks the picture
// past the point where GL would leave the full-size level; until something does (a 3D draw always
// does), a texture is stored and sampled without one, which changes no pixel of a picture drawn
// near its own size.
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
  // Some quad of the draw shows its picture smaller than GL's full-size level covers (more than
  // kOverlayMipFreeTexelsPerPixel texels per pixel): the texture needs its mip chain.
  bool minified = false;
};

// GL samples the full-size level alone up to sqrt(2) texels per pixel (lambda <= 0.5 with
// GL_LINEAR_MIPMAP_NEAREST); the limit keeps a margin below that for the renderer's own estimate.
inline constexpr float kOverlayMipFreeTexelsPerPixel = 1.3f;

class OverlayList {
 public:
  // Adds a quad (trimmed as above); consecutive quads with the same texture and clip share one draw.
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
