/*
 * Checks how an AnimationCurve turns a time into a value, first on curves built in code, then on
 * curves read from JSON assets. Evaluate is tried outside the keys under Clamp, Loop and PingPong,
 * between keys with finite and infinite tangents, and on curves with no key or just one. Holders
 * of one AnimationCurvePtr see each other's changes, while objects instantiated from a template
 * must not. In the JSON tests CurveHolder and its fields are registered before the template naming
 * them is loaded.
 */
#include <gtest/gtest.h>

#include <limits>

#include "../core/temp_assets.h"
#include "engine/anim/anim.h"
#include "engine/anim/curve.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"

using namespace engine;

namespace {

// Keys at t = 1 and t = 3 on the line v = t − 1, so a wrap that forgets the first key's offset
// gives a wrong value.
AnimationCurve Ramp(WrapMode pre, WrapMode post) {
  AnimationCurve c = AnimationCurve::Linear(1, 0, 3, 2);
  c.preWrapMode = pre;
  c.postWrapMode = post;
  return c;
}

struct WrapCase {
  WrapMode mode;
  float time;
  float expected;
};

class CurveWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(CurveWrap, MapsTimesOutsideTheKeysBackOntoThem) {
  const WrapCase& c = GetParam();
  // The mode is set on both sides, so a case's time alone decides whether the pre or the post wrap
  // is exercised.
  EXPECT_NEAR(Ramp(c.mode, c.mode).Evaluate(c.time), c.expected, 1e-5f) << "t = " << c.time;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CurveWrap,
    ::testing::Values(WrapCase{WrapMode::Clamp, -2.0f, 0.0f}, WrapCase{WrapMode::Clamp, 0.5f, 0.0f},
                      WrapCase{WrapMode::Clamp, 2.0f, 1.0f}, WrapCase{WrapMode::Clamp, 5.0f, 2.0f},
                      WrapCase{WrapMode::Loop, 3.5f, 0.5f}, WrapCase{WrapMode::Loop, 6.25f, 1.25f},
                      WrapCase{WrapMode::Loop, 0.5f, 1.5f}, WrapCase{WrapMode::Loop, -2.5f, 0.5f},
                      WrapCase{WrapMode::PingPong, 3.5f, 1.5f}, WrapCase{WrapMode::PingPong, 5.5f, 0.5f},
                      WrapCase{WrapMode::PingPong, 0.5f, 0.5f}, WrapCase{WrapMode::PingPong, -1.5f, 1.5f},
                      WrapCase{WrapMode::PingPong, -3.5f, 0.5f}));

TEST(Curve, PreAndPostWrapAreIndependent) {
  AnimationCurve c = Ramp(WrapMode::Clamp, WrapMode::Loop);
  // Looping on this side would give 1 instead (t = 0 wraps to t = 2), and clamping after the last
  // key would give 2 below, so swapped modes fail both checks.
  EXPECT_FLOAT_EQ(c.Evaluate(0), 0);
  EXPECT_NEAR(c.Evaluate(3.5f), 0.5f, 1e-5f);
}

struct TangentCase {
  float outTangent;  // of the first key
  float inTangent;   // of the second key
};

class CurveTangents : public ::testing::TestWithParam<TangentCase> {};

// The segment passes through both keys and leaves / arrives with the keys' slopes.
TEST_P(CurveTangents, SegmentHasTheKeysValuesAndSlopes) {
  const TangentCase& c = GetParam();
  // A key is written as time, value, in tangent, out tangent. The outer two tangents, here 0, lie
  // outside the segment and must not affect it.
  AnimationCurve curve({{0, 1, 0, c.outTangent}, {2, 3, c.inTangent, 0}});
  EXPECT_FLOAT_EQ(curve.Evaluate(0), 1);
  EXPECT_FLOAT_EQ(curve.Evaluate(2), 3);
  // One-sided differences stay inside the segment; the curve's bend over so short a step changes
  // the slope by far less than the 0.02 tolerance.
  const float h = 1e-3f;
  EXPECT_NEAR((curve.Evaluate(h) - curve.Evaluate(0)) / h, c.outTangent, 0.02f);
  EXPECT_NEAR((curve.Evaluate(2) - curve.Evaluate(2 - h)) / h, c.inTangent, 0.02f);
}

// {1, 1} matches the slope between the keys, (3 − 1) / 2, and gives a straight line. {-3, 5} first
// dips below the starting value, so clamping to the key values would fail.
INSTANTIATE_TEST_SUITE_P(Slopes, CurveTangents,
                         ::testing::Values(TangentCase{0, 0}, TangentCase{1, 1}, TangentCase{4, -2},
                                           TangentCase{-3, 5}));

TEST(Curve, AnInfiniteTangentIsAStep) {
  const float inf = std::numeric_limits<float>::infinity();
  AnimationCurve step({{0, 1, 0, inf}, {1, 5, 0, 0}});
  // The first value holds right up to the second key, with no blending, and the jump falls exactly
  // on that key's time.
  EXPECT_EQ(step.Evaluate(0.99f), 1);
  EXPECT_EQ(step.Evaluate(1), 5);
}

TEST(Curve, HermiteMidpointsAndKeyCount) {
  // Flat tangents: the smoothstep 3s² − 2s³.
  AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  // 3 × 0.0625 − 2 × 0.015625 = 0.15625.
  EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);
  EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
  // A steep start overshoots a straight line: 0.5 + 0.125 × 2.
  AnimationCurve fast({{0, 0, 0, 2}, {1, 1, 0, 0}});
  EXPECT_NEAR(fast.Evaluate(0.5f), 0.75f, 1e-6f);

