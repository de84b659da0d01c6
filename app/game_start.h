#pragma once
// The native executable's start of play, once its App exists: the game set up from the command line,
// input recording or replay attached, the renderer on the display, and the start scene loaded.
namespace engine {
class App;
}

namespace app {

struct Display;
struct Options;

// -1 when the start scene is loaded and the loop may run; else the exit status, after a message on
// standard error (or in the log) saying what failed.
int StartGame(engine::App& app, const Options& opt, Display& display);

}  // namespace app
