#include "game/flow/prepare.h"

#include <string>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/prefs.h"
#include "engine/core/registry.h"
#include "engine/render/render.h"
#include "game/common/constants.h"
#include "game/common/data_manager.h"
#include "game/common/game_data.h"
#include "game/common/time_stamp.h"
#include "game/interface/analytics.h"
#include "game/interface/sdk_manager.h"

namespace game {

namespace {
// Reads the configuration once, without building its tables (that is the play scene's load): only
// whether a level can be started from it.
bool ConfigurationPlayable() {
  GameData gd = DataManager::GetInstance().ReadObject<GameData>("game_data");
  if (!DataManager::GetInstance().lastError().empty()) return false;  // already logged
  if (std::string problem = gd.Problem(); !problem.empty()) {
    engine::LogError(problem);
    return false;
  }
  return true;
}
}  // namespace

void Prepare::Start() {
  FirstLoginMark();
  LoginMark();
  SDKManager::FBInit();
  ProgressionClient::Initialize();
  if (!ConfigurationPlayable()) {
    engine::LogError("Prepare: the launch stops here; fix game_data (assets/game_data.json) and start again");
    engine::App::Current().RequestQuitWithFailure("the launch stopped: game_data cannot be played (see the log above)");
    return;
  }
  engine::App& app = engine::App::Current();
  engine::WarmUpRenderer(app, kWarmUpStepsPerFrame);
  ready_ = true;
  if (!engine::RendererWarmingUp(app)) Open();
}

void Prepare::Update() {
  if (!ready_) return;
  engine::App& app = engine::App::Current();
  if (!engine::RendererWarmingUp(app)) {
    Open();
    return;
  }
  // The frame whose drawing runs the last steps also loads the play scene (a load happens after
  // the frame is drawn), instead of one more launch frame and its wait after them.
  // (The counts are a drawn frame's: before the first one there are none.)
  const engine::RendererStats& drawn = engine::GetRendererStats(app);
  const bool lastSteps = drawn.framesRendered > 0 && drawn.warmUpsLeft <= kWarmUpStepsPerFrame;
  if (lastSteps) {
    Open(true);
    return;
  }
  if (++warmUpFrames_ <= kMostWarmUpFrames) return;
  Open();
}

void Prepare::Open(bool finishingWarmUp) {
  ready_ = false;
  // What is left of the warm-up (a slow machine) is built when first drawn, not by the play screen.
  if (!finishingWarmUp) engine::WarmUpRenderer(engine::App::Current(), 0);
  // Nothing can be played without it: a play scene that cannot be loaded ends the run with a failure
  // naming its file, rather than leaving the launch screen up for ever.
  engine::LoadScene(Scenes::PLAY_SCENE, engine::SceneLoadFailure::Quit);
}

void Prepare::FirstLoginMark() {
  if (engine::Prefs::HasKey(G::FIRST_LOGIN_TIME)) return;
  const WallTime now = Now();
  engine::Prefs::SetString(G::FIRST_LOGIN_TIME, std::to_string(LocalTimeStamp(now)));
  engine::LogInfo("Saving first login time:" + LocalDateText(now));
}

void Prepare::LoginMark() {
  const WallTime now = Now();
  engine::Prefs::SetString(G::LOGIN_TIME, std::to_string(LocalTimeStamp(now)));
  engine::LogInfo("Saving login time:" + LocalDateText(now));
}

void Prepare::Describe() { engine::ComponentRegistry::Get().Register<Prepare>("Prepare"); }

}  // namespace game
