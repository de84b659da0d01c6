/*
 * Hands registration to the four folder functions in a fixed order: flow, interface, shop, then
 * world.
 */
#include "game/register_types.h"

#include "game/flow/flow_types.h"
#include "game/interface/interface_types.h"
#include "game/shop/shop_types.h"
#include "game/world/world_types.h"

namespace game {

void RegisterGameTypes() {
  RegisterFlowTypes();
  RegisterInterfaceTypes();
  RegisterShopTypes();
  RegisterWorldTypes();
}

}  // namespace game
