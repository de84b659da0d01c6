// swingcut: plays the game from its launch scene, in a window or headless.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/assets_location.h"
#include "app/data_folder.h"
#include "app/frame_loop.h"
#include "app/game_setup.h"
#include "app/options.h"
#include "app/report.h"
#include "app/startup_guard.h"
#include "app/stop_signal.h"
#include "app/version.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/path_check.h"
#include "engine/platform/gl_context.h"
#include "engine/platform/input_record.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/render.h"
#include "game/run/run_hooks.h"

namespace {

namespace fs = std::filesystem;

// The 3D scene's default resolution scale (the interface is always at full resolution).
constexpr float kDefaultRenderScale = 1.0f;

bool HasDisplay() {
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* d = std::getenv(v); d && *d) return true;
  // An explicit driver choice (offscreen, kmsdrm …) is the user's to make.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver && *driver;
}

// The window, or the offscreen surface of a headless run. A window that cannot open falls back to
// headless so that a run on a machine without a display still plays and reports.
std::unique_ptr<engine::SdlWindow> OpenWindow(bool& headless, int width, int height) {
  if (!headless && !HasDisplay()) {
    engine::LogInfo("swingcut: no display (DISPLAY is not set); running headless (use --headless to say so)");
    headless = true;
  }
  auto window =
      std::make_unique<engine::SdlWindow>(engine::WindowConfig{.width = width, .height = height, .headless = headless});
  if (!window->ok() && !headless) {
    engine::LogInfo("swingcut: the window did not open; running headless");
    headless = true;
    window.reset();
    window =
        std::make_unique<engine::SdlWindow>(engine::WindowConfig{.width = width, .height = height, .headless = true});
  }
  if (!window->ok()) window.reset();
  return window;
}

// Frames a headless --levels run may take: two minutes of game time per level (a level takes
// about 25 s), so the limit grows with the levels asked for.
int HeadlessLevelsFrameLimit(int levels, float fixedDt) {
  const double perLevel = 120.0 / static_cast<double>(fixedDt > 0 ? fixedDt : 1.0f / 60.0f);
  return static_cast<int>(std::min<double>(perLevel * levels, std::numeric_limits<int>::max()));
}

}  // namespace

