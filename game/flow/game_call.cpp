/*
 * Looks up a GameManager method by its registered name and calls it on the scene's instance.
 */
#include "game/flow/game_call.h"

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "game/flow/game_manager.h"

namespace game {

void GameCall::Call() {
  const engine::TypeInfo* info = engine::ComponentRegistry::Get().Find(typeid(GameManager));
  const engine::MethodInfo* m = info ? info->FindMethod(method) : nullptr;
  if (!m) {
    engine::LogErrorF("GameCall on \"{}\": GameManager has no method \"{}\"", gameObject().name, method);
    return;
  }
  // Instance() creates a manager when none exists, so it is reached only once the name is known to
  // be valid.
  m->call(GameManager::Instance());
}

}  // namespace game
