// A short series of kill -9 on an autoplay run (the long one is bench/game/kill): after each, the
// store loads, money and level never go back, and no paid level is there to be won again.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/engine/core/temp_assets.h"
#include "tests/support/kill_harness.h"

namespace {

TEST(CrashRecovery, KillsAtRandomFramesAndInsideSavesLoseNothingAndReplayNothing) {
  testing_support::TempDir dir;
  kill_harness::Settings s;
  s.assetsDir = SC_ASSETS_DIR;
  s.dataDir = dir.path();
  s.kills = 8;
  s.maxFrames = 1800;  // about a level
  s.maxSaveNumber = 3;
  s.seed = 13;
  kill_harness::Result r = kill_harness::Run(s);
  std::printf("%s\n", kill_harness::Describe(r).c_str());
  EXPECT_TRUE(r.violations.empty());
  EXPECT_EQ(r.kills, 8);
  EXPECT_GT(r.aimedAtSaves, 0);
  EXPECT_GT(r.randomFrames, 0);
  EXPECT_GT(r.rewardsPaid, 0) << "the series must reach rewards, or it shows nothing";
  EXPECT_GT(r.lastLevel, r.firstLevel);
  EXPECT_LE(r.maxTempFiles, 1);
}

}  // namespace
