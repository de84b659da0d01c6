#pragma once
// Everything the game needs installed in an App before its first scene loads: every engine module
// the game uses, then the game's own component types. The executable and the game tests call this
// one function, so both run the same engine.
namespace engine {
class App;
}

namespace game {

// Idempotent per App: safe to call from every test fixture.
void InstallAll(engine::App& app);

}  // namespace game
