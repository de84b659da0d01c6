#include "game/register_types.h"
#include "game/shop/settlement_types.h"

namespace game {

// Registers the component types of game/shop; one line per type, added with the type.
void RegisterShopTypes() {
  RegisterSettlementTypes();
}

}  // namespace game
