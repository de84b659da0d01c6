#include "engine/ui/image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/registry.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

Vec2 UvAt(const Rect& r, const Vec4& uvRect, Vec2 p) {
  Vec2 f((p.x - r.x) / (r.width != 0 ? r.width : 1), (p.y - r.y) / (r.height != 0 ? r.height : 1));
  return Vec2(uvRect.x + f.x * uvRect.z, uvRect.y + f.y * uvRect.w);
}

void AddQuad(Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, const Color& color, std::vector<UiQuad>& out) {
  if (hi.x - lo.x <= 0 || hi.y - lo.y <= 0) return;
  UiQuad q;
  q.pos[0] = {lo.x, lo.y};
  q.pos[1] = {lo.x, hi.y};
  q.pos[2] = {hi.x, hi.y};
  q.pos[3] = {hi.x, lo.y};
  q.uv[0] = {uvLo.x, uvLo.y};
  q.uv[1] = {uvLo.x, uvHi.y};
  q.uv[2] = {uvHi.x, uvHi.y};
  q.uv[3] = {uvHi.x, uvLo.y};
  q.color = color;
  out.push_back(q);
}

// The rectangle fitted inside `r` at the aspect ratio of `size`, centred.
Rect Fit(const Rect& r, Vec2 size) {
  if (size.x <= 0 || size.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  float aspect = size.x / size.y;
  Rect f = r;
  if (r.width / r.height > aspect) {
    f.width = r.height * aspect;
    f.x = r.x + (r.width - f.width) * 0.5f;
  } else {
    f.height = r.width / aspect;
    f.y = r.y + (r.height - f.height) * 0.5f;
  }
  return f;
}

// Boundary point of `r` seen from its centre in direction `deg` (clockwise from straight up).
Vec2 BoundaryAt(const Rect& r, float deg) {
  Vec2 c = r.center(), h = r.size() * 0.5f;
  Vec2 d(std::sin(deg * kDeg2Rad), std::cos(deg * kDeg2Rad));
  float tx = std::fabs(d.x) > 1e-6f ? h.x / std::fabs(d.x) : INFINITY;
  float ty = std::fabs(d.y) > 1e-6f ? h.y / std::fabs(d.y) : INFINITY;
  Vec2 p = c + d * std::min(tx, ty);
  // Snap onto the edge so rounding never leaves a sliver outside the rectangle.
  return glm::clamp(p, r.min(), r.max());
}

float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  return a < 0 ? a + 360.0f : a;
}

}  // namespace

void AddSimpleQuad(const Rect& r, const Vec4& uvRect, const Color& color, std::vector<UiQuad>& out) {
  AddQuad(r.min(), r.max(), Vec2(uvRect.x, uvRect.y), Vec2(uvRect.x + uvRect.z, uvRect.y + uvRect.w), color, out);
}

void AddSlicedQuads(const Rect& r, const Vec4& uvRect, Vec4 border, const Vec4& uvBorder, bool fillCenter,
                    const Color& color, std::vector<UiQuad>& out) {
  if (!(r.width > 0) || !(r.height > 0)) return;  // nothing to cover (also NaN)
  // Borders wider than the rectangle shrink in proportion so the opposite edges meet, never cross.
  if (border.x + border.z > r.width && border.x + border.z > 0) {
    float k = r.width / (border.x + border.z);
    border.x *= k;
    border.z *= k;
  }
  if (border.y + border.w > r.height && border.y + border.w > 0) {
    float k = r.height / (border.y + border.w);
    border.y *= k;
    border.w *= k;
  }
  // Where the borders meet, rounding can still put the far inner line an ulp before the near one;
  // clamping keeps the middle strip at zero size instead of turned inside out.
  const float x1 = r.xMin() + border.x, y1 = r.yMin() + border.y;
  const std::array<float, 4> xs{r.xMin(), x1, std::max(x1, r.xMax() - border.z), r.xMax()};
  const std::array<float, 4> ys{r.yMin(), y1, std::max(y1, r.yMax() - border.w), r.yMax()};
  const float u0 = uvRect.x, u1 = uvRect.x + uvRect.z, v0 = uvRect.y, v1 = uvRect.y + uvRect.w;
  const std::array<float, 4> us{u0, u0 + uvBorder.x, u1 - uvBorder.z, u1};
  const std::array<float, 4> vs{v0, v0 + uvBorder.y, v1 - uvBorder.w, v1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter) continue;
      // A piece squashed to nothing (the middle strip once the borders meet) is left out: it
      // covers no area, and drawn it would only be a seam for the rasteriser to get wrong.
      if (!(xs[i + 1] > xs[i]) || !(ys[j + 1] > ys[j])) continue;
      AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color, out);
    }
}

