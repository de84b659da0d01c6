#pragma once
// Kills an autoplay run with SIGKILL again and again, on one data folder, and checks after every
// kill what a player would find at the next start: the store loads, the money never went down,
// the level never went back, and no level whose reward was paid is there to be played again.
//
// Each run is a child process playing from the launch scene as `swingcut --headless --autoplay`
// does. It reports every frame and every paid reward on a pipe (a reward only once its save has
// returned), so the harness kills at a random frame, or, for the kills "inside saves", the moment
// the store's temporary file appears (inotify): between its creation and its rename. No clock is
// read: the moments come from the seeded random numbers and the run's own progress.
#include <cstdint>
#include <string>
#include <vector>

namespace kill_harness {

struct Settings {
  std::string assetsDir;
  std::string dataDir;  // one folder for the whole series, like one player's phone
  int kills = 1000;
  int saveKillPercent = 50;  // share of kills aimed inside a save; the rest at a random frame
  int maxFrames = 3000;      // random-frame kills land in frames 1 … maxFrames of a run
  int maxSaveNumber = 6;     // save kills land in the 1st … maxSaveNumber-th save of a run (3 a level)
  uint64_t seed = 1;
};

struct Result {
  int kills = 0;
  int aimedAtSaves = 0;
  int landedInsideSaves = 0;  // of all kills, those that came between a save's write and its rename
  int randomFrames = 0;
  int rewardsPaid = 0;  // reported by the runs before they were killed
  int firstLevel = 0, lastLevel = 0;
  int64_t firstMoney = 0, lastMoney = 0;
  int maxTempFiles = 0;  // temporary files seen at once in the folder
  std::vector<std::string> violations;
};

Result Run(const Settings& settings);

// Lines for a log or a test failure.
std::string Describe(const Result& r);

}  // namespace kill_harness
