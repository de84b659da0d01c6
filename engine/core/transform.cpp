/*
 * Derives world placement from local values on demand and edits the tree of scene objects. Setters
 * store local values and mark the subtree dirty; the next read of a world matrix rebuilds it,
 * ancestors first. World-space setters convert through the parent and then use the local ones.
 * Sibling order and ownership share one vector of unique_ptr, held by the parent or, for roots, by
 * the scene, so moving an object means moving its owning pointer.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/detail/scene_graph.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

namespace {
// Shared by all transforms, so a stamp names one rebuild; 0 is left for a transform whose matrix
// was never built.
uint64_t g_stampCounter = 0;
}

Transform::~Transform() = default;

std::vector<std::unique_ptr<GameObject>>& Transform::SiblingList() const {
  if (parent_) return parent_->children_;
  Scene* s = owner_.scene();
  // Stands in for an object with neither parent nor scene; it is shared, so callers must not add
  // to it.
  static std::vector<std::unique_ptr<GameObject>> none;
  return s ? s->roots_ : none;
}

void Transform::MarkDirty() {
  // Descendants of a dirty node are dirty already, so ten moves without a read walk the subtree
  // once.
  if (dirty_) return;
  dirty_ = true;
  for (auto& c : children_) c->transform_.MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    Mat4 local =
        glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
    // The recursion cleans the parent before this node, which keeps the rule that a clean
    // transform has only clean ancestors.
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
    stamp_ = ++g_stampCounter;
  }
  return world_;
}

uint64_t Transform::ChangeStamp() const {
  // Brings a pending change into the stamp. Several setter calls between two reads give one new
  // stamp.
  localToWorldMatrix();
  return stamp_;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  MarkDirty();
}
void Transform::SetLocal(const Vec3& p, const Quat& q, const Vec3& s) {
  localPosition_ = p;
  localRotation_ = glm::normalize(q);
  localScale_ = s;
  MarkDirty();
}
Vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const Vec3& d) { SetLocalRotation(EulerToQuat(d)); }

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

void Transform::SetPosition(const Vec3& p) {
  // With an unrotated parent at x = 10 and scale 2, world x = 14 becomes local x = 2.
  SetLocalPosition(parent_ ? Vec3(glm::inverse(parent_->localToWorldMatrix()) * Vec4(p, 1)) : p);
}

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(const Quat& q) { SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q); }

Vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(const Vec3& d) { SetRotation(EulerToQuat(d)); }

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

// A per-axis product that ignores rotation, so it is only approximate when a rotated child sits
// under a non-uniform scale.
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1)); }
Vec3 Transform::TransformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
Vec3 Transform::TransformVector(const Vec3& v) const { return Vec3(localToWorldMatrix() * Vec4(v, 0)); }

void Transform::Translate(const Vec3& d, bool worldSpace) {
  // The local delta is turned but not scaled: one unit moves one world unit even under a parent
  // scaled by 3.
  SetPosition(position() + (worldSpace ? d : TransformDirection(d)));
}

void Transform::Rotate(const Vec3& euler, bool worldSpace) {
  Quat r = EulerToQuat(euler);
  // Multiplying on the left turns about the world axes, on the right about the object's own.
  if (worldSpace)
    SetRotation(r * rotation());
  else
    SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
  Vec3 d = target - position();
  if (glm::length(d) < 1e-6f) return;
  SetRotation(LookRotation(d, up));
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    LogErrorF("GetChild({}) on \"{}\": it has {} children", index, owner_.name, childCount());
    return nullptr;
  }
  return &children_[static_cast<size_t>(index)]->transform_;
}

int Transform::GetSiblingIndex() const {
  auto& list = SiblingList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &owner_) return static_cast<int>(i);
  // Also returned when the object is not in the list, which is why SetSiblingIndex checks the
  // entry it gets.
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  auto& list = SiblingList();
  int from = GetSiblingIndex();
  if (list.empty() || list[static_cast<size_t>(from)].get() != &owner_) return;
  int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from == to) return;
  // Moved out first, or erase would destroy the object. The target index counts in the final
  // order: moving A to 2 in A B C D gives B C A D.
  auto owned = std::move(list[static_cast<size_t>(from)]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(owned));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size()) - 1); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    const Transform* next = nullptr;
    for (const auto& c : cur->children_)
      if (c->name == part) {
        next = &c->transform_;
        break;
      }
    if (!next) return nullptr;
    // The first child of a matching name is final: if a second one of that name holds the rest of
    // the path, it is not tried.
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) {
    LogErrorF("SetParent: \"{}\" cannot become a child of its own descendant \"{}\"", owner_.name, parent->owner_.name);
    return;
  }
  // World values are read while the old parent is still linked.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  Scene* targetScene = parent ? parent->owner_.scene() : owner_.scene();
  auto owned = SceneGraph::Detach(owner_);
  if (!owned) return;
  parent_ = parent;
  if (targetScene != owner_.scene()) SceneGraph::SetSceneRecursive(*owned, targetScene);
  if (parent)
    parent->children_.push_back(std::move(owned));
  else if (targetScene)
    targetScene->roots_.push_back(std::move(owned));
  else {
    LogErrorF("SetParent: \"{}\" has no scene to become a root of", owner_.name);
    return;  // `owned` frees the object: only detached template trees can get here
  }
  if (worldPositionStays) {
    Quat pr = parent ? parent->rotation() : Quat(1, 0, 0, 0);
    Vec3 ps = parent ? parent->lossyScale() : Vec3(1);
    localRotation_ = glm::normalize(glm::inverse(pr) * wr);
    localPosition_ = parent ? Vec3(glm::inverse(parent->localToWorldMatrix()) * Vec4(wp, 1)) : wp;
    // Dividing by the clamped magnitude avoids division by zero, and the sign restores mirroring:
    // world 6 under a parent scale of -2 gives local -3.
    localScale_ = ws / glm::max(glm::abs(ps), Vec3(1e-6f)) * glm::sign(ps);
  }
  // Cleared so that MarkDirty cannot return early and walks the whole subtree under its new
  // parent.
  dirty_ = false;
  MarkDirty();
  // Comes last, so activation callbacks see the new parent and placement.
  SceneGraph::RefreshActive(owner_);
}

}  // namespace engine
