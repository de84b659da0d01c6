#include "game/world/road_under_stage.h"

#include <cmath>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/mesh.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"

namespace game {

namespace {

// Inside the cylinder, in the stage's own space (its radius and height are in that space). Only an
// upright cylinder is handled; any other axis keeps every triangle.
bool InsideStage(const engine::CylinderCollider& stage, const engine::Vec3& world) {
  const engine::Vec3 p = stage.transform().InverseTransformPoint(world) - stage.center;
  return std::sqrt(p.x * p.x + p.z * p.z) <= stage.radius && std::fabs(p.y) <= stage.height * 0.5f;
}

}  // namespace

int TrimRoadUnderStage(engine::MeshCollider& road, const engine::CylinderCollider& stage) {
  const engine::MeshPtr& source = road.mesh;
  if (!source || source->indices.size() < 3 || stage.direction != 1 || stage.radius <= 0) return 0;
  const engine::Transform& at = road.transform();
  std::vector<bool> inside(source->positions.size());
  for (size_t i = 0; i < inside.size(); ++i) inside[i] = InsideStage(stage, at.TransformPoint(source->positions[i]));

  auto trimmed = std::make_shared<engine::Mesh>();
  trimmed->name = source->name + " (collider, without the part under the stage)";
  trimmed->positions = source->positions;
  trimmed->indices.reserve(source->indices.size());
  int dropped = 0;
  for (size_t t = 0; t + 2 < source->indices.size(); t += 3) {
    const uint32_t a = source->indices[t], b = source->indices[t + 1], c = source->indices[t + 2];
    const bool valid = a < inside.size() && b < inside.size() && c < inside.size();
    if (valid && inside[a] && inside[b] && inside[c]) {
      ++dropped;
      continue;
    }
    trimmed->indices.insert(trimmed->indices.end(), {a, b, c});
  }
  // Nothing under the stage, or nothing but: the collider stays as built.
  if (dropped == 0 || trimmed->indices.empty()) return 0;
  trimmed->MarkChanged();
  road.SetMesh(std::move(trimmed));
  return dropped;
}

}  // namespace game
