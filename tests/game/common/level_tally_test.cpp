// The level's tally: the finale's combo, and the grade the victory view shows from the counts.
#include <gtest/gtest.h>

#include "game/common/level_tally.h"

namespace {

using game::LevelTally;

// Each case fills a tally of its own, apart from the shared one. The rows show that fruit and
// obstacles weigh differently: every fruit without an obstacle earns 2 stars, every obstacle
// without a fruit only 1. Empty totals need an answer too.
TEST(LevelGrade, StarsFollowTheShareOfFruitAndObstaclesCut) {
  struct Case {
    const char* what;
    int launched, cut, placed, obstaclesCut;
    int stars;
  } cases[] = {
      {"nothing cut", 195, 0, 18, 0, 1},
      {"every obstacle, no fruit", 195, 0, 18, 18, 1},
      {"half the fruit, every obstacle", 195, 97, 18, 18, 2},
      {"ninety fruit, half the obstacles", 195, 90, 18, 9, 1},
      {"a hundred and fifty fruit, every obstacle", 195, 150, 20, 20, 3},
      {"every fruit, no obstacle", 195, 195, 20, 0, 2},
      {"every fruit and obstacle", 195, 195, 20, 20, 3},
      {"more cuts than throws count as all", 195, 300, 20, 20, 3},
      {"no fruit thrown, no obstacle placed", 0, 0, 0, 0, 1},
      {"no obstacle placed counts as all cut", 195, 110, 0, 0, 2},
  };
  for (const Case& c : cases) {
    LevelTally t;
    t.fruitsLaunched = c.launched;
    t.fruitsCut = c.cut;
    t.obstaclesTotal = c.placed;
    t.obstaclesCut = c.obstaclesCut;
    EXPECT_EQ(game::LevelStars(t), c.stars) << c.what << " (mark " << game::LevelMark(t) << ")";
  }
}

TEST(LevelGrade, QuickCutsCarryTheComboAndAPauseStartsANewOne) {
  // The tally is shared, so counts left by an earlier test are cleared first.
  game::BeginTally();
  const struct {
    double at;
    int combo;
  } cuts[] = {{10.0, 1}, {10.15, 2}, {10.3, 3}, {10.45, 4}, {10.8, 1}, {10.9, 2}};
  for (const auto& c : cuts) {
    game::CountFruitCut(c.at);
    EXPECT_EQ(game::Tally().combo, c.combo) << "cut at " << c.at;
  }
  EXPECT_EQ(game::Tally().fruitsCut, 6);
  // The last run stops at 2, so 4 can only be the peak kept from the first.
  EXPECT_EQ(game::Tally().bestCombo, 4);
  game::BeginTally();
  EXPECT_EQ(game::Tally().fruitsCut, 0) << "a new level starts from nothing";
  EXPECT_EQ(game::Tally().bestCombo, 0);
}

}  // namespace
