// The launch step: the two launch marks, the analytics start-up and the play scene.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/platform/sdl_window.h"
#include "engine/render/render.h"
#include "game/common/time_stamp.h"
#include "game/flow/prepare.h"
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

// With a renderer the launch screen stays up while it warms up, and the frame that runs the
// warm-up's last steps is the one that opens the play scene: not one more launch frame after it,
// and no step left for the play screen's frames to build.
TEST_F(LaunchTest, ThePlaySceneOpensInTheFrameThatEndsTheWarmUp) {
  static engine::SdlWindow window(engine::WindowConfig{.width = 32, .height = 32, .headless = true});
  ASSERT_TRUE(window.ok() && window.MakeCurrent()) << "no offscreen GL context";
  ASSERT_TRUE(engine::AttachRenderer(app(), 32, 32));
  Launch(At(kNewYear2020));  // the first picture: the warm-up waits for it
  ASSERT_EQ(engine::ActiveSceneName(), "Launch");
  const int steps = engine::GetRendererStats(app()).warmUpsLeft;
  ASSERT_GT(steps, game::Prepare::kWarmUpStepsPerFrame) << "a warm-up of one frame shows nothing here";
  const int warmFrames = (steps + game::Prepare::kWarmUpStepsPerFrame - 1) / game::Prepare::kWarmUpStepsPerFrame;
  for (int f = 1; f < warmFrames; ++f) {
    Step();
    ASSERT_EQ(engine::ActiveSceneName(), "Launch") << "after warm-up frame " << f << " of " << warmFrames;
  }
  Step();
  EXPECT_EQ(engine::ActiveSceneName(), "PlayScene");
  EXPECT_EQ(engine::GetRendererStats(app()).warmUpsLeft, 0);
  EXPECT_FALSE(engine::RendererWarmingUp(app()));
  engine::DetachRenderer(app());
}

}  // namespace
