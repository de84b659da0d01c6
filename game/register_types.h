#pragma once
// Registers every game component type with the engine's registry. Called once at start-up, after
// the engine modules are installed; safe to call again (tests call it per fixture).
namespace game {
void RegisterGameTypes();

// One per subsystem folder (game/<folder>/<folder>_types.cpp).
void RegisterFlowTypes();
void RegisterWorldTypes();
void RegisterShopTypes();
void RegisterInterfaceTypes();
}  // namespace game
