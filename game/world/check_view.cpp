#include "game/world/check_view.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/registry.h"
#include "engine/physics/physics.h"
#include "game/common/constants.h"

namespace game {

namespace {

// Unsigned angle between two plane directions, degrees; 0 when either has no length.
float PlaneAngle(engine::Vec2 a, engine::Vec2 b) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-6f || lb < 1e-6f) return 0;
  const float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
  return std::acos(c) * engine::kRad2Deg;
}

}  // namespace

void CheckView::Start() {
  isCheck = true;
  // A template (the enemy) cannot point at the scene's player; it watches the one tagged "Player".
  if (!checkObj) checkObj = engine::FindWithTag(G::PLAYER);
}

void CheckView::Update() {
  if (!isCheck || !checkObj) return;
  const engine::Vec3 self = transform().position();
  const engine::Vec3 v = checkObj->transform().position() - self;
  if (glm::length(v) > distance) return;
  const engine::Vec3 fwd = transform().forward();
  if (PlaneAngle({fwd.x, fwd.z}, {v.x, v.z}) >= angle * 0.5f) return;
  // Standing on the target leaves no direction to look in.
  if (glm::length(v) < 1e-6f) return;
  const float reach = glm::dot(2.0f * v, 2.0f * v);
  engine::RaycastHit hit;
  // Triggers count: the player's own body collider is one, and the look is for the player.
  if (!engine::Physics::Raycast(engine::Vec3(self.x, 0.1f, self.z), glm::normalize(v), reach,
                                engine::Physics::kDefaultRaycastLayers, hit, true))
    return;
  if (hit.gameObject && hit.gameObject->CompareTag(G::PLAYER)) {
    engine::LogInfo("追击");
    isCheck = false;
  }
}

float CheckView::PointToAngle(engine::Vec2 p1, engine::Vec2 p2) {
  return std::atan2(p2.y - p1.y, p2.x - p1.x) * 180.0f / engine::kPi;
}

void CheckView::Describe() {
  engine::ComponentRegistry::Get()
      .Register<CheckView>("CheckView")
      .Field("checkObj", &CheckView::checkObj)
      .Field("angle", &CheckView::angle)
      .Field("distance", &CheckView::distance)
      .Field("isCheck", &CheckView::isCheck);
}

}  // namespace game
