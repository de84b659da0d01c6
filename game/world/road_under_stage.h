#pragma once
// The finale's stage stands on the road's far end, its top a few centimetres above the road's.
// That gap is smaller than Bullet's contact margins, so every piece resting on the stage also met
// the road's triangles just below, one triangle test per piece per step, for contacts that cannot
// happen: those triangles lie inside the solid stage. At the finale's start the road's collider
// takes a copy of the road without them; the drawn road keeps every triangle.
namespace engine {
class CylinderCollider;
class MeshCollider;
}  // namespace engine

namespace game {

// Drops from `road`'s collider the triangles whose three corners all lie inside `stage`'s solid
// cylinder (a triangle crossing its rim stays: pieces rolling off the stage land on it). Returns
// how many were dropped; 0 leaves the collider as it was.
int TrimRoadUnderStage(engine::MeshCollider& road, const engine::CylinderCollider& stage);

}  // namespace game
