// Cut effects: pooled per kind, each in use for exactly three seconds, reused oldest first.
#include "engine/core/resources.h"
#include "engine/particles/particle_renderer.h"
#include "game/common/lin.h"
#include "game/world/animation_event_setting.h"
#include "game/world/effect_manager.h"
#include "game/world/obstacle.h"
#include "tests/game/world_fixture.h"

namespace {

// The tests drive effects either through a manager built here or through the level's own. Objects
// watched past their lifetime are held by Ref or, when pooled, by plain pointer, since a pooled
// effect is switched off and not destroyed.
class EffectPools : public world_test::WorldFixture {
 protected:
  // A manager of the test's own, its five kinds made from distinct real templates so the kind of a
  // handed-out effect shows in its name.
  game::EffectManager& Manager() {
    // Obstacle::GetExp is given no manager and has to find one, so the scene's managers must go
    // first, or an effect could come from the wrong templates.
    for (game::EffectManager* scenes : engine::FindObjectsOfType<game::EffectManager>(true))
      engine::Destroy(&scenes->gameObject());
    // Destroyed objects leave at the end of a frame; this Step lets them go before the new manager
    // is added.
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
  // Timeline: the first effect is taken at 0 s and the second at 1 s. The checks at 2.9 s and 3.1
  // s enclose the first one's return, and the check at 4.1 s comes just after the second one's,
  // due at 4 s.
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
  // Both effects are idle here, so the choice shows the order: a pool that handed out the latest
  // returned would give the second.
  engine::GameObject* third = m.GetKnifeExp();
  EXPECT_EQ(third, first) << "the member returned longest ago is reused";
  EXPECT_TRUE(third->activeSelf());
}

TEST_F(EffectPools, EachKindOfObstacleShowsItsOwnEffect) {
  LoadLevel(1);
  game::EffectManager& m = Manager();
  // Types 0 to 3 and 12 share the knife effect, 4 and 5 the cockroach, 7 and 8 the cash, while 6
  // and 9 have one each.
  struct Case {
    int type;
    const char* effect;
  } cases[] = {{0, "Gain_1"}, {1, "Gain_1"}, {2, "Gain_1"}, {3, "Gain_1"}, {4, "Gain_2"}, {5, "Gain_2"},
               {6, "Gain_3"}, {7, "Apple"},  {8, "Apple"},  {9, "Lemon"},  {12, "Gain_1"}};
  engine::GameObject* holder = engine::CreateObject("Kinds");
  auto* ob = holder->AddComponent<game::Obstacle>();
  for (const Case& c : cases) {
    // One obstacle is retyped for every case, so GetExp must look at the type on each call.
    ob->obstacleType = static_cast<game::ObstacleType>(c.type);
    engine::GameObject* e = ob->GetExp();
    ASSERT_NE(e, nullptr) << "kind " << c.type;
    EXPECT_EQ(e->name, std::string(c.effect) + " (Clone)") << "kind " << c.type;
  }
  (void)m;
}

TEST_F(EffectPools, AnimationEventsSpawnTheLaterEntryOfAnIdForFiveSeconds) {
  LoadLevel(1);
  engine::GameObject* host = engine::CreateObject("Animated");
  auto* events = host->AddComponent<game::AnimationEventSetting>();
  auto load = [&](const char* path) { return app().resources().Load<engine::Template>(path); };
  // The two entries for id 2 differ in template, position, rotation and scale, so each check on
  // the copy tells which entry was used.
  events->effectData = {
      {.id = 2, .effect = load("Prefab/Gain_1")},
      {.id = 2, .effect = load("Prefab/Gain_2"), .pos = {0, 1, 0}, .rotation = {0, 90, 0}, .scale = {2, 2, 2}},
      {.id = 3, .effect = load("Prefab/Gain_3")}};
  Step();
  // Capture starts after the setup Step, so the single error counted below can only come from the
  // two events.
  engine::LogCapture log;
  events->CreateEvent(2);
  events->CreateEvent(7);
  ASSERT_EQ(host->transform().childCount(), 1) << "an id never registered spawns nothing";
  EXPECT_EQ(log.Errors(), 1);
  engine::Transform& copy = *host->transform().GetChild(0);
  EXPECT_EQ(copy.gameObject().name, "Gain_2 (Clone)") << "the later entry with the same id wins";
  EXPECT_EQ(copy.localPosition(), engine::Vec3(0, 1, 0));
  EXPECT_EQ(copy.localScale(), engine::Vec3(2));
  // DeltaAngle compares around the circle, so an angle read back as 450 or -270 would still count
  // as 90.
  EXPECT_NEAR(engine::DeltaAngle(90, copy.localEulerAngles().y), 0, 1e-3f);
  // The Ref reads empty once the object is destroyed; a plain pointer could not be tested after
  // that.
  engine::Ref<engine::GameObject> ref = &copy.gameObject();
  StepSeconds(4.9f);
  EXPECT_TRUE(ref);
  StepSeconds(0.2f);
  EXPECT_FALSE(ref) << "spawned effects live five seconds";
}

TEST_F(EffectPools, TheScenesEffectsDrawInOrdersOfTheirOwnWithCashOnTop) {
  LoadLevel(1);
  game::EffectManager* m = game::EffectManager::TryInstance();
  ASSERT_NE(m, nullptr);
  // Collects the sorting orders found under a template's root, without instantiating it. An
  // unassigned template gives an empty list.
  auto ordersOf = [](const engine::TemplatePtr& t) {
    std::vector<int> out;
    std::vector<engine::Transform*> all;
    if (t) game::Lin::GetAllChild(all, t->root->transform(), true);
    for (engine::Transform* x : all)
      if (auto* r = x->gameObject().GetComponent<engine::ParticleSystemRenderer>()) out.push_back(r->sortingOrder);
    return out;
  };
  std::vector<int> all;
  int highestBeforeCash = 0;
  for (const engine::TemplatePtr& t : m->exps)
    if (t != m->cash)
      for (int o : ordersOf(t)) {
        all.push_back(o);
        highestBeforeCash = std::max(highestBeforeCash, o);
      }
  const std::vector<int> cash = ordersOf(m->cash);
  // Without this an empty list would skip the loop below and pass with nothing checked.
  ASSERT_FALSE(cash.empty());
  for (int o : cash) {
    EXPECT_GT(o, highestBeforeCash) << "the cash effect draws above all others";
    all.push_back(o);
  }
  // After sorting, entry i must be i + 1, which catches gaps and duplicates alike: 1, 2, 2 fails
  // at the third entry, where 3 is expected.
  std::sort(all.begin(), all.end());
  for (size_t i = 0; i < all.size(); ++i)
    EXPECT_EQ(all[i], static_cast<int>(i) + 1) << "distinct orders from 1 upwards";
}

}  // namespace
