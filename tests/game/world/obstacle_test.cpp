// Obstacles: how each kind's halves fly when the arm touches it, and when it disappears.
#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/world/bomb_burst.h"
#include "game/world/camera_shake.h"
#include "game/world/effect_manager.h"
#include "game/world/gain.h"
#include "game/world/obstacle.h"
#include "tests/game/world_fixture.h"

namespace {

using engine::Vec3;

// Obstacles are placed by hand and touched by calling the player's trigger handler, so each test
// decides the moment of the cut and then reads the bodies' velocities or the objects' lifetimes.
class Obstacles : public world_test::WorldFixture {
 protected:
  // A copy of an obstacle template a few units ahead of the player, on the road.
  engine::GameObject* Place(const std::string& name, Vec3 ahead = Vec3(0, 0, 6)) {
    auto templ = app().resources().Load<engine::Template>("Prefab/Obstacle/" + name);
    EXPECT_TRUE(templ) << name;
    engine::GameObject* o = engine::Instantiate(templ);
    o->transform().SetPosition(player()->transform().position() + ahead);
    return o;
  }
  // What the player does when its arm touches the obstacle.
  void Touch(engine::GameObject& o) { player()->OnTriggerEnter(*o.GetComponent<engine::Collider>()); }
  static engine::Rigidbody& Body(engine::GameObject& o, int child) {
    return *o.transform().GetChild(child)->gameObject().GetComponent<engine::Rigidbody>();
  }
  // Frames until the first physics step after now has run; returns the steps run.
  int StepPastPhysics() {
    const double before = app().time().fixedTime;
    while (app().time().fixedTime == before) Step();
    return static_cast<int>(std::lround((app().time().fixedTime - before) / engine::Time::FixedDeltaTime()));
  }
};

struct KindCase {
  const char* templ;
  // Both ends of a range are included; the check widens it by 1 on each side for rounding.
  int eMin, eMax;  // forward strength
  int fMin, fMax;  // upward strength
};

// From the halves' velocities after the first step, the strengths the cut drew: the first half
// gets forward × e + up × f scaled by 0.02 / step; the second half forward × e / 2, unscaled.
TEST_F(Obstacles, HalvesFlyWithTheirKindsStrengthWhateverThePhysicsStep) {
  const KindCase kinds[] = {{"Crate", 400, 419, 350, 369},
                            {"Enemy", 350, 399, 200, 229},
                            {"Match", 350, 399, 300, 349},
                            {"Bomb", 350, 399, 300, 319},
                            {"Bust", 400, 449, 250, 299}};
  // At 0.02 the scale on the first half is 1, at 0.01 it is 2.
  for (float step : {0.02f, 0.01f}) {
    LoadLevel(1);
    engine::Time::SetFixedDeltaTime(step);
    for (const KindCase& kind : kinds) {
      engine::GameObject* o = Place(kind.templ);
      Step();
      engine::Rigidbody& a = Body(*o, 0);
      engine::Rigidbody& b = Body(*o, 1);
      ASSERT_TRUE(a.isKinematic && b.isKinematic) << kind.templ << ": halves wait kinematic until the cut";
      Touch(*o);
      EXPECT_FALSE(o->GetComponent<game::Obstacle>()->enbled);
      EXPECT_FALSE(o->GetComponent<engine::Collider>()->enabled()) << "the same obstacle is not hit again";
      const int steps = StepPastPhysics();
      const float g = -engine::Physics::gravity().y;
      const float k = 0.02f / step;
      // Solves the first half's upward velocity for f: add back what gravity took over all steps,
      // multiply by the mass, divide by the scaled step. With f = 360 the momentum is 7.2 at both
      // step sizes.
      const float f = (a.velocity.y + g * steps * step) * a.mass / (k * step);
      // The second half's push is not scaled, so its momentum does depend on the step: e = 400
      // gives 4 at 0.02 and 2 at 0.01.
      const float e = b.velocity.z * b.mass / (0.5f * step);
      EXPECT_GE(f, kind.fMin - 1.0f) << kind.templ << " at step " << step;
      EXPECT_LE(f, kind.fMax + 1.0f) << kind.templ << " at step " << step;
      EXPECT_GE(e, kind.eMin - 1.0f) << kind.templ << " at step " << step;
      EXPECT_LE(e, kind.eMax + 1.0f) << kind.templ << " at step " << step;
      // The next kind is placed on the same spot, so this one has to be gone before it arrives.
      engine::Destroy(o);
      Step();
    }
  }
  // The fixed step is global; left at 0.01 it would carry over into later tests.
  engine::Time::SetFixedDeltaTime(0.02f);
}

TEST_F(Obstacles, ACutObstacleIsGoneAfterFiveSecondsOrThreeOnLayerZero) {
  LoadLevel(1);
  struct Case {
    int layer;
    float life;
  } cases[] = {{9, 5.0f}, {0, 3.0f}};
  for (const Case& c : cases) {
    engine::GameObject* o = Place("Bomb");
    // Set before the touch, so the layer is already in place when the obstacle reacts.
    o->layer = c.layer;
    engine::Ref<engine::GameObject> ref = o;
    Touch(*o);
    StepSeconds(c.life - 0.1f);
    EXPECT_TRUE(ref) << "still there just before " << c.life << " s on layer " << c.layer;
    StepSeconds(0.2f);
    EXPECT_FALSE(ref) << "gone after " << c.life << " s on layer " << c.layer;
  }
}

TEST_F(Obstacles, ASecondTouchDoesNotPushAgainExceptCash) {
  LoadLevel(1);
  struct Case {
    const char* templ;
    bool pushedAgain;
  } cases[] = {{"Bomb", false}, {"CashStacks", true}};
  for (const Case& c : cases) {
    engine::GameObject* o = Place(c.templ, Vec3(0, 0, 8));
    Step();
    // Cash has its bodies one level deeper, as children of its two halves; on the bomb the halves
    // are the bodies.
    engine::Rigidbody& first = c.pushedAgain ? Body(o->transform().GetChild(0)->gameObject(), 0) : Body(*o, 0);
    Touch(*o);
    StepPastPhysics();
    // A second wait puts the first push fully behind, so what is gained after this baseline comes
    // from the second call alone.
    StepPastPhysics();
    const float before = first.velocity.z;
    // Calls the reaction itself and not the player's handler, so the obstacle's own guard is what
    // gets tested.
    o->GetComponent<game::Obstacle>()->Effect();
    StepPastPhysics();
    const float gained = first.velocity.z - before;
    // One push forward is at least 350 × step / mass (e is never below 350).
    const float onePush = 350 * engine::Time::FixedDeltaTime() / first.mass;
    if (c.pushedAgain)
      EXPECT_GT(gained, 0.5f * onePush) << c.templ;
    else
      EXPECT_LT(std::abs(gained), 0.1f * onePush) << c.templ;
    // The flag stays set on cash, which lets it react again, and is cleared on the bomb.
    EXPECT_EQ(o->GetComponent<game::Obstacle>()->enbled, c.pushedAgain) << c.templ;
  }
}

TEST_F(Obstacles, CashPiecesFlyAheadInPairsSpreadingSideways) {
  LoadLevel(1);
  engine::GameObject* o = Place("CashStacks");
  Step();
  Touch(*o);
  StepPastPhysics();
  engine::Transform& top = *o->transform().GetChild(0);
  engine::Transform& bottom = *o->transform().GetChild(1);
  // Pieces are paired by index, so both halves need the same number of children.
  ASSERT_EQ(top.childCount(), bottom.childCount());
  for (int i = 0; i < top.childCount(); ++i) {
    engine::Rigidbody& a = Body(top.gameObject(), i);
    engine::Rigidbody& b = Body(bottom.gameObject(), i);
    EXPECT_FALSE(a.isKinematic || b.isKinematic) << "pair " << i;
    EXPECT_GT(a.velocity.z, 0) << "pair " << i << " flies ahead";
    EXPECT_GT(b.velocity.z, 0) << "pair " << i << " flies ahead";
    // Opposite sideways velocities have a product of zero or less; the small allowance covers
    // rounding when the draw was 0.
    EXPECT_GT(a.velocity.y, 0) << "the first piece of pair " << i << " also goes up";
    // g pushes the two pieces of a pair to opposite sides (unless it drew 0).
    EXPECT_LE(a.velocity.x * b.velocity.x, 1e-4f) << "pair " << i;
  }
}

TEST_F(Obstacles, APlayerStandingOnTheObstacleStillThrowsItsHalves) {
  LoadLevel(1);
  // With no offset, a direction taken from player to obstacle has zero length, and normalising it
  // would give NaN. The finite checks below would catch that.
  engine::GameObject* o = Place("Bomb", Vec3(0));
  Step();
  Touch(*o);
  StepPastPhysics();
  for (int i : {0, 1}) {
    const Vec3 v = Body(*o, i).velocity;
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << "half " << i;
    EXPECT_GT(v.z, 0) << "half " << i << " flies ahead";
  }
}

TEST_F(Obstacles, EveryTouchShowsACutEvenWhenTheObstacleHasAlreadyReacted) {
  LoadLevel(1);
  game::EffectManager& effects = game::EffectManager::Instance();
  engine::GameObject* o = Place("Bomb");
  Step();
  // Counted relative to the pool's state before the touches, which come in one frame so that no
  // effect can expire between them.
  const size_t before = effects.knifePool.livePool.size();
  Touch(*o);
  Touch(*o);
  EXPECT_EQ(effects.knifePool.livePool.size(), before + 2) << "a knife effect per touch";
  for (const auto& e : effects.knifePool.livePool) {
    ASSERT_TRUE(e);
    const Vec3 p = e->transform().position();
    EXPECT_LT(glm::length(p - o->transform().position()), 3.0f) << "placed on the obstacle, where the blade met it";
  }
}

TEST_F(Obstacles, AContactWhoseEffectCannotBeMadeStopsBeforeTheCut) {
  LoadLevel(1);
  game::EffectManager& effects = game::EffectManager::Instance();
  Step();
  // Cleared in the pool itself, after a Step, because that is where the effect is made from.
  effects.knifePool.template_ = nullptr;  // as if the knife effect were never assigned
  engine::GameObject* o = Place("Bomb");
  Step();
  engine::LogCapture log;
  Touch(*o);
  EXPECT_EQ(log.Count("EffectManager: the effect template \"knife\" is not assigned; no cut effect is shown"), 1);
  // The flag, the collider and the kinematic half are all untouched, which shows that the effect
  // is obtained before the obstacle reacts.
  EXPECT_TRUE(o->GetComponent<game::Obstacle>()->enbled) << "the obstacle has not reacted";
  EXPECT_TRUE(o->GetComponent<engine::Collider>()->enabled()) << "its collider stays on";
  EXPECT_TRUE(Body(*o, 0).isKinematic);
}

TEST_F(Obstacles, AGainSpinsUntilCollectedThenVanishesAndIsGoneASecondLater) {
  LoadLevel(1);
  auto templ = app().resources().Load<engine::Template>("Prefab/Gain_2");
  engine::GameObject* g = engine::Instantiate(templ);
  g->transform().SetPosition(player()->transform().position() + Vec3(0, 0, 5));
  auto* gain = g->GetComponent<game::Gain>();
  StepSeconds(2.5f);  // 2.5 s of life: every frame since its creation turned it
  // 100 degrees per second over 2.5 s gives 250.
  EXPECT_NEAR(gain->angle, 250, 0.01f);
  EXPECT_NEAR(engine::DeltaAngle(250, g->transform().localEulerAngles().y), 0, 0.01f);
  player()->OnTriggerEnter(*g->GetComponent<engine::Collider>());
  EXPECT_EQ(player()->exp, 2);
  // Inactive is not destroyed: the object stays for another second, and the Ref below follows it
  // until it goes.
  EXPECT_FALSE(g->activeInHierarchy()) << "invisible at once";
  engine::Ref<engine::GameObject> ref = g;
  StepSeconds(0.9f);
  EXPECT_TRUE(ref);
  StepSeconds(0.2f);
  EXPECT_FALSE(ref) << "gone a second later";
}

TEST_F(Obstacles, ACutBombBurstsOnceAndShakesOnlyTheCameraThenPutsItBack) {
  LoadLevel(1);  // the runner stands: the rig stays where it is unless something moves it
  engine::Camera* cam = engine::FindObjectOfType<engine::Camera>();
  ASSERT_NE(cam, nullptr);
  engine::GameObject* camera = &cam->gameObject();
  auto* shake = camera->GetComponent<game::CameraShake>();
  ASSERT_NE(shake, nullptr) << "the camera carries the shake";
  engine::Transform* parent = camera->transform().parent();
  // The camera's rest is taken in its parent's space, so an offset put on the camera can be told
  // from a movement of the rig above it.
  const Vec3 rest = camera->transform().localPosition();
  const Vec3 parentBefore = parent->localPosition();
  // The scene already has particle systems of its own, so the burst is measured as an increase
  // over this count.
  const int systemsBefore = static_cast<int>(engine::FindObjectsOfType<engine::ParticleSystem>().size());

  engine::GameObject* bomb = Place("Bomb");
  auto* burst = bomb->GetComponent<game::BombBurst>();
  ASSERT_NE(burst, nullptr);
  Step();
  EXPECT_FALSE(burst->fired()) << "an intact bomb stays quiet";
  Touch(*bomb);
  Step();
  EXPECT_TRUE(burst->fired());
  EXPECT_GE(static_cast<int>(engine::FindObjectsOfType<engine::ParticleSystem>().size()), systemsBefore + 4)
      << "flash, fire, smoke and embers on top of the knife sparks";
  EXPECT_TRUE(shake->shaking());
  Step(3);
  EXPECT_GT(glm::distance(camera->transform().localPosition(), rest), 1e-4f) << "the camera shakes";
  EXPECT_LE(glm::distance(camera->transform().localPosition(), rest), shake->maxAmplitude * 1.5f);
  Touch(*bomb);  // a second touch: the obstacle does not react again, nor does the burst
  StepSeconds(0.6f);
  EXPECT_FALSE(shake->shaking());
  // Compared exactly: the saved rest position must be put back, since adding and subtracting
  // offsets could leave a rounding error.
  EXPECT_EQ(camera->transform().localPosition(), rest) << "back exactly where it rests";
  EXPECT_EQ(parent->localPosition(), parentBefore) << "the rig above the camera is not touched";
}

}  // namespace
