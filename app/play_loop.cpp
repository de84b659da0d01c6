#include "app/play_loop.h"

#include <algorithm>
#include <limits>

#include "app/display.h"
#include "app/options.h"
#include "app/stop_signal.h"
#include "engine/core/app.h"
#include "engine/render/asset_prefetch.h"

namespace app {

namespace {

// Frames a headless --levels run may take: two minutes of game time per level (a level takes
// about 25 s), so the limit grows with the levels asked for.
int HeadlessLevelsFrameLimit(int levels, float fixedDt) {
  const double perLevel = 120.0 / static_cast<double>(fixedDt > 0 ? fixedDt : 1.0f / 60.0f);
  return static_cast<int>(std::min<double>(perLevel * levels, std::numeric_limits<int>::max()));
}

}  // namespace

PlayedRun Play(engine::App& app, const Options& opt, Display& display, engine::AssetPrefetch* prefetch) {
  LoopSettings loop;
  loop.fixedDt = opt.fixedDt;
  PlayedRun run;
  if (display.headless) {
    // Without a frame limit a headless run stops when the game says it is done (autoplay won its
    // levels), or after a default: for --levels a budget per level, far above what a level takes,
    // so a stuck level still ends the run (and the closing says so).
    loop.frames =
        opt.frames > 0 ? opt.frames : (opt.levels > 0 ? HeadlessLevelsFrameLimit(opt.levels, opt.fixedDt) : 600);
    loop.drawEveryFrame = opt.drawOffscreen;
    CatchStopSignals();
    run.result = RunHeadlessLoop(app, loop);
  } else {
    loop.frames = opt.frames;
    // What the worker decoded and nobody took is dropped once the play screen shows.
    if (prefetch) loop.onInteractive = [prefetch] { prefetch->Finish(); };
    run.result = RunWindowLoop(app, *display.window, loop);
  }
  run.frameLimit = loop.frames;
  app.OnPause();
  return run;
}

}  // namespace app
