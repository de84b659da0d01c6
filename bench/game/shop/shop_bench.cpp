// The shop as a player opens it: from the play screen into "ShopScene" and back, drawn offscreen
// at 720 x 1280 on the real assets (run with LP_NUM_THREADS=2 for the phone-like budget). A load
// is the frame that asks for the scene (it switches at the frame's end) plus the new scene's first
// frame (its start-up: the boxes are filled, the model put on the turntable, everything drawn and
// finished). Counters in milliseconds: the median and slowest of each way over the iterations, and
// the shop's median and 99th-percentile frame while it idles with the model turning.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/render.h"
#include "game/install.h"
#include "game/run/run_hooks.h"

namespace {

engine::SdlWindow& Window() {
  static engine::SdlWindow w(engine::WindowConfig{.width = 720, .height = 1280, .headless = true});
  return w;
}

struct Game {
  std::unique_ptr<engine::App> app;
  std::string data = (std::filesystem::temp_directory_path() / "sc-bench-shop").string();

  Game() {
    engine::SetLogEcho(false);
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    Window().MakeCurrent();
    app = std::make_unique<engine::App>(engine::AppConfig{
        .assetsDir = SC_ASSETS_DIR, .dataDir = data, .fixedFrameTime = 1.0f / 60, .seed = 1, .hasSeed = true});
    game::InstallAll(*app);
    game::RunRecord::Reset();
    game::ConfigureRun(*app, game::RunSettings{});
    engine::AttachRenderer(*app, 720, 1280);
  }
  ~Game() {
    engine::DetachRenderer(*app);
    app.reset();
  }
  double Frame() {
    const auto start = std::chrono::steady_clock::now();
    app->Step();
    engine::WaitForRenderer(*app);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  // The asking frame and the new scene's first frame.
  double Load(const char* scene) {
    const auto start = std::chrono::steady_clock::now();
    app->RequestLoadScene(scene);
    app->Step();
    app->Step();
    engine::WaitForRenderer(*app);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void BM_ShopRoundTrip(benchmark::State& state) {
  Game g;
  if (!g.app->LoadSceneNow("PlayScene")) {
    state.SkipWithError("PlayScene did not load");
    return;
  }
  for (int i = 0; i < 30; ++i) g.Frame();
  // A first visit reads the shop's templates, models and sprites from disk; a player's first tap
  // on the shop pays that once. It is measured apart.
  const double cold = g.Load("ShopScene");
  for (int i = 0; i < 30; ++i) g.Frame();
  g.Load("PlayScene");
  for (int i = 0; i < 30; ++i) g.Frame();
  std::vector<double> toShop, toPlay;
  for (auto _ : state) {
    toShop.push_back(g.Load("ShopScene"));
    state.PauseTiming();
    for (int i = 0; i < 30; ++i) g.Frame();
    state.ResumeTiming();
    toPlay.push_back(g.Load("PlayScene"));
    state.PauseTiming();
    for (int i = 0; i < 30; ++i) g.Frame();
    state.ResumeTiming();
  }
  state.counters["first_to_shop_ms"] = cold;
  state.counters["to_shop_median_ms"] = Median(toShop);
  state.counters["to_shop_max_ms"] = *std::max_element(toShop.begin(), toShop.end());
  state.counters["to_play_median_ms"] = Median(toPlay);
  state.counters["to_play_max_ms"] = *std::max_element(toPlay.begin(), toPlay.end());
}
BENCHMARK(BM_ShopRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ShopFrame(benchmark::State& state) {
  Game g;
  if (!g.app->LoadSceneNow("ShopScene")) {
    state.SkipWithError("ShopScene did not load");
    return;
  }
  for (int i = 0; i < 60; ++i) g.Frame();  // the cells have popped in
  std::vector<double> frames;
  for (auto _ : state) frames.push_back(g.Frame());
  std::sort(frames.begin(), frames.end());
  state.counters["median_ms"] = Median(frames);
  state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
}
BENCHMARK(BM_ShopFrame)->Unit(benchmark::kMillisecond)->Iterations(240);

// The play screen idling at the start button, drawn the same way, as the yardstick.
void BM_PlayIdleFrame(benchmark::State& state) {
  Game g;
  if (!g.app->LoadSceneNow("PlayScene")) {
    state.SkipWithError("PlayScene did not load");
    return;
  }
  for (int i = 0; i < 60; ++i) g.Frame();
  std::vector<double> frames;
  for (auto _ : state) frames.push_back(g.Frame());
  std::sort(frames.begin(), frames.end());
  state.counters["median_ms"] = Median(frames);
  state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
}
BENCHMARK(BM_PlayIdleFrame)->Unit(benchmark::kMillisecond)->Iterations(240);

}  // namespace
