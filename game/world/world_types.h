#pragma once
// The registration of game/world's component types (game/register_types.h says the convention).
namespace game {
void RegisterWorldTypes();
}
