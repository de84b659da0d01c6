/*
 * Checks how UIAnimation turns curve values into scale, position, rotation or alpha, and when its
 * plays start and stop. The blending functions are tested on their own first. After that, elements
 * are set up while inactive and started by activation, by a delayed show or by the backward play.
 * A play started by activation or by the backward call makes its first step inside that call, so
 * expected values run one frame ahead of the frames stepped. The scheduler's routine count shows
 * whether a play is still running, even when it no longer changes anything.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/ui/image.h"
#include "game/interface/ui_animation.h"

using engine::AnimationCurve;
using engine::AnimationCurvePtr;
using engine::Keyframe;
using engine::Vec3;
using game::AnimationMoveType;
using game::AnimationType;
using game::UIAnimation;

namespace {

// The app under test is created with this frame time, so the frame counts in these tests follow
// from it: 0.5 s is 30 frames.
constexpr float kDt = 1.0f / 60.0f;

AnimationCurvePtr LinearCurve(float t0, float v0, float t1, float v1) {
  return std::make_shared<AnimationCurve>(AnimationCurve::Linear(t0, v0, t1, v1));
}
// Takes both times first and then the value, unlike LinearCurve, which alternates time and value.
AnimationCurvePtr Flat(float t0, float t1, float value) {
  return std::make_shared<AnimationCurve>(AnimationCurve::Constant(t0, t1, value));
}

void ExpectVec(const Vec3& got, const Vec3& want, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

class UiAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::UIAnimation::Describe();
    app.NewScene("UiAnimation");
    app.Step();  // a frame has passed, so activations mid-test see a real frame time
  }

  // An inactive element carrying a UIAnimation set up by `setup`, then activated when asked.
  UIAnimation* Make(AnimationCurvePtr curve, AnimationType type, Vec3 initial, Vec3 target,
                    AnimationMoveType move = AnimationMoveType::Clamp, bool enable = true) {
    engine::GameObject* o = engine::CreateObject("element");
    // Activation starts a play when `enable` is set, so the element must be inactive until its
    // fields are filled in.
    o->SetActive(false);
    // Four distinct channel values let a test notice a write to alpha or to the colour that it did
    // not expect.
    o->AddComponent<engine::Image>()->color = engine::Color(0.2f, 0.4f, 0.6f, 0.5f);
    auto* a = o->AddComponent<UIAnimation>();
    a->animationCurveShow = std::move(curve);
    a->animationType = type;
    a->initialV3 = initial;
    a->targetV3 = target;
    a->animationMoveType = move;
    a->enable = enable;
    return a;
  }

  engine::App app{engine::AppConfig{.fixedFrameTime = kDt}};
};

// From 0 upwards the blend is initial + (target - initial) * a without a limit. Below 0 it is the
// negated blend at |a|, with |a| held to 1: from 1 to 2, a = -0.5 blends to 1.5 and returns -1.5,
// while a = -3 returns -2. This makes the result jump at 0 unless the initial value is 0.
TEST(UiBlend, FactorsInsideOutsideAndBelowTheRange) {
  struct Case {
    Vec3 initial, target;
    float a;
    Vec3 want;
  };
  const Case cases[] = {
      {Vec3(0), Vec3(1), 0.5f, Vec3(0.5f)},
      {Vec3(0), Vec3(1), 1.2f, Vec3(1.2f)},     // overshoot goes on in a straight line
      {Vec3(0), Vec3(2), 3.0f, Vec3(6.0f)},     // with no upper bound
      {Vec3(1), Vec3(2), -0.5f, Vec3(-1.5f)},   // negated interpolation at |a|
      {Vec3(1), Vec3(2), -3.0f, Vec3(-2.0f)},   // bounded at −target
      {Vec3(0), Vec3(4), -0.25f, Vec3(-1.0f)},  // a true continuation only from zero
      {Vec3(10, 0, 0), Vec3(20, 0, 0), 0, Vec3(10, 0, 0)},
      {Vec3(1), Vec3(3), std::nanf(""), Vec3(1)},  // a broken curve reads as the initial value
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "a=" << c.a);
    ExpectVec(game::UiBlend(c.initial, c.target, c.a), c.want);
  }
}

// Alpha stays between its two ends: a factor of 1.2 gives the target 0.8, and -0.5 gives the
// initial 0.2 instead of a negated value.
TEST(UiBlend, AlphaClampsTheFactor) {
  struct Case {
    float a, want;
  };
  for (Case c : {Case{1.2f, 0.8f}, Case{-0.5f, 0.2f}, Case{0.5f, 0.5f}, Case{0, 0.2f}}) {
    SCOPED_TRACE(c.a);
    EXPECT_FLOAT_EQ(game::UiBlendAlpha(0.2f, 0.8f, c.a), c.want);
  }
}

TEST_F(UiAnimationTest, AClampPlayWritesOncePerFrameFromOneFrameInAndEndsOnTheLastKey) {
  // 0.5 s at 60 frames per second: 30 writes, the first at one frame's time.
  UIAnimation* a = Make(LinearCurve(0, 0, 0.5f, 1), AnimationType::LocalScale, Vec3(0), Vec3(2));
  a->gameObject().SetActive(true);
  ExpectVec(a->transform().localScale(), Vec3(2 * kDt / 0.5f));  // the first step ran inside activation
  std::vector<float> written{a->transform().localScale().x};
  // Forty frames outlast the 30 of the play. Only changed values are collected, so the idle frames
  // at the end add nothing to the count.
  for (int i = 0; i < 40; ++i) {
    app.Step();
    float x = a->transform().localScale().x;
    if (x != written.back()) written.push_back(x);
  }
  EXPECT_NEAR(static_cast<float>(written.size()), 30.0f, 1.0f);
  EXPECT_FLOAT_EQ(written.back(), 2.0f);
  EXPECT_EQ(app.scheduler().RoutineCount(), 0u);
  EXPECT_TRUE(a->gameObject().activeSelf());
}

TEST_F(UiAnimationTest, OvershootAndNegativeFactorsByType) {
  struct Case {
    const char* what;
    float value;
    AnimationType type;
    Vec3 initial, target;
    Vec3 wantScale, wantPosition;
    float wantAlpha;
  };
  // The curves are flat, so the factor is the same at each step. Position mode adds the initial
  // value to the blend: factor 0 blends to 10, and 10 + 10 gives 20. Local position does not add
  // it, so halfway between 10 and 30 is 20.
  const Case cases[] = {
      {"overshoot scale", 1.2f, AnimationType::LocalScale, Vec3(0), Vec3(1), Vec3(1.2f), Vec3(0), 0.5f},
      {"overshoot alpha", 1.2f, AnimationType::Alpha, Vec3(0), Vec3(1), Vec3(1), Vec3(0), 0.9f},
      {"negative scale", -0.5f, AnimationType::LocalScale, Vec3(1), Vec3(2), Vec3(-1.5f), Vec3(0), 0.5f},
      {"position adds I", 0, AnimationType::Position, Vec3(10, 0, 0), Vec3(20, 0, 0), Vec3(1), Vec3(20, 0, 0), 0.5f},
      {"local position", 0.5f, AnimationType::LocalPositon, Vec3(0, 10, 0), Vec3(0, 30, 0), Vec3(1), Vec3(0, 20, 0),
       0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UIAnimation* a = Make(Flat(0, 0.1f, c.value), c.type, c.initial, c.target);
    // Set for all types, so a mode that wrongly touched alpha would move it away from 0.5.
    a->initialAlpha = 0.1f;
    a->targetAlpha = 0.9f;
    a->gameObject().SetActive(true);
    // Ten frames are 0.17 s, more than the curve's 0.1 s, so the play has written its last value.
    app.Run(10);
    ExpectVec(a->transform().localScale(), c.wantScale);
    ExpectVec(a->transform().position(), c.wantPosition);
    auto* tint = a->GetComponent<engine::Image>();
    EXPECT_FLOAT_EQ(tint->color.a, c.wantAlpha);
    EXPECT_FLOAT_EQ(tint->color.r, 0.2f);  // alpha mode keeps the colour
    engine::Destroy(&a->gameObject());
    app.Step();
  }
}

TEST_F(UiAnimationTest, RotationIsWrittenAsWorldEulerAngles) {
  engine::GameObject* parent = engine::CreateObject("turned");
  parent->transform().SetEulerAngles(Vec3(0, 0, 30));
  UIAnimation* a = Make(Flat(0, 0.1f, 1), AnimationType::LocalRotation, Vec3(0), Vec3(0, 0, 45));
  // Despite the type's name the angle is set in world space: 45 degrees under a parent turned by
  // 30 leaves 15 locally.
  a->transform().SetParent(&parent->transform(), false);
  a->gameObject().SetActive(true);
  app.Run(10);
  EXPECT_NEAR(a->transform().eulerAngles().z, 45.0f, 1e-3f);
  EXPECT_NEAR(a->transform().localEulerAngles().z, 15.0f, 1e-3f);
}

TEST_F(UiAnimationTest, PingPongAndLoopKeepPlayingPastTheLastKey) {
  struct Case {
    AnimationMoveType move;
    float at125;  // the factor 1.25 s in
  };
  for (Case c : {Case{AnimationMoveType::PingPong, 0.75f}, Case{AnimationMoveType::Loop, 0.25f}}) {
    SCOPED_TRACE(static_cast<int>(c.move));
    AnimationCurvePtr curve = LinearCurve(0, 0, 1, 1);
    UIAnimation* a = Make(curve, AnimationType::LocalScale, Vec3(0), Vec3(1), c.move);
    a->gameObject().SetActive(true);
    EXPECT_EQ(curve->postWrapMode,
              c.move == AnimationMoveType::Loop ? engine::WrapMode::Loop : engine::WrapMode::PingPong);
    // Activation supplied the first of the 75 steps. At 1.25 s ping-pong is on its way back, 2 -
    // 1.25 = 0.75, while loop has started again at 0.25.
    app.Run(74);  // clock = 75 frames = 1.25 s
    EXPECT_NEAR(a->transform().localScale().x, c.at125, 1e-3f);
    app.Run(600);
    EXPECT_EQ(app.scheduler().RoutineCount(), 1u) << "still playing 11 s in";
    engine::Destroy(&a->gameObject());
    app.Step();
  }
}

TEST(UiAnimationLong, AnEndlessPlayEndsAfter999Seconds) {
  game::UIAnimation::Describe();
  // Long frames keep the run to about 4000 steps. A quarter second is also exact in binary, so the
  // clock meets 999 s without rounding, after 999 / 0.25 = 3996 steps.
  engine::App app{engine::AppConfig{.fixedFrameTime = 0.25f}};
  app.NewScene("Long");
  app.Step();
  engine::GameObject* o = engine::CreateObject("element");
  o->SetActive(false);
  auto* a = o->AddComponent<UIAnimation>();
  a->animationCurveShow = LinearCurve(0, 0, 1, 1);
  a->animationMoveType = AnimationMoveType::Loop;
  a->animationType = AnimationType::LocalScale;
  a->targetV3 = Vec3(1);
  // The first step (inside the activation) reaches 0.25 s; frame 3995 brings the clock to 999 s,
  // frame 3996 finds it there and waits one more frame, frame 3997 ends the play.
  o->SetActive(true);
  app.Run(3996);
  EXPECT_EQ(app.scheduler().RoutineCount(), 1u);
  app.Run(1);
  EXPECT_EQ(app.scheduler().RoutineCount(), 0u);
}

TEST_F(UiAnimationTest, TheMoveTypeIsSetOnTheSharedCurveAtActivation) {
  // The wrap mode belongs to the curve and not to the element, so the element activated last
  // decides it for both.
  AnimationCurvePtr shared = LinearCurve(0, 0, 1, 1);
  UIAnimation* clamp = Make(shared, AnimationType::LocalScale, Vec3(0), Vec3(1), AnimationMoveType::Clamp);
  UIAnimation* loop = Make(shared, AnimationType::LocalScale, Vec3(0), Vec3(1), AnimationMoveType::Loop);
  clamp->gameObject().SetActive(true);
  EXPECT_EQ(shared->postWrapMode, engine::WrapMode::Clamp);
  loop->gameObject().SetActive(true);
  EXPECT_EQ(shared->postWrapMode, engine::WrapMode::Loop);
  // The clamp element's play still ends one frame after its last key.
  app.Run(62);
  // The one routine left is the looping element's.
  EXPECT_EQ(app.scheduler().RoutineCount(), 1u);
}

TEST_F(UiAnimationTest, TheBackwardPlayRunsDownToZeroAndHides) {
  UIAnimation* a =
      Make(LinearCurve(0, 0, 0.5f, 1), AnimationType::LocalScale, Vec3(0), Vec3(1), AnimationMoveType::Clamp,
           /*enable=*/false);
  a->gameObject().SetActive(true);
  // Starts at the curve's last key and runs the clock down. One frame below 0.5 s the factor is 1
  // - (1 / 60) / 0.5 = 0.967.
  a->InvertedUIAnimation();
  EXPECT_NEAR(a->transform().localScale().x, 1.0f - kDt / 0.5f, 1e-4f);  // first step inside the call
  float previous = a->transform().localScale().x;
  int frames = 0;
  // The limit ends the loop if the element is never hidden; the frame count below then fails.
  while (a->gameObject().activeSelf() && frames < 100) {
    app.Step();
    ++frames;
    // The frame that hides the element is left out, as it need not bring a smaller value.
    if (a->gameObject().activeSelf()) {
      EXPECT_LT(a->transform().localScale().x, previous);
      previous = a->transform().localScale().x;
    }
  }
  EXPECT_NEAR(frames, 30, 1);
  EXPECT_NEAR(a->transform().localScale().x, 0.0f, 1e-3f);
  EXPECT_FALSE(a->gameObject().activeSelf());
}

