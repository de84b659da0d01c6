/*
 * Implements object activation, component attachment and depth-first lookup, and leaves running
 * lifecycle callbacks to SceneGraph. The live paths, SetActive and Attach, first bring the
 * object's own data up to date and then call SceneGraph, so callbacks see the finished state.
 * AttachDetached and AdoptDetached only link ownership and back pointers, which lets a tree be
 * built before it is placed.
 */
#include "engine/core/game_object.h"

#include "engine/core/app.h"
#include "engine/core/detail/scene_graph.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() {
  // Children first, then components, while the transform still links them.
  transform_.children_.clear();
  components_.clear();
}

void GameObject::SetActive(bool active) {
  // Repeating the current value returns here, so it triggers no refresh.
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  SceneGraph::RefreshActive(*this);
}

Component* GameObject::Attach(std::unique_ptr<Component> c, const TypeInfo& type) {
  c->owner_ = this;
  c->type_ = &type;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  SceneGraph::OnComponentAttached(*raw);
  return raw;
}

void GameObject::AttachDetached(std::unique_ptr<Component> c, const TypeInfo& type) {
  c->owner_ = this;
  c->type_ = &type;
  components_.push_back(std::move(c));
}

void GameObject::AdoptDetached(std::unique_ptr<GameObject> child) {
  child->transform_.parent_ = &transform_;
  child->scene_ = scene_;
  transform_.children_.push_back(std::move(child));
}

Component* GameObject::AddComponent(std::string_view typeName) {
  const TypeInfo* info = ComponentRegistry::Get().Find(typeName);
  if (!info || !info->factory) {
    LogErrorF("AddComponent: no component type \"{}\" is registered (register it in its folder's RegisterTypes)",
              typeName);
    return nullptr;
  }
  return Attach(info->factory(), *info);
}

namespace {
// Returns false once `fn` asked to stop. An inactive subtree is skipped, not a reason to stop.
bool VisitTree(const GameObject& o, bool includeInactive, const std::function<bool(const GameObject&)>& fn) {
  // The effective flag stays false until an object is placed in a scene, so a detached tree yields
  // nothing unless includeInactive is true.
  if (!includeInactive && !o.activeInHierarchy()) return true;
  if (!fn(o)) return false;
  const Transform& t = o.transform();
  for (int i = 0; i < t.childCount(); ++i)
    if (!VisitTree(t.GetChild(i)->gameObject(), includeInactive, fn)) return false;
  return true;
}
}  // namespace

void GameObject::Visit(bool includeInactive, const std::function<bool(const GameObject&)>& fn) const {
  VisitTree(*this, includeInactive, fn);
}

void GameObject::DontDestroyOnLoad() {
  if (transform_.parent()) {
    LogErrorF("DontDestroyOnLoad: \"{}\" is not a root object; only roots survive scene loads", name);
    return;
  }
  App* app = App::TryCurrent();
  if (!app || !scene_) return;
  Scene& keep = app->PersistentScene();
  if (scene_ == &keep) return;
  // From here until the push into the persistent roots, `owned` is the only owner of the tree, so
  // leaving early in between would destroy it.
  auto owned = SceneGraph::Detach(*this);
  SceneGraph::SetSceneRecursive(*owned, &keep);
  keep.roots_.push_back(std::move(owned));
}

const TypeInfo& TypeInfoFor(std::type_index type, std::unique_ptr<Component> (*factory)(), const char* rawName) {
  auto& reg = ComponentRegistry::Get();
  // A registered entry wins; the factory and raw name matter only for a type the registry does not
  // know.
  if (const TypeInfo* t = reg.Find(type)) return *t;
  return reg.AdHoc(type, factory, rawName);
}

}  // namespace engine
