#pragma once
// The native executable's start of play, once its App exists: the game set up from the command line,
// input recording or replay attached, the renderer on the display, and the start scene loaded.
#include <memory>

namespace engine {
class App;
class AssetPrefetch;
struct AppConfig;
}  // namespace engine

namespace app {

struct Display;
struct Options;

// A window's start: the pictures and models of the scene the launch opens (or of --scene) begin
// decoding on a worker now, while the window opens and the renderer warms up. Null for a headless
// run, whose start-up nobody waits for.
std::unique_ptr<engine::AssetPrefetch> StartPrefetch(const Options& opt, const engine::AppConfig& cfg, bool window);

// -1 when the start scene is loaded and the loop may run; else the exit status, after a message on
// standard error (or in the log) saying what failed.
int StartGame(engine::App& app, const Options& opt, Display& display);

}  // namespace app
