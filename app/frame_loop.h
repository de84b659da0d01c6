#pragma once
// The executable's frame loops. Both run the same App::Step; they differ in where time and input
// come from and in what is drawn:
//   - window: real time (or --fixed-dt), SDL events, frames drawn and shown, paced by vsync and
//     the frame pacer (at most 30 a second with no run in progress, and none drawn while the
//     picture would not change), paused in the background;
//   - headless: fixed time, replayed input only (record and replay are systems of the app, so
//     both loops get them), and by default nothing drawn during the run — the
//     one frame a screenshot needs is drawn again at the end (engine::RenderNow), which gives the
//     same image at none of the per-frame cost. With `drawEveryFrame` every frame is drawn
//     offscreen and finished, so its render time is the real cost.
#include <functional>
#include <memory>
#include <string>

#include "app/report.h"

namespace engine {
class App;
class SdlWindow;
}  // namespace engine

namespace app {

struct LoopSettings {
  int frames = 0;     // 0: until the game is done or the window closes
  float fixedDt = 0;  // 0: real time (window) or 1/60 (headless)
  // Headless: draw every frame offscreen and wait for it (render cost without a display).
  bool drawEveryFrame = false;
  // Window: called once, right after the play screen's first frame is on the window.
  std::function<void()> onInteractive;
};

struct LoopResult {
  long long frames = 0;
  double wallSeconds = 0;
  FrameTimes times;
  // Headless: the stop signal that ended the run between two frames (app/stop_signal.h), or 0.
  int stopSignal = 0;
};

LoopResult RunWindowLoop(engine::App& app, engine::SdlWindow& window, const LoopSettings& settings);
LoopResult RunHeadlessLoop(engine::App& app, const LoopSettings& settings);

// The pieces both loops are made of, for a loop the platform drives (the browser's animation
// frames call back instead of being looped over). StepFrame runs one frame of `dt` seconds and
// adds its timing and count to `out`; LoopDone says whether a run of `limit` frames (0: none) is
// over, by that count, a quit request or the game saying it is done.
void StepFrame(engine::App& app, float dt, LoopResult& out);
bool LoopDone(engine::App& app, long long frames, int limit);

}  // namespace app
