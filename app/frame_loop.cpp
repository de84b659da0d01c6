#include "app/frame_loop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>

#include "app/stop_signal.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/particles/particles.h"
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

int64_t UnixMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// One frame with its timing. `present` finishes the frame's GPU work (the window's swap, or a
// finish offscreen): a software renderer does its real work there, so it belongs to the render
// time.
template <class Present> void TimedFrame(engine::App& app, float dt, LoopResult& out, Present&& present) {
  Clock::time_point simEnd{};
  app.afterSimulation = [&] { simEnd = Clock::now(); };
  const int64_t drawnBefore = engine::GetRendererStats(app).framesRendered;
  const auto start = Clock::now();
  app.Step(dt);
  present();
  const auto end = Clock::now();
  if (simEnd < start) simEnd = end;
  game::RunRecord::CountFrame(dt);
  out.times.sim.Add(Ms(simEnd - start));
  out.times.render.Add(Ms(end - simEnd));
  out.times.frame.Add(Ms(end - start));
  out.times.lastFrameMs = Ms(end - start);
  if (game::RunRecord::InFinale()) {
    out.times.finaleSim.Add(Ms(simEnd - start));
    out.times.finaleFrame.Add(Ms(end - start));
    const engine::RendererStats& drawn = engine::GetRendererStats(app);
    if (drawn.framesRendered != drawnBefore) {
      out.times.finaleTrianglesPeak = std::max<int64_t>(out.times.finaleTrianglesPeak, drawn.triangles);
      out.times.finaleTrianglesSum += drawn.triangles;
      ++out.times.finaleFramesDrawn;
      const engine::ParticleFrameStats& spray = engine::GetParticleFrameStats(app);
      out.times.finaleParticlesPeak = std::max(out.times.finaleParticlesPeak, spray.particles);
      out.times.finaleParticleScreensPeak = std::max(out.times.finaleParticleScreensPeak, spray.screens);
      out.times.finaleParticleScreensAsSimulatedPeak =
          std::max(out.times.finaleParticleScreensAsSimulatedPeak, spray.screensAsSimulated);
    }
  }
  ++out.frames;
  app.afterSimulation = nullptr;
}

// The first frame drawn of the first scene after the one the loop started in: the launch scene
// hands over to the play screen, and that is when a player can first act. The scene is looked at
// before each frame, as the frame that loads the next scene still draws the launch scene. From
// that frame on, the shader builds are counted (`before`: the renderer's counts before it).
struct Interactive {
  engine::RendererStats before;
  bool inNextScene = false;  // at the start of the coming frame
  bool seen = false;
};

void BeforeFrame(engine::App& app, const std::string& startScene, Interactive& at) {
  if (at.seen) return;
  const engine::Scene* scene = app.ActiveScene();
  at.inNextScene = scene && (scene->name() != startScene || startScene.empty());
  at.before = engine::GetRendererStats(app);
}

void NoteInteractive(bool drew, LoopResult& out, Interactive& at) {
  if (at.seen || !at.inNextScene || !drew) return;
  at.seen = true;
  out.times.interactiveUnixMs = UnixMs();
  out.times.interactiveFrameMs = out.times.lastFrameMs;
}

void CountPlayBuilds(engine::App& app, const Interactive& at, LoopResult& out) {
  if (!at.seen) return;
  const engine::RendererStats& now = engine::GetRendererStats(app);
  out.times.programsLinkedInPlay = now.programsLinked - at.before.programsLinked;
  out.times.drawStatesBuiltInPlay = now.drawStates - at.before.drawStates;
}

}  // namespace

// The browser presents after its frame callback returns, so a frame stepped from there has nothing
// to finish here.
void StepFrame(engine::App& app, float dt, LoopResult& out) {
  TimedFrame(app, dt, out, [] {});
}

bool LoopDone(engine::App& app, long long frames, int limit) {
  return (limit > 0 && frames >= limit) || app.quitRequested() || game::RunFinished();
}

