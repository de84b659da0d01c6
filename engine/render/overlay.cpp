#include "engine/render/overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/run_state.h"

namespace engine {

namespace {

// Texels per screen pixel of the affine map the triangle (a, b, c) gives its texture coordinates:
// the larger of the two screen axes' rates, each as |du| + |dv|, which is never below the
// length a GL implementation measures (so the estimate errs towards "minified"). -1 for a
// triangle without area.
float TexelsPerPixel(Vec2 a, Vec2 b, Vec2 c, Vec2 uvA, Vec2 uvB, Vec2 uvC, Vec2 texels) {
  const Vec2 e = b - a, f = c - a;
  const float det = e.x * f.y - e.y * f.x;
  if (!(std::fabs(det) > 1e-6f)) return -1;
  const Vec2 s = (uvB - uvA) * texels, t = (uvC - uvA) * texels;
  const Vec2 dx = (s * f.y - t * e.y) / det, dy = (t * e.x - s * f.x) / det;
  return std::max(std::fabs(dx.x) + std::fabs(dx.y), std::fabs(dy.x) + std::fabs(dy.y));
}

// The part of [0, 1] where start + a × delta lies in [lo, hi]; false when none.
bool Span(float start, float delta, float lo, float hi, float& a0, float& a1) {
  if (delta == 0) {
    a0 = 0;
    a1 = 1;
    return start >= lo && start <= hi;
  }
  float t0 = (lo - start) / delta, t1 = (hi - start) / delta;
  if (t0 > t1) std::swap(t0, t1);
  a0 = std::max(0.0f, t0);
  a1 = std::min(1.0f, t1);
  return a1 > a0;
}

enum class Trim { Whole, Cut, Nothing };

// Cuts the quad to the texels its picture can show. With straight alpha blending a fragment whose
// sample has alpha 0 leaves the pixel exactly as it was, so leaving such fragments out changes
// nothing; the cut keeps every fragment whose filter footprint reaches an opaque texel.
Trim TrimToOpaque(const Texture& texture, float texelsPerPixel, Vec2 pos[4], Vec2 uv[4]) {
  const std::optional<TexelRect>& area = texture.opaqueArea();
  // A repeated texture's filter wraps round to the opposite edge.
  if (!area || texture.repeat) return Trim::Whole;
  for (int i = 0; i < 4; ++i)
    if (!(uv[i].x >= 0 && uv[i].x <= 1 && uv[i].y >= 0 && uv[i].y <= 1)) return Trim::Whole;  // repeat or clamp
  if (area->empty()) return Trim::Nothing;
  // Corners 0, 1, 2, 3 = bottom-left, top-left, top-right, bottom-right. `a` runs 0 → 3, `b` 0 → 1.
  // u must depend on one of them only and v on the other, for the cut to be a rectangle in
  // texture space: true of every quad the interface builds, whatever its rotation.
  const bool uAlongA = uv[0].y == uv[3].y && uv[1].y == uv[2].y && uv[0].x == uv[1].x && uv[3].x == uv[2].x;
  const bool uAlongB = uv[0].x == uv[3].x && uv[1].x == uv[2].x && uv[0].y == uv[1].y && uv[3].y == uv[2].y;
  if (!uAlongA && !uAlongB) return Trim::Whole;
  // The screen corners must be a parallelogram too, or the two triangles would interpolate
  // differently from the cut's.
  const Vec2 skew = pos[0] + pos[2] - pos[1] - pos[3];
  const float extent = glm::length(pos[2] - pos[0]) + glm::length(pos[3] - pos[1]);
  if (!(std::fabs(skew.x) + std::fabs(skew.y) <= 1e-4f * std::max(extent, 1.0f))) return Trim::Whole;

  // Bilinear filtering at texel coordinate s reads the texels round s - 0.5 and s + 0.5, so one
  // texel around the opaque area covers it with half a texel to spare. A quad shrunk enough to
  // sample smaller mip levels reads up to about 3 × texelsPerPixel texels away (a level's texel is
  // at most sqrt(2) × texelsPerPixel wide; box-filtered odd sizes spread it one more).
  const float margin = texelsPerPixel <= kOverlayMipFreeTexelsPerPixel ? 1.0f : 1.0f + 5.0f * texelsPerPixel;
  const float w = static_cast<float>(texture.width), h = static_cast<float>(texture.height);
  const float uLo = (static_cast<float>(area->x0) - margin) / w, uHi = (static_cast<float>(area->x1) + margin) / w;
  const float vLo = (static_cast<float>(area->y0) - margin) / h, vHi = (static_cast<float>(area->y1) + margin) / h;
  float a0, a1, b0, b1;
  bool any;
  if (uAlongA)
    any = Span(uv[0].x, uv[3].x - uv[0].x, uLo, uHi, a0, a1) && Span(uv[0].y, uv[1].y - uv[0].y, vLo, vHi, b0, b1);
  else
    any = Span(uv[0].y, uv[3].y - uv[0].y, vLo, vHi, a0, a1) && Span(uv[0].x, uv[1].x - uv[0].x, uLo, uHi, b0, b1);
  if (!any) return Trim::Nothing;
  if (a0 == 0 && a1 == 1 && b0 == 0 && b1 == 1) return Trim::Whole;

  const Vec2 p[4] = {pos[0], pos[1], pos[2], pos[3]}, t[4] = {uv[0], uv[1], uv[2], uv[3]};
  auto at = [](const Vec2 c[4], float a, float b) {
    return (1 - a) * (1 - b) * c[0] + (1 - a) * b * c[1] + a * b * c[2] + a * (1 - b) * c[3];
  };
  const float as[4] = {a0, a0, a1, a1}, bs[4] = {b0, b1, b1, b0};
  for (int i = 0; i < 4; ++i) {
    pos[i] = at(p, as[i], bs[i]);
    uv[i] = at(t, as[i], bs[i]);
  }
  return Trim::Cut;
}

}  // namespace

void OverlayList::AddQuad(Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], const Color& color,
                          const Vec4& clip) {
  Vec2 pos[4] = {corners[0], corners[1], corners[2], corners[3]};
  Vec2 uv[4] = {uvs[0], uvs[1], uvs[2], uvs[3]};
  bool minified = false;
  if (texture && texture->width > 0 && texture->height > 0) {
    const Vec2 texels(static_cast<float>(texture->width), static_cast<float>(texture->height));
    // Both triangles: a triangle sent as a quad has its last corner doubled, leaving one of them flat.
    const float rate = std::max(TexelsPerPixel(pos[0], pos[1], pos[2], uv[0], uv[1], uv[2], texels),
                                TexelsPerPixel(pos[0], pos[2], pos[3], uv[0], uv[2], uv[3], texels));
    minified = rate > kOverlayMipFreeTexelsPerPixel;
    if (rate >= 0 && TrimToOpaque(*texture, rate, pos, uv) == Trim::Nothing) return;
  }
  bool merge = !draws.empty() && draws.back().texture == texture && draws.back().clip == clip;
  if (!merge) {
    OverlayDraw d;
    d.texture = texture;
    d.clip = clip;
    d.firstVertex = static_cast<uint32_t>(vertices.size());
    draws.push_back(d);
  }
  for (int i = 0; i < 4; ++i) vertices.push_back({pos[i], uv[i], color});
  draws.back().vertexCount += 4;
  draws.back().minified = draws.back().minified || minified;
}

// The running app's (see run_state.h): quads left by one app point at its textures, which the
// next app must never draw.
OverlayList& Overlay() { return RunState<OverlayList>(); }

}  // namespace engine
