#include "app/game_setup.h"

#include "app/options.h"
#include "app/sample_components.h"
#include "app/version.h"
#include "engine/core/app.h"
#include "engine/platform/platform.h"
#include "engine/platform/screen.h"
#include "engine/render/render.h"
#include "game/install.h"
#include "game/interface/analytics_delivery.h"
#include "game/run/run_hooks.h"

namespace app {

void ApplyRunOptions(engine::AppConfig& cfg, const Options& opt) {
  cfg.fixedFrameTime = opt.fixedDt;
  if (opt.seed) {
    cfg.seed = *opt.seed;
    cfg.hasSeed = true;
  }
}

void SetUpGame(engine::App& app, const Options& opt, int width, int height, bool logUrlsOnly) {
  // The screen is the app's: sized once it exists, before anything lays out against it.
  engine::Screen::SetSize(width, height);
  RegisterSampleTypes();
  // InstallAll installs the renderer too; installing is idempotent, and the entry point attaches a
  // renderer below whatever the game's list holds.
  engine::InstallRender(app);
  game::InstallAll(app);
  game::AnalyticsDelivery::Configure({.version = Version(), .collector = opt.collector});
  game::ConfigureRun(app, game::RunSettings{.autoplay = opt.autoplay,
                                            .levels = opt.levels,
                                            .level = opt.level,
                                            .safeAreaTop = opt.safeAreaTop,
                                            .testing = opt.testing});
  engine::ApplyPlatformSettings(engine::PlatformSettings{.safeAreaTop = opt.safeAreaTop, .headless = logUrlsOnly});
}

engine::ReflectionMode ReflectionModeOption(const std::string& value) {
  return value == "on"    ? engine::ReflectionMode::On
         : value == "off" ? engine::ReflectionMode::Off
                          : engine::ReflectionMode::Auto;
}

}  // namespace app
