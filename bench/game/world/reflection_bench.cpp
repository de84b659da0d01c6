// What the planar reflections cost in the game: a level played by the autopilot from the start
// button to the won finale at 720 × 1280 offscreen, every frame drawn and waited for (glFinish:
// a software renderer does its work there), with every PlanarReflection on in even frames and off
// in odd ones, so that both halves see the same scene and the same machine load. Frames split
// into the run (before the first finale fruit) and the finale.
//
// Counters: median render time (from the end of the simulation to the finished frame) and median
// whole frame (simulation and render) with the reflections on and off, their ratios − 1 in
// percent, draw calls, and the mirrored views drawn per "on" frame.
// Run it on two software threads like the target: LP_NUM_THREADS=2 taskset -c 0,1 ...
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/planar_reflection.h"
#include "engine/render/render.h"
#include "game/install.h"
#include "game/run/run_hooks.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_ReflectionOnOff(benchmark::State& state) {
  engine::SetLogEcho(false);
  const int level = static_cast<int>(state.range(0));
  engine::SdlWindow window(engine::WindowConfig{.width = 720, .height = 1280, .headless = true});
  if (!window.ok()) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  const std::string data = (std::filesystem::temp_directory_path() / "sc-bench-reflection").string();
  std::vector<double> runOn, runOff, finaleOn, finaleOff;  // render: simulation end to finished frame
  std::vector<double> runFrameOn, runFrameOff, finaleFrameOn, finaleFrameOff;  // the whole frame
  std::vector<double> runDrawsOn, runDrawsOff, finaleDrawsOn, finaleDrawsOff;
  double views = 0, onFrames = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    auto app = std::make_unique<engine::App>(engine::AppConfig{
        .assetsDir = SC_ASSETS_DIR, .dataDir = data, .fixedFrameTime = 1.0f / 60, .seed = 1, .hasSeed = true});
    game::InstallAll(*app);
    engine::AttachRenderer(*app, window.drawableWidth(), window.drawableHeight());
    engine::SetReflectionMode(*app, engine::ReflectionMode::On);  // Auto would leave them off here
    game::RunRecord::Reset();
    game::ConfigureRun(*app, game::RunSettings{.autoplay = true, .levels = 1, .level = level});
    if (!app->LoadSceneNow("PlayScene")) {
      state.SkipWithError("PlayScene did not load");
      break;
    }
    Clock::time_point simEnd{};
    app->afterSimulation = [&] { simEnd = Clock::now(); };
    for (int f = 0; f < 60 * 90 && !game::RunFinished(); ++f) {
      const bool on = f % 2 == 0;
      for (engine::PlanarReflection* p : engine::FindObjectsOfType<engine::PlanarReflection>(true)) p->SetEnabled(on);
      const auto start = Clock::now();
      app->Step();
      engine::WaitForRenderer(*app);
      const auto end = Clock::now();
      const double ms = std::chrono::duration<double, std::milli>(end - simEnd).count();
      const double whole = std::chrono::duration<double, std::milli>(end - start).count();
      const bool finale = game::RunRecord::HasCurrent() && game::RunRecord::Current().fruitsLaunched > 0;
      if (f < 30) continue;  // the scene's first frames upload meshes and textures
      (finale ? (on ? finaleOn : finaleOff) : (on ? runOn : runOff)).push_back(ms);
      (finale ? (on ? finaleFrameOn : finaleFrameOff) : (on ? runFrameOn : runFrameOff)).push_back(whole);
      (finale ? (on ? finaleDrawsOn : finaleDrawsOff) : (on ? runDrawsOn : runDrawsOff))
          .push_back(engine::GetRendererStats(*app).drawCalls);
      if (on) {
        views += engine::GetRendererStats(*app).reflections;
        ++onFrames;
      }
    }
    app->afterSimulation = nullptr;
    engine::DetachRenderer(*app);
    if (!game::RunFinished()) state.SkipWithError("the level was not won");
  }
  const double ro = Median(runOn), rf = Median(runOff), fo = Median(finaleOn), ff = Median(finaleOff);
  state.counters["run_on_ms"] = ro;
  state.counters["run_off_ms"] = rf;
  state.counters["run_added_pct"] = rf > 0 ? (ro / rf - 1) * 100 : 0;
  state.counters["finale_on_ms"] = fo;
  state.counters["finale_off_ms"] = ff;
  state.counters["finale_added_pct"] = ff > 0 ? (fo / ff - 1) * 100 : 0;
  const double wro = Median(runFrameOn), wrf = Median(runFrameOff);
  const double wfo = Median(finaleFrameOn), wff = Median(finaleFrameOff);
  state.counters["run_frame_on_ms"] = wro;
  state.counters["run_frame_off_ms"] = wrf;
  state.counters["run_frame_added_pct"] = wrf > 0 ? (wro / wrf - 1) * 100 : 0;
  state.counters["finale_frame_on_ms"] = wfo;
  state.counters["finale_frame_off_ms"] = wff;
  state.counters["finale_frame_added_pct"] = wff > 0 ? (wfo / wff - 1) * 100 : 0;
  state.counters["run_draws_on"] = Median(runDrawsOn);
  state.counters["run_draws_off"] = Median(runDrawsOff);
  state.counters["finale_draws_on"] = Median(finaleDrawsOn);
  state.counters["finale_draws_off"] = Median(finaleDrawsOff);
  state.counters["views_per_frame"] = onFrames > 0 ? views / onFrames : 0;
}
// Level 1 runs on the mirror road of map 1 and ends on the stage; level 2 has only the stage.
BENCHMARK(BM_ReflectionOnOff)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
