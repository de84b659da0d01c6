// The settings panel opened during a run holds the world still: the runner, the camera, physics,
// particles and the finale's routines wait while the panel is up, and carry on exactly from there
// when it closes; the panel's own switches and the toasts keep moving on real time.
#include <glm/geometric.hpp>

#include <map>
#include <vector>

#include "engine/core/time.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/common/constants.h"
#include "game/flow/level_scene.h"
#include "game/interface/settings_ui.h"
#include "game/shop/settlement_panel.h"
#include "game/world/end.h"
#include "tests/game/world_fixture.h"

namespace {

using engine::Vec3;

// Where everything that moves in the world stands, to the bit.
struct WorldShot {
  std::map<const engine::GameObject*, std::pair<Vec3, engine::Quat>> bodies;
  std::map<const engine::ParticleSystem*, std::pair<int, double>> particles;
  Vec3 player{0}, camera{0};
  float travelled = 0;
  int launched = 0;

  bool operator==(const WorldShot&) const = default;
};

class SettingsHold : public world_test::WorldFixture {
 protected:
  game::End& End() { return *game::GameSceneManager::TryInstance()->end; }
  game::SettingsUI& Settings() { return *Find<game::SettingsUI>(); }

  WorldShot Shoot() {
    WorldShot s;
    for (engine::Rigidbody* b : engine::FindObjectsOfType<engine::Rigidbody>())
      s.bodies[&b->gameObject()] = {b->transform().position(), b->transform().rotation()};
    for (engine::ParticleSystem* p : engine::FindObjectsOfType<engine::ParticleSystem>())
      s.particles[p] = {p->particleCount(), p->totalTime()};
    s.player = player()->transform().position();
    if (auto* cam = engine::FindObjectOfType<engine::Camera>()) s.camera = cam->transform().position();
    s.travelled = player()->DistanceTravelled();
    s.launched = End().launched();
    return s;
  }
  void OpenSettings() {
    Tap(CentreOf(gm()->playUI->settingButton->gameObject()));
    ASSERT_TRUE(Settings().IsShown());
  }
  void CloseSettings() {
    engine::Transform* close = Settings().panel->transform().Find("Board/Close");
    ASSERT_NE(close, nullptr);
    Tap(CentreOf(close->gameObject()));
    ASSERT_FALSE(Settings().IsShown());
  }
  // To the road's end quickly, then the finale until `waves` waves are in the air.
  void IntoTheFinale(int waves) {
    player()->curVerticalSpeed = 30;
    while (End().launched() < waves * End().fruitsPerWave && engine::Time::Now() < 60) Step();
    ASSERT_GE(End().launched(), waves * End().fruitsPerWave);
  }
};

TEST_F(SettingsHold, TheRunStandsStillUnderThePanelAndGoesOnWhenItCloses) {
  StartLevel(1);
  StepSeconds(1.0f);
  OpenSettings();
  const WorldShot held = Shoot();
  const double gameTime = engine::Time::Now();

  // The switch slides while the world waits: its knob reaches the off end in real time.
  game::SettingsUI& s = Settings();
  auto* knob = s.audioSwitch->GetComponent<engine::RectTransform>();
  Step(20);  // the knobs slide into place as the panel opens
  Tap(CentreOf(s.audioSwitch->gameObject()));
  Step(120);
  EXPECT_EQ(knob->anchoredPosition().x, game::SwitchSlide::kOffX);
  EXPECT_TRUE(held == Shoot()) << "nothing in the world moved in two seconds under the panel";
  EXPECT_EQ(engine::Time::Now(), gameTime) << "game time stood still";
  EXPECT_EQ(gm()->gp, game::GamePhase::Play);

  CloseSettings();
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  const float travelled = player()->DistanceTravelled();
  StepSeconds(0.5f);
  EXPECT_NEAR(player()->DistanceTravelled() - travelled, 0.5f * player()->curVerticalSpeed, 0.25f)
      << "the runner goes on at its speed from where it stood";
}

TEST_F(SettingsHold, TheFinaleWaitsUnderThePanelInsteadOfEndingBehindIt) {
  StartLevel(1);
  IntoTheFinale(3);
  if (HasFatalFailure()) return;
  OpenSettings();
  const WorldShot held = Shoot();
  ASSERT_FALSE(held.bodies.empty());

  Step(60 * 12);  // longer than the rest of the finale and the victory's delay
  EXPECT_TRUE(held == Shoot()) << "fruit, halves, particles and waves all held";
  EXPECT_EQ(gm()->gp, game::GamePhase::Play) << "the level did not end behind the panel";
  EXPECT_FALSE(gm()->playUI->settlementPanel->gameObject().activeInHierarchy());

  CloseSettings();
  StepSeconds(0.5f);
  EXPECT_GT(End().launched(), held.launched) << "the waves carry on";
  StepSeconds(9.0f);
  EXPECT_EQ(End().launched(), End().waves * End().fruitsPerWave);
  EXPECT_EQ(gm()->gp, game::GamePhase::GameOver) << "and the level is won as before";
}

TEST_F(SettingsHold, SettingsOpenedBeforeTheRunHoldNothing) {
  LoadLevel(1);
  OpenSettings();
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "the idle screen has no run to hold";
  CloseSettings();
}

}  // namespace
