/*
 * Keeps the cached active flag of objects in step with the tree and runs the component callbacks
 * that follow from a change. A change first collects the objects whose flag must flip;
 * RunActivation then flips them, calls OnDisable, Awake and OnEnable, and queues components for
 * their start. Place, Detach and Clone hand whole subtrees around as unique_ptr, and the two
 * DestroyNow functions run the closing callbacks before the memory is freed. Without a current App
 * the callbacks still run, but nothing is queued, numbered or stopped in a scheduler.
 */
#include "engine/core/detail/scene_graph.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/core/log.h"

namespace engine {

namespace {

App* CurrentApp() { return App::TryCurrent(); }

// A child relies on its parent's cached flag, so the parent must be up to date first. A root
// counts as active only in a loaded scene, which keeps detached trees and templates inactive.
bool ParentActive(const GameObject& o) {
  if (const Transform* p = o.transform().parent()) return p->gameObject().activeInHierarchy();
  return o.scene() && o.scene()->loaded();
}

// Nothing is flipped here. When a parent goes inactive, an active child gets want = false and
// lands in `off`, while a child that was already inactive ends the descent at that point. Parents
// come before their children in both lists.
void CollectChanges(GameObject& o, bool parentActive, std::vector<GameObject*>& on, std::vector<GameObject*>& off) {
  bool want = o.activeSelf() && parentActive;
  if (want == o.activeInHierarchy()) return;  // children derive from this node: unchanged too
  (want ? on : off).push_back(&o);
  Transform& t = o.transform();
  for (int i = 0; i < t.childCount(); ++i) CollectChanges(t.GetChild(i)->gameObject(), want, on, off);
}

void CollectSubtree(GameObject& o, std::vector<GameObject*>& out) {
  out.push_back(&o);
  Transform& t = o.transform();
  for (int i = 0; i < t.childCount(); ++i) CollectSubtree(t.GetChild(i)->gameObject(), out);
}

// Stable by (execution order, creation sequence); hierarchy order is the creation order of a tree.
void SortByOrder(std::vector<Component*>& list) {
  std::stable_sort(list.begin(), list.end(), [](const Component* a, const Component* b) {
    return a->type().executionOrder < b->type().executionOrder;
  });
}

}  // namespace

void SceneGraph::RunActivation(const std::vector<GameObject*>& on, const std::vector<GameObject*>& off) {
  App* app = CurrentApp();
  // Flags first, so that every callback sees the final hierarchy state.
  for (GameObject* o : on) o->activeInHierarchy_ = true;
  for (GameObject* o : off) o->activeInHierarchy_ = false;

  if (!off.empty()) {
    std::vector<Component*> comps;
    for (GameObject* o : off)
      for (auto& c : o->components_) comps.push_back(c.get());
    // OnDisable goes only to components that had their OnEnable, so the two calls stay paired. The
    // flag is cleared before the call, so a nested deactivation cannot repeat it. Routines are
    // stopped for disabled components too.
    for (Component* c : comps) {
      if (app) app->scheduler().StopAll(c);
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
    }
  }
  if (!on.empty()) {
    std::vector<Component*> comps;
    for (GameObject* o : on)
      for (auto& c : o->components_) comps.push_back(c.get());
    // Sorting the components of all the objects together lets execution order win over depth:
    // order -10 on a child runs before order 0 on its parent.
    SortByOrder(comps);
    // A callback may destroy a component further down the list; its Ref then reads null and the
    // loop skips it.
    std::vector<Ref<Component>> refs(comps.begin(), comps.end());
    for (size_t i = 0; i < comps.size(); ++i) {
      Component* c = refs[i].get();
      if (!c || !c->owner_->activeInHierarchy_) continue;  // an earlier callback changed the tree
      // Awake runs once, when the object first becomes active, even if the component itself is
      // disabled. The flag is set before the call so that a nested activation does not run it
      // again.
      if (!c->awoken_) {
        c->awoken_ = true;
        if (app) {
          c->sequence_ = app->nextSequence_++;
          app->pendingLive_.push_back(c);
        }
        c->Awake();
      }
      // Tested after Awake, which may have disabled the component, deactivated its object or
      // already led to OnEnable.
      if (c->enabled_ && !c->enabledCalled_ && c->owner_->activeInHierarchy_) {
        c->enabledCalled_ = true;
        c->OnEnable();
      }
      if (app && c->enabled_ && !c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        app->pendingStart_.push_back(c);
      }
    }
  }
}

void SceneGraph::RefreshActive(GameObject& object) {
  std::vector<GameObject*> on, off;
  CollectChanges(object, ParentActive(object), on, off);
  if (!on.empty() || !off.empty()) RunActivation(on, off);
}

void SceneGraph::ActivateScene(Scene& scene) {
  // Set before any callback runs, so that a root placed by one of them finds the scene loaded and
  // is activated by Place.
  scene.loaded_ = true;
  std::vector<GameObject*> on, off;
  // Snapshot: callbacks may add roots; those are activated by their own placement.
  std::vector<GameObject*> roots;
  for (auto& r : scene.roots_) roots.push_back(r.get());
  for (GameObject* r : roots) CollectChanges(*r, true, on, off);
  // One batch for all roots, so execution order holds across the whole scene and not root by root.
  RunActivation(on, off);
}

void SceneGraph::OnComponentAttached(Component& c) {
  // In an inactive object the component stays without Awake until RunActivation reaches it.
  if (!c.owner_->activeInHierarchy_) return;
  // Only this component is new: run its creation at once.
  App* app = CurrentApp();
  c.awoken_ = true;
  if (app) {
    c.sequence_ = app->nextSequence_++;
    app->pendingLive_.push_back(&c);
  }
  c.Awake();
  if (c.enabled_ && c.owner_->activeInHierarchy_ && !c.enabledCalled_) {
    c.enabledCalled_ = true;
    c.OnEnable();
  }
  if (app && c.enabled_ && !c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    app->pendingStart_.push_back(&c);
  }
}

void SceneGraph::SetSceneRecursive(GameObject& object, Scene* scene) {
  object.scene_ = scene;
  for (auto& c : object.transform_.children_) SetSceneRecursive(*c, scene);
}

// Takes the object out of the list that owns it and passes ownership to the caller; a tree in no
// list gives null. No callback runs, and the subtree's scene_ pointers keep their old value until
// Place rewrites them.
std::unique_ptr<GameObject> SceneGraph::Detach(GameObject& object) {
  Transform& t = object.transform_;
  std::vector<std::unique_ptr<GameObject>>* list = nullptr;
  if (t.parent_)
    list = &t.parent_->children_;
  else if (object.scene_)
    list = &object.scene_->roots_;
  if (!list) return nullptr;
  for (auto it = list->begin(); it != list->end(); ++it) {
    if (it->get() == &object) {
      auto owned = std::move(*it);
      list->erase(it);
      t.parent_ = nullptr;
      return owned;
    }
  }
  return nullptr;
}

// A negative index, or one at or past the end, appends: among three siblings, 1 inserts before the
// second and 3 appends. Scene and parent are set before RefreshActive because ParentActive reads
// them.
GameObject* SceneGraph::Place(std::unique_ptr<GameObject> tree, Scene& scene, Transform* parent, int siblingIndex) {
  GameObject* raw = tree.get();
  SetSceneRecursive(*tree, &scene);
  tree->transform_.parent_ = parent;
  auto& list = parent ? parent->children_ : scene.roots_;
  if (siblingIndex < 0 || siblingIndex >= static_cast<int>(list.size()))
    list.push_back(std::move(tree));
  else
    list.insert(list.begin() + siblingIndex, std::move(tree));
  raw->transform_.dirty_ = false;
  raw->transform_.MarkDirty();
  if (scene.loaded_) RefreshActive(*raw);
  return raw;
}

std::unique_ptr<GameObject> SceneGraph::CloneRecursive(const GameObject& src, CloneMap& map,
                                                       std::vector<std::pair<const Component*, Component*>>& pairs) {
  auto o = std::make_unique<GameObject>(src.name);
  o->tag = src.tag;
  o->layer = src.layer;
  o->activeSelf_ = src.activeSelf_;
  const Transform& st = src.transform_;
  o->transform_.localPosition_ = st.localPosition_;
  o->transform_.localRotation_ = st.localRotation_;
  o->transform_.localScale_ = st.localScale_;
  map.Add(&src, o.get());
  for (const auto& c : src.components_) {
    // A type without a factory cannot be made anew, so its component is left out of the copy.
    if (!c->type_->factory) continue;
    std::unique_ptr<Component> copy = c->type_->factory();
    copy->owner_ = o.get();
    copy->type_ = c->type_;
    copy->enabled_ = c->enabled_;
    map.Add(c.get(), copy.get());
    pairs.emplace_back(c.get(), copy.get());
    o->components_.push_back(std::move(copy));
  }
  for (const auto& child : st.children_) {
    auto cc = CloneRecursive(*child, map, pairs);
    cc->transform_.parent_ = &o->transform_;
    o->transform_.children_.push_back(std::move(cc));
  }
  return o;
}

std::unique_ptr<GameObject> SceneGraph::Clone(const GameObject& source) {
  CloneMap map;
  std::vector<std::pair<const Component*, Component*>> pairs;
  auto root = CloneRecursive(source, map, pairs);
  // Fields are copied in a second pass, once the map holds every copied object and component, so a
  // reference to a later sibling can be turned into one to its copy.
  for (auto& [s, d] : pairs) ComponentRegistry::CopyFields(*s, *d, map);
  return root;
}

namespace {
void ForgetComponent(App* app, Component* c) {
  if (!app) return;
  app->scheduler().StopAll(c);
  app->scheduler().CancelInvoke(c, {});
}
}  // namespace

void SceneGraph::DestroyNow(GameObject& object) {
  App* app = CurrentApp();
  std::vector<GameObject*> all;
  CollectSubtree(object, all);
  // OnDisable for what was active, children last like a deactivation.
  std::vector<GameObject*> wasActive;
  for (GameObject* o : all)
    if (o->activeInHierarchy_) wasActive.push_back(o);
  if (!wasActive.empty()) RunActivation({}, wasActive);
  // The subtree may have been changed by OnDisable; collect again.
  all.clear();
  CollectSubtree(object, all);
  std::vector<Component*> comps;
  for (GameObject* o : all) {
    o->destroyPending_ = true;
    // References to the whole subtree expire before the first OnDestroy, so a callback does not
    // reach a partly destroyed neighbour through a Ref.
    o->ExpireRefs();
    for (auto& c : o->components_) {
      c->ExpireRefs();
      comps.push_back(c.get());
    }
  }
  for (Component* c : comps) {
    ForgetComponent(app, c);
    c->destroyed_ = true;
    if (c->awoken_) c->OnDestroy();
    if (app) app->ForgetComponent(c);
  }
  auto owned = Detach(object);
  // `owned` (or, for an object without a list, nothing) frees the subtree here.
}

void SceneGraph::DestroyNow(Component& c) {
  App* app = CurrentApp();
  // A repeated call, such as one from the component's own OnDestroy, ends here.
  if (c.destroyed_) return;
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.OnDisable();
  }
  ForgetComponent(app, &c);
  c.ExpireRefs();
  c.destroyed_ = true;
  if (c.awoken_) c.OnDestroy();
  if (app) app->ForgetComponent(&c);
  auto& list = c.owner_->components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == &c) {
      // Erasing frees the component, so `c` must not be used after this.
      list.erase(it);
      break;
    }
}

// Takes the last root first and reads the list anew each time, so roots added by callbacks are
// destroyed too. The loop ends because DestroyNow detaches the root it is given.
void SceneGraph::DestroyScene(Scene& scene) {
  while (!scene.roots_.empty()) DestroyNow(*scene.roots_.back());
}

}  // namespace engine
