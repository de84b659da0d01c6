// Cut effects: pooled per kind, each in use for exactly three seconds, reused oldest first.
#include "engine/core/resources.h"
#include "game/world/effect_manager.h"
#include "game/world/obstacle.h"
#include "tests/game/world/world_fixture.h"

namespace {

class EffectPools : public world_test::WorldFixture {
 protected:
  // A manager of the test's own, its five kinds made from distinct real templates so the kind of a
  // handed-out effect shows in its name.
  game::EffectManager& Manager() {
    for (game::EffectManager* scenes : engine::FindObjectsOfType<game::EffectManager>(true))
      engine::Destroy(&scenes->gameObject());
    Step();
    engine::GameObject* holder = engine::CreateObject("Effects");
    auto* m = holder->AddComponent<game::EffectManager>();
    auto load = [&](const char* path) { return app().resources().Load<engine::Template>(path); };
    m->knife = load("Prefab/Gain_1");
    m->cockroach = load("Prefab/Gain_2");
    m->cucumber = load("Prefab/Gain_3");
    m->cash = load("Prefab/Fruit/Apple");
    m->muskHead = load("Prefab/Fruit/Lemon");
    return *m;
  }
};

TEST_F(EffectPools, EffectsReturnAfterThreeSecondsAndAreReusedOldestFirst) {
  LoadLevel(1);
  game::EffectManager& m = Manager();
  engine::GameObject* first = m.GetKnifeExp();
  StepSeconds(1.0f);
  engine::GameObject* second = m.GetKnifeExp();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second) << "two effects in use at once are two objects";
  first->transform().SetPosition(engine::Vec3(3, 4, 5));  // the caller moves it; it still comes back
  StepSeconds(1.9f);
  EXPECT_TRUE(first->activeSelf()) << "in use for three seconds";
  StepSeconds(0.2f);
  EXPECT_FALSE(first->activeSelf()) << "back in its pool after three seconds";
  EXPECT_TRUE(second->activeSelf());
  StepSeconds(1.0f);
  EXPECT_FALSE(second->activeSelf());
  engine::GameObject* third = m.GetKnifeExp();
  EXPECT_EQ(third, first) << "the member returned longest ago is reused";
  EXPECT_TRUE(third->activeSelf());
}

TEST_F(EffectPools, EachKindOfObstacleShowsItsOwnEffect) {
  LoadLevel(1);
  game::EffectManager& m = Manager();
  struct Case {
    int type;
    const char* effect;
  } cases[] = {{0, "Gain_1"}, {1, "Gain_1"}, {2, "Gain_1"}, {3, "Gain_1"}, {4, "Gain_2"}, {5, "Gain_2"},
               {6, "Gain_3"}, {7, "Apple"}, {8, "Apple"}, {9, "Lemon"}, {12, "Gain_1"}};
  engine::GameObject* holder = engine::CreateObject("Kinds");
  auto* ob = holder->AddComponent<game::Obstacle>();
  for (const Case& c : cases) {
    ob->obstacleType = static_cast<game::ObstacleType>(c.type);
    engine::GameObject* e = ob->GetExp();
    ASSERT_NE(e, nullptr) << "kind " << c.type;
    EXPECT_EQ(e->name, std::string(c.effect) + " (Clone)") << "kind " << c.type;
  }
  (void)m;
}

}  // namespace
