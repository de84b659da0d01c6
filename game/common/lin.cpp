/*
 * Holds the non-template helpers of Lin, which keep no state and work on what the caller passes
 * in; only the visibility test also looks up the main camera.
 */
#include "game/common/lin.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"

namespace game {

void lin_detail::LogMiss(const std::string& keyText) {
  engine::LogInfo("配置表ValueCollection中找不到键值：" + keyText);
}

// Gives 0 when the label resolves to no font. The fraction is dropped once, from the total: two
// advances of 10.6 give 21, not 20.
int Lin::CalculateLengthOfText(const std::string& message, engine::Text& label) {
  engine::Font* font = label.ResolvedFont();
  if (!font) return 0;
  // The advances of the text's UTF-16 units: a character beyond U+FFFF is two surrogate halves,
  // neither of which is a character of the font, so it adds no width.
  const float size = static_cast<float>(label.fontSize);
  float width = 0;
  for (char32_t c : engine::DecodeUtf8(message))
    if (c <= 0xFFFF) width += font->Advance(c, size);
  return static_cast<int>(width);
}

bool Lin::IsInViewport(const engine::Transform& target) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  const engine::Vec3 v = camera->WorldToViewportPoint(target.position());
  const engine::Vec3 toTarget = target.position() - camera->transform().position();
  // A target exactly at the camera has no direction, and normalizing a zero vector would divide by
  // zero.
  if (glm::length(toTarget) == 0) return false;
  // A point behind the camera can still project into the 0 to 1 range, so the sign of this dot
  // product rules it out.
  const float facing = glm::dot(camera->transform().forward(), glm::normalize(toTarget));
  return v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1 && facing > 0;
}

void Lin::SetChildOrder(engine::Transform& obj, int index) {
  engine::Transform* parent = obj.parent();
  if (!parent) return;  // a root has no siblings to order against
  obj.SetSiblingIndex(std::min(index, parent->childCount() - 1));
}

// Direction from p1 to p2 in degrees, between -180 and 180, measured from the x axis: (0,0) to
// (0,1) gives 90.
float Lin::PointToAngle(engine::Vec2 p1, engine::Vec2 p2) {
  return std::atan2(p2.y - p1.y, p2.x - p1.x) * 180.0f / 3.1415927f;
}

void Lin::GetAllChild(std::vector<engine::Transform*>& list, engine::Transform& obj, bool containSelf) {
  if (list.size() > 1000) return;
  if (containSelf) list.push_back(&obj);
  for (int i = 0; i < obj.childCount(); ++i) {
    engine::Transform* child = obj.GetChild(i);
    list.push_back(child);
    // Passes false because the child was pushed just above; true would list it twice.
    GetAllChild(list, *child, false);
  }
}

// Time is clamped, so values outside 0 to 1 stay on the end points. At 0.5 the weights are 0.25,
// 0.5 and 0.25.
engine::Vec3 Lin::Bezier(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, float time) {
  float t = engine::Clamp01(time);
  float u = 1 - t;
  return u * u * p0 + 2 * t * u * p1 + t * t * p2;
}

engine::Vec3 Lin::Bezier(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3, float time) {
  float t = engine::Clamp01(time);
  float u = 1 - t;
  return u * u * u * p0 + 3 * t * u * u * p1 + 3 * t * t * u * p2 + t * t * t * p3;
}

}  // namespace game
