#pragma once
// What the executable asks of the game: the command-line settings that reach into play, and the
// game's part of the run report. Game code records into RunRecord as levels start and end and as
// analytics events go out; the executable only reads.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class App;
}

namespace game {

struct RunSettings {
  bool autoplay = false;     // the built-in player takes over the touch input
  int levels = 0;            // stop after this many won levels; 0: no limit
  std::optional<int> level;  // store "Level" = N before the play scene loads
  int safeAreaTop = 0;       // pixels at the top of the screen that are not safe
  bool testing = false;      // offer the testers' panel whatever the settings file says
};

// One level as the report shows it. Created when a level's scene is set up, so a level that never
// started still names its level and map.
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
  static const std::vector<EventEntry>& Events();
  // Frame bookkeeping for the current entry; called by the executable once per frame.
  static void CountFrame(double dt);
  static void Reset();
};

// Called once, after InstallAll and before the launch scene loads.
void ConfigureRun(engine::App& app, const RunSettings& settings);
const RunSettings& CurrentRunSettings();
// True once the run did what it was asked (autoplay won its levels): the executable stops.
bool RunFinished();
// {"levels": [...], "events": [...]} as JSON text, for the report.
std::string ReportJson();

}  // namespace game
