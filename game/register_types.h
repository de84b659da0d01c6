#pragma once
// Registers every game component type with the engine's registry. Called once at start-up, after
// the engine modules are installed; safe to call again (tests call it per fixture).
//
// The convention: each component's listing (fields, ignored authored fields, callable methods,
// and the enums and records only it uses) is its class's static Describe(), in the class's own
// .cpp beside the code it describes. Each folder's <folder>_types.cpp (declared in its <folder>_types.h) calls the
// Describe of every type in the folder, so a new component is its Describe plus one line there.
namespace game {
void RegisterGameTypes();
}  // namespace game
