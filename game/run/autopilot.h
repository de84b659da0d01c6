#pragma once
// The built-in player of --autoplay: plays as a finger would, through the engine's touch input
// and nothing else. It taps the start button, holds a finger on the screen and slides it so the
// arm swings towards the next obstacle or gain on the road (and back and forth through the fruit of
// the finale), lifts the finger when the level ends, and taps the triple button of the victory view.
//
// It reads the scene only to decide what a player would look at; every effect on the game goes
// through injected touches, so a run with it exercises the same paths as a real finger.
namespace engine {
class App;
}

namespace game {

// Adds the autopilot to the app's frame loop (once; a second call is harmless).
void InstallAutopilot(engine::App& app);

}  // namespace game
