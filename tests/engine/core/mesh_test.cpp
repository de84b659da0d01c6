// The built-in shapes are closed, wound the way the renderer culls (clockwise seen from outside),
// and Volume() tells inside-out meshes apart by sign: slicing code relies on both.
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

#include "engine/core/mesh.h"

namespace engine {
namespace {

struct ShapeCase {
  const char* name;
  MeshPtr (*make)();
  double volume;
  double tolerance;
};

TEST(Mesh, BuiltInShapesHaveTheirPositiveVolume) {
  const double pi = std::numbers::pi;
  const ShapeCase cases[] = {
      {"cube", [] { return primitives::Cube(); }, 1.0, 1e-9},
      {"sphere", [] { return primitives::Sphere(); }, 4.0 / 3.0 * pi * 0.125, 0.03},
      {"cylinder", [] { return primitives::Cylinder(); }, pi * 0.25 * 2.0, 0.05},
      {"capsule", [] { return primitives::Capsule(); }, pi * 0.25 * 1.0 + 4.0 / 3.0 * pi * 0.125, 0.05},
  };
  for (const ShapeCase& c : cases) {
    MeshPtr m = c.make();
    EXPECT_NEAR(m->Volume(), c.volume, c.volume * c.tolerance) << c.name;
  }
}

TEST(Mesh, ReversedWindingGivesTheNegativeVolume) {
  MeshPtr m = primitives::Cube();
  for (size_t t = 0; t + 2 < m->indices.size(); t += 3) std::swap(m->indices[t + 1], m->indices[t + 2]);
  EXPECT_NEAR(m->Volume(), -1.0, 1e-9);
}

}  // namespace
}  // namespace engine
