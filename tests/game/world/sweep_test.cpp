// What a plain sweep of the finger cuts: a good share of the finale's fruit on the first levels,
// whatever the sweep's speed or rhythm, and the same obstacles and (within a few percent) the same
// fruit at twenty frames a second as at a hundred and twenty.
#include <iostream>

#include "engine/core/time.h"
#include "game/common/run_record.h"
#include "tests/game/world/plain_sweep.h"
#include "tests/game/world_fixture.h"

namespace {

using world_test::PlainSweep;

struct Cut {
  int obstacles = 0;
  int fruit = 0;
  int launched = 0;
  int gains = 0;
};

class Sweep : public world_test::WorldFixture {
 protected:
  // Frames of `dt` seconds with the finger sliding as `sweep` says, from the moment the run starts
  // until the level is won: the gains the sweep happens to take grow the blade for the finale, as
  // they would for a player sweeping without aiming.
  Cut Play(int level, const PlainSweep& sweep, float dt) {
    Relaunch();  // the same random draws for every frame rate
    StartLevel(level);
    if (HasFatalFailure()) return {};
    const engine::Vec2 down = FreeSpot(0.5f);
    input().TouchDown(0, down);
    app().Step(dt);
    const double start = engine::Time::Now();
    while (gm()->gp == game::GamePhase::Play && engine::Time::Now() - start < 90) {
      const float x = down.x + sweep.Offset(engine::Time::Now() - start) * Width();
      input().TouchMove(0, engine::Vec2(x, down.y));
      app().Step(dt);
    }
    input().TouchUp(0, down);
    app().Step(dt);
    EXPECT_EQ(gm()->gp, game::GamePhase::GameOver) << "the level ends in victory";
    const game::LevelEntry& e = game::RunRecord::Current();
    return {e.obstaclesCut, e.fruitsCut, e.fruitsLaunched, e.gainsCollected};
  }

  static void Show(int level, const PlainSweep& s, float dt, const Cut& c) {
    std::cout << "level " << level << " sweep \"" << s.name << "\" at " << static_cast<int>(std::lround(1 / dt))
              << " fps: obstacles " << c.obstacles << ", gains " << c.gains << ", fruit " << c.fruit << " of "
              << c.launched << "\n";
  }

  void SameAtEveryFrameRate(const PlainSweep& sweep) {
    const Cut at60 = Play(1, sweep, 1.0f / 60);
    Show(1, sweep, 1.0f / 60, at60);
    ASSERT_GT(at60.obstacles, 0);
    ASSERT_GT(at60.fruit, 0);
    for (float fps : {20.0f, 30.0f, 120.0f}) {
      SCOPED_TRACE(fps);
      const Cut c = Play(1, sweep, 1 / fps);
      Show(1, sweep, 1 / fps, c);
      EXPECT_EQ(c.obstacles, at60.obstacles);
      EXPECT_NEAR(c.fruit, at60.fruit, 0.05 * at60.fruit);
    }
  }

  void EverySweepCutsNinety(int level) {
    for (const PlainSweep& s : world_test::kPlainSweeps) {
      SCOPED_TRACE(s.name);
      const Cut c = Play(level, s, 1.0f / 60);
      Show(level, s, 1.0f / 60, c);
      EXPECT_EQ(c.launched, 195);
      EXPECT_GE(c.fruit, 90) << "a plain \"" << s.name << "\" sweep on level " << level;
    }
  }
};

TEST_F(Sweep, EveryPlainSweepCutsNinetyFruitOnLevelOne) { EverySweepCutsNinety(1); }
TEST_F(Sweep, EveryPlainSweepCutsNinetyFruitOnLevelTwo) { EverySweepCutsNinety(2); }
TEST_F(Sweep, EveryPlainSweepCutsNinetyFruitOnLevelThree) { EverySweepCutsNinety(3); }

// The whole of level 1 under one sweep at 20, 30, 60 and 120 frames a second: the road's obstacles
// and the finale's fruit. The frantic sweep turns the arm about 70 degrees a frame at 20 frames a
// second, where a blade tested only where it stands would jump over most of what it passes.
TEST_F(Sweep, AQuickSweepCutsTheSameAtTwentyToAHundredTwentyFramesASecond) {
  SameAtEveryFrameRate(world_test::kPlainSweeps[2]);
}
TEST_F(Sweep, AFranticSweepCutsTheSameAtTwentyToAHundredTwentyFramesASecond) {
  SameAtEveryFrameRate(PlainSweep{"frantic", 0.08f, 0.4f, 0});
}

}  // namespace
