#include <cmath>

#include "particle_fixture.h"

using namespace particles_test;

namespace {

using Simulation = ParticleScene;

TEST_F(Simulation, TheSameSeedGivesTheSameParticlesAndAnotherSeedOthers) {
  ParticleSystem* a = Spray("A", 42);
  ParticleSystem* b = Spray("B", 42);
  ParticleSystem* c = Spray("C", 43);
  for (ParticleSystem* s : {a, b, c}) s->Play();
  app.Run(40);
  ASSERT_GT(a->particleCount(), 10);
  EXPECT_TRUE(SameParticles(*a, *b, 0));
  EXPECT_FALSE(SameParticles(*a, *c));
}

struct StepCase {
  const char* name;
  float seconds;
  ParticleSimulationSpace space;
  bool looping;
};

class SimulateEqualsStepping : public ParticleScene, public ::testing::WithParamInterface<StepCase> {};

// Stepping at 60 frames per second and simulating in 0.02 s steps take different steps to the
// same moment; the particles must not care. (The moments avoid coinciding with an emission,
// where summed frame times a few ulps apart could fairly fall on either side.)
TEST_P(SimulateEqualsStepping, SimulatingToATimeEqualsPlayingToIt) {
  const StepCase& c = GetParam();
  GameObject* holder = CreateObject("Holder");
  holder->transform().SetPosition({3, 1, -2});
  holder->transform().SetEulerAngles({0, 40, 0});
  ParticleSystem* played = Spray("Played", 7, &holder->transform());
  ParticleSystem* simulated = Spray("Simulated", 7, &holder->transform());
  for (ParticleSystem* s : {played, simulated}) {
    s->simulationSpace = c.space;
    s->looping = c.looping;
  }
  played->Play();
  app.Run(static_cast<int>(std::lround(c.seconds / kDt)));
  simulated->Simulate(c.seconds);
  EXPECT_TRUE(simulated->IsPaused());
  ASSERT_GT(played->particleCount(), 0);
  EXPECT_TRUE(SameParticles(*played, *simulated));

  // Simulating again from the start gives the same state again; so does the rewinding pattern of
  // stopping, playing and simulating without restart.
  simulated->Simulate(c.seconds, true, true);
  EXPECT_TRUE(SameParticles(*played, *simulated));
  simulated->Stop();
  simulated->Play();
  simulated->Simulate(c.seconds, false, false);
  EXPECT_TRUE(SameParticles(*played, *simulated));
}

INSTANTIATE_TEST_SUITE_P(Cases, SimulateEqualsStepping,
                         ::testing::Values(StepCase{"LocalLooping", 0.95f, ParticleSimulationSpace::Local, true},
                                           StepCase{"WorldLooping", 1.7f, ParticleSimulationSpace::World, true},
                                           StepCase{"WorldOnce", 0.7f, ParticleSimulationSpace::World, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Simulation, ParticlesFlyAsThrowsUnderGravity) {
  ParticleSystem* s = Spray();
  s->rateOverTime = 0;
  s->bursts = {{.time = 0, .minCount = 1, .maxCount = 1}};
  s->shape = {.type = ParticleShapeType::Box, .boxSize = Vec3(0)};  // from the origin along +Z
  s->startSpeed = 2;
  s->startLifetime = 5;
  s->gravityModifier = 1;
  s->Simulate(0.5f);
  ASSERT_EQ(s->particleCount(), 1);
  const Particle& p = s->particles()[0];
  EXPECT_NEAR(p.position.z, 1.0f, 1e-4f);
  EXPECT_NEAR(p.position.y, -0.5f * 9.81f * 0.25f, 1e-4f);
  EXPECT_NEAR(p.color.a, 0.9f, 1e-4f);  // a tenth of its life gone: the fade is a tenth through
  EXPECT_NEAR(p.size, p.startSize * (1 - 0.8f * 0.1f), 1e-5f);
}

// World particles stay where they were emitted when the emitter moves; local ones move with it.
TEST_F(Simulation, SimulationSpaceDecidesWhetherParticlesFollowTheEmitter) {
  ParticleSystem* world = Spray("World");
  ParticleSystem* local = Spray("Local");
  for (ParticleSystem* s : {world, local}) {
    s->rateOverTime = 0;
    s->bursts = {{.time = 0, .minCount = 1, .maxCount = 1}};
    s->startSpeed = 0;
    s->startLifetime = 10;
    s->gravityModifier = 0;
    s->shape = {.type = ParticleShapeType::Box, .boxSize = Vec3(0)};
  }
  world->simulationSpace = ParticleSimulationSpace::World;
  world->Play();
  local->Play();
  app.Step();
  world->transform().SetPosition({5, 0, 0});
  local->transform().SetPosition({5, 0, 0});
  app.Step();
  EXPECT_EQ(world->particles()[0].position, Vec3(0));  // world space, left behind
  EXPECT_EQ(local->particles()[0].position, Vec3(0));  // local space: at the emitter, now at x = 5
  EXPECT_EQ(local->transform().TransformPoint(local->particles()[0].position), Vec3(5, 0, 0));
}

TEST_F(Simulation, ParticlesExpireAtTheEndOfTheirLifetime) {
  ParticleSystem* s = Spray();
  s->looping = false;
  s->duration = 0.2f;
  s->rateOverTime = 0;
  s->bursts = {{.time = 0, .minCount = 10, .maxCount = 10}};
  s->startLifetime = 0.5f;
  s->Play();
  app.Run(27);  // 0.45 s
  EXPECT_EQ(s->particleCount(), 10);
  EXPECT_TRUE(s->IsPlaying());
  app.Run(6);  // 0.55 s
  EXPECT_EQ(s->particleCount(), 0);
  EXPECT_FALSE(s->IsPlaying());  // a system that does not loop stops once it is empty
  EXPECT_TRUE(s->IsStopped());
  app.Run(60);
  EXPECT_EQ(s->particleCount(), 0);  // no second cycle
}

TEST_F(Simulation, StopWithChildrenStopsAndClearsTheWholeEffect) {
  ParticleSystem* root = Spray("Root");
  ParticleSystem* child = Spray("Child", 5, &root->transform());
  ParticleSystem* grandchild = Spray("Grandchild", 6, &child->transform());
  root->Play();  // with children
  app.Run(20);
  for (ParticleSystem* s : {root, child, grandchild}) ASSERT_GT(s->particleCount(), 0);

  child->Stop(false);  // this one only
  EXPECT_EQ(child->particleCount(), 0);
  EXPECT_GT(grandchild->particleCount(), 0);
  root->Stop();
  for (ParticleSystem* s : {root, child, grandchild}) {
    EXPECT_EQ(s->particleCount(), 0);
    EXPECT_FALSE(s->IsPlaying());
  }
  app.Run(20);
  for (ParticleSystem* s : {root, child, grandchild}) EXPECT_EQ(s->particleCount(), 0);
}

TEST_F(Simulation, StopEmittingLetsParticlesLiveOut) {
  ParticleSystem* s = Spray();
  s->Play();
  app.Run(20);
  const int before = s->particleCount();
  ASSERT_GT(before, 0);
  s->Stop(true, ParticleStopBehavior::StopEmitting);
  app.Step();
  EXPECT_GT(s->particleCount(), 0);
  EXPECT_LE(s->particleCount(), before);
  app.Run(70);  // past the longest lifetime
  EXPECT_EQ(s->particleCount(), 0);
}

TEST_F(Simulation, PausedSystemsHoldAndUnscaledOnesIgnoreTheTimeScale) {
  ParticleSystem* paused = Spray("Paused");
  ParticleSystem* unscaled = Spray("Unscaled");
  ParticleSystem* reference = Spray("Reference");
  unscaled->useUnscaledTime = true;
  for (ParticleSystem* s : {paused, unscaled, reference}) s->Play();
  app.Run(10);
  paused->Pause();
  const Vec3 held = paused->particles().back().position;
  const double referenceTime = reference->totalTime();
  Time::SetTimeScale(0);
  app.Run(10);
  Time::SetTimeScale(1);
  EXPECT_EQ(paused->particles().back().position, held);
  EXPECT_NEAR(unscaled->totalTime(), 20 * kDt, 1e-5);
  EXPECT_EQ(reference->totalTime(), referenceTime);
}

TEST_F(Simulation, DeactivatingClearsAndReactivatingReplaysWhenPlayOnAwake) {
  ParticleSystem* s = Spray();
  s->playOnAwake = true;
  s->gameObject().SetActive(false);
  s->gameObject().SetActive(true);
  EXPECT_TRUE(s->IsPlaying());
  app.Run(10);
  ASSERT_GT(s->particleCount(), 0);
  s->gameObject().SetActive(false);
  EXPECT_EQ(s->particleCount(), 0);
  s->gameObject().SetActive(true);
  EXPECT_NEAR(s->totalTime(), 0, 1e-9);
}

TEST_F(Simulation, AnAutomaticSeedIsKeptInRandomSeedSoItCanBeReplayed) {
  ParticleSystem* s = Spray();
  s->useAutoRandomSeed = true;
  s->Simulate(0.5f);
  const int seed = s->randomSeed;
  ParticleSystem* copy = Spray("Copy", seed);
  copy->Simulate(0.5f);
  EXPECT_TRUE(SameParticles(*s, *copy, 0));
  s->Simulate(0.5f);  // a restart draws a new seed
  EXPECT_NE(s->randomSeed, seed);
}

}  // namespace
