#include "game/shop/settlement_panel.h"
#include "game/shop/shop_types.h"

namespace game {

// The component types of game/shop; each listing sits in its class's .cpp.
void RegisterShopTypes() {
  SettlementPanel::Describe();
}

}  // namespace game
