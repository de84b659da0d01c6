// The level scene: the map's road under the ground parent, every obstacle place filled with the
// template of the level number, the sky of the level number.
#include "engine/render/mesh_renderer.h"
#include "game/flow/level_scene.h"
#include "game/world/end.h"
#include "game/world/obstacle.h"
#include "tests/game/world/world_fixture.h"

namespace {

// Reads the scene manager and the run record straight after LoadLevel, with no frames stepped by
// the tests themselves.
class LevelScene : public world_test::WorldFixture {};

TEST_F(LevelScene, ObstaclesAndSkyFollowTheLevelNumber) {
  // Levels 1 and 11 share a kind but not a sky, so the two cycles differ in length. The skies fit
  // a cycle of four: level 10 gives 9 mod 4 = 1.
  struct Case {
    int level;
    game::ObstacleType kind;
    int sky;
  } cases[] = {{1, game::ObstacleType::Null, 0}, {2, game::ObstacleType::Enemy, 1},
               {5, game::ObstacleType::Spider, 0}, {10, game::ObstacleType::Musk, 1},
               {11, game::ObstacleType::Null, 2}};
  for (const Case& c : cases) {
    LoadLevel(c.level);
    game::GameSceneManager& scene = *game::GameSceneManager::TryInstance();
    // With no obstacle placed, the loop below would pass without checking anything.
    ASSERT_FALSE(scene.placed().empty()) << "level " << c.level;
    for (const auto& o : scene.placed()) {
      ASSERT_TRUE(o);
      EXPECT_EQ(o->GetComponent<game::Obstacle>()->obstacleType, c.kind) << "level " << c.level;
      // Two parents up from the copy: the first is its place, the second the group that holds the
      // places.
      EXPECT_EQ(o->transform().parent()->parent()->gameObject().name, "Obstacle") << "one copy under each place";
    }
    EXPECT_EQ(scene.skyBox->sharedMaterial(), scene.skys[static_cast<size_t>(c.sky)]) << "level " << c.level;
    EXPECT_EQ(game::RunRecord::Current().obstaclesTotal, static_cast<int>(scene.placed().size()));
  }
}

TEST_F(LevelScene, TheLevelSitsUnderTheGroundWithItsFinale) {
  LoadLevel(3);
  game::GameSceneManager& scene = *game::GameSceneManager::TryInstance();
  ASSERT_TRUE(scene.path);
  EXPECT_EQ(scene.path->transform().parent(), &scene.plane->transform());
  EXPECT_EQ(scene.path->name, "Level_3 (Clone)") << "level 3 plays map 3";
  ASSERT_TRUE(scene.end);
  EXPECT_NE(scene.end->transform().Find("CutPoint"), nullptr);
  // The level number and the map id are recorded separately; for level 3 both are 3.
  EXPECT_EQ(game::RunRecord::Current().level, 3);
  EXPECT_EQ(game::RunRecord::Current().mapId, 3);
}

}  // namespace
