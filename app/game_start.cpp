#include "app/game_start.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/desktop.h"
#include "app/display.h"
#include "app/game_setup.h"
#include "app/options.h"
#include "engine/core/app.h"
#include "engine/core/path_check.h"
#include "engine/platform/input_record.h"
#include "engine/render/asset_prefetch.h"
#include "engine/render/render.h"
#include "game/common/constants.h"

namespace app {

std::unique_ptr<engine::AssetPrefetch> StartPrefetch(const Options& opt, const engine::AppConfig& cfg, bool window) {
  if (!window) return nullptr;
  const std::string scene = opt.scene.empty() ? std::string(game::Scenes::PLAY_SCENE) : opt.scene;
  return std::make_unique<engine::AssetPrefetch>(
      engine::AssetPrefetchConfig{.assetsDir = cfg.assetsDir, .scenes = {scene}});
}

int StartGame(engine::App& app, const Options& opt, Display& display) {
  SetUpGame(app, opt, opt.width, opt.height, display.headless);
  if (!opt.replay.empty() && !engine::AttachInputReplay(app, opt.replay)) {
    std::fprintf(stderr, "swingcut: the recording %s cannot be read (see the log above)\n", opt.replay.c_str());
    return 2;
  }
  if (!opt.record.empty() && !engine::AttachInputRecorder(app, opt.record)) return 1;
  AttachDisplayRenderer(app, display);
  // The 3D scene's resolution: this run's choice, else the player's stored one, else the
  // renderer's default (lower on a software renderer; the interface is always at full resolution).
  // A screenshot is a picture for others to look at, so it is taken at full resolution unless the
  // run asks otherwise.
  const float fallback = opt.screenshot.empty() ? engine::DefaultRenderScale(app) : 1.0f;
  engine::SetRenderScale(app, opt.renderScale ? *opt.renderScale : app.prefs().GetFloat("RenderScale", fallback));
  engine::SetReflectionMode(app, ReflectionModeOption(opt.reflections));

  const bool hasLaunch =
      engine::InspectPath(app.config().assetsDir + "/Scenes/Launch.json").kind != engine::PathKind::Missing;
  const std::string startScene = !opt.scene.empty() ? opt.scene : hasLaunch ? "Launch" : "Sample";
  if (!app.LoadSceneNow(startScene)) {
    const std::string file = app.SceneFile(startScene);
    std::fprintf(stderr, "swingcut: the start scene %s could not be loaded (see the log above)\n", file.c_str());
    if (!display.headless)
      ShowStoppedBox("Swing Cut cannot start", "the start scene " + file + " could not be loaded",
                     app.config().dataDir);
    return 1;
  }
  return -1;
}

}  // namespace app
