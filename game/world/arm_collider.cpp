#include "game/world/arm_collider.h"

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
  mesh->MarkChanged();
  if (engine::MeshCollider* mc = meshCollider.get()) mc->SetMesh(mesh);
  lastPoint = ShiftedTip();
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
