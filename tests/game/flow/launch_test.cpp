// The launch step: the two launch marks, the analytics start-up and the play scene.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "game/common/time_stamp.h"
#include "tests/game/game_fixture.h"

namespace {

using namespace std::chrono;

class LaunchTest : public game_test::GameFixture {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    GameFixture::SetUp();
  }
  // Runs the launch scene's first frame with the clock standing at `t`.
  void Launch(game::WallTime t) {
    game::SetClock([t] { return t; });
    ASSERT_TRUE(LoadScene("Launch"));
    Step();
  }
  static game::WallTime At(int64_t unixSeconds) { return game::WallTime(seconds(unixSeconds)); }
};

// 2020-01-01 00:00:00 UTC is 637134336000000000 ticks of 100 ns after 0001-01-01; the stored form
// sets the top bit to mark a local time.
constexpr int64_t kNewYear2020 = 1577836800;

TEST_F(LaunchTest, FirstMarkIsKeptAndTheLastReplaced) {
  engine::LogCapture log;
  Launch(At(kNewYear2020));
  EXPECT_EQ(prefs().GetString("first_login_time"), "-8586237700854775808");
  EXPECT_EQ(prefs().GetString("login_time"), "-8586237700854775808");
  EXPECT_TRUE(log.Contains("Saving first login time:2020-01-01 00:00:00"));
  EXPECT_TRUE(log.Contains("Saving login time:2020-01-01 00:00:00"));
  prefs().Save();

  Relaunch();
  log.Clear();
  Launch(At(kNewYear2020 + 86400));
  EXPECT_EQ(prefs().GetString("first_login_time"), "-8586237700854775808");
  EXPECT_EQ(prefs().GetString("login_time"), "-8586236836854775808");
  EXPECT_FALSE(log.Contains("Saving first login time:"));
  EXPECT_TRUE(log.Contains("Saving login time:2020-01-02 00:00:00"));
}

TEST_F(LaunchTest, StartsBothServicesAndOpensThePlayScene) {
  Launch(At(kNewYear2020));
  EXPECT_EQ(engine::ActiveSceneName(), "PlayScene");
  const auto& events = game::RunRecord::Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].service, "app_event");
  EXPECT_EQ(events[0].fieldsJson, R"({"type":"initialize"})");
  EXPECT_EQ(events[1].service, "progression");
  EXPECT_EQ(events[1].fieldsJson, R"({"type":"initialize"})");
  Step();  // the app-event service's initialisation completes one frame later and activates the app
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[2].service, "app_event");
  EXPECT_EQ(events[2].fieldsJson, R"({"type":"activateApp"})");
}

// As `swingcut --headless --level 7 --frames 120` runs it: the level is stored before launch and
// nobody presses start.
TEST_F(LaunchTest, ARunThatNeverStartsReportsItsLevelAndMapAndOnlyTheStartUp) {
  game::ConfigureRun(app(), game::RunSettings{.level = 7});
  Launch(At(kNewYear2020));
  Step(119);
  ASSERT_EQ(game::RunRecord::Levels().size(), 1u);
  EXPECT_EQ(game::RunRecord::Levels()[0].level, 7);
  EXPECT_EQ(game::RunRecord::Levels()[0].mapId, 3) << "game_data gives level 7 map 3";
  ASSERT_EQ(game::RunRecord::Events().size(), 3u) << "initialise, initialise, activate: nothing else";
  const std::string report = game::ReportJson();
  EXPECT_NE(report.find("\"mapId\":3"), std::string::npos) << report;
}

}  // namespace
