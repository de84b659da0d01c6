#pragma once
// Placement and hierarchy of a scene object. A Transform is part of its GameObject and lives
// exactly as long as it; children are owned through their Transform in sibling order.
//
// Invariant of the world-matrix cache: a clean transform has only clean ancestors, so marking
// dirty stops at the first node that is already dirty.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class GameObject;
class Scene;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  // Hierarchy. Reparenting runs activation callbacks when the effective active flag changes.
  Transform* parent() const { return parent_; }
  // With worldPositionStays the world placement is kept (local values recomputed); without it the
  // local values are kept. A parent in another scene moves the object into that scene.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;  // null (and a log line) when out of range
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);  // clamped to 0 … siblings − 1
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // A descendant by "a/b/c" path of names, inactive ones included; null when missing.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too
  Transform& root();

  // Local placement.
  const Vec3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p);
  const Quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q);
  const Vec3& localScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vec3& degrees);
  void SetLocal(const Vec3& position, const Quat& rotation, const Vec3& scale);

  // World placement.
  Vec3 position() const;
  void SetPosition(const Vec3& p);
  Quat rotation() const;
  void SetRotation(const Quat& q);
  Vec3 eulerAngles() const;
  void SetEulerAngles(const Vec3& degrees);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 lossyScale() const;

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const;  // rotation only
  Vec3 InverseTransformDirection(const Vec3& world) const;
  Vec3 TransformVector(const Vec3& local) const;  // rotation and scale

  void Translate(const Vec3& delta, bool worldSpace = false);
  void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
  void LookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));

  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;

  // Increments on every change of this transform or an ancestor; lets systems skip unchanged ones.
  uint64_t ChangeStamp() const;

 private:
  friend class GameObject;
  friend class Scene;
  friend class SceneGraph;

  void MarkDirty();
  std::vector<std::unique_ptr<GameObject>>& SiblingList() const;

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;

  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};

  mutable Mat4 world_{1};
  mutable bool dirty_ = true;
  mutable uint64_t stamp_ = 0;
};

}  // namespace engine