LoopResult RunHeadlessLoop(engine::App& app, const LoopSettings& s) {
  LoopResult out;
  const float dt = s.fixedDt > 0 ? s.fixedDt : 1.0f / 60.0f;
  // A headless run always has a limit, so a stuck run still ends.
  const int limit = s.frames > 0 ? s.frames : 60 * 60 * 30;
  engine::SetRenderingEnabled(app, s.drawEveryFrame && engine::HasRenderer(app));
  const bool draw = engine::RenderingEnabled(app);
  const auto wallStart = Clock::now();
  const std::string startScene = app.ActiveScene() ? app.ActiveScene()->name() : std::string();
  Interactive interactive;
  while (!LoopDone(app, out.frames, limit)) {
    if ((out.stopSignal = StopSignal()) != 0) break;
    BeforeFrame(app, startScene, interactive);
    TimedFrame(app, dt, out, [&] {
      if (draw) engine::WaitForRenderer(app);
    });
    NoteInteractive(draw, out, interactive);
  }
  CountPlayBuilds(app, interactive, out);
  out.wallSeconds = Seconds(Clock::now() - wallStart);
  return out;
}

LoopResult RunWindowLoop(engine::App& app, engine::SdlWindow& window, const LoopSettings& s) {
  LoopResult out;
  engine::SdlWindowEvents events(app, window);
  engine::FramePacer pacer;
  engine::SetRenderingEnabled(app, true);
  out.times.framesDrawn = 0;
  const auto wallStart = Clock::now();
  auto last = Clock::now();
  auto now = [&] { return Seconds(Clock::now() - wallStart); };
  const std::string startScene = app.ActiveScene() ? app.ActiveScene()->name() : std::string();
  std::string shownScene;
  Interactive interactive;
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
    // At rest (no run in progress) a frame that would show the same picture is not drawn, and
    // then not swapped either: the window keeps showing the last one.
    const bool atRest = engine::WindowScreenStatic();
    // A fixed frame time (tests, recordings) ties game time to frames: the rest rate would slow
    // the game itself down, so only an unchanged screen's idle rate applies then, as before.
    pacer.SetAtRest(atRest && s.fixedDt <= 0);
    engine::SetSkipUnchangedFrames(app, atRest);
    const auto frameStart = Clock::now();
    const float realDt = static_cast<float>(Seconds(frameStart - last));
    last = frameStart;
    const int64_t drawnBefore = engine::GetRendererStats(app).framesRendered;
    bool drew = false;
    BeforeFrame(app, startScene, interactive);
    TimedFrame(app, s.fixedDt > 0 ? s.fixedDt : realDt, out, [&] {
      drew = engine::GetRendererStats(app).framesRendered != drawnBefore;
      if (drew) window.SwapBuffers();
    });
    if (drew) ++out.times.framesDrawn;
    const bool wasInteractive = interactive.seen;
    NoteInteractive(drew, out, interactive);
    if (interactive.seen && !wasInteractive && s.onInteractive) s.onInteractive();
    // Once per scene, when its first frame is on the window: what a script driving the window
    // (the window tests) waits for before it clicks, instead of guessing a delay.
    if (const std::string& scene = engine::ActiveSceneName(); scene != shownScene) {
      shownScene = scene;
      engine::LogInfoF("swingcut: scene {} on screen", scene);
    }
    // Vsync already paces active frames on a real display; the pacer covers displays without it,
    // the rest rate and the idle checks of an unchanged screen.
    pacer.SetScreenStatic(engine::GetRendererStats(app).unchangedFrames >= 2);
    // A renderer warming up (the launch screen) runs its frames back to back: each one's steps
    // are work the play screen would otherwise do, and waiting between them only delays it.
    const double interval = engine::RendererWarmingUp(app) ? 0 : pacer.FrameInterval(now());
    const double spent = Seconds(Clock::now() - frameStart);
    // A slowed screen (rest or idle) waits on the event queue, so input wakes it at once; active
    // frames keep their full interval, so a drag never runs frames faster than the active rate.
    if (spent < interval) {
      const int ms = static_cast<int>(std::ceil((interval - spent) * 1000.0));
      if (pacer.atRest() || pacer.Idle(now()))
        SDL_WaitEventTimeout(nullptr, ms);
      else
        SDL_Delay(static_cast<Uint32>(ms));
    }
  }
  CountPlayBuilds(app, interactive, out);
  out.wallSeconds = Seconds(Clock::now() - wallStart);
  return out;
}

}  // namespace app
