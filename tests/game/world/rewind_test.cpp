// A particle effect played backwards from its start time down to nothing.
#include "engine/core/resources.h"
#include "engine/particles/particle_system.h"
#include "game/world/rewind_particles_system.h"
#include "tests/game/world_fixture.h"

namespace {

class Rewind : public world_test::WorldFixture {};

TEST_F(Rewind, RunsBackFromItsStartTimeThenStaysEmpty) {
  LoadLevel(1);
  auto templ = app().resources().Load<engine::Template>("Effect/Knife");
  ASSERT_TRUE(templ);
  engine::GameObject* fx = engine::Instantiate(templ);
  fx->SetActive(false);
  // An effect that runs longer than the rewind, so every moment of it can be shown.
  for (engine::ParticleSystem* s : fx->GetComponentsInChildren<engine::ParticleSystem>(true)) {
    s->looping = true;
    s->duration = 5;
  }
  auto* rewind = fx->AddComponent<game::RewindParticlesSystem>();
  rewind->startTime = 2;
  // Frames of 1/60 s at 7.5 times the speed wind back 0.125 s each.
  rewind->simulationSpeedScale = 7.5f;
  fx->SetActive(true);
  engine::ParticleSystem& root = *rewind->particleSystems.at(0);
  ASSERT_EQ(root.simulationSpeed, 1);
  EXPECT_NEAR(root.totalTime(), 2, 1e-3f) << "shown as it looks two seconds in";
  struct Frame {
    int frame;
    float shows;
  } frames[] = {{8, 1.0f}, {16, 0.0f}};
  int done = 0;
  for (const Frame& f : frames) {
    Step(f.frame - done);
    done = f.frame;
    EXPECT_NEAR(root.totalTime(), f.shows, 1e-3f) << "frame " << f.frame;
  }
  Step();
  EXPECT_EQ(root.particleCount(), 0) << "empty from the 17th frame on";
  Step(5);
  EXPECT_EQ(root.particleCount(), 0);
  fx->SetActive(false);
  fx->SetActive(true);
  EXPECT_NEAR(root.totalTime(), 2, 1e-3f) << "enabling again starts the playback anew";
}

}  // namespace
