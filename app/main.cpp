// swingcut: plays the game from its launch scene, in a window or headless.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/options.h"
#include "app/report.h"
#include "app/sample_components.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "game/install.h"
#include "game/run_hooks.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string DefaultAssets(const char* argv0) {
  // Beside the binary first (an installed game), then the source tree the binary was built from.
  std::error_code ec;
  fs::path exe = fs::canonical("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(argv0);
  for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
    if (fs::is_directory(dir / "assets" / "Scenes")) return (dir / "assets").string();
  return SC_SOURCE_ASSETS;
}

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/swingcut";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/swingcut";
  return "swingcut-data";
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  app::ParseResult parsed = app::ParseOptions(argc, argv);
  if (parsed.exitCode >= 0) {
    std::fprintf(parsed.exitCode == 0 ? stdout : stderr, "%s\n", parsed.message.c_str());
    return parsed.exitCode;
  }
  const app::Options& opt = parsed.options;
  engine::SetLogEcho(!opt.quiet);

  engine::AppConfig cfg;
  cfg.assetsDir = opt.assetsDir.empty() ? DefaultAssets(argv[0]) : opt.assetsDir;
  cfg.dataDir = opt.dataDir.empty() ? DefaultDataDir() : opt.dataDir;
  cfg.fixedFrameTime = opt.fixedDt;
  if (opt.seed) {
    cfg.seed = *opt.seed;
    cfg.hasSeed = true;
  }
  if (!fs::is_directory(cfg.assetsDir)) {
    std::fprintf(stderr, "swingcut: the assets folder %s does not exist (use --assets DIR)\n", cfg.assetsDir.c_str());
    return 2;
  }
  std::error_code ec;
  fs::create_directories(cfg.dataDir, ec);
  if (ec) {
    std::fprintf(stderr, "swingcut: cannot create the data folder %s: %s (use --data-dir DIR)\n",
                 cfg.dataDir.c_str(), ec.message().c_str());
    return 2;
  }
  if (!opt.headless) {
    engine::LogInfo("swingcut: no window support in this build yet; running headless");
  }
  if (!opt.screenshot.empty() || !opt.record.empty() || !opt.replay.empty())
    engine::LogError("swingcut: --screenshot, --record and --replay need the renderer and platform layer, which are not in this build yet");

  engine::App application(cfg);
  app::RegisterSampleTypes();
  game::InstallAll(application);
  game::ConfigureRun(application, game::RunSettings{.autoplay = opt.autoplay,
                                                    .levels = opt.levels,
                                                    .level = opt.level,
                                                    .safeAreaTop = opt.safeAreaTop});

  const char* startScene = fs::exists(cfg.assetsDir + "/Scenes/Launch.json") ? "Launch" : "Sample";
  if (!application.LoadSceneNow(startScene)) {
    std::fprintf(stderr, "swingcut: the start scene %s could not be loaded (see the log above)\n", startScene);
    return 1;
  }

  app::FrameTimes times;
  Clock::time_point frameStart, simEnd;
  application.afterSimulation = [&] { simEnd = Clock::now(); };
  // Without a frame limit a headless run stops when the game says it is done (autoplay won its
  // levels), or after a long default so a stuck run still ends.
  const int frames = opt.frames > 0 ? opt.frames : (opt.levels > 0 ? 60 * 60 * 30 : 600);
  auto wallStart = Clock::now();
  long long ran = 0;
  for (int i = 0; i < frames && !application.quitRequested() && !game::RunFinished(); ++i) {
    frameStart = Clock::now();
    const float dt = opt.fixedDt > 0 ? opt.fixedDt : 1.0f / 60.0f;
    application.Step(dt);
    game::RunRecord::CountFrame(dt);
    auto end = Clock::now();
    times.simMs.push_back(Ms(simEnd - frameStart));
    times.renderMs.push_back(Ms(end - simEnd));
    ++ran;
  }
  double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
  application.OnPause();

  if (!opt.report.empty()) {
    std::string text = app::BuildReport(ran, wall, times, game::ReportJson());
    if (!app::WriteReport(opt.report, text)) return 1;
  }
  return 0;
}
