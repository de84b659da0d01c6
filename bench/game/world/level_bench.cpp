// A whole level as the game runs it headless: the play scene on the real assets, level 1 played
// by the autopilot through touches from the start button to the tripled reward, finale included.
// One iteration is one level at 60 frames per second. Counters: the median, 99th percentile and
// slowest frame in milliseconds over every frame of the run, and the slowest frame after the
// first (which starts the scene: it builds the level and, on a cold start, reads its templates
// and models from disk).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "game/install.h"
#include "game/run/run_hooks.h"

namespace {

void BM_WholeLevel(benchmark::State& state) {
  engine::SetLogEcho(false);
  std::vector<double> frames;
  double slowestAfterFirst = 0;
  const std::string data = (std::filesystem::temp_directory_path() / "sc-bench-world").string();
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    auto app = std::make_unique<engine::App>(engine::AppConfig{
        .assetsDir = SC_ASSETS_DIR, .dataDir = data, .fixedFrameTime = 1.0f / 60, .seed = 1, .hasSeed = true});
    game::InstallAll(*app);
    game::RunRecord::Reset();
    game::ConfigureRun(*app, game::RunSettings{.autoplay = true, .levels = 1});
    if (!app->LoadSceneNow("PlayScene")) {
      state.SkipWithError("PlayScene did not load");
      break;
    }
    state.ResumeTiming();
    for (int f = 0; f < 60 * 90 && !game::RunFinished(); ++f) {
      const auto start = std::chrono::steady_clock::now();
      app->Step();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      frames.push_back(ms);
      if (f > 0) slowestAfterFirst = std::max(slowestAfterFirst, ms);
    }
    state.PauseTiming();
    if (!game::RunFinished()) state.SkipWithError("the level was not won");
    app.reset();
    state.ResumeTiming();
  }
  std::sort(frames.begin(), frames.end());
  if (frames.empty()) return;
  auto at = [&](double q) { return frames[std::min(frames.size() - 1, static_cast<size_t>(q * frames.size()))]; };
  state.counters["median_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["max_ms"] = frames.back();
  state.counters["max_after_first_ms"] = slowestAfterFirst;
  state.counters["frames"] = static_cast<double>(frames.size()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WholeLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
