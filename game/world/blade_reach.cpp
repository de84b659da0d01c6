#include "game/world/blade_reach.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/common/constants.h"

namespace game {

namespace {
// A box's six faces by corner number (bit 0: +x, bit 1: +y, bit 2: +z).
constexpr uint32_t kBoxFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                      {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
}  // namespace

void BladeReach::Awake() {
  const int own = gameObject().layer;
  if (own == Layer::CUT_OBJECT || own == 0) {
    engine::LogErrorF("BladeReach on \"{}\": needs a layer of its own (not 0, not the fruit's {}); it cuts nothing",
                      gameObject().name, Layer::CUT_OBJECT);
    gameObject().SetActive(false);
    return;
  }
  for (int l = 0; l < engine::Physics::kLayerCount; ++l)
    engine::Physics::IgnoreLayerCollision(own, l, l != Layer::CUT_OBJECT);
  auto* mc = GetComponent<engine::MeshCollider>();
  if (!mc) {
    mc = gameObject().AddComponent<engine::MeshCollider>();
    mc->isTrigger = true;
  }
  mc->convex = true;
  collider_ = mc;
  mesh_ = std::make_shared<engine::Mesh>();
  mesh_->name = "BladeReach";
  lastYaw_ = PivotYaw();
  Stamp();
}

float BladeReach::PivotYaw() const { return pivot ? pivot->transform().localEulerAngles().y : 0.0f; }

void BladeReach::Stamp() { Build(0); }

void BladeReach::FixedUpdate() {
  const float yaw = PivotYaw();
  Build(engine::DeltaAngle(lastYaw_, yaw));
  lastYaw_ = yaw;
}

void BladeReach::Build(float turnDegrees) {
  if (!mesh_) return;
  const engine::Transform& self = transform();
  const engine::Transform* turner = pivot ? &pivot->transform() : nullptr;
  // The turn is about the pivot's vertical axis as its parent holds it.
  const engine::Vec3 centre = turner ? turner->position() : self.position();
  const engine::Vec3 axis = turner && turner->parent() ? turner->parent()->up() : engine::Vec3(0, 1, 0);
  const int poses = 1 + static_cast<int>(std::ceil(std::fabs(turnDegrees) / std::max(1.0f, stepDegrees)));
  mesh_->positions.clear();
  mesh_->indices.clear();
  const engine::Vec3 half = size * 0.5f;
  for (int k = 0; k < poses; ++k) {
    // Pose k of the sweep: the box turned back by the part of the turn still ahead of it.
    const float back = poses == 1 ? 0.0f : -turnDegrees * (1 - static_cast<float>(k) / static_cast<float>(poses - 1));
    const engine::Quat q = glm::angleAxis(back * engine::kDeg2Rad, axis);
    const uint32_t base = static_cast<uint32_t>(mesh_->positions.size());
    // Each pose's faces too: a blade point near a fruit's middle (where it is cut) is looked up
    // on them.
    for (const auto& f : kBoxFaces)
      mesh_->indices.insert(mesh_->indices.end(),
                            {base + f[0], base + f[1], base + f[2], base + f[0], base + f[2], base + f[3]});
    for (int i = 0; i < 8; ++i) {
      const engine::Vec3 corner =
          center + engine::Vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
      const engine::Vec3 world = centre + q * (self.TransformPoint(corner) - centre);
      mesh_->positions.push_back(self.InverseTransformPoint(world));
    }
  }
  mesh_->MarkChanged();
  if (engine::MeshCollider* mc = collider_.get()) mc->SetMesh(mesh_);
}

void BladeReach::Describe() {
  engine::ComponentRegistry::Get()
      .Register<BladeReach>("BladeReach")
      .Field("center", &BladeReach::center)
      .Field("size", &BladeReach::size)
      .Field("pivot", &BladeReach::pivot)
      .Field("stepDegrees", &BladeReach::stepDegrees);
}

}  // namespace game
