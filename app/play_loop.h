#pragma once
// The native executable's play: the frame loop its display calls for (app/frame_loop.h), with the
// frame limit of a headless run, and the game paused (and so saved) when the loop ends.
#include "app/frame_loop.h"

namespace engine {
class App;
class AssetPrefetch;
}  // namespace engine

namespace app {

struct Display;
struct Options;

struct PlayedRun {
  LoopResult result;
  int frameLimit = 0;  // the frames the loop was given (0: none)
};

// `prefetch` (may be null): decoding ahead for the start, finished once the play screen is up.
PlayedRun Play(engine::App& app, const Options& opt, Display& display, engine::AssetPrefetch* prefetch);

}  // namespace app
