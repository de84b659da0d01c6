/*
 * Limits this object's layer to contacts with the fruit's layer, set once at creation.
 */
#include "game/world/blade_reach.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/physics/physics.h"
#include "game/common/constants.h"

namespace game {

void BladeReach::Awake() {
  const int own = gameObject().layer;
  // The collision rules below apply to a whole layer, so sharing one would change contacts for its
  // other objects too.
  if (own == Layer::CUT_OBJECT || own == 0) {
    engine::LogErrorF("BladeReach on \"{}\": needs a layer of its own (not 0, not the fruit's {}); it cuts nothing",
                      gameObject().name, Layer::CUT_OBJECT);
    gameObject().SetActive(false);
    return;
  }
  // The last argument means ignore: true for each layer, its own included, except CUT_OBJECT.
  for (int l = 0; l < engine::Physics::kLayerCount; ++l)
    engine::Physics::IgnoreLayerCollision(own, l, l != Layer::CUT_OBJECT);
}

void BladeReach::Describe() { engine::ComponentRegistry::Get().Register<BladeReach>("BladeReach"); }

}  // namespace game
