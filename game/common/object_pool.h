#pragma once
// A pool of copies of one scene object: handed-out members are active, returned ones wait inactive
// and are reused oldest first. The pool owns nothing; members are ordinary scene objects that die
// with their scene (and then read as empty here).
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace game {

class ObjectPool {
 public:
  ObjectPool() = default;
  explicit ObjectPool(engine::GameObject* templ) : template_(templ) {}

  // An active member: the member returned longest ago, or a new copy.
  engine::GameObject* GetObject();
  // Takes a member back and deactivates it. Only members of this pool, once each.
  void RemoveObject(engine::GameObject* member);
  // A new active copy of the template at the scene's top level (null for an empty template).
  engine::GameObject* AddObject();

  engine::Ref<engine::GameObject> template_;
  std::vector<engine::Ref<engine::GameObject>> livePool;
  std::vector<engine::Ref<engine::GameObject>> deathPool;
};

}  // namespace game
