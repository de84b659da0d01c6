/*
 * Checks sampled paths directly from control points, with no scene or objects. Two helpers supply
 * a winding open curve and evenly spaced circle points, and the tests compare spacing, length,
 * position, direction and rotation with values known from geometry. Distances past the ends go
 * through the end-of-path mapping before a point is looked up. The remaining tests cover
 * degenerate input: vertical stretches, too few or repeated points, huge coordinates and infinite
 * ones.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/path/vertex_path.h"

using namespace engine;

namespace {

std::vector<Vec3> SCurve() { return {{0, 0, 0}, {3, 0, 8}, {-4, 1, 16}, {2, 2, 25}, {0, 0, 31}}; }

// Starts at (0, 0, radius) and turns towards +X. The first point is not repeated at the end, so
// the path must be built as closed to join up.
std::vector<Vec3> Circle(int n, float radius) {
  std::vector<Vec3> p;
  for (int i = 0; i < n; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    p.push_back({radius * std::sin(a), 0, radius * std::cos(a)});
  }
  return p;
}

TEST(VertexPath, SamplesAreEvenlySpacedAlongACurve) {
  VertexPath path(SCurve(), false, 0.5f);
  ASSERT_GT(path.sampleCount(), 60);
  // An open path with n samples has n − 1 gaps between them.
  EXPECT_NEAR(path.spacing() * static_cast<float>(path.sampleCount() - 1), path.length(), 1e-3f);
  // The requested spacing is adjusted so that whole gaps fill the length. Rounding is off by at
  // most half a gap, shared among all gaps, so about 75 samples allow a deviation of roughly
  // 0.0067.
  EXPECT_LE(std::abs(path.spacing() - 0.5f), 0.5f / static_cast<float>(path.sampleCount()));
  for (int i = 0; i + 1 < path.sampleCount(); ++i) {
    float gap = glm::length(path.points()[i + 1] - path.points()[i]);
    // A chord is a little shorter than its arc, never by more than a few percent at this spacing.
    EXPECT_NEAR(gap, path.spacing(), 0.02f * path.spacing()) << "between samples " << i << " and " << i + 1;
  }
}

TEST(VertexPath, PassesThroughEveryControlPoint) {
  for (const Vec3& p : SCurve()) {
    VertexPath path(SCurve(), false, 0.05f);
    float d = path.ClosestDistance(p);
    // Stop keeps the last control point, whose distance is the full length, at the end; a looping
    // query could wrap it to the start.
    EXPECT_LT(glm::length(path.PointAtDistance(d, EndOfPathInstruction::Stop) - p), 0.01f);
  }
}

TEST(VertexPath, KnownLengthsGiveTheRightPoints) {
  VertexPath line({{0, 0, 0}, {0, 0, 10}}, false, 0.1f);
  EXPECT_NEAR(line.length(), 10, 1e-4f);
  Vec3 p = line.PointAtDistance(3.5f);
  EXPECT_NEAR(p.z, 3.5f, 1e-4f);
  EXPECT_NEAR(glm::length(Vec3(p.x, p.y, 0)), 0, 1e-5f);

  // A closed spline through 16 points of a circle is the circle to well under a percent.
  VertexPath circle(Circle(16, 10), true, 0.1f);
  EXPECT_TRUE(circle.closed());
  EXPECT_NEAR(circle.length(), 2 * kPi * 10, 0.005f * 2 * kPi * 10);
  // A closed path stores its starting point again as the last sample.
  EXPECT_EQ(circle.points().front(), circle.points().back());
  // A quarter of the way round is an angle of 90°, where the helper's circle passes through (10,
  // 0, 0).
  Vec3 quarter = circle.PointAtDistance(circle.length() / 4);
  EXPECT_NEAR(quarter.x, 10, 0.05f);
  EXPECT_NEAR(quarter.z, 0, 0.05f);
}

TEST(VertexPath, AClosedPathIsSeamlessWhereItJoins) {
  VertexPath loop(Circle(7, 5), true);
  const float l = loop.length();
  EXPECT_LT(glm::length(loop.PointAtDistance(l - 1e-3f) - loop.PointAtDistance(0)), 2e-3f);
  // Nearly parallel directions on both sides of the join show that the curve has no kink there.
  EXPECT_GT(glm::dot(loop.DirectionAtDistance(l - 1e-3f), loop.DirectionAtDistance(1e-3f)), 0.999f);
  EXPECT_LT(glm::length(loop.PointAtDistance(l + 2) - loop.PointAtDistance(2)), 1e-3f);
}

struct EndCase {
  EndOfPathInstruction end;
  float distance;
  float expected;  // distance along the 10-unit line
};

class EndOfPath : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndOfPath, MapsDistancesPastTheEnds) {
  const EndCase& c = GetParam();
  VertexPath line({{0, 0, 0}, {0, 0, 10}}, false);
  EXPECT_NEAR(line.MapDistance(c.distance, c.end), c.expected, 1e-4f);
  EXPECT_NEAR(line.PointAtDistance(c.distance, c.end).z, c.expected, 1e-3f);
}

// Loop adds or removes whole lengths: −3 + 10 = 7 and 27.5 − 20 = 7.5. Reverse repeats every 20
// units, out and back, so 23 becomes 3, 12 becomes 20 − 12 = 8, and −3 mirrors to 3. Stop clamps
// to 0 … 10.
INSTANTIATE_TEST_SUITE_P(
    Modes, EndOfPath,
    ::testing::Values(EndCase{EndOfPathInstruction::Loop, 12, 2}, EndCase{EndOfPathInstruction::Loop, -3, 7},
                      EndCase{EndOfPathInstruction::Loop, 27.5f, 7.5f}, EndCase{EndOfPathInstruction::Reverse, 12, 8},
                      EndCase{EndOfPathInstruction::Reverse, 23, 3}, EndCase{EndOfPathInstruction::Reverse, -3, 3},
                      EndCase{EndOfPathInstruction::Stop, 12, 10}, EndCase{EndOfPathInstruction::Stop, -3, 0},
                      EndCase{EndOfPathInstruction::Stop, 4, 4}));

TEST(VertexPath, RotationLooksAlongTheTangentWithItsNormalUp) {
  VertexPath path(SCurve(), false, 0.1f);
  const float h = 0.05f;
  // Staying 1 unit away from both ends keeps d − h and d + h on the path, so neither sample of the
  // tangent estimate is remapped.
  for (float d = 1; d < path.length() - 1; d += 2.3f) {
    Vec3 tangent = glm::normalize(path.PointAtDistance(d + h) - path.PointAtDistance(d - h));
    Quat r = path.RotationAtDistance(d);
    Vec3 forward = r * Vec3(0, 0, 1), up = r * Vec3(0, 1, 0);
    EXPECT_GT(glm::dot(forward, tangent), 0.9995f) << "at " << d;
    EXPECT_NEAR(glm::dot(forward, path.DirectionAtDistance(d)), 1, 1e-5f);
    EXPECT_NEAR(glm::dot(up, forward), 0, 1e-4f);
    EXPECT_GT(up.y, 0.9f);  // a road on this gentle slope stays level across
    EXPECT_NEAR((r * Vec3(1, 0, 0)).y, 0, 1e-4f);
  }
}

// The tangent here is parallel to world up, so a sideways axis taken from their cross product
// would be zero and normalising it would give NaN.
TEST(VertexPath, AVerticalStretchKeepsAUsableFrame) {
  VertexPath tower({{0, 0, 0}, {0, 10, 0}}, false);
  Quat r = tower.RotationAtDistance(5);
  EXPECT_NEAR(glm::dot(r * Vec3(0, 0, 1), Vec3(0, 1, 0)), 1, 1e-4f);
  EXPECT_FALSE(std::isnan((r * Vec3(0, 1, 0)).x));
}

TEST(VertexPath, FewerThanTwoPointsIsAPathOfLengthZero) {
  VertexPath none({}, false);
  EXPECT_EQ(none.length(), 0);
  EXPECT_EQ(none.PointAtDistance(5), Vec3(0));
  VertexPath one({{1, 2, 3}}, true);
  // With a length of zero there is no period to reflect within, so any distance must give the
  // single point.
  EXPECT_EQ(one.PointAtDistance(-7, EndOfPathInstruction::Reverse), Vec3(1, 2, 3));
  EXPECT_EQ(one.DirectionAtDistance(2), Vec3(0, 0, 1));
  EXPECT_EQ(one.ClosestDistance({4, 4, 4}), 0);
  // Repeated points collapse: two equal points are one point.
  VertexPath same({{1, 1, 1}, {1, 1, 1}}, false);
  EXPECT_EQ(same.length(), 0);
  EXPECT_EQ(same.PointAtDistance(1), Vec3(1));
}

}  // namespace

// One control point of a level's road moved far away used to ask the sampler for gigabytes of
// samples; it now stays inside its budget, says so, and still reaches both ends.
TEST(VertexPath, AFarPointKeepsTheSamplesInsideTheirBudget) {
  engine::LogCapture log;
  // The path goes out about 1e9 units and returns, which at a spacing of 0.1 would take some 20
  // billion samples.
  engine::VertexPath far({{0, 0, 0}, {0, 0, 10}, {0, 0, 1e9f}, {5, 0, 20}}, false, 0.1f);
  EXPECT_LE(static_cast<size_t>(far.sampleCount()), engine::VertexPath::kMaxSamples);
  EXPECT_GT(far.length(), 1e9f);
  EXPECT_EQ(far.points().front(), engine::Vec3(0, 0, 0));
  // Floats near 1e9 are 64 apart, so an end reached by adding up steps of that size could miss by
  // far more than this tolerance.
  EXPECT_NEAR(glm::length(far.points().back() - engine::Vec3(5, 0, 20)), 0, 1e-2f);
  EXPECT_TRUE(log.Contains("more than 1048575 samples"));

  engine::LogCapture nan;
  engine::VertexPath broken({{0, 0, 0}, {0, INFINITY, 1}, {0, 0, 2}}, false, 0.1f);
  // An infinite coordinate leaves a one-sample path, so no sample count is ever derived from an
  // infinite length.
  EXPECT_EQ(broken.sampleCount(), 1);
  EXPECT_TRUE(nan.Contains("not a finite number"));
}
