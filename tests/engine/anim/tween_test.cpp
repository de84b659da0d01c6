/*
 * Runs tweens on transforms inside an App with a fixed frame time, so that a duration is a known
 * number of frames and landings can be checked to the exact frame. The DO functions start a tween
 * and return a handle for setting ease, delay, loops and callback; the tween then moves only as
 * the app steps frames. The tests cover landing, killing, chaining, destroyed targets and the
 * tween's place between Update and LateUpdate. The last test checks the ease functions alone,
 * without an App.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/anim/tween.h"
#include "engine/core/app.h"
#include "engine/core/objects.h"
#include "engine/core/time.h"

using namespace engine;

namespace {

// Durations in these tests are read in these frames: 0.5 s is 30 and 0.05 s is 3.
constexpr float kDt = 1.0f / 60.0f;

class Tweens : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallAnim(app);
    app.NewScene("Test");
    object = CreateObject("o");
  }
  Transform& t() { return object->transform(); }

  App app{AppConfig{.fixedFrameTime = kDt}};
  GameObject* object = nullptr;
};

// One kind of tween: start creates it with the given duration, and onTarget compares with ==
// because landing has to be exact.
struct LandingCase {
  const char* name;
  float duration;
  std::function<Tween(Transform&, float)> start;
  std::function<bool(const Transform&)> onTarget;
};

// Tweens is already a gtest Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class TweenLanding : public Tweens, public ::testing::WithParamInterface<LandingCase> {};

// Not on target one frame early; exactly on target (no tolerance) on the frame whose summed time
// reaches the duration; the callback runs once, on that frame.
TEST_P(TweenLanding, LandsExactlyOnTheLastFrameAndCompletesOnce) {
  const LandingCase& c = GetParam();
  // The starting pose differs from the goals of the cases below, so the check one frame early
  // cannot pass by accident.
  object->transform().SetLocalPosition({1, 2, 3});
  object->transform().SetLocalEulerAngles({0, 30, 0});
  object->transform().SetLocalScale(Vec3(2));
  int completions = 0;
  c.start(t(), c.duration).OnComplete([&] { ++completions; });
  // Rounded, not truncated: 0.7 / kDt can come out just under 42 in float, and a cast alone would
  // then give 41.
  const int frames = static_cast<int>(std::lround(c.duration / kDt));
  // For ZeroDuration this is Run(-1), which must step nothing: even a tween without duration lands
  // on the next frame, not inside the call that starts it.
  app.Run(frames - 1);
  EXPECT_FALSE(c.onTarget(t()));
  EXPECT_EQ(completions, 0);
  app.Step();
  EXPECT_TRUE(c.onTarget(t()));
  EXPECT_EQ(completions, 1);
  app.Run(10);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(c.onTarget(t()));
  EXPECT_FALSE(Tween::IsTweening(t()));
}

const Vec3 kGoal(-4, 0.5f, 7.25f);
const Quat kTurn = EulerToQuat({10, -120, 5});

INSTANTIATE_TEST_SUITE_P(
    Kinds, TweenLanding,
    ::testing::Values(LandingCase{"Move", 0.7f, [](Transform& t, float d) { return DOMove(t, kGoal, d); },
                                  [](const Transform& t) { return t.position() == kGoal; }},
                      LandingCase{"LocalMove", 0.5f, [](Transform& t, float d) { return DOLocalMove(t, kGoal, d); },
                                  [](const Transform& t) { return t.localPosition() == kGoal; }},
                      LandingCase{"Scale", 0.05f,
                                  [](Transform& t, float d) { return DOScale(t, 3.3f, d).SetEase(Ease::Linear); },
                                  [](const Transform& t) { return t.localScale() == Vec3(3.3f); }},
                      LandingCase{"Rotate", 1.0f, [](Transform& t, float d) { return DORotateQuaternion(t, kTurn, d); },
                                  [](const Transform& t) { return t.rotation() == glm::normalize(kTurn); }},
                      LandingCase{"LocalRotate", 0.7f,
                                  [](Transform& t, float d) {
                                    return DOLocalRotate(t, {7, 0, 0}, d);
                                  },
                                  [](const Transform& t) {
                                    return t.localRotation() == glm::normalize(EulerToQuat({7, 0, 0}));
                                  }},
                      LandingCase{"ZeroDuration", 0.0f, [](Transform& t, float d) { return DOLocalMove(t, kGoal, d); },
                                  [](const Transform& t) { return t.localPosition() == kGoal; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tweens, DefaultEaseIsQuadraticOut) {
  DOLocalMove(t(), {1, 0, 0}, 0.5f);
  app.Run(15);  // half the time: 1 − (1 − 0.5)² = 0.75 of the way
  EXPECT_NEAR(t().localPosition().x, 0.75f, 1e-5f);
}

TEST_F(Tweens, KillingATransformsTweensLeavesItWhereItWasWithoutCallbacks) {
  int completions = 0;
  DOLocalMove(t(), {10, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
  DOScale(t(), 5.0f, 1.0f).OnComplete([&] { ++completions; });
  GameObject* other = CreateObject("other");
  Tween untouched = DOLocalMove(other->transform(), {1, 0, 0}, 0.5f);
  app.Run(12);
  const Vec3 position = t().localPosition();
  const Vec3 scale = t().localScale();
  ASSERT_GT(position.x, 0);
  // Kill by transform returns how many tweens it stopped, here the move and the scale.
  EXPECT_EQ(Tween::Kill(t()), 2);
  app.Run(60);
  EXPECT_EQ(t().localPosition(), position);
  EXPECT_EQ(t().localScale(), scale);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(other->transform().localPosition(), Vec3(1, 0, 0));  // another transform's tween is not killed
  // Its 30 frames fit well within the 72 that have run, so the handle reports a finished tween as
  // inactive.
  EXPECT_FALSE(untouched.IsActive());
}

TEST_F(Tweens, KillWithCompleteJumpsToTheEndAndCallsBackOnce) {
  int completions = 0;
  Tween tw = DOLocalMove(t(), {10, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
  app.Step();
  tw.Kill(true);
  // The second call finds the tween already ended and must not run the callback again.
  tw.Kill(true);
  EXPECT_EQ(t().localPosition(), Vec3(10, 0, 0));
  EXPECT_EQ(completions, 1);
}

// From yaw 170 to yaw −170 the short way crosses 180, never 0.
TEST_F(Tweens, RotationTakesTheShortestWay) {
  t().SetEulerAngles({0, 170, 0});
  DORotate(t(), {0, -170, 0}, 1.0f).SetEase(Ease::Linear);
  float furthest = 0;  // largest angle from yaw 180 seen on the way
  for (int i = 0; i < 60; ++i) {
    app.Step();
    Vec3 f = t().forward();
    float yaw = std::atan2(f.x, f.z) * kRad2Deg;
    // The short way covers 170 to 190, at most 10 from 180; the long way would pass yaw 0 and give
    // 180. DeltaAngle is needed because atan2 jumps from 180 to −180 on the way.
    furthest = std::max(furthest, std::abs(DeltaAngle(yaw, 180)));
  }
  EXPECT_LE(furthest, 10.0f + 1e-3f);
  app.Run(0);
  Vec3 f = t().forward();
  EXPECT_NEAR(std::atan2(f.x, f.z) * kRad2Deg, -170, 1e-3f);
}

// The blade's overshoot: a tween started in a completion callback starts from where the first one
// landed, advances from the next frame and lands on its own target.
TEST_F(Tweens, ATweenChainedInTheCallbackStartsWhereTheFirstLanded) {
  t().SetLocalScale(Vec3(3));
  int stage = 0;
  DOScale(t(), 3.33f, 0.05f).SetEase(Ease::Linear).OnComplete([&] {
    stage = 1;
    EXPECT_EQ(t().localScale(), Vec3(3.33f));
    // Started while the first tween is completing, on the same transform, so ending the first must
    // not take this one with it.
    DOScale(t(), 3.3f, 0.05f).SetEase(Ease::Linear).OnComplete([&] { stage = 2; });
  });
  app.Run(3);
  EXPECT_EQ(stage, 1);
  EXPECT_EQ(t().localScale(), Vec3(3.33f));  // the new tween has not stepped in its creation frame
  // One frame of three: about 3.32, a third of the way from 3.33 to 3.3.
  app.Step();
  EXPECT_LT(t().localScale().x, 3.33f);
  EXPECT_GT(t().localScale().x, 3.3f);
  app.Run(2);
  EXPECT_EQ(stage, 2);
  EXPECT_EQ(t().localScale(), Vec3(3.3f));
}

TEST_F(Tweens, ATweenOfADestroyedObjectDiesSilently) {
  int completions = 0;
  DOLocalMove(t(), {1, 0, 0}, 0.2f).OnComplete([&] { ++completions; });
  app.Step();
  Destroy(object);
  // Longer than the 12 frames the tween would have needed, so a surviving one would have called
  // back by now.
  app.Run(30);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(Tweens, DelayLoopsAndUnscaledTime) {
  // A delay holds the start value, then the tween runs its whole duration.
  DOLocalMove(t(), {1, 0, 0}, 0.5f).SetDelay(0.25f);
  // The delay is 15 frames and the tween 30, so it lands on frame 45: frame 14 is still waiting,
  // frame 44 is one short.
  app.Run(14);
  EXPECT_EQ(t().localPosition().x, 0);
  app.Run(30);
  EXPECT_LT(t().localPosition().x, 1);
  app.Run(1);
  EXPECT_EQ(t().localPosition().x, 1);

  // Two yoyo cycles go out and come back, completing once, on the start value.
  GameObject* pulse = CreateObject("pulse");
  int completions = 0;
  // Each cycle takes 15 frames, so the peak of 2 is at frame 15 and the return to 1 at frame 30.
  // The callback belongs to the whole tween, not to a cycle.
  DOScale(pulse->transform(), 2.0f, 0.25f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
    ++completions;
  });
  app.Run(15);
  EXPECT_NEAR(pulse->transform().localScale().x, 2, 1e-5f);
  app.Run(15);
  EXPECT_EQ(pulse->transform().localScale().x, 1);
  EXPECT_EQ(completions, 1);

  // With the game paused, only an unscaled tween moves.
  GameObject* ui = CreateObject("ui");
  GameObject* world = CreateObject("world");
  DOLocalMove(ui->transform(), {1, 0, 0}, 0.5f).SetUnscaled();
  DOLocalMove(world->transform(), {1, 0, 0}, 0.5f);
  // Scaled time stands still from here, yet frames still count kDt for the unscaled tween, which
  // lands after 30. The scale is set by a static call, not on this app, and is put back
  // afterwards.
  Time::SetTimeScale(0);
  app.Run(30);
  Time::SetTimeScale(1);
  EXPECT_EQ(ui->transform().localPosition().x, 1);
  EXPECT_EQ(world->transform().localPosition().x, 0);
}

// Reads the transform at both ends of the frame's tween phase.
class PhaseProbe : public Component {
 public:
  std::vector<float> inUpdate, inLateUpdate;
  void Update() override { inUpdate.push_back(transform().localPosition().x); }
  void LateUpdate() override { inLateUpdate.push_back(transform().localPosition().x); }
};

TEST_F(Tweens, TweensWriteAfterUpdateAndBeforeLateUpdate) {
  auto* probe = object->AddComponent<PhaseProbe>();
  // Two linear frames give 0.5 and then 1. Started between frames, the tween already moves in the
  // first one, unlike one started in a completion callback.
  DOLocalMove(t(), {1, 0, 0}, 2 * kDt).SetEase(Ease::Linear);
  app.Run(2);
  ASSERT_EQ(probe->inUpdate.size(), 2u);
  EXPECT_EQ(probe->inUpdate[0], 0);
  EXPECT_NEAR(probe->inLateUpdate[0], 0.5f, 1e-5f);
  EXPECT_NEAR(probe->inUpdate[1], 0.5f, 1e-5f);  // the previous frame's tween value
  EXPECT_EQ(probe->inLateUpdate[1], 1);
}

TEST(Eases, EveryEaseStartsAtZeroAndEndsAtOne) {
  // Walks the enum by number, so an ease is covered only while its value lies between 0 and
  // InOutElastic; one added after that needs a new bound.
  for (int e = 0; e <= static_cast<int>(Ease::InOutElastic); ++e) {
    EXPECT_EQ(EvaluateEase(static_cast<Ease>(e), 0), 0) << e;
    EXPECT_NEAR(EvaluateEase(static_cast<Ease>(e), 1), 1, 1e-6f) << e;
  }
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::Linear, 0.3f), 0.3f);
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_GT(EvaluateEase(Ease::OutBack, 0.7f), 1);  // overshoots
}

}  // namespace