void AddFilledQuads(const Rect& r, const Vec4& uvRect, Image::FillMethod method, int origin, float amount,
                    bool clockwise, const Color& color, std::vector<UiQuad>& out) {
  if (!(amount > 0)) return;  // also NaN
  if (amount >= 1) {
    AddSimpleQuad(r, uvRect, color, out);
    return;
  }
  if (method == Image::FillMethod::Horizontal || method == Image::FillMethod::Vertical) {
    const int axis = method == Image::FillMethod::Horizontal ? 0 : 1;
    Vec2 lo = r.min(), hi = r.max();
    if (origin == 1)
      lo[axis] = hi[axis] - r.size()[axis] * amount;
    else
      hi[axis] = lo[axis] + r.size()[axis] * amount;
    AddQuad(lo, hi, UvAt(r, uvRect, lo), UvAt(r, uvRect, hi), color, out);
    return;
  }

  // Radial: the sweep is an angle around the centre of the picture as if it were square (so an
  // eighth of the fill always reaches a corner, like a clock hand on a stretched face). In that
  // unit square it is a fan from the centre through the boundary points the sweep passes (its
  // start, the corners inside it, its end); consecutive points then always share an edge, so each
  // fan triangle lies inside the square and together they cover exactly the swept part.
  static constexpr float kStart[4] = {180, 90, 0, 270};  // bottom, right, top, left
  const float start = kStart[std::clamp(origin, 0, 3)];
  const float sweep = 360.0f * amount;
  const float sign = clockwise ? 1.0f : -1.0f;
  const Rect unit{0, 0, 1, 1};
  std::vector<float> along{0};
  for (float c : {45.0f, 135.0f, 225.0f, 315.0f}) {
    float d = Wrap360((c - start) * sign);
    if (d > 0 && d < sweep) along.push_back(d);
  }
  std::sort(along.begin(), along.end());
  along.push_back(sweep);

  auto place = [&](Vec2 u) { return r.min() + u * r.size(); };
  const Vec2 centre = place(Vec2(0.5f));
  const Vec2 uvC = UvAt(r, uvRect, centre);
  for (size_t i = 0; i + 1 < along.size(); ++i) {
    Vec2 a = place(BoundaryAt(unit, start + sign * along[i]));
    Vec2 b = place(BoundaryAt(unit, start + sign * along[i + 1]));
    // A triangle as a quad with its last corner doubled, wound like every other quad.
    if (!clockwise) std::swap(a, b);
    UiQuad q;
    q.pos[0] = centre;
    q.pos[1] = a;
    q.pos[2] = b;
    q.pos[3] = b;
    q.uv[0] = uvC;
    q.uv[1] = UvAt(r, uvRect, a);
    q.uv[2] = q.uv[3] = UvAt(r, uvRect, b);
    q.color = color;
    out.push_back(q);
  }
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!sprite || !rt) return;
  Vec2 size = sprite->Size() / (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f);
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
}

void Image::BuildMesh(std::vector<UiMesh>& out) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  UiMesh mesh;
  Vec4 uvRect(0, 0, 1, 1);
  Vec2 spriteSize(0);
  Vec4 border(0);
  if (sprite && sprite->texture && sprite->texture->width > 0 && sprite->texture->height > 0) {
    mesh.texture = sprite->texture.get();
    Vec2 tex(static_cast<float>(sprite->texture->width), static_cast<float>(sprite->texture->height));
    spriteSize = sprite->Size();
    Vec4 sr = sprite->rect.z > 0 && sprite->rect.w > 0 ? sprite->rect : Vec4(0, 0, tex.x, tex.y);
    uvRect = Vec4(sr.x / tex.x, sr.y / tex.y, sr.z / tex.x, sr.w / tex.y);
    border = sprite->border;
  }
  const Color c = color * stateTint;
  switch (type) {
    case Type::Sliced:
      if (border != Vec4(0)) {
        Vec2 tex(static_cast<float>(sprite->texture->width), static_cast<float>(sprite->texture->height));
        Vec4 uvBorder(border.x / tex.x, border.y / tex.y, border.z / tex.x, border.w / tex.y);
        float k = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f;
        AddSlicedQuads(r, uvRect, border / k, uvBorder, fillCenter, c, mesh.quads);
        break;
      }
      AddSimpleQuad(r, uvRect, c, mesh.quads);
      break;
    case Type::Filled:
      AddFilledQuads(preserveAspect ? Fit(r, spriteSize) : r, uvRect, fillMethod, fillOrigin, fillAmount, fillClockwise,
                     c, mesh.quads);
      break;
    case Type::Simple: AddSimpleQuad(preserveAspect ? Fit(r, spriteSize) : r, uvRect, c, mesh.quads); break;
  }
  if (!mesh.quads.empty()) out.push_back(std::move(mesh));
}

void Image::Describe() {
  auto& reg = ComponentRegistry::Get();
  reg.RegisterEnum<Image::Type>("ImageType", {"Simple", "Sliced", "Filled"});
  reg.RegisterEnum<Image::FillMethod>("FillMethod", {"Horizontal", "Vertical", "Radial360"});
  reg.Register<Image>("Image")
      .Field("sprite", &Image::sprite)
      .Field("color", &Image::color)
      .Field("raycastTarget", &Image::raycastTarget)
      .Field("imageType", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("fillCenter", &Image::fillCenter)
      .Field("preserveAspect", &Image::preserveAspect)
      .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
}

}  // namespace engine
