/*
 * Settles where a run reads its assets and keeps its data, taking each folder from its option or
 * else from a search. The run options are applied next, then the assets folder is checked and the
 * data folder created. The log file starts last because it lives in that data folder. Each refusal
 * prints one line on standard error and returns an empty result.
 */
#include "app/app_config.h"
#include "app/desktop.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/assets_location.h"
#include "app/data_folder.h"
#include "app/game_setup.h"
#include "app/options.h"
#include "engine/core/log.h"

namespace app {

namespace fs = std::filesystem;

std::optional<engine::AppConfig> ConfigureRun(const Options& opt, const char* argv0) {
  engine::AppConfig cfg;
  if (!opt.assetsDir.empty()) {
    cfg.assetsDir = opt.assetsDir;
  } else {
    AssetsChoice assets = FindAssets(ExecutableDir(argv0), SC_SOURCE_ASSETS);
    if (assets.dir.empty()) {
      std::string tried;
      // Candidates A and B come out as "A, then B".
      for (const std::string& t : assets.tried) tried += (tried.empty() ? "" : ", then ") + t;
      std::fprintf(
          stderr,
          "swingcut: the game's assets (a folder with Scenes/) were not found; looked in %s (use --assets DIR)\n",
          tried.c_str());
      return std::nullopt;
    }
    cfg.assetsDir = assets.dir;
    engine::LogInfoF("swingcut: assets from {}", cfg.assetsDir);
  }
  if (!opt.dataDir.empty()) {
    cfg.dataDir = opt.dataDir;
  } else {
    DataFolderChoice data = ChooseDataFolder();
    if (data.dir.empty()) {
      std::fprintf(stderr, "swingcut: no data folder for the player's progress: %s (set HOME, or use --data-dir DIR)\n",
                   data.error.c_str());
      return std::nullopt;
    }
    // A message with any other outcome (both folders kept, or a failed move) is logged as an
    // error; with nothing to move the message is empty and no line appears.
    if (data.move.outcome == MoveOutcome::Moved)
      engine::LogInfoF("swingcut: {}", data.move.message);
    else if (!data.move.message.empty())
      engine::LogErrorF("swingcut: {}", data.move.message);
    cfg.dataDir = data.dir;
  }
  engine::LogInfoF("swingcut: data folder {}", cfg.dataDir);
  ApplyRunOptions(cfg, opt);
  if (!fs::is_directory(cfg.assetsDir)) {
    std::fprintf(stderr, "swingcut: the assets folder %s does not exist (use --assets DIR)\n", cfg.assetsDir.c_str());
    return std::nullopt;
  }
  std::error_code ec;
  // An existing folder is no error here, and missing parents are created too.
  fs::create_directories(cfg.dataDir, ec);
  if (ec) {
    std::fprintf(stderr, "swingcut: cannot create the data folder %s: %s (use --data-dir DIR)\n", cfg.dataDir.c_str(),
                 ec.message().c_str());
    return std::nullopt;
  }
  app::StartLogFile(cfg.dataDir);
  return cfg;
}

}  // namespace app
