#pragma once
// A scene: an ordered list of root objects (each owning its subtree) plus per-scene extensions
// that engine modules attach (the physics world). Objects are destroyed before extensions, so
// OnDestroy can still reach them.
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

class GameObject;
class Transform;

struct SceneExtension {
  virtual ~SceneExtension() = default;
};

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  bool loaded() const { return loaded_; }

  // The fixed step a scene file asked for (0: keep the current one).
  float fixedDeltaTime = 0;

  // Created on first use, destroyed with the scene after its objects.
  template <class T> T& Extension() {
    auto& slot = extensions_[typeid(T)];
    if (!slot) slot = std::make_unique<T>();
    return static_cast<T&>(*slot);
  }
  template <class T> T* FindExtension() const {
    auto it = extensions_.find(typeid(T));
    return it == extensions_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

 private:
  friend class SceneGraph;
  friend class Transform;
  friend class App;
  friend class GameObject;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::unordered_map<std::type_index, std::unique_ptr<SceneExtension>> extensions_;
  bool loaded_ = false;  // lifecycle callbacks run for objects of a loaded scene
};

}  // namespace engine
