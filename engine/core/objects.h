#pragma once
// Creating, copying, finding and destroying scene objects in the running app.
//
// Copies: the whole tree with every listed component field; references that point inside the copied
// tree are re-pointed into the copy; with a parent the copy keeps the original's local placement;
// the copy is named like the original with " (Clone)" appended. Creation callbacks of the copy run
// inside the call (in execution order), Start at the beginning of the next frame.
//
// Destruction takes effect at the end of the frame (or after a delay): until then the object is
// fully usable and the tree is never changed under a walk in progress.
#include <string_view>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/resources.h"

namespace engine {

GameObject* CreateObject(std::string_view name, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
// Null (and a log line) for an empty template.
GameObject* Instantiate(const TemplatePtr& original, Transform* parent = nullptr);
GameObject* Instantiate(const TemplatePtr& original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);

void Destroy(GameObject* object, float delaySeconds = 0);
void Destroy(Component* component);

// Among the active objects of the loaded scenes: a root by name, or a path "Canvas/PlayUI".
GameObject* FindObject(std::string_view nameOrPath);
GameObject* FindWithTag(std::string_view tag);
std::vector<GameObject*> FindAllWithTag(std::string_view tag);

// By type among the loaded scenes (active objects unless includeInactive).
template <class T> T* FindObjectOfType(bool includeInactive = false) {
  for (Scene* s : App::Current().LoadedScenes())
    for (const auto& root : s->roots())
      if (T* c = root->GetComponentInChildren<T>(includeInactive)) return c;
  return nullptr;
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (Scene* s : App::Current().LoadedScenes())
    for (const auto& root : s->roots())
      for (T* c : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
  return out;
}

// Scene loading: replaces the active scene at the end of the frame. A scene that cannot be loaded
// leaves the current one in place; with SceneLoadFailure::Quit the app quits with a failure instead
// (see App::RequestLoadScene).
void LoadScene(std::string_view name, SceneLoadFailure onFailure = SceneLoadFailure::KeepCurrent);
const std::string& ActiveSceneName();

}  // namespace engine
