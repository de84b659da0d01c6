/*
 * Free functions that act on the running app. Creating and copying build a detached object, set
 * its placement while it is still detached, and pass it to SceneGraph::Place with the scene
 * TargetScene picks. Destroying and scene loading are only handed to the app as requests. The
 * searches walk the loaded scenes root by root and leave out inactive objects together with
 * everything below them.
 */
#include "engine/core/objects.h"

#include "engine/core/detail/scene_graph.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// The parent's scene wins, so a child lands in the scene of its parent even when another is
// active. With no parent, or one that belongs to no scene, the active scene is used, and
// "Untitled" is requested first if there is none.
Scene* TargetScene(Transform* parent) {
  if (parent && parent->gameObject().scene()) return parent->gameObject().scene();
  App& app = App::Current();
  if (!app.ActiveScene()) app.NewScene("Untitled");
  return app.ActiveScene();
}
}  // namespace

GameObject* CreateObject(std::string_view name, Transform* parent) {
  return SceneGraph::Place(std::make_unique<GameObject>(std::string(name)), *TargetScene(parent), parent);
}

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
  auto copy = SceneGraph::Clone(original);
  copy->name += " (Clone)";
  // Without a parent the flag changes nothing, and the copy keeps the local placement it was
  // cloned with.
  if (worldPositionStays && parent) {
    // Keep the original's world placement under the new parent.
    Vec3 p = original.transform().position();
    Quat r = original.transform().rotation();
    Mat4 inv = glm::inverse(parent->localToWorldMatrix());
    // The inverse matrix turns a world point into the parent's space: with an unrotated, unscaled
    // parent at x = 10, an original at x = 12 gets local x = 2. The 1 in the fourth component
    // makes the parent's translation count.
    copy->transform().SetLocalPosition(Vec3(inv * Vec4(p, 1)));
    copy->transform().SetLocalRotation(glm::inverse(parent->rotation()) * r);
  }
  return SceneGraph::Place(std::move(copy), *TargetScene(parent), parent);
}

// `position` and `rotation` are world values, converted to the parent's space when there is one;
// without a parent, local and world are the same.
GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation, Transform* parent) {
  auto copy = SceneGraph::Clone(original);
  copy->name += " (Clone)";
  if (parent) {
    Mat4 inv = glm::inverse(parent->localToWorldMatrix());
    copy->transform().SetLocalPosition(Vec3(inv * Vec4(position, 1)));
    copy->transform().SetLocalRotation(glm::inverse(parent->rotation()) * rotation);
  } else {
    copy->transform().SetLocalPosition(position);
    copy->transform().SetLocalRotation(rotation);
  }
  return SceneGraph::Place(std::move(copy), *TargetScene(parent), parent);
}

GameObject* Instantiate(const TemplatePtr& original, Transform* parent) {
  if (!original || !original->root) {
    LogError("Instantiate: the template is empty (check the resource path it was loaded from)");
    return nullptr;
  }
  // False keeps the template root's own local placement under the parent.
  return Instantiate(*original->root, parent, false);
}

GameObject* Instantiate(const TemplatePtr& original, const Vec3& position, const Quat& rotation, Transform* parent) {
  if (!original || !original->root) {
    LogError("Instantiate: the template is empty (check the resource path it was loaded from)");
    return nullptr;
  }
  return Instantiate(*original->root, position, rotation, parent);
}

void Destroy(GameObject* object, float delaySeconds) {
  if (!object) return;
  // Having no scene is what marks a template's object here; it is logged and left untouched.
  if (!object->scene()) {
    LogErrorF("Destroy(\"{}\"): the object is part of a template, not of a scene; copy it first", object->name);
    return;
  }
  App::Current().DestroyLater(*object, delaySeconds);
}

void Destroy(Component* component) {
  if (!component) return;
  App::Current().DestroyLater(*component);
}

// A plain name is looked for in two passes: the roots of all loaded scenes first, then the whole
// trees, so a root wins over a deeper object of the same name. A path is split at its first slash:
// "Canvas/PlayUI" gives the root name "Canvas" and leaves "PlayUI" for Transform::Find.
GameObject* FindObject(std::string_view nameOrPath) {
  size_t slash = nameOrPath.find('/');
  std::string_view first = nameOrPath.substr(0, slash);
  for (Scene* s : App::Current().LoadedScenes()) {
    for (const auto& root : s->roots()) {
      if (!root->activeInHierarchy()) continue;
      if (slash == std::string_view::npos) {
        if (root->name == first) return root.get();
        // A plain name also matches active objects deeper in the tree, not only roots.
        continue;
      }
      if (root->name != first) continue;
      Transform* t = root->transform().Find(nameOrPath.substr(slash + 1));
      // A missing or inactive target does not end the search, since another root may carry the
      // same name.
      if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
  }
  // The second pass compares only `first`, so a failed path must stop here or "Canvas/PlayUI"
  // could return a nested "Canvas".
  if (slash != std::string_view::npos) return nullptr;
  GameObject* found = nullptr;
  for (Scene* s : App::Current().LoadedScenes())
    for (const auto& root : s->roots()) {
      // Parent before children, in child order; true stops the walk at every level. It is a
      // std::function because the lambda has to call itself by name.
      std::function<bool(GameObject&)> walk = [&](GameObject& o) {
        if (!o.activeInHierarchy()) return false;
        if (o.name == first) {
          found = &o;
          return true;
        }
        for (int i = 0; i < o.transform().childCount(); ++i)
          if (walk(o.transform().GetChild(i)->gameObject())) return true;
        return false;
      };
      if (walk(*root)) return found;
    }
  return nullptr;
}

std::vector<GameObject*> FindAllWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (Scene* s : App::Current().LoadedScenes())
    for (const auto& root : s->roots()) {
      std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        if (o.tag == tag) out.push_back(&o);
        for (int i = 0; i < o.transform().childCount(); ++i) walk(o.transform().GetChild(i)->gameObject());
      };
      walk(*root);
    }
  return out;
}

// Returns the first in FindAllWithTag's order, after a walk of all active objects, so it costs as
// much as finding them all.
GameObject* FindWithTag(std::string_view tag) {
  auto all = FindAllWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

void LoadScene(std::string_view name, SceneLoadFailure onFailure) { App::Current().RequestLoadScene(name, onFailure); }

const std::string& ActiveSceneName() {
  // Static because a reference is returned: it must outlive the call when no scene is active.
  static const std::string none;
  Scene* s = App::Current().ActiveScene();
  return s ? s->name() : none;
}

}  // namespace engine
