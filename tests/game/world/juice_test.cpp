// A cut fruit's juice: full sprays while few are in the air, thinner ones when a wave is cut at
// once, and full again once the air has cleared.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/objects.h"
#include "engine/demolition/demolishable.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/rigidbody.h"
#include "game/common/constants.h"
#include "game/world/fruit_cuts.h"
#include "tests/game/world_fixture.h"

namespace {

struct ShareCase {
  int othersInAir;
  float share;
};

class JuiceShares : public ::testing::TestWithParam<ShareCase> {};

TEST_P(JuiceShares, FallWithTheSpraysInTheAirDownToAHalf) {
  EXPECT_FLOAT_EQ(game::JuiceShare(GetParam().othersInAir), GetParam().share);
}

INSTANTIATE_TEST_SUITE_P(Counts, JuiceShares,
                         ::testing::Values(ShareCase{0, 1}, ShareCase{7, 1}, ShareCase{8, 8.0f / 9},
                                           ShareCase{11, 8.0f / 12}, ShareCase{15, 0.5f}, ShareCase{200, 0.5f}));

TEST(JuiceCounts, RoundTheShareAndKeepOneOfAnyAuthored) {
  struct Case {
    int count;
    float share;
    int expected;
  };
  for (const Case& c :
       {Case{32, 1, 32}, Case{32, 0.25f, 8}, Case{7, 0.5f, 4}, Case{2, 0.25f, 1}, Case{0, 0.5f, 0}, Case{-3, 1, 0}})
    EXPECT_EQ(game::JuiceCount(c.count, c.share), c.expected) << c.count << " at " << c.share;
}

class Juice : public world_test::WorldFixture {
 protected:
  // A whole finale fruit, still in the air, cut through its middle now.
  void CutOne(const engine::Vec3& at) {
    auto templ = app().resources().Load<engine::Template>("Prefab/Fruit/Orange");
    engine::GameObject* fruit = engine::Instantiate(templ);
    ASSERT_NE(fruit, nullptr);
    fruit->layer = game::Layer::CUT_OBJECT;
    fruit->AddComponent<engine::Rigidbody>()->useGravity = false;
    auto* breaks = fruit->AddComponent<engine::Demolishable>();
    fruit->transform().SetPosition(at);
    ASSERT_EQ(breaks->Demolish(at, engine::Vec3(0, 1, 0)).size(), 2u);
  }
  // The live drops of each juice spray in the scene.
  std::vector<int> Drops() {
    std::vector<int> out;
    for (engine::ParticleSystem* s : engine::FindObjectsOfType<engine::ParticleSystem>())
      if (s->gameObject().name == "Juice") out.push_back(s->particleCount());
    return out;
  }
};

TEST_F(Juice, AWaveCutAtOnceSpraysThinnerAndTheNextCutAfterItIsFullAgain) {
  StartLevel(1);
  const int wave = 13;
  for (int i = 0; i < wave; ++i) CutOne(engine::Vec3(static_cast<float>(i) - 6.0f, 6, 8));
  Step(1);
  std::vector<int> drops = Drops();
  ASSERT_EQ(drops.size(), static_cast<size_t>(wave));
  // The template's juice bursts 28 to 36 drops; the i-th cut of the wave sees i sprays in the air.
  int total = 0, least = 0, most = 0;
  for (int n : drops) total += n;
  for (int i = 0; i < wave; ++i) {
    least += game::JuiceCount(28, game::JuiceShare(i));
    most += game::JuiceCount(36, game::JuiceShare(i));
  }
  EXPECT_GE(total, least);
  EXPECT_LE(total, most);
  EXPECT_LT(most, wave * 36) << "the fixture's wave must be large enough to be thinned";
  EXPECT_GE(*std::max_element(drops.begin(), drops.end()), 28) << "the first sprays are full";
  EXPECT_LE(*std::min_element(drops.begin(), drops.end()), game::JuiceCount(36, game::JuiceShare(wave - 1)));

  StepSeconds(static_cast<float>(game::kJuiceAirSeconds) + 0.1f);
  CutOne(engine::Vec3(0, 6, 8));
  Step(1);
  drops = Drops();
  ASSERT_FALSE(drops.empty());
  EXPECT_GE(*std::max_element(drops.begin(), drops.end()), 28) << "with the air clear, a cut sprays in full";
}

}  // namespace