int main(int argc, char** argv) {
  app::ParseResult parsed = app::ParseOptions(argc, argv);
  if (parsed.exitCode >= 0) {
    std::fprintf(parsed.exitCode == 0 ? stdout : stderr, "%s\n", parsed.message.c_str());
    return parsed.exitCode;
  }
  const app::Options& opt = parsed.options;
  if (opt.quiet) engine::SetLogEchoErrorsOnly();
  for (const auto& [option, path] : {std::pair<const char*, const std::string&>{"report", opt.report},
                                     {"screenshot", opt.screenshot},
                                     {"record", opt.record}})
    if (std::string problem = app::OutputPathProblem(option, path); !problem.empty()) {
      std::fprintf(stderr, "swingcut: %s\n%s\n", problem.c_str(), app::UsageLine().c_str());
      return 2;
    }

  engine::LogInfoF("{}", app::VersionLine());

  engine::AppConfig cfg;
  if (!opt.assetsDir.empty()) {
    cfg.assetsDir = opt.assetsDir;
  } else {
    app::AssetsChoice assets = app::FindAssets(app::ExecutableDir(argv[0]), SC_SOURCE_ASSETS);
    if (assets.dir.empty()) {
      std::string tried;
      for (const std::string& t : assets.tried) tried += (tried.empty() ? "" : ", then ") + t;
      std::fprintf(
          stderr,
          "swingcut: the game's assets (a folder with Scenes/) were not found; looked in %s (use --assets DIR)\n",
          tried.c_str());
      return 2;
    }
    cfg.assetsDir = assets.dir;
    engine::LogInfoF("swingcut: assets from {}", cfg.assetsDir);
  }
  if (!opt.dataDir.empty()) {
    cfg.dataDir = opt.dataDir;
  } else {
    app::DataFolderChoice data = app::ChooseDataFolder();
    if (data.dir.empty()) {
      std::fprintf(stderr, "swingcut: no data folder for the player's progress: %s (set HOME, or use --data-dir DIR)\n",
                   data.error.c_str());
      return 2;
    }
    if (data.move.outcome == app::MoveOutcome::Moved)
      engine::LogInfoF("swingcut: {}", data.move.message);
    else if (!data.move.message.empty())
      engine::LogErrorF("swingcut: {}", data.move.message);
    cfg.dataDir = data.dir;
  }
  engine::LogInfoF("swingcut: data folder {}", cfg.dataDir);
  cfg.fixedFrameTime = opt.fixedDt;
  if (opt.seed) {
    cfg.seed = *opt.seed;
    cfg.hasSeed = true;
  }
  if (std::string problem = engine::FolderProblem(cfg.assetsDir); !problem.empty()) {
    std::fprintf(stderr, "swingcut: the assets folder %s %s (use --assets DIR)\n", cfg.assetsDir.c_str(),
                 problem.c_str());
    return 2;
  }
  std::error_code ec;
  fs::create_directories(cfg.dataDir, ec);
  if (ec) {
    std::fprintf(stderr, "swingcut: cannot create the data folder %s: %s (use --data-dir DIR)\n", cfg.dataDir.c_str(),
                 ec.message().c_str());
    return 2;
  }
  if (std::string problem = engine::FolderProblem(cfg.dataDir); !problem.empty()) {
    std::fprintf(stderr, "swingcut: the data folder %s %s (use --data-dir DIR)\n", cfg.dataDir.c_str(),
                 problem.c_str());
    return 2;
  }
  // Before anything is written into the folder: a second copy on it stops here.
  app::DataFolderLock folderLock;
  if (int refused = app::GuardDataFolder(cfg.dataDir, !opt.headless && HasDisplay(), folderLock); refused != 0)
    return refused;

  bool headless = opt.headless;
  // A headless run draws only for a screenshot or when asked to draw every frame: otherwise it
  // never needs a GL context.
  const bool wantsGl = !opt.screenshot.empty() || opt.drawOffscreen;
  std::unique_ptr<engine::SdlWindow> window;
  if (!headless || wantsGl) window = OpenWindow(headless, opt.width, opt.height);
  // Where SDL cannot start video at all, a bare EGL context still renders.
  std::unique_ptr<engine::EglOffscreenContext> offscreen;
  if (!window && wantsGl) {
    offscreen = std::make_unique<engine::EglOffscreenContext>(opt.width, opt.height);
    if (!offscreen->ok()) offscreen.reset();
  }
  // Headless means no audio device either (also when the window fell back to headless); SDL would
  // otherwise try ALSA and fail. Audio starts later, inside InstallAll.
  if (headless) setenv("SDL_AUDIODRIVER", "dummy", 1);

  // Held so it can end before the closing lines: its last flush may still log.
  auto appHolder = std::make_unique<engine::App>(cfg);
  engine::App& application = *appHolder;
  app::SetUpGame(application, opt, opt.width, opt.height, headless);
  if (!opt.replay.empty() && !engine::AttachInputReplay(application, opt.replay)) {
    std::fprintf(stderr, "swingcut: the recording %s cannot be read (see the log above)\n", opt.replay.c_str());
    return 2;
  }
  if (!opt.record.empty() && !engine::AttachInputRecorder(application, opt.record)) return 1;
  if (window && window->hasContext() && window->MakeCurrent())
    engine::AttachRenderer(application, window->drawableWidth(), window->drawableHeight());
  else if (offscreen && offscreen->MakeCurrent())
    engine::AttachRenderer(application, offscreen->width(), offscreen->height());
  // The 3D scene's resolution: this run's choice, else the player's stored one, else the default.
  engine::SetRenderScale(application, opt.renderScale
                                          ? *opt.renderScale
                                          : application.prefs().GetFloat("RenderScale", kDefaultRenderScale));

  engine::SetReflectionMode(application, opt.reflections == "on"    ? engine::ReflectionMode::On
                                         : opt.reflections == "off" ? engine::ReflectionMode::Off
                                                                    : engine::ReflectionMode::Auto);

  const std::string startScene =
      !opt.scene.empty()                                                                             ? opt.scene
      : engine::InspectPath(cfg.assetsDir + "/Scenes/Launch.json").kind != engine::PathKind::Missing ? "Launch"
                                                                                                     : "Sample";
  if (!application.LoadSceneNow(startScene)) {
    std::fprintf(stderr, "swingcut: the start scene %s could not be loaded (see the log above)\n", startScene.c_str());
    return 1;
  }

  app::LoopSettings loop;
  loop.fixedDt = opt.fixedDt;
  app::LoopResult result;
  if (headless) {
    // Without a frame limit a headless run stops when the game says it is done (autoplay won its
    // levels), or after a default: for --levels a budget per level, far above what a level takes,
    // so a stuck level still ends the run (and the run says so below).
    loop.frames =
        opt.frames > 0 ? opt.frames : (opt.levels > 0 ? HeadlessLevelsFrameLimit(opt.levels, opt.fixedDt) : 600);
    loop.drawEveryFrame = opt.drawOffscreen;
    app::CatchStopSignals();
    result = app::RunHeadlessLoop(application, loop);
  } else {
    loop.frames = opt.frames;
    result = app::RunWindowLoop(application, *window, loop);
  }
  application.OnPause();

  int status = 0;
  // What the run was asked for and did not do: one line each, and a non-zero status.
  std::vector<std::string> failures;
  if (!application.failure().empty()) failures.push_back(application.failure());
  if (result.stopSignal != 0)
    failures.push_back(fmt::format("stopped by signal {} after {} frames (progress up to there is saved)",
                                   result.stopSignal, result.frames));
  if (headless && opt.levels > 0 && application.failure().empty() && game::RunRecord::WonLevels() < opt.levels)
    failures.push_back(fmt::format("{} of the {} levels asked for were won when the run stopped after {} frames{}",
                                   game::RunRecord::WonLevels(), opt.levels, result.frames,
                                   result.frames >= loop.frames ? " (its frame limit)" : ""));
  if (int failed = application.prefs().failedSaves(); failed > 0)
    failures.push_back(
        fmt::format("progress was not saved: {} writes of the preference store in {} failed", failed, cfg.dataDir));
  if (!failures.empty()) status = 1;
  if (!opt.screenshot.empty()) {
    // The last frame is drawn again (headless runs drew nothing so far; a window's back buffer is
    // undefined after the swap) and read before anything is shown.
    if (!engine::HasRenderer(application)) {
      engine::LogErrorF("swingcut: no GL context, so {} cannot be written (is Mesa's EGL installed?)", opt.screenshot);
      status = 1;
    } else if (!engine::RenderNow(application) || !engine::SaveScreenshot(application, opt.screenshot)) {
      status = 1;
    }
  }
  if (!opt.report.empty()) {
    std::string text = app::BuildReport(result.frames, result.wallSeconds, result.times, game::ReportJson());
    if (!app::WriteReport(opt.report, text)) status = 1;
  }
  engine::DetachRenderer(application);
  appHolder.reset();
  for (const std::string& f : failures) std::fprintf(stderr, "swingcut: %s\n", f.c_str());
  // As a shell reports a process the signal ended, so scripts that stop a run can tell.
  if (result.stopSignal != 0) status = 128 + result.stopSignal;
  return status;
}
