#pragma once
// Graphics: interface elements that draw (Image, Text). A Graphic builds its quads in its own
// rectangle's space; the UI system transforms them to screen pixels, multiplies in the alpha of
// every CanvasGroup above, clips them to every Mask above and appends them to the overlay, once
// per frame after LateUpdate.
//
// Colour and alpha are plain setters (and AnimatedColor) so tweens and animations can drive them; the change shows in
// the same frame's drawing. A Graphic with raycastTarget set is what pointer events and the
// pointer-over-interface test hit (whatever its alpha, as long as it is active and enabled).
#include <vector>

#include "engine/anim/animated_color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas;
class RectTransform;
class Texture;

// One quad in an element's local space: corners bottom-left, top-left, top-right, bottom-right.
struct UiQuad {
  Vec2 pos[4];
  Vec2 uv[4];
  Color color{1};
};

struct UiMesh {
  Texture* texture = nullptr;  // null: plain white
  std::vector<UiQuad> quads;
};

class Graphic : public Component, public AnimatedColor {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
  // Multiplied into color when drawn; owned by a control showing a state (a pressed button), so
  // its look never fights a tween of color.
  Color stateTint{1, 1, 1, 1};

  Color GetColor() const { return color; }
  void SetColor(const Color& c) { color = c; }
  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  // For the Animator's colour and alpha curves.
  Color GetAnimatedColor() const override { return color; }
  void SetAnimatedColor(const Color& c) override { color = c; }

  RectTransform* rectTransform() const;
  Canvas* canvas() const;  // the nearest Canvas above (or on) this object

  // Appends this element's quads, in its local rectangle space, with its own colour applied
  // (CanvasGroup alpha and masks are applied by the caller).
  virtual void BuildMesh(std::vector<UiMesh>& out) = 0;
};

}  // namespace engine
