#pragma once
// The level's counters for the run report: one entry per level set up (obstacles cut, gains, fruit,
// reward, money, frames) and the analytics events as they go out. The record is state of the
// running engine::App (see run_state.h), so a new run or the next test starts with an empty one.
// Game code records into it; the executable's report reads it (game/run/run_hooks.h).
#include <cstdint>
#include <string>
#include <vector>

namespace game {

// One level as the report shows it. Begun by the game manager as soon as the level is known, so a
// level that never started still names its level and map.
struct LevelEntry {
  int level = 0;
  int mapId = 0;
  int obstaclesTotal = 0;
  int obstaclesCut = 0;
  int gainsCollected = 0;
  int exp = 0;
  int fruitsLaunched = 0;
  int fruitsCut = 0;
  int reward = 0;
  int64_t moneyAfter = 0;
  int64_t frames = 0;
  double seconds = 0;
  bool won = false;
  bool finale = false;  // the finale has started throwing fruit
};

struct EventEntry {
  std::string service;     // "progression" or "app_event"
  std::string fieldsJson;  // a JSON object's text with the event's own fields
};

class RunRecord {
 public:
  // Starts a new entry; the previous one stays in the list as it was.
  static LevelEntry& BeginLevel(int level, int mapId);
  // The entry of the level being played; a throw-away entry (and a log line) when none was begun.
  static LevelEntry& Current();
  static bool HasCurrent();
  // Marks the current level won (counted towards --levels).
  static void WinLevel();
  static int WonLevels();
  static void AddEvent(std::string service, std::string fieldsJson);
  static const std::vector<LevelEntry>& Levels();
  // The current level is in its finale and not yet won (the executable times those frames apart).
  static bool InFinale();
  static const std::vector<EventEntry>& Events();
  // Frame bookkeeping for the current entry; called by the executable once per frame.
  static void CountFrame(double dt);
  static void Reset();
};

}  // namespace game
