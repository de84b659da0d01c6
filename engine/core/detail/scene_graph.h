#pragma once
// Internal to engine/core: the one place that changes the object tree and runs lifecycle
// callbacks, so that the ordering rules live in a single file.
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"

namespace engine {

class App;

class SceneGraph {
 public:
  // Places a detached tree (no callbacks have run for it) into a scene, under `parent` or as a
  // root, and runs creation and activation callbacks when the scene is loaded.
  static GameObject* Place(std::unique_ptr<GameObject> tree, Scene& scene, Transform* parent, int siblingIndex = -1);
  // Re-derives the effective active flag of `object`'s subtree and runs the callbacks it implies.
  static void RefreshActive(GameObject& object);
  // Makes a scene's objects live (creation and activation callbacks in execution order).
  static void ActivateScene(Scene& scene);
  // A component attached to an object that is already live.
  static void OnComponentAttached(Component& c);
  // Copies a tree without running callbacks.
  static std::unique_ptr<GameObject> Clone(const GameObject& source);
  // Immediate destruction (end of frame): OnDisable, refs expire, OnDestroy, memory freed.
  static void DestroyNow(GameObject& object);
  static void DestroyNow(Component& component);
  static void DestroyScene(Scene& scene);
  static void SetSceneRecursive(GameObject& object, Scene* scene);
  // Unlinks an object from its parent or scene root list and hands its ownership over.
  static std::unique_ptr<GameObject> Detach(GameObject& object);

 private:
  static void RunActivation(const std::vector<GameObject*>& turnedOn, const std::vector<GameObject*>& turnedOff);
  static std::unique_ptr<GameObject> CloneRecursive(const GameObject& source, CloneMap& map,
                                                    std::vector<std::pair<const Component*, Component*>>& pairs);
};

}  // namespace engine
