/*
 * Applies the run settings to the game and turns the run's record back into JSON. ConfigureRun
 * overwrites the one settings object of the run, which the other functions read; the record is
 * filled by game code and only read here.
 */
#include "game/run/run_hooks.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/run_state.h"
#include "game/interface/game_settings.h"
#include "game/run/autopilot.h"

namespace game {

namespace {
RunSettings& Settings() { return engine::RunState<RunSettings>(); }
}  // namespace

void ConfigureRun(engine::App& app, const RunSettings& settings) {
  Settings() = settings;
  GameSettings::EnableTesting(settings.testing);
  if (settings.autoplay) InstallAutopilot(app);
  // An optional rather than a number with a special value: without the setting the saved level is
  // left alone.
  if (settings.level) {
    engine::Prefs::SetInt("Level", *settings.level);
    engine::Prefs::Save();
  }
}

const RunSettings& CurrentRunSettings() { return Settings(); }

bool RunFinished() {
  const RunSettings& r = Settings();
  // With levels at 0 the first test fails, so an unlimited run never counts as finished; with
  // levels = 2 this turns true at the second win.
  return r.levels > 0 && RunRecord::WonLevels() >= r.levels;
}

std::string ReportJson() {
  nlohmann::ordered_json out;
  out["levels"] = nlohmann::ordered_json::array();
  for (const LevelEntry& e : RunRecord::Levels()) {
    out["levels"].push_back({{"level", e.level},
                             {"mapId", e.mapId},
                             {"obstaclesTotal", e.obstaclesTotal},
                             {"obstaclesCut", e.obstaclesCut},
                             {"gainsCollected", e.gainsCollected},
                             {"exp", e.exp},
                             {"fruitsLaunched", e.fruitsLaunched},
                             {"fruitsCut", e.fruitsCut},
                             {"reward", e.reward},
                             {"moneyAfter", e.moneyAfter},
                             {"frames", e.frames},
                             {"seconds", e.seconds}});
  }
  out["events"] = nlohmann::ordered_json::array();
  for (const EventEntry& e : RunRecord::Events()) {
    nlohmann::ordered_json ev;
    ev["service"] = e.service;
    // The false argument turns parse exceptions off: malformed text gives a discarded value, which
    // is no object and so takes the else branch.
    nlohmann::ordered_json fields = nlohmann::ordered_json::parse(e.fieldsJson, nullptr, false);
    if (fields.is_object())
      for (auto& [k, v] : fields.items()) ev[k] = v;
    else
      ev["fields"] = e.fieldsJson;  // kept as text rather than lost
    out["events"].push_back(std::move(ev));
  }
  return out.dump();
}

}  // namespace game
