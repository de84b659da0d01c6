// The physics module's type list and the system that steps every scene's world.
#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/app.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {

using physics_detail::World;

class PhysicsSystem : public System {
 public:
  // Before other modules' fixed-step hooks, so they see this step's placement and callbacks.
  int Priority() const override { return -100; }

  // A scene's world is made when something first needs it (a collider, a body, a query), not when
  // the scene loads: a scene without physics (a launch screen) then costs no Bullet world, whose
  // pools are some 4 MB and 10 ms to set up.
  void OnSceneUnloading(Scene& scene) override {
    if (World* w = scene.FindExtension<World>()) w->MigrateStrays();
  }
  void OnFixedStep(float dt) override {
    const std::vector<Scene*> scenes = App::Current().LoadedScenes();
    for (Scene* s : scenes)
      if (World* w = s->FindExtension<World>()) w->Step(dt);
    // Every world has stepped before any callback runs, so callbacks see one consistent step.
    for (Scene* s : scenes)
      if (World* w = s->FindExtension<World>()) w->Dispatch();
  }
};

bool MakeQuery(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask, bool hitTriggers,
               physics_detail::RayQuery& q) {
  const float len = glm::length(direction);
  if (!(len > 0) || !(maxDistance >= 0) || !std::isfinite(len) || !std::isfinite(origin.x + origin.y + origin.z))
    return false;
  // Unbounded rays are cut where float precision still resolves a hit point.
  const float length = std::min(maxDistance, 1e6f);
  const Vec3 dir = direction / len;
  q.from = physics_detail::ToBt(origin);
  q.direction = physics_detail::ToBt(dir);
  q.to = physics_detail::ToBt(origin + dir * length);
  q.length = length;
  q.layerMask = layerMask;
  q.hitTriggers = hitTriggers;
  return true;
}

void CastAll(const physics_detail::RayQuery& q, std::vector<RaycastHit>& hits) {
  App* app = App::TryCurrent();
  if (!app) return;
  for (Scene* s : app->LoadedScenes())
    if (const World* w = s->FindExtension<World>()) w->Raycast(q, hits);
}

}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                      bool hitTriggers) {
  physics_detail::RayQuery q;
  if (!MakeQuery(origin, direction, maxDistance, layerMask, hitTriggers, q)) return false;
  std::vector<RaycastHit> hits;
  CastAll(q, hits);
  if (hits.empty()) return false;
  hit = *std::min_element(hits.begin(), hits.end(),
                          [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            uint32_t layerMask, bool hitTriggers) {
  physics_detail::RayQuery q;
  std::vector<RaycastHit> hits;
  if (!MakeQuery(origin, direction, maxDistance, layerMask, hitTriggers, q)) return hits;
  CastAll(q, hits);
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

// The module's component types; each listing sits beside its class.
void RegisterPhysicsTypes() {
  Rigidbody::Describe();
  BoxCollider::Describe();
  SphereCollider::Describe();
  CapsuleCollider::Describe();
  CylinderCollider::Describe();
  MeshCollider::Describe();
}

void InstallPhysics(App& app) {
  RegisterPhysicsTypes();
  if (!app.GetSystem<PhysicsSystem>()) app.AddSystem<PhysicsSystem>();
  // Scenes that already exist get their world now; new ones get it as they load.
  for (Scene* s : app.LoadedScenes()) physics_detail::WorldOf(*s);
}

}  // namespace engine