TEST_F(UiAnimationTest, TheBackwardPlayRefusesShortCurvesAndEndlessModesWithItsLogLines) {
  struct Case {
    const char* line;
    AnimationCurvePtr curve;
    AnimationMoveType move;
  };
  // One key is refused whatever its time. A curve with two keys that ends at time 0 is not
  // refused, as the next test shows.
  auto single = std::make_shared<AnimationCurve>(std::vector<Keyframe>{{0.5f, 1, 0, 0}});
  const Case cases[] = {
      {"时间过短", single, AnimationMoveType::Clamp},
      {"时间过短", nullptr, AnimationMoveType::Clamp},
      {"AnimationType类型不对", LinearCurve(0, 0, 1, 1), AnimationMoveType::PingPong},
      {"AnimationType类型不对", LinearCurve(0, 0, 1, 1), AnimationMoveType::Loop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    UIAnimation* a = Make(c.curve, AnimationType::LocalScale, Vec3(0), Vec3(1), c.move, /*enable=*/false);
    a->gameObject().SetActive(true);
    // No play between 0 and 1 would write 7, so finding it later shows that the refused call left
    // the scale alone.
    a->transform().SetLocalScale(Vec3(7));
    engine::LogCapture log;
    a->InvertedUIAnimation();
    // Longer than the one-second curves, so a play that had started after all would have run to
    // its end.
    app.Run(90);
    EXPECT_EQ(log.Count(c.line), 1);
    EXPECT_TRUE(a->gameObject().activeSelf());
    ExpectVec(a->transform().localScale(), Vec3(7));
    engine::Destroy(&a->gameObject());
    app.Step();
  }
}

TEST_F(UiAnimationTest, ACurveEndingAtTimeZeroWritesNothing) {
  // The curve holds 5 from -1 to 0, so even a single write would show as a scale of 5 instead of
  // 1.
  UIAnimation* a = Make(Flat(-1, 0, 5), AnimationType::LocalScale, Vec3(0), Vec3(1));
  a->gameObject().SetActive(true);
  ExpectVec(a->transform().localScale(), Vec3(1));
  EXPECT_EQ(app.scheduler().RoutineCount(), 1u);  // waits one frame
  app.Step();
  EXPECT_EQ(app.scheduler().RoutineCount(), 0u);
  ExpectVec(a->transform().localScale(), Vec3(1));

  a->InvertedUIAnimation();  // hides on its first step, without writing
  EXPECT_FALSE(a->gameObject().activeSelf());
  ExpectVec(a->transform().localScale(), Vec3(1));
}

TEST_F(UiAnimationTest, ADelayedShowNeedsTheActiveFlagWhenAskedAndWhenDue) {
  UIAnimation* a = Make(LinearCurve(0, 0, 0.5f, 1), AnimationType::LocalScale, Vec3(0), Vec3(1),
                        AnimationMoveType::Clamp, /*enable=*/false);
  // A marker outside the curve's range: as long as the scale is 3, no play has written.
  a->transform().SetLocalScale(Vec3(3));

  // Asked while inactive: forgotten, also once the element is shown.
  a->ShowAnimation(0.2f);
  a->gameObject().SetActive(true);
  app.Run(60);
  ExpectVec(a->transform().localScale(), Vec3(3));

  // Asked while active, hidden before it is due: no play when it comes due.
  a->ShowAnimation(0.2f);
  app.Run(6);
  a->gameObject().SetActive(false);
  // Together with the 6 frames before it this makes 0.3 s, so the show came due at 0.2 s while the
  // element was hidden.
  app.Run(12);
  a->gameObject().SetActive(true);
  app.Run(60);
  ExpectVec(a->transform().localScale(), Vec3(3));

  // Asked while active and left alone: plays from 0.2 s on.
  a->ShowAnimation(0.2f);
  // The delay of 0.2 s is 12 frames: nothing is written through the 11th, and the 12th makes the
  // play's first step.
  app.Run(11);
  ExpectVec(a->transform().localScale(), Vec3(3));
  app.Run(1);
  EXPECT_NEAR(a->transform().localScale().x, kDt / 0.5f, 1e-4f);
}

TEST_F(UiAnimationTest, SetAnimationCurveSchedulesWithoutLookingAtTheActiveFlag) {
  // The long form replaces the curve, type and both ends, so these starting values must leave no
  // trace in the result.
  UIAnimation* a = Make(nullptr, AnimationType::Position, Vec3(0), Vec3(0), AnimationMoveType::Clamp, /*enable=*/false);
  a->gameObject().SetActive(true);
  a->SetAnimationCurve(LinearCurve(0, 0, 0.5f, 1), AnimationType::LocalScale, Vec3(0), Vec3(4), true, 0.1f);
  EXPECT_EQ(a->animationType, AnimationType::LocalScale);
  // The pending call is looked up by its method name, so the string has to keep this exact
  // spelling.
  EXPECT_TRUE(a->IsInvoking("ShowUIAnimaition"));
  // The delay of 0.1 s and the play of 0.5 s take 36 frames, so 60 are past the end.
  app.Run(60);
  ExpectVec(a->transform().localScale(), Vec3(4));

  // The short form goes through ShowAnimation, so an inactive element ignores it.
  a->gameObject().SetActive(false);
  a->SetAnimationCurve(LinearCurve(0, 0, 0.5f, 2), true);
  EXPECT_FALSE(a->IsInvoking("ShowUIAnimaition"));
}

TEST_F(UiAnimationTest, HideUiHidesOneFrameLater) {
  // Hiding needs no curve and does not go through a play.
  UIAnimation* a = Make(nullptr, AnimationType::LocalScale, Vec3(0), Vec3(1), AnimationMoveType::Clamp, false);
  a->gameObject().SetActive(true);
  a->HideUI();
  EXPECT_TRUE(a->gameObject().activeSelf());
  app.Step();
  EXPECT_FALSE(a->gameObject().activeSelf());
}

TEST_F(UiAnimationTest, ActivationAndAShowInTheSameFrameOverlap) {
  UIAnimation* a = Make(LinearCurve(0, 0, 1, 1), AnimationType::LocalScale, Vec3(0), Vec3(1));
  a->gameObject().SetActive(true);
  // Even without a delay the second play waits for the next frame, and it does not stop the one
  // already running. After that frame the first play has reached 2 / 60 and the second 1 / 60.
  a->ShowAnimation(0);
  app.Step();
  EXPECT_EQ(app.scheduler().RoutineCount(), 2u);
  // The later play wrote last, one frame behind the first.
  EXPECT_NEAR(a->transform().localScale().x, kDt, 1e-4f);
}

TEST_F(UiAnimationTest, EveryActivationReplaysFromTheStart) {
  UIAnimation* a = Make(LinearCurve(0, 0, 0.5f, 1), AnimationType::LocalScale, Vec3(0), Vec3(1));
  a->gameObject().SetActive(true);
  app.Run(10);
  a->gameObject().SetActive(false);
  // Deactivation ends the play where it is and does not reset the scale. The value stays until the
  // next activation starts over with its first step of 1 / 30.
  float kept = a->transform().localScale().x;
  app.Run(5);
  EXPECT_FLOAT_EQ(a->transform().localScale().x, kept);
  a->gameObject().SetActive(true);
  EXPECT_NEAR(a->transform().localScale().x, kDt / 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(a->localInitialV3.x, 0.0f);
}

}  // namespace
