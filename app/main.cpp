// swingcut: plays the game from its launch scene, in a window or headless. Each step says why it
// stops the run, and the exit status tells a script which kind of stop it was (see run_end.h).
#include <memory>
#include <optional>
#include <utility>

#include "app/app_config.h"
#include "app/desktop.h"
#include "app/display.h"
#include "app/game_start.h"
#include "app/options.h"
#include "app/play_loop.h"
#include "app/run_end.h"
#include "app/startup_guard.h"
#include "app/version.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/render/asset_prefetch.h"

int main(int argc, char** argv) {
  const app::ParseResult parsed = app::ParseOptions(argc, argv);
  if (int status = app::OptionsExitStatus(parsed); status >= 0) return status;
  const app::Options& opt = parsed.options;
  if (opt.quiet) engine::SetLogEchoErrorsOnly();
  // Standard output carries the report alone.
  engine::SetLogInfoToStderr(opt.report == "-");

  std::optional<engine::AppConfig> cfg = app::ConfigureRun(opt, argv[0]);
  if (!cfg) return 2;
  // Before anything is written into the folder (the log file included): a second copy on it stops here.
  app::DataFolderLock folderLock;
  if (int refused = app::GuardDataFolder(cfg->dataDir, !opt.headless && app::HasDisplay(), folderLock); refused != 0)
    return refused;
  app::StartLogFile(cfg->dataDir);
  // The play scene's pictures and models decode on a second core from here on, while the window
  // opens and the renderer warms up on this one.
  const std::unique_ptr<engine::AssetPrefetch> prefetch =
      app::StartPrefetch(opt, *cfg, !opt.headless && app::HasDisplay());
  // Opened before the game is set up: a headless display picks the audio driver the game's audio starts on.
  app::Display display = app::OpenDisplay(opt, *cfg);
  auto application = std::make_unique<engine::App>(*cfg);
  if (int status = app::StartGame(*application, opt, display); status >= 0) return status;
  const app::PlayedRun run = app::Play(*application, opt, display, prefetch.get());
  return app::EndRun(std::move(application), opt, run, display.headless);
}
