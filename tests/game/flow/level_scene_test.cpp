// The level scene: the map's road under the ground parent, every obstacle place filled with the
// template of the level number, the sky of the level number.
#include "game/flow/level_scene.h"
#include "engine/render/mesh_renderer.h"
#include "game/world/end.h"
#include "game/world/obstacle.h"
#include "tests/game/world_fixture.h"

namespace {

// Loads levels by number and checks what the scene manager built: which obstacle template fills
// the places, which sky material is used and where the road hangs. The run record must agree with
// the scene, as its obstacle total is compared with the list of placed copies. One test edits the
// shared level template before the load to cover a map with no obstacle places.
class LevelScene : public world_test::WorldFixture {};

TEST_F(LevelScene, ObstaclesAndSkyFollowTheLevelNumber) {
  struct Case {
    int level;
    game::ObstacleType kind;
    int sky;
  } cases[] = {{1, game::ObstacleType::Null, 0},
               {2, game::ObstacleType::Enemy, 1},
               {5, game::ObstacleType::Spider, 0},
               {10, game::ObstacleType::Musk, 1},
               {11, game::ObstacleType::Null, 2}};
  for (const Case& c : cases) {
    LoadLevel(c.level);
    game::GameSceneManager& scene = *game::GameSceneManager::TryInstance();
    ASSERT_FALSE(scene.placed().empty()) << "level " << c.level;
    for (const auto& o : scene.placed()) {
      ASSERT_TRUE(o);
      EXPECT_EQ(o->GetComponent<game::Obstacle>()->obstacleType, c.kind) << "level " << c.level;
      // The chain is copy, then its place, then the "Obstacle" parent; a copy attached elsewhere
      // would break it.
      EXPECT_EQ(o->transform().parent()->parent()->gameObject().name, "Obstacle") << "one copy under each place";
    }
    // The sky column is an index into the manager's own list. Level 11 has the obstacle kind of
    // level 1 but another sky, so the two choices do not repeat together.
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
  EXPECT_EQ(game::RunRecord::Current().level, 3);
  EXPECT_EQ(game::RunRecord::Current().mapId, 3);
}

TEST_F(LevelScene, ALevelWhoseObstacleChildHasNoPlacesStillBuildsAndRuns) {
  engine::TemplatePtr level = app().resources().Load<engine::Template>("Level/Level_1");
  ASSERT_TRUE(level && level->root);
  engine::Transform* places = level->root->transform().Find("Obstacle");
  engine::Transform* aside = level->root->transform().Find("plane");
  // The places are moved out rather than destroyed. Each move shortens the child list, so taking
  // child 0 until none is left reaches them all, and it must happen before StartLevel copies the
  // template.
  ASSERT_TRUE(places && aside);
  while (places->childCount() > 0) places->GetChild(0)->SetParent(aside, false);
  StartLevel(1);
  game::GameSceneManager& scene = *game::GameSceneManager::TryInstance();
  EXPECT_TRUE(scene.placed().empty());
  EXPECT_EQ(game::RunRecord::Current().obstaclesTotal, 0);
  ASSERT_TRUE(scene.end) << "the finale is still found";
  const float before = player()->DistanceTravelled();
  Step(30);
  // 30 frames at the player's current forward speed must give exactly that distance, so a run that
  // stalls without obstacles fails here.
  EXPECT_NEAR(player()->DistanceTravelled() - before, 30 * kDt * player()->curVerticalSpeed, 1e-3f)
      << "the road is built and the run goes on";
}

}  // namespace