  AnimationCurve c;
  EXPECT_EQ(c.length(), 0);
  // A curve without keys evaluates to 0 rather than failing.
  EXPECT_EQ(c.Evaluate(3), 0);
  EXPECT_EQ(c.AddKey(1, 5), 0);
  EXPECT_EQ(c.Evaluate(-10), 5);  // one key: its value everywhere
  EXPECT_EQ(c.AddKey(0, 2), 0);   // inserted in time order
  EXPECT_EQ(c.AddKey(1, 9), -1);  // a key at that time exists already
  EXPECT_EQ(c.length(), 2);
  // The refused key did not overwrite the old value, which moved to index 1 when the key at time 0
  // went in before it.
  EXPECT_EQ(c[1].value, 5);
}

TEST(Curve, AWrapModeChangeIsSeenByEveryHolder) {
  AnimationCurvePtr curve = AnimationCurve::Make({{0, 0, 1, 1}, {1, 1, 1, 1}});
  AnimationCurvePtr other = curve;  // a second component handed the same curve
  EXPECT_FLOAT_EQ(other->Evaluate(1.25f), 1);
  curve->postWrapMode = WrapMode::PingPong;
  // 0.25 past the end folds back to t = 0.75 on a line of slope 1.
  EXPECT_NEAR(other->Evaluate(1.25f), 0.75f, 1e-6f);
}

// Holds a curve both ways a component can: through a pointer that may be shared, and by value.
class CurveHolder : public Component {
 public:
  AnimationCurvePtr show;
  AnimationCurve inlineCurve;
};

TEST(CurveJson, LoadsRecordsAndShortKeysSortedAndCopiesGetTheirOwnCurve) {
  testing_support::TempDir assets;
  // Mixes the accepted spellings: a record with keys and wrap modes, a key as an array or as an
  // object with fields left out, and a bare array of keys. The keys of "show" are out of order on
  // purpose.
  assets.Write("Ui/Panel.json", R"({"name": "Panel", "components": [{"type": "CurveHolder",
      "show": {"keys": [[1, 1, 0, 0], {"time": 0, "value": 0, "outTangent": 2}], "postWrapMode": "Loop"},
      "inlineCurve": [[0, 3], [1, 4]]}]})");
  assets.Write("Curve/pop.json", R"({"keys": [[0, 0], [0.5, 1.2], [1, 1]], "preWrapMode": "PingPong"})");
  App app(AppConfig{.assetsDir = assets.path(), .fixedFrameTime = 1.0f / 60});
  InstallAnim(app);
  ComponentRegistry::Get()
      .Register<CurveHolder>("CurveHolder")
      .Field("show", &CurveHolder::show)
      .Field("inlineCurve", &CurveHolder::inlineCurve);
  app.NewScene("S");

  auto tpl = app.resources().Load<Template>("Ui/Panel");
  ASSERT_TRUE(tpl);
  auto* authored = tpl->root->GetComponent<CurveHolder>();
  ASSERT_TRUE(authored->show);
  ASSERT_EQ(authored->show->length(), 2);
  EXPECT_EQ((*authored->show)[0].time, 0);  // sorted on load
  EXPECT_EQ((*authored->show)[0].outTangent, 2);
  EXPECT_EQ(authored->show->postWrapMode, WrapMode::Loop);
  EXPECT_FLOAT_EQ(authored->inlineCurve.Evaluate(1), 4);

  GameObject* a = Instantiate(tpl);
  GameObject* b = Instantiate(tpl);
  auto* ca = a->GetComponent<CurveHolder>();
  // Changing one instance must reach neither its sibling nor the template, or later copies would
  // start from the altered curve.
  ca->show->postWrapMode = WrapMode::Clamp;
  EXPECT_EQ(b->GetComponent<CurveHolder>()->show->postWrapMode, WrapMode::Loop);
  EXPECT_EQ(authored->show->postWrapMode, WrapMode::Loop);

  // A curve can also be an asset of its own, loaded by path without a component around it.
  auto pop = app.resources().Load<AnimationCurve>("Curve/pop");
  ASSERT_TRUE(pop);
  EXPECT_EQ(pop->length(), 3);
  EXPECT_EQ(pop->preWrapMode, WrapMode::PingPong);
}

TEST(CurveJson, ABadWrapModeIsALoadErrorNamingTheField) {
  testing_support::TempDir assets;
  assets.Write("Ui/Bad.json", R"({"name": "Bad", "components": [{"type": "CurveHolder",
      "show": {"keys": [[0, 0]], "postWrapMode": "Bounce"}}]})");
  App app(AppConfig{.assetsDir = assets.path()});
  InstallAnim(app);
  ComponentRegistry::Get().Register<CurveHolder>("CurveHolder").Field("show", &CurveHolder::show);
  LogCapture log;
  // One bad field fails the whole template; the log has to give the field's path and the rejected
  // value.
  EXPECT_FALSE(app.resources().Load<Template>("Ui/Bad"));
  EXPECT_TRUE(log.Contains("show.postWrapMode")) << (log.Lines().empty() ? "" : log.Lines().back().text);
  EXPECT_TRUE(log.Contains("Bounce"));
}

}  // namespace
