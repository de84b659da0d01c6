#pragma once
// Physics for the engine, on Bullet: one world per scene, stepped once per fixed step.
//
//   InstallPhysics(app)          registers the component types and installs the stepping system.
//   Rigidbody (rigidbody.h)      dynamic or kinematic bodies, forces for the next fixed step.
//   BoxCollider, SphereCollider, CapsuleCollider, CylinderCollider, MeshCollider (collider.h): solid or trigger.
//   Physics::Raycast / RaycastAll, Physics::gravity / SetGravity, Physics::IgnoreLayerCollision.
//
// Each fixed step, in this order: the step's FixedUpdate calls (by the engine) → kinematic bodies
// and static colliders read their transforms → Bullet steps once by the fixed step → dynamic bodies
// write their transforms back → trigger overlaps are tested against the new placement → the
// callbacks (OnTriggerEnter / OnTriggerExit / OnCollisionEnter) run, never inside Bullet.
//
// Queries (ray casts) see colliders where the last physics step put them; colliders enabled since
// then are seen at the pose they were enabled with, and a mesh given to a MeshCollider is used at once.
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

class App;
class Collider;
class GameObject;

// How Rigidbody::AddForce reads its vector. Force and Acceleration act during the next fixed step
// (momentum change = F × fixed step); Impulse and VelocityChange are applied whole at that step.
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

struct RaycastHit {
  Ref<Collider> collider;
  Ref<GameObject> gameObject;  // the collider's object (not the rigid body's)
  Vec3 point{0};
  Vec3 normal{0};  // unit length, facing the ray's origin
  float distance = 0;
};

class Physics {
 public:
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
  // Layer 2 ("Ignore Raycast") is left out of the default ray mask.
  static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
  static constexpr int kLayerCount = 32;

  // Global and process-wide: survives scene loads. Default (0, -9.81, 0).
  static Vec3 gravity();
  static void SetGravity(const Vec3& g);

  // The layer collision matrix (symmetric, process-wide). Ignored pairs neither collide nor
  // report triggers. Layers outside 0 … 31 assert in debug and are ignored in release.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);

  // Gravity and the layer matrix back to their defaults (tests).
  static void ResetSettings();

  // The nearest collider along the ray within maxDistance on a layer of layerMask, in every loaded
  // scene. Colliders that contain the origin are not hit. Triggers only when hitTriggers. A zero
  // direction or a negative length hits nothing.
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                      bool hitTriggers = false);
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = 1e30f,
                      uint32_t layerMask = kDefaultRaycastLayers) {
    return Raycast(origin, direction, maxDistance, layerMask, hit, false);
  }
  // Every collider along the ray (one hit per collider), nearest first.
  static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            uint32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = false);
};

// Registers Rigidbody and the collider types with their fields (called by InstallPhysics).
void RegisterPhysicsTypes();
// Registers the types and installs the system that gives every scene its world and steps it.
void InstallPhysics(App& app);

}  // namespace engine
