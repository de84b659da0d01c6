#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a Transform and an ordered list of owned
// components. An object belongs to a scene (or, inside a template resource, to no scene: such
// objects never receive callbacks and are only ever copied).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace engine {

class Component;
class Scene;
struct TypeInfo;

class GameObject final : public Trackable {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activation callbacks (Awake on first activation, OnEnable / OnDisable) run inside this call for
  // the whole subtree whose effective flag changes.
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }
  bool IsDestroyPending() const { return destroyPending_; }

  // Components. Adding one runs its creation (and activation, when the object is active) at once.
  template <class T> T* AddComponent();
  Component* AddComponent(std::string_view typeName);  // null and a log line for an unknown type
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  // Depth first in sibling order, this object first.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;  // this object first, then its ancestors
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Keeps this root object through scene loads (moved into the scene of survivors).
  void DontDestroyOnLoad();

  // For loaders building a detached tree: no callbacks run. Never call these on a live object.
  void AttachDetached(std::unique_ptr<Component> c, const TypeInfo& type);
  void AdoptDetached(std::unique_ptr<GameObject> child);
  void SetActiveNoCallbacks(bool active) { activeSelf_ = active; }

 private:
  friend class Transform;
  friend class Scene;
  friend class SceneGraph;
  friend class ComponentRegistry;
  friend class App;

  Component* Attach(std::unique_ptr<Component> c, const TypeInfo& type);
  void Visit(bool includeInactive, const std::function<bool(const GameObject&)>& fn) const;

  Transform transform_{*this};
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // false until placed in a scene
  bool destroyPending_ = false;
};

const TypeInfo& TypeInfoFor(std::type_index type, std::unique_ptr<Component> (*factory)(), const char* rawName);

template <class T> std::unique_ptr<Component> MakeComponent() { return std::make_unique<T>(); }

template <class T> T* GameObject::AddComponent() {
  const TypeInfo& info = TypeInfoFor(typeid(T), &MakeComponent<T>, typeid(T).name());
  return static_cast<T*>(Attach(std::make_unique<T>(), info));
}

template <class T> T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  Visit(includeInactive, [&](const GameObject& o) {
    found = o.GetComponent<T>();
    return found == nullptr;
  });
  return found;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  Visit(includeInactive, [&](const GameObject& o) {
    for (T* t : o.GetComponents<T>()) out.push_back(t);
    return true;
  });
  return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace engine

#include "engine/core/component.h"
