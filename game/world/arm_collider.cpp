#include "game/world/arm_collider.h"

#include <cmath>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_filter.h"
#include "game/common/play_session.h"

namespace game {

namespace {
// Top, bottom, pivot–current tip, pivot–previous tip, outer side between the two tips.
constexpr float kArcStepDegrees = 10;
constexpr std::array<uint32_t, 24> kTriangles = {0, 1, 2, 3, 5, 4, 0, 2, 5, 0, 5, 3,
                                                 0, 1, 4, 0, 4, 3, 1, 4, 5, 1, 5, 2};
}  // namespace

engine::Vec3 ArmCollider::ShiftedTip() const {
  if (!knifeTop) return transform().position();
  const engine::Transform& tip = knifeTop->transform();
  return tip.position() - tip.right() * 0.1f;
}

void ArmCollider::Awake() {
  auto* mc = gameObject().GetComponent<engine::MeshCollider>();
  if (!mc) {
    mc = gameObject().AddComponent<engine::MeshCollider>();
    // Added here, it must still only report contacts and never push what it sweeps.
    mc->isTrigger = true;
  }
  meshCollider = mc;
  mesh = std::make_shared<engine::Mesh>();
  mesh->name = "ArmCollider";
  // A scene may show the wedge by giving the object a renderer beside the filter.
  meshFilter = gameObject().GetComponent<engine::MeshFilter>();
  if (engine::MeshFilter* filter = meshFilter.get()) filter->mesh = mesh;
  if (!knifeTop)
    engine::LogErrorF("ArmCollider on \"{}\": knifeTop is not assigned; the wedge stays at the pivot",
                      gameObject().name);
  lastPoint = ShiftedTip();
  vector3s.fill(engine::Vec3(0));
  vector3s[0] = engine::Vec3(0);
  vector3s[3] = -height;
  triangles = kTriangles;
}

void ArmCollider::Update() {
  if (Session().IsPlayPhase()) Rebuild();
}

void ArmCollider::Rebuild() {
  if (!mesh) return;
  const engine::Transform& self = transform();
  const engine::Vec3 tip = knifeTop ? knifeTop->transform().position() : self.position();
  const double step = engine::App::Current().time().fixedTime;
  if (step == builtAtStep_) lastPoint = wedgeStart_;  // the last wedge was never tested
  wedgeStart_ = lastPoint;
  builtAtStep_ = step;
  vector3s[1] = self.InverseTransformPoint(lastPoint);
  vector3s[2] = self.InverseTransformPoint(tip);
  vector3s[4] = self.InverseTransformPoint(lastPoint - height);
  vector3s[5] = self.InverseTransformPoint(tip - height);
  // The arrays keep their capacity, so re-filling them allocates nothing after the first frame.
  mesh->positions.assign(vector3s.begin(), vector3s.end());
  mesh->indices.assign(triangles.begin(), triangles.end());
  AddArc();
  mesh->MarkChanged();
  if (engine::MeshCollider* mc = meshCollider.get()) mc->SetMesh(mesh);
  lastPoint = ShiftedTip();
}

void ArmCollider::AddArc() {
  // In the arm's own frame the tip turns about the vertical through the pivot.
  const engine::Vec3 from = vector3s[1], to = vector3s[2];
  const float r0 = std::hypot(from.x, from.z), r1 = std::hypot(to.x, to.z);
  // Only a turn: a tip that also moved far (the runner put on the road) keeps the straight wedge.
  if (std::min(r0, r1) < 0.5f * std::max(r0, r1)) return;
  const float a0 = std::atan2(from.x, from.z);
  const float turn = engine::DeltaAngle(a0 * engine::kRad2Deg, std::atan2(to.x, to.z) * engine::kRad2Deg);
  const int segments = static_cast<int>(std::ceil(std::fabs(turn) / kArcStepDegrees));
  if (segments < 2) return;
  // Between the two tips the wedge's outer side follows the arc instead of its chord: a 45° turn
  // in one frame (a quick swing at 20 frames a second) would otherwise leave the outer tenth of
  // the blade's sweep untouched. The fan stays convex (a turn is never more than half a circle).
  const uint32_t first = static_cast<uint32_t>(mesh->positions.size());
  for (int k = 1; k < segments; ++k) {
    const float f = static_cast<float>(k) / static_cast<float>(segments);
    const float a = a0 + turn * engine::kDeg2Rad * f;
    const float r = r0 + (r1 - r0) * f;
    const engine::Vec3 top(r * std::sin(a), from.y + (to.y - from.y) * f, r * std::cos(a));
    const engine::Vec3 below = top + (vector3s[4] - vector3s[1]) * (1 - f) + (vector3s[5] - vector3s[2]) * f;
    mesh->positions.push_back(top);
    mesh->positions.push_back(below);
  }
  // Replace the outer side (two triangles between the tips) by one quad per segment, and add the
  // top and bottom fans' slices; the hull the trigger uses needs only the points.
  auto& ix = mesh->indices;
  ix.resize(ix.size() - 6);
  auto topAt = [&](int k) -> uint32_t {
    return k == 0 ? 1u : k == segments ? 2u : first + static_cast<uint32_t>(2 * (k - 1));
  };
  auto bottomAt = [&](int k) -> uint32_t {
    return k == 0 ? 4u : k == segments ? 5u : first + static_cast<uint32_t>(2 * (k - 1) + 1);
  };
  // The single top and bottom triangles become fans.
  ix.erase(ix.begin(), ix.begin() + 6);
  for (int k = 0; k < segments; ++k) {
    const uint32_t t0 = topAt(k), t1 = topAt(k + 1), b0 = bottomAt(k), b1 = bottomAt(k + 1);
    ix.insert(ix.end(), {0, t0, t1, 3, b1, b0, t0, b0, b1, t0, b1, t1});
  }
}

void ArmCollider::Describe() {
  // After every Update that moves or turns the arm (the game manager's steering included), so the
  // wedge ends at the tip of this frame.
  engine::ComponentRegistry::Get()
      .Register<ArmCollider>("ArmCollider")
      .Order(200)
      .Field("knifeTop", &ArmCollider::knifeTop)
      .Field("meshCollider", &ArmCollider::meshCollider)
      .Field("height", &ArmCollider::height);
}

}  // namespace game
