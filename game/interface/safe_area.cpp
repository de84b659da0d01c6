/*
 * Measures how far the system's safe area falls short of the screen height and lowers this
 * element's top edge by that much. Awake takes the difference in pixels, divides it by the root
 * canvas's scale and applies the one result to both this element and an optional filler, which
 * keeps the two matched.
 */
#include "game/interface/safe_area.h"

#include <algorithm>
#include <cmath>

#include "engine/core/registry.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace game {

namespace {

// Screen pixels per unit of the canvas this element is laid out in (1 outside any canvas).
float PixelsPerUnit(const engine::Component& c) {
  engine::Canvas* canvas = c.GetComponentInParent<engine::Canvas>();
  if (canvas && canvas->rootCanvas()) canvas = canvas->rootCanvas();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  // The result is a divisor in Awake, so a zero, negative or non-finite scale falls back to 1.
  return std::isfinite(scale) && scale > 0 ? scale : 1.0f;
}

}  // namespace

// A safe height above the screen height gives 0, so the element is not pushed past its parent's
// top.
float SafeArea_All::Strip(float screenHeight, float safeHeight) { return std::max(0.0f, screenHeight - safeHeight); }

void SafeArea_All::Awake() {
  const engine::ScreenRect area = engine::Screen::safeArea();
  safeArea = engine::Rect{area.x, area.y, area.width, area.height};
  safeAreaHeight = Strip(static_cast<float>(engine::Screen::height()), area.height);
  // For example, a 2400-pixel screen with a 2280-pixel safe area and a canvas scale of 3 gives a
  // strip of 120 pixels, which is 40 units.
  const float units = safeAreaHeight / PixelsPerUnit(*this);

  if (auto* rt = GetComponent<engine::RectTransform>()) {
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, -units});
  }
  engine::Transform* filler = transform().root().Find("Safe_Image");
  if (filler)
    if (auto* rt = filler->gameObject().GetComponent<engine::RectTransform>()) rt->SetSizeDelta({0, units});
}

void SafeArea_All::Describe() {
  auto& reg = engine::ComponentRegistry::Get();
  if (!reg.FindRecord(typeid(engine::Rect)))
    reg.RegisterRecord<engine::Rect>("Rect")
        .Field("x", &engine::Rect::x)
        .Field("y", &engine::Rect::y)
        .Field("width", &engine::Rect::width)
        .Field("height", &engine::Rect::height);
  reg.Register<SafeArea_All>("SafeArea_All")
      .Field("safeArea", &SafeArea_All::safeArea)
      .Field("safeAreaHeight", &SafeArea_All::safeAreaHeight);
}

}  // namespace game
