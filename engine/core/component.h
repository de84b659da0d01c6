#pragma once
// Components: the behaviours attached to scene objects. The engine calls them in this order:
//
//   Awake       once, when the object is first active in the hierarchy (at creation for an object
//               created active, or at its first activation). Sibling components exist and their
//               fields are loaded, but they may not have had their own Awake yet; other objects of
//               the same load or copy exist too.
//   OnEnable    each time the component becomes active and enabled (right after Awake the first time).
//   Start       once, before the component's first FixedUpdate/Update/LateUpdate; the whole scene
//               exists and every component of it has had Awake. Components created during a frame
//               start at the beginning of the next frame (never mid-frame).
//   FixedUpdate per physics step; Update per frame; LateUpdate after every Update of the frame.
//   OnDisable   on deactivation of the object (or of an ancestor) or when disabled; all routines of
//               the component end when its object is deactivated.
//   OnDestroy   once, at the end of the frame in which the object was destroyed, after OnDisable.
//               Refs to the object already read as empty during OnDestroy.
//
// Per type, an execution order (lower first) sorts Awake, Start and the per-frame calls against
// other types; within one order, calls follow creation (hierarchy) order.
#include <string>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;  // engine/physics
struct TypeInfo;

class Component : public Trackable {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const TypeInfo& type() const { return *type_; }
  const std::string& TypeName() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // A trigger collider of this object, a child collider of this object's rigid body, or the other
  // object's collider started touching. Called after the physics step, never inside Bullet.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  // A solid contact began; `other` is the collider touched, `relativeSpeed` the closing speed.
  virtual void OnCollisionEnter(Collider& /*other*/, float /*relativeSpeed*/) {}

  // Routines: the first step runs inside this call. Does nothing (and logs an error) while the
  // object is inactive in the hierarchy.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Delayed calls of a method registered with the type's field listing, on game time.
  void Invoke(std::string_view method, float delaySeconds);
  void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking(std::string_view method) const;

  // Convenience forwarders to the owning object.
  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  bool started() const { return started_; }
  // For loaders building a detached tree.
  void SetEnabledNoCallbacks(bool enabled) { enabled_ = enabled; }

 private:
  friend class GameObject;
  friend class SceneGraph;
  friend class App;
  friend class ComponentRegistry;

  GameObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable has run without a matching OnDisable
  bool destroyed_ = false;
  bool startQueued_ = false;
  int liveIndex_ = -1;
  uint64_t sequence_ = 0;  // creation order, the tie-break inside one execution order
};

}  // namespace engine

#include "engine/core/game_object.h"

namespace engine {
template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }
}  // namespace engine
