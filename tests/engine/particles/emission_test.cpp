/*
 * Checks how many particles a system emits, when, and with which start values. Most tests take a
 * system from the fixture's Spray, override the fields that matter, run Simulate and read the
 * particles back; lifetimes far longer than the simulated time keep any from expiring, so the
 * count equals what was emitted. The JSON tests instead load a template through an App of their
 * own, one checking the parsed fields and the other the error for a malformed one.
 */
#include "../core/temp_assets.h"
#include "engine/core/log.h"
#include "particle_fixture.h"

using namespace particles_test;

namespace {

// A moment to simulate to and the inclusive range of particles that may exist by then.
struct BurstCase {
  float seconds;
  bool looping;
  int minCount;
  int maxCount;
};

class Bursts : public ParticleScene, public ::testing::WithParamInterface<BurstCase> {};

// Long-lived particles, no steady rate: the count is exactly what the bursts emitted. A burst of
// 10 at 0 and one of 2 … 4 at 0.5 repeated 3 times 0.1 s apart, in cycles of 1 s.
TEST_P(Bursts, EmitTheirCountsAtTheirTimesInEveryCycle) {
  const BurstCase& c = GetParam();
  ParticleSystem* s = Spray();
  s->rateOverTime = 0;
  s->startLifetime = 100;
  s->duration = 1;
  s->looping = c.looping;
  s->bursts = {{.time = 0, .minCount = 10, .maxCount = 10},
               {.time = 0.5f, .minCount = 2, .maxCount = 4, .cycles = 3, .interval = 0.1f}};
  s->Simulate(c.seconds);
  EXPECT_GE(s->particleCount(), c.minCount);
  EXPECT_LE(s->particleCount(), c.maxCount);
}

// At 0.55 s only the first volley has joined the 10, giving 12 to 14. By 0.75 s all three have, so
// 10 + 3 × (2 … 4) = 16 to 22. At 1.05 s the next cycle adds its 10, and 2.9 s holds three full
// cycles, 48 to 66, or a single one without looping.
INSTANTIATE_TEST_SUITE_P(Times, Bursts,
                         ::testing::Values(BurstCase{0.01f, true, 10, 10}, BurstCase{0.45f, true, 10, 10},
                                           BurstCase{0.55f, true, 12, 14}, BurstCase{0.75f, true, 16, 22},
                                           BurstCase{1.05f, true, 26, 32}, BurstCase{2.9f, true, 48, 66},
                                           BurstCase{2.9f, false, 16, 22}));

TEST_F(ParticleScene, RateOverTimeEmitsThatManyPerSecondAndMaxParticlesCaps) {
  ParticleSystem* s = Spray();
  s->bursts.clear();
  s->startLifetime = 100;
  s->duration = 10;
  s->rateOverTime = 40;
  s->Simulate(1.5f);
  // 40 per second for 1.5 s makes 60; the slack of one covers an emission that falls right at the
  // end.
  EXPECT_NEAR(s->particleCount(), 60, 1);
  s->maxParticles = 25;
  // Simulate starts over from time 0, so 60 particles would be due again and only the cap holds
  // them at 25.
  s->Simulate(1.5f);
  EXPECT_EQ(s->particleCount(), 25);
}

// Authored numbers far beyond any effect (a rate of a billion a second, a burst of two billion, a
// cap of two billion) stay inside the particle budget, with one log line naming the object.
TEST_F(ParticleScene, AbsurdCountsStayInsideTheBudget) {
  struct Case {
    float rate;
    int burst;
  };
  // The first case floods through the rate, the second through a single burst, so each path has to
  // respect the budget by itself.
  for (Case c : {Case{1e9f, 0}, Case{0, 2000000000}}) {
    SCOPED_TRACE(c.rate);
    ParticleSystem* s = Spray("Flood");
    s->bursts.clear();
    if (c.burst) s->bursts.push_back(Burst{.time = 0, .minCount = c.burst, .maxCount = c.burst});
    s->rateOverTime = c.rate;
    // Raised far out of the way, so that the budget is the limit that takes effect.
    s->maxParticles = 2000000000;
    s->startLifetime = 100;
    LogCapture log;
    s->Simulate(0.5f);
    EXPECT_LE(s->particleCount(), ParticleSystem::kParticleBudget);
    // The excess is cut down; the effect is not refused altogether.
    EXPECT_GT(s->particleCount(), 0);
    EXPECT_EQ(log.Count("ParticleSystem on \"Flood\""), 1);
  }
}

TEST_F(ParticleScene, ShapesPlaceAndAimParticlesInTheirVolumes) {
  ParticleSystem* s = Spray();
  s->bursts = {{.time = 0, .minCount = 200, .maxCount = 200}};
  s->rateOverTime = 0;
  s->gravityModifier = 0;
  s->startLifetime = 10;
  s->startSpeed = 1;

  s->shape = {.type = ParticleShapeType::Sphere, .radius = 0.5f};
  // Long enough for the burst at time 0. Each further call restarts the system, so the particles
  // read afterwards come from the shape just set.
  s->Simulate(0.001f);
  for (const Particle& p : s->particles()) {
    EXPECT_LE(glm::length(p.startPosition), 0.5f + 1e-5f);
    EXPECT_NEAR(glm::length(p.startVelocity), 1, 1e-4f);
  }
  s->shape = {.type = ParticleShapeType::Cone, .radius = 0, .angle = 20};
  s->Simulate(0.001f);
  // The start speed is 1, so the z component of the velocity is the cosine of its angle to +Z: at
  // least cos 20° ≈ 0.94.
  for (const Particle& p : s->particles())
    EXPECT_GE(p.startVelocity.z, std::cos(20 * kDeg2Rad) - 1e-4f);  // within the cone about +Z
  // The size is the full extent, so positions reach half of it: ±1 in x, exactly 0 in y and ±2 in
  // z.
  s->shape = {.type = ParticleShapeType::Box, .boxSize = {2, 0, 4}};
  s->Simulate(0.001f);
  for (const Particle& p : s->particles()) {
    EXPECT_LE(std::abs(p.startPosition.x), 1 + 1e-5f);
    EXPECT_EQ(p.startPosition.y, 0);
    EXPECT_LE(std::abs(p.startPosition.z), 2 + 1e-5f);
    EXPECT_EQ(p.startVelocity, Vec3(0, 0, 1));
  }
}

TEST(ParticleJson, RangesColoursAndBurstsLoadFromATemplate) {
  // Declared before the app, so it is destroyed after it and outlives everything that loads from
  // it.
  testing_support::TempDir assets;
  assets.Write("Effect/Juice.json", R"({"name": "Juice", "components": [
      {"type": "ParticleSystem", "looping": false, "duration": 1, "startLifetime": [0.5, 0.9],
       "startSpeed": 4, "startColor": ["#ff0000", [1, 1, 0, 0.5]], "gravityModifier": 1,
       "rateOverTime": 0, "bursts": [{"time": 0, "minCount": 20, "maxCount": 30}],
       "shape": {"type": "Sphere", "radius": 0.1}, "simulationSpace": "World",
       "colorOverLifetime": {"keys": [{"time": 0, "color": "#ffffffff"}, {"time": 1, "color": "#ffffff00"}]},
       "sizeOverLifetime": [[0, 1], [1, 0]]},
      {"type": "ParticleSystemRenderer", "sortingOrder": 4}]})");
  App app(AppConfig{.assetsDir = assets.path(), .fixedFrameTime = kDt});
  InstallRender(app);
  InstallParticles(app);
  app.NewScene("S");
  GameObject* juice = Instantiate(app.resources().Load<Template>("Effect/Juice"));
  ASSERT_TRUE(juice);
  auto* s = juice->GetComponent<ParticleSystem>();
  EXPECT_EQ(s->startLifetime.min, 0.5f);
  EXPECT_EQ(s->startLifetime.max, 0.9f);
  // A single number in the JSON fills both ends of the range, where a pair gives minimum and
  // maximum.
  EXPECT_EQ(s->startSpeed.min, 4);
  EXPECT_EQ(s->startSpeed.max, 4);
  EXPECT_EQ(s->startColor.max, Color(1, 1, 0, 0.5f));
  EXPECT_EQ(s->simulationSpace, ParticleSimulationSpace::World);
  EXPECT_EQ(s->sizeOverLifetime.length(), 2);
  EXPECT_TRUE(s->IsPlaying());  // played on awake
  // One frame is enough for the burst at time 0, and with a rate of 0 nothing else adds to the
  // count.
  app.Step();
  EXPECT_GE(s->particleCount(), 20);
  EXPECT_LE(s->particleCount(), 30);
}

TEST(ParticleJson, AMalformedRangeNamesTheField) {
  testing_support::TempDir assets;
  assets.Write("Effect/Bad.json", R"({"name": "Bad", "components": [
      {"type": "ParticleSystem", "startSize": [1, 2, 3]}]})");
  App app(AppConfig{.assetsDir = assets.path()});
  InstallParticles(app);
  // Has to exist before the load, since the message is logged while the template is being read.
  LogCapture log;
  EXPECT_FALSE(app.resources().Load<Template>("Effect/Bad"));
  EXPECT_TRUE(log.Contains("startSize"));
}

}  // namespace
