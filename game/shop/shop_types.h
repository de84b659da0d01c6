#pragma once
// The registration of game/shop's component types (game/register_types.h says the convention).
namespace game {
void RegisterShopTypes();
}
