#include "app/frame_loop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/platform/frame_pacer.h"
#include "engine/platform/sdl_window.h"
#include "engine/platform/sdl_window_events.h"
#include "engine/platform/window_pacing.h"
#include "engine/render/render.h"
#include "game/run/run_hooks.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

void StepFrame(engine::App& app, float dt, LoopResult& out) {
  Clock::time_point simEnd{};
  app.afterSimulation = [&] { simEnd = Clock::now(); };
  const auto start = Clock::now();
  app.Step(dt);
  const auto end = Clock::now();
  if (simEnd < start) simEnd = end;
  game::RunRecord::CountFrame(dt);
  out.times.simMs.push_back(Ms(simEnd - start));
  out.times.renderMs.push_back(Ms(end - simEnd));
  ++out.frames;
  app.afterSimulation = nullptr;
}

bool LoopDone(engine::App& app, long long frames, int limit) {
  return (limit > 0 && frames >= limit) || app.quitRequested() || game::RunFinished();
}

LoopResult RunHeadlessLoop(engine::App& app, const LoopSettings& s) {
  LoopResult out;
  const float dt = s.fixedDt > 0 ? s.fixedDt : 1.0f / 60.0f;
  // A headless run always has a limit, so a stuck run still ends.
  const int limit = s.frames > 0 ? s.frames : 60 * 60 * 30;
  engine::SetRenderingEnabled(app, false);
  const auto wallStart = Clock::now();
  while (!LoopDone(app, out.frames, limit)) StepFrame(app, dt, out);
  out.wallSeconds = Seconds(Clock::now() - wallStart);
  return out;
}

LoopResult RunWindowLoop(engine::App& app, engine::SdlWindow& window, const LoopSettings& s) {
  LoopResult out;
  engine::SdlWindowEvents events(app, window);
  engine::FramePacer pacer;
  engine::SetRenderingEnabled(app, true);
  const auto wallStart = Clock::now();
  auto last = Clock::now();
  auto now = [&] { return Seconds(Clock::now() - wallStart); };
  std::string shownScene;
  while (!LoopDone(app, out.frames, s.frames)) {
    const engine::WindowEventState& st = events.Pump();
    if (st.quit) break;
    if (st.input) pacer.NoteInput(now());
    if (st.background) {
      // Paused: no frames, no game time; wake for the event that brings the window back.
      SDL_WaitEventTimeout(nullptr, 200);
      last = Clock::now();
      continue;
    }
    if (st.resized) engine::ResizeRenderer(app, st.width, st.height);
    const auto frameStart = Clock::now();
    const float realDt = static_cast<float>(Seconds(frameStart - last));
    last = frameStart;
    StepFrame(app, s.fixedDt > 0 ? s.fixedDt : realDt, out);
    window.SwapBuffers();
    // Once per scene, when its first frame is on the window: what a script driving the window
    // (the window tests) waits for before it clicks, instead of guessing a delay.
    if (const std::string& scene = engine::ActiveSceneName(); scene != shownScene) {
      shownScene = scene;
      engine::LogInfoF("swingcut: scene {} on screen", scene);
    }
    // Vsync already paces active frames on a real display; the pacer covers displays without it
    // and the slow rate of a screen at rest.
    // At rest when the game says so, or when the last frames drew exactly the same picture.
    pacer.SetScreenStatic(engine::WindowScreenStatic() || engine::GetRendererStats(app).unchangedFrames >= 2);
    const double interval = pacer.FrameInterval(now());
    const double spent = Seconds(Clock::now() - frameStart);
    if (spent < interval) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000.0));
  }
  out.wallSeconds = Seconds(Clock::now() - wallStart);
  return out;
}

}  // namespace app
