/*
 * Keeps one process-wide record of the run: its settings, the levels played and the events sent.
 * BeginLevel opens an entry, callers fill it through Current, and WinLevel marks it, which stops
 * its frame count and adds to the total that RunFinished compares with the limit. ReportJson then
 * writes both lists in the order they were recorded.
 */
#include "game/run_hooks.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "game/interface/game_settings.h"
#include "game/world/autopilot.h"

namespace game {

namespace {

// hasCurrent is true only while levels holds an entry, so levels.back() needs no further check;
// BeginLevel and Reset change the two together.
struct State {
  RunSettings settings;
  std::vector<LevelEntry> levels;
  std::vector<EventEntry> events;
  bool hasCurrent = false;
  LevelEntry scratch;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

// The reference points into a vector, so it must not be kept across the next BeginLevel or Reset;
// fetch it again through Current.
LevelEntry& RunRecord::BeginLevel(int level, int mapId) {
  State& s = S();
  s.levels.push_back(LevelEntry{.level = level, .mapId = mapId});
  s.hasCurrent = true;
  return s.levels.back();
}

LevelEntry& RunRecord::Current() {
  State& s = S();
  if (!s.hasCurrent) {
    engine::LogError("RunRecord::Current: no level was begun; call RunRecord::BeginLevel when the level is set up");
    // Cleared on each such call, so values written to an earlier throw-away entry do not carry
    // over.
    s.scratch = LevelEntry{};
    return s.scratch;
  }
  return s.levels.back();
}

bool RunRecord::HasCurrent() { return S().hasCurrent; }

// Setting a flag instead of raising a counter means a level marked twice still counts once. The
// HasCurrent test avoids the error line when no level was begun.
void RunRecord::WinLevel() {
  if (HasCurrent()) Current().won = true;
}

int RunRecord::WonLevels() {
  int n = 0;
  for (const LevelEntry& e : S().levels) n += e.won ? 1 : 0;
  return n;
}

void RunRecord::AddEvent(std::string service, std::string fieldsJson) {
  S().events.push_back(EventEntry{std::move(service), std::move(fieldsJson)});
}

const std::vector<LevelEntry>& RunRecord::Levels() { return S().levels; }
const std::vector<EventEntry>& RunRecord::Events() { return S().events; }

void RunRecord::CountFrame(double dt) {
  State& s = S();
  if (!s.hasCurrent || s.levels.back().won) return;
  s.levels.back().frames += 1;
  s.levels.back().seconds += dt;
}

// The settings survive, so a level limit still holds for the levels begun afterwards.
void RunRecord::Reset() {
  State& s = S();
  s.levels.clear();
  s.events.clear();
  s.hasCurrent = false;
}

void ConfigureRun(engine::App& app, const RunSettings& settings) {
  S().settings = settings;
  GameSettings::EnableTesting(settings.testing);
  if (settings.autoplay) InstallAutopilot(app);
  if (settings.level) {
    engine::Prefs::SetInt("Level", *settings.level);
    engine::Prefs::Save();
  }
}

const RunSettings& CurrentRunSettings() { return S().settings; }

bool RunFinished() {
  const RunSettings& r = S().settings;
  return r.levels > 0 && RunRecord::WonLevels() >= r.levels;
}

std::string ReportJson() {
  nlohmann::ordered_json out;
  out["levels"] = nlohmann::ordered_json::array();
  for (const LevelEntry& e : S().levels) {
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
  for (const EventEntry& e : S().events) {
    nlohmann::ordered_json ev;
    ev["service"] = e.service;
    // Bad text does not throw here; it gives a value that is not an object. Fields of a valid
    // object sit beside "service" at the same depth, not nested under a key.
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
