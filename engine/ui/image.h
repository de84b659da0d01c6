#pragma once
// Image: draws a sprite (or plain colour without one) in its rectangle.
//
//   Simple  the sprite stretched over the rectangle; with preserveAspect, fitted inside it at the
//           sprite's aspect ratio, centred.
//   Sliced  nine-slice: the sprite's border (texture pixels, see engine/render/texture.h) keeps
//           its size in canvas units (divided by pixelsPerUnitMultiplier) while the edges and the
//           centre stretch; borders larger than the rectangle shrink in proportion, axis by
//           axis, never overlap, and pieces squashed to nothing are left out (every quad has a
//           positive size; a rectangle without area draws nothing). fillCenter false leaves the
//           middle out. A sprite without a border draws as Simple.
//   Filled  only the fillAmount (0 … 1, clamped) part of the picture: Horizontal grows from the
//           left (fillOrigin 0) or right (1); Vertical from the bottom (0) or top (1); Radial360
//           sweeps an angle of fillAmount × 360° around the centre from fillOrigin (0 bottom,
//           1 right, 2 top, 3 left), clockwise unless fillClockwise is false, measured as if the
//           picture were square (an eighth always reaches a corner). The uncovered part is not
//           drawn, and the texture coordinates follow the cut so the picture does not squash.
//
// In scene files: "Image" {"sprite": "Sprite/coin", "color": "#ffffffff", "imageType": "Simple" /
// "Sliced" / "Filled", "fillMethod": "Horizontal" / "Vertical" / "Radial360", "fillOrigin",
// "fillAmount", "fillClockwise", "fillCenter", "preserveAspect", "pixelsPerUnitMultiplier",
// "raycastTarget"}.
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  static void Describe();  // its listing in the component registry
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  SpritePtr sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;
  bool fillCenter = true;
  bool preserveAspect = false;
  float pixelsPerUnitMultiplier = 1;

  void SetSprite(SpritePtr s) { sprite = std::move(s); }
  void SetFillAmount(float f) { fillAmount = f; }
  // Sizes the rectangle to the sprite's pixel size (no change without a sprite).
  void SetNativeSize();

  void BuildMesh(std::vector<UiMesh>& out) override;
};

// The geometry behind Image, in a rectangle `r` (exposed for tests and for widgets that draw
// sprites themselves). `uvRect` is the sprite's part of the texture in 0 … 1 (x, y, w, h);
// `border` is left, bottom, right, top in canvas units; `uvBorder` the same in texture fractions.
void AddSimpleQuad(const Rect& r, const Vec4& uvRect, const Color& color, std::vector<UiQuad>& out);
void AddSlicedQuads(const Rect& r, const Vec4& uvRect, Vec4 border, const Vec4& uvBorder, bool fillCenter,
                    const Color& color, std::vector<UiQuad>& out);
void AddFilledQuads(const Rect& r, const Vec4& uvRect, Image::FillMethod method, int origin, float amount,
                    bool clockwise, const Color& color, std::vector<UiQuad>& out);

}  // namespace engine
