#pragma once
// The registration of game/flow's component types (game/register_types.h says the convention).
namespace game {
void RegisterFlowTypes();
}
