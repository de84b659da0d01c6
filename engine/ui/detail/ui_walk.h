#pragma once
// Internal to the UI module: the one walk over the interface in draw order that drawing, raycasts
// and pointer events share, so what is drawn on top is what is hit first.
#include <functional>

#include "engine/ui/rect.h"

namespace engine {

class Graphic;
class GameObject;

struct UiVisit {
  Graphic* graphic = nullptr;
  float alpha = 1;  // product of the canvas groups above
  bool blocksRaycasts = true;
  bool interactable = true;
  bool drawn = true;  // false for a mask's own graphic with showMaskGraphic off
  bool clipped = false;
  Rect clip;  // screen pixels, valid when clipped
};

// Every active, enabled Graphic of every active root canvas, bottom first.
void WalkInterface(const std::function<void(const UiVisit&)>& visit);

// The first component at or above `object` that implements handler H (active and enabled).
template <class H> H* FindHandlerUp(GameObject* object, GameObject** owner = nullptr);

}  // namespace engine

#include "engine/core/game_object.h"

namespace engine {
template <class H> H* FindHandlerUp(GameObject* object, GameObject** owner) {
  for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) {
        if (owner) *owner = &t->gameObject();
        return h;
      }
  return nullptr;
}
}  // namespace engine
