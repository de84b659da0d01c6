#pragma once
// Demolishable: breaks its object's mesh into two real pieces along a plane. Each piece is a new
// object beside the original with its own mesh (cut faces closed, as the last submesh), a
// MeshRenderer with the original's materials (plus `cutMaterial` for the cut faces), a convex
// MeshCollider and a dynamic Rigidbody that keeps the original's velocity plus a push apart. The
// original is deactivated at once and destroyed at the end of the frame.
//
// It works when added at run time with its defaults: a collider of an object carrying a
// DemolitionBlade (or of a rigid body whose object carries one) touching any collider of this
// object cuts it with the blade's plane through the contact point (moved into the middle 60 % of
// the mesh's extent when the blade only grazed the collider). Pieces may break again while
// their depth is below `maxDepth`, but not within `immunity` seconds of their making, so one
// sweep of a blade cuts once.
//
// Callbacks: `onDemolished` of the broken component, then every listener of the running app's
// OnAnyDemolished() in the order they subscribed, all inside Demolish (so inside the physics
// callback that caused it). The pieces exist and are active by then; the original is inactive.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/material.h"

namespace engine {

class Collider;
class GameObject;

struct DemolitionEvent {
  Ref<GameObject> source;               // the object that broke (inactive, destroyed at frame end)
  std::vector<Ref<GameObject>> pieces;  // front piece (the side the normal points to), then back
  Vec3 point{0};                        // the cut plane, world space
  Vec3 normal{0, 1, 0};
  Color color{1};  // the broken object's first material colour (juice), white without one
  int depth = 0;   // 0: a whole object; 1: a piece of one; …
};

// Marks what cuts: the colliders of this object, and those of a rigid body whose object has it.
class DemolitionBlade : public Component {
 public:
  static void Describe();     // its listing in the component registry
  Vec3 planeNormal{0, 1, 0};  // local axis; the cut plane's normal (a blade's flat side)
};

class Demolishable : public Component {
 public:
  static void Describe();    // its listing in the component registry
  MaterialPtr cutMaterial;   // cut faces; null: a lightened copy of the object's first material
  float cutLighten = 0.45f;  // without cutMaterial: how far that copy's colour goes towards white
  Color cutColor{1};         // cut faces' vertex colour, multiplied with their material
  int maxDepth = 2;          // an object of depth ≥ maxDepth no longer breaks
  float pieceLifetime = 4;   // seconds until pieces are destroyed; ≤ 0 keeps them
  // Seconds a piece lies still before it sleeps (Rigidbody::sleepDelay). Pieces only settle and
  // wait for their end: a pile of them awake would cost every step a contact per piece.
  float pieceSleepDelay = 0.75f;
  float separation = 1.5f;  // m/s each piece gains away from the cut plane
  float breakSpeed = 0;     // a collision this fast (m/s) breaks it; 0: only blades and calls
  float immunity = 0.15f;   // seconds a new piece cannot break
  int depth = 0;            // cuts that made this object (set on pieces)

  std::function<void(const DemolitionEvent&)> onDemolished;
  // Every demolition of the running app (one list per app, kept through scene loads). Listen with
  // OnAnyDemolished().Subscribe(f) and keep the Subscription for as long as f should hear of cuts.
  static Event<const DemolitionEvent&>& OnAnyDemolished();

  // Cuts by the plane (world space) and returns the two pieces. Empty, with nothing changed, when
  // the plane misses the mesh, the object is already broken, or it has no MeshFilter with a mesh
  // on itself or a child (logged: add one).
  std::vector<GameObject*> Demolish(const Vec3& planePoint, const Vec3& planeNormal);
  bool broken() const { return broken_; }

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
  void OnCollisionEnter(Collider& other, float relativeSpeed) override;

 private:
  bool Ready() const;
  Vec3 Centre() const;
  Vec3 InsideMesh(const Vec3& point, const Vec3& normal) const;
  bool broken_ = false;
  double bornAt_ = 0;  // immunity of pieces counts from here
};

}  // namespace engine
