#pragma once
// The registration of game/interface's component types (game/register_types.h says the convention).
namespace game {
void RegisterInterfaceTypes();
}
