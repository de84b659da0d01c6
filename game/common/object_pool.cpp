/*
 * Moves members between two lists: RemoveObject appends to deathPool and GetObject takes from its
 * front, which gives the oldest-first reuse. Only when none waits is the template copied.
 */
#include "game/common/object_pool.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/objects.h"

namespace game {

engine::GameObject* ObjectPool::GetObject() {
  if (deathPool.empty()) return AddObject();
  engine::Ref<engine::GameObject> member = deathPool.front();
  deathPool.erase(deathPool.begin());
  livePool.push_back(member);
  // A waiting member whose object has died reads as empty, so it is not activated and the caller
  // receives null.
  if (member) member->SetActive(true);
  return member.get();
}

engine::GameObject* ObjectPool::AddObject() {
  engine::GameObject* templ = template_.get();
  if (!templ) {
    engine::LogError("ObjectPool: the template is empty (assign it in the scene)");
    return nullptr;
  }
  engine::GameObject* copy = engine::Instantiate(*templ);
  copy->SetActive(true);
  livePool.push_back(copy);
  return copy;
}

void ObjectPool::RemoveObject(engine::GameObject* member) {
  deathPool.push_back(member);
  auto it = std::find(livePool.begin(), livePool.end(), member);
  if (it != livePool.end()) livePool.erase(it);
  if (member) member->SetActive(false);
}

}  // namespace game
