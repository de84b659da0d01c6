#pragma once
// What the executable asks of the game: the command-line settings that reach into play, the
// built-in player, and the run report. Nothing inside game/ includes this folder; game code records
// into the run's counters through game/common/run_record.h, and only this side reads them out.
#include <optional>
#include <string>

#include "game/common/run_record.h"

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

// Called once, after InstallAll and before the launch scene loads. The settings are state of `app`.
void ConfigureRun(engine::App& app, const RunSettings& settings);
const RunSettings& CurrentRunSettings();
// True once the run did what it was asked (autoplay won its levels): the executable stops.
bool RunFinished();
// {"levels": [...], "events": [...]} as JSON text, for the report.
std::string ReportJson();

}  // namespace game
