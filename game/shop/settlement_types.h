#pragma once
// Registration of the settlement panel, called from RegisterShopTypes.
namespace game {
void RegisterSettlementTypes();
}
