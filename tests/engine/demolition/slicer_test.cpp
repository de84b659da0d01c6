/*
 * Cuts meshes with planes and judges the pieces by geometry instead of stored expected meshes: a
 * closed source must give closed pieces that share its volume sign and whose volumes add up to the
 * whole. Mesh::Volume is therefore tested first, since the later sums rest on it. A table of named
 * planes covers chosen cuts and a seeded sweep covers arbitrary ones, followed by rings, repeated
 * cuts, cap contents, misses and bad input. Many tests pass one workspace and one output to
 * several cuts in a row, so anything left over from an earlier cut would disturb the later checks.
 */
#include "engine/demolition/slicer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "mesh_checks.h"

namespace demolition_test {
namespace {

using namespace engine;

// Mesh::Volume's sign depends on the winding; the engine's own primitives come out negative
// under it, so volume checks here compare magnitudes and insist only on a shared sign.
TEST(MeshVolume, MagnitudeIsTheVolumeAndTheSignFollowsTheWinding) {
  const double cube = primitives::Cube(Vec3(1, 2, 3))->Volume();
  EXPECT_NEAR(std::fabs(cube), 6.0, 1e-5);
  const double sphere = std::fabs(primitives::Sphere(1, 48, 32)->Volume());
  // A faceted sphere with its vertices at radius 1 lies inside the true one, so its volume stays
  // below 4π/3 ≈ 4.189; the lower bound comes to about 4.063.
  EXPECT_GT(sphere, 0.97 * 4.0 / 3.0 * kPi);
  EXPECT_LT(sphere, 4.0 / 3.0 * kPi);
  EXPECT_EQ(std::signbit(primitives::Sphere(1, 48, 32)->Volume()), std::signbit(cube));
  MeshPtr flipped = primitives::Cube(Vec3(1, 2, 3));
  // Swapping two corners of each triangle reverses its winding without moving a vertex. Writing
  // the bound as t + 2 < size, not t < size - 2, keeps an empty index list from wrapping around.
  for (size_t t = 0; t + 2 < flipped->indices.size(); t += 3)
    std::swap(flipped->indices[t + 1], flipped->indices[t + 2]);
  EXPECT_NEAR(flipped->Volume(), -cube, 1e-6);
}

// One row of the table. The mesh is a factory, called in the test body, so each case builds its
// own copy; the name becomes the test's suffix and so must be unique and a valid identifier part.
struct SliceCase {
  const char* name;
  std::function<MeshPtr()> mesh;
  SlicePlane plane;
};

class SliceClosed : public ::testing::TestWithParam<SliceCase> {};

TEST_P(SliceClosed, GivesTwoClosedPiecesWhoseVolumesAddUp) {
  const SliceCase& c = GetParam();
  MeshPtr mesh = c.mesh();
  // The volume and closure checks only mean something for a closed source, so the test ends here
  // if the primitive has gaps.
  ASSERT_TRUE(IsClosed(*mesh));
  SliceWorkspace ws;
  SlicePieces out;
  ASSERT_EQ(SliceMesh(*mesh, c.plane, out, ws), SliceResult::Sliced);
  // The streamed message is evaluated only after its check has failed, so it prints the count from
  // the call on the same line.
  int open = 0;
  EXPECT_TRUE(IsClosed(out.front, &open)) << open << " open edges in front";
  EXPECT_TRUE(IsClosed(out.back, &open)) << open << " open edges in back";
  const double whole = mesh->Volume(), front = out.front.Volume(), back = out.back.Volume();
  // Same winding as the whole: every volume has its sign, and they add up.
  EXPECT_GT(front * whole, 0);
  EXPECT_GT(back * whole, 0);
  EXPECT_NEAR(front + back, whole, 1e-5 * std::fabs(whole));
  // Each piece lies on its own side of the plane.
  const Vec3 n = glm::normalize(c.plane.normal);
  // With n at unit length the dot products below are distances, so this tolerance means the same
  // for a normal of (1, 2, 3) as for (1, 0, 0). Front is the side the normal points to, and
  // vertices on the cut pass both checks.
  const float tol = 1e-4f;
  for (const Vec3& p : out.front.positions) EXPECT_GE(glm::dot(p - c.plane.point, n), -tol);
  for (const Vec3& p : out.back.positions) EXPECT_LE(glm::dot(p - c.plane.point, n), tol);
}

// Centred on the origin with side 1, so its faces lie at ±0.5; the planes below that hit a face,
// edge or vertex depend on this.
MeshPtr Cube() { return primitives::Cube(Vec3(1)); }
MeshPtr Sphere() { return primitives::Sphere(0.5f, 24, 16); }
MeshPtr Capsule() { return primitives::Capsule(0.3f, 1.5f, 12, 6); }
// Wound the other way round: pieces must follow the mesh's own convention.
MeshPtr InsideOutSphere() {
  MeshPtr m = Sphere();
  for (size_t t = 0; t + 2 < m->indices.size(); t += 3) std::swap(m->indices[t + 1], m->indices[t + 2]);
  return m;
}

// The plane x = y of CubeThroughTwoEdges contains two opposite edges of the cube, so it passes
// through existing vertices. CubeNearAFace leaves a front slab only 0.5 − 0.4999 = 0.0001 thick,
// which must still close and carry the right sign.
INSTANTIATE_TEST_SUITE_P(
    Table, SliceClosed,
    ::testing::Values(
        SliceCase{"CubeMiddle", Cube, {Vec3(0), Vec3(1, 0, 0)}},
        SliceCase{"CubeOblique", Cube, {Vec3(0.1f, 0.2f, -0.1f), Vec3(1, 2, 3)}},
        SliceCase{"CubeThroughTwoEdges", Cube, {Vec3(0), Vec3(1, -1, 0)}},  // along face diagonals
        SliceCase{"CubeThroughAVertex", Cube, {Vec3(0.5f), Vec3(1, -1, 0.5f)}},
        SliceCase{"CubeNearAFace", Cube, {Vec3(0.4999f, 0, 0), Vec3(1, 0, 0)}},
        SliceCase{"SphereEquatorThroughVertices", Sphere, {Vec3(0), Vec3(0, 1, 0)}},
        SliceCase{"SphereThroughPoles", Sphere, {Vec3(0), Vec3(1, 0, 0)}},
        SliceCase{"SphereOffCentre", Sphere, {Vec3(0.2f, 0.1f, 0), Vec3(0.3f, 1, -0.2f)}},
        SliceCase{"CapsuleAcross", Capsule, {Vec3(0, 0.3f, 0), Vec3(0.2f, 1, 0)}},
        SliceCase{"SlabAlong", [] { return primitives::Cube(Vec3(2, 0.5f, 1)); }, {Vec3(0.3f, 0, 0), Vec3(1, 0, 0.4f)}},
        SliceCase{"InsideOutSphere", InsideOutSphere, {Vec3(0.1f, 0, 0), Vec3(1, 1, 0)}}),
    [](const auto& info) { return std::string(info.param.name); });

// Planes through random points with random normals, many grazing vertices and edges of the
// coarse meshes: every cut must close, whatever the plane.
TEST(Slice, EveryPlaneOfASeededSweepGivesClosedPieces) {
  // A fixed start makes each run try the same planes, so the plane number in a failure trace can
  // be reproduced. The unsigned arithmetic wraps modulo 2^32 by definition.
  uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly. Dividing by 2^24 gives 0 up to just under 1, which
    // the last step stretches to −1 up to just under 1.
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2 - 1;  // −1 … 1
  };
  SliceWorkspace ws;
  SlicePieces out;
  for (MeshPtr mesh : {Cube(), primitives::Sphere(0.5f, 8, 6), Capsule()}) {
    int sliced = 0;
    for (int i = 0; i < 40; ++i) {
      // Snapped to a coarse grid half the time, so planes pass exactly through vertices.
      Vec3 point(next() * 0.5f, next() * 0.5f, next() * 0.5f), normal(next(), next(), next());
      if (i % 2) {
        // Coordinates become multiples of 0.25, for example 0.37 → 1.48 → 1 → 0.25, which include
        // the cube's corners at ±0.5. The normal's components become whole numbers from −2 to 2.
        point = glm::round(point * 4.0f) / 4.0f;
        normal = glm::round(normal * 2.0f);
      }
      // Rounding gives a zero normal when all three components are below 0.25 in size, and such a
      // plane has no direction.
      if (glm::length(normal) < 1e-3f) continue;
      const SliceResult r = SliceMesh(*mesh, {point, normal}, out, ws);
      // A random plane may miss the mesh, which is no failure. The count checked after the loop
      // keeps the test from passing with hardly any cuts made.
      if (r != SliceResult::Sliced) continue;
      ++sliced;
      SCOPED_TRACE(testing::Message() << mesh->name << " plane " << i);
      EXPECT_TRUE(IsClosed(out.front));
      EXPECT_TRUE(IsClosed(out.back));
      EXPECT_NEAR(out.front.Volume() + out.back.Volume(), mesh->Volume(), 1e-5 * std::fabs(mesh->Volume()));
    }
    EXPECT_GT(sliced, 12);
  }
}

// A square ring (a picture frame) 2 wide with a 1 wide hole, 1 high, wound like the primitives.
MeshPtr Frame() {
  auto m = std::make_shared<Mesh>();
  // Each quad gets four vertices of its own and is split into triangles abc and acd. Neighbouring
  // quads therefore share positions but no indices, and IsClosed has to accept that.
  auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    const auto base = static_cast<uint32_t>(m->positions.size());
    m->positions.insert(m->positions.end(), {a, b, c, d});
    m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  };
  const float o = 1, i = 0.5f, h = 0.5f;
  const Vec2 outer[4] = {{-o, -o}, {o, -o}, {o, o}, {-o, o}}, inner[4] = {{-i, -i}, {i, -i}, {i, i}, {-i, i}};
  for (int k = 0; k < 4; ++k) {
    // For side k, a and b are the outer corners and d and c the inner ones beside them. The modulo
    // joins the last side back to corner 0. Each Vec2's y is used as z below.
    const Vec2 a = outer[k], b = outer[(k + 1) % 4], c = inner[(k + 1) % 4], d = inner[k];
    // The corner orders differ so that an edge shared by two faces runs in opposite directions in
    // them: along the outer top rim this quad goes from b to a, the outer wall from a to b.
    quad(Vec3(a.x, h, a.y), Vec3(d.x, h, d.y), Vec3(c.x, h, c.y), Vec3(b.x, h, b.y));      // top
    quad(Vec3(a.x, -h, a.y), Vec3(b.x, -h, b.y), Vec3(c.x, -h, c.y), Vec3(d.x, -h, d.y));  // bottom
    quad(Vec3(a.x, -h, a.y), Vec3(a.x, h, a.y), Vec3(b.x, h, b.y), Vec3(b.x, -h, b.y));    // outer wall
    quad(Vec3(d.x, -h, d.y), Vec3(c.x, -h, c.y), Vec3(c.x, h, c.y), Vec3(d.x, h, d.y));    // inner wall
  }
  m->MarkChanged();
  return m;
}

TEST(Slice, CutThroughARingLeavesItsHoleOpen) {
  MeshPtr frame = Frame();
  ASSERT_TRUE(IsClosed(*frame));
  ASSERT_NEAR(std::fabs(frame->Volume()), 3.0, 1e-5);  // (4 − 1) × 1
  SliceWorkspace ws;
  SlicePieces out;
  // The tilted plane is y = −(0.1x + 0.2z), which reaches at most ±0.3 at the outer corners. It
  // stays between the top and bottom at ±0.5, so both cuts cross all four sides and leave a
  // ring-shaped section.
  for (const SlicePlane& plane :
       {SlicePlane{Vec3(0, 0.1f, 0), Vec3(0, 1, 0)}, SlicePlane{Vec3(0, 0, 0), Vec3(0.1f, 1, 0.2f)}}) {
    ASSERT_EQ(SliceMesh(*frame, plane, out, ws), SliceResult::Sliced);
    EXPECT_TRUE(IsClosed(out.front));
    EXPECT_TRUE(IsClosed(out.back));
    // Filling the hole as well would add its area to each piece: the volumes would not add up.
    EXPECT_NEAR(out.front.Volume() + out.back.Volume(), frame->Volume(), 1e-5);
    EXPECT_GT(out.front.Volume() * frame->Volume(), 0);
  }
}

TEST(Slice, PiecesCutAgainStayClosedAndKeepTheVolume) {
  MeshPtr sphere = Sphere();
  SliceWorkspace ws;
  SlicePieces first;
  ASSERT_EQ(SliceMesh(*sphere, {Vec3(0), Vec3(0, 1, 0.3f)}, first, ws), SliceResult::Sliced);
  // A separate output, because first.front is the input of the next cut and first.back is still
  // needed for the volume sum.
  SlicePieces second;
  ASSERT_EQ(SliceMesh(first.front, {Vec3(0.05f, 0, 0), Vec3(1, 0, 0)}, second, ws), SliceResult::Sliced);
  EXPECT_TRUE(IsClosed(second.front));
  EXPECT_TRUE(IsClosed(second.back));
  EXPECT_NEAR(second.front.Volume() + second.back.Volume() + first.back.Volume(), sphere->Volume(), 1e-5);
  // Each cut added one submesh of cut faces.
  EXPECT_EQ(second.front.SubMeshCount(), 3);
}

TEST(Slice, CapIsTheLastSubmeshFacingOutWithUvsOverTheCut) {
  MeshPtr cube = Cube();
  SliceWorkspace ws;
  SlicePieces out;
  // The normal has length 2, yet the cap normals are compared exactly with unit vectors below, so
  // its length must not reach the result.
  ASSERT_EQ(SliceMesh(*cube, {Vec3(0, 0.25f, 0), Vec3(0, 2, 0)}, out, ws), SliceResult::Sliced);
  // The front piece lies above y = 0.25, so its cap faces down; the back piece's cap faces up.
  for (auto [piece, outward] : {std::pair{&out.front, Vec3(0, -1, 0)}, std::pair{&out.back, Vec3(0, 1, 0)}}) {
    ASSERT_EQ(piece->SubMeshCount(), 2);
    const SubMesh cap = piece->GetSubMesh(1);
    ASSERT_GE(cap.indexCount, 6u);  // a square: at least two triangles
    double area = 0;
    for (uint32_t k = cap.firstIndex; k < cap.firstIndex + cap.indexCount; ++k) {
      const uint32_t i = piece->indices[k];
      EXPECT_NEAR(piece->positions[i].y, 0.25f, 1e-6f);
      EXPECT_EQ(piece->normals[i], outward);
      EXPECT_GE(piece->uvs[i].x, -1e-5f);
      EXPECT_LE(piece->uvs[i].x, 1 + 1e-5f);
      EXPECT_GE(piece->uvs[i].y, -1e-5f);
      EXPECT_LE(piece->uvs[i].y, 1 + 1e-5f);
    }
    for (uint32_t k = cap.firstIndex; k + 2 < cap.firstIndex + cap.indexCount; k += 3) {
      const Vec3 a = piece->positions[piece->indices[k]], b = piece->positions[piece->indices[k + 1]],
                 c = piece->positions[piece->indices[k + 2]];
      // Half the length of the cross product is a triangle's area. Overlapping cap triangles would
      // push the sum above 1 and gaps would leave it below.
      area += 0.5 * glm::length(glm::cross(b - a, c - a));
    }
    EXPECT_NEAR(area, 1.0, 1e-5);  // the cube's cross-section, covered once
  }
}

TEST(Slice, SubmeshesKeepTheirOrderAndCapsCanBeColoured) {
  MeshPtr cube = Cube();
  cube->submeshes = {{0, 18}, {18, 18}};  // three faces each
  SliceWorkspace ws;
  SlicePieces out;
  SliceOptions options;
  options.colorCaps = true;
  options.capColor = Color(1, 0.5f, 0, 1);
  ASSERT_EQ(SliceMesh(*cube, {Vec3(0), Vec3(1, 0.2f, 0.1f)}, out, ws, options), SliceResult::Sliced);
  ASSERT_EQ(out.front.SubMeshCount(), 3);
  ASSERT_EQ(out.front.colors.size(), out.front.positions.size());
  const SubMesh cap = out.front.GetSubMesh(2);
  EXPECT_EQ(out.front.colors[out.front.indices[cap.firstIndex]], options.capColor);
  EXPECT_EQ(out.front.colors[out.front.indices[0]], Color(1));  // the input had no colours
  // A gap between the submesh ranges would make this sum fall short of the index count, and an
  // overlap would push it past.
  uint32_t covered = 0;
  for (int s = 0; s < 3; ++s) covered += out.front.GetSubMesh(s).indexCount;
  EXPECT_EQ(covered, out.front.indices.size());
}

TEST(Slice, PlaneThatMissesLeavesTheMeshWholeAndWritesNothing) {
  MeshPtr cube = Cube();
  SliceWorkspace ws;
  SlicePieces out;
  // A marker in the output: if a missed cut cleared or replaced the piece, the name would be lost.
  out.front.name = "untouched";
  // The last two planes touch the cube without dividing it: x ≤ 0.5 and x + y ≤ 1 hold for all its
  // points, so nothing lies in front.
  for (const SlicePlane& plane : {SlicePlane{Vec3(0, 3, 0), Vec3(0, 1, 0)}, SlicePlane{Vec3(0, -3, 0), Vec3(0, 1, 0)},
                                  SlicePlane{Vec3(0.5f, 0, 0), Vec3(1, 0, 0)},        // on a face
                                  SlicePlane{Vec3(0.5f, 0.5f, 0), Vec3(1, 1, 0)}}) {  // on an edge
    EXPECT_EQ(SliceMesh(*cube, plane, out, ws), SliceResult::Missed);
  }
  EXPECT_EQ(out.front.name, "untouched");
  EXPECT_TRUE(out.front.positions.empty());
}

TEST(Slice, DegenerateInputNeverCrashes) {
  SliceWorkspace ws;
  SlicePieces out;
  Mesh empty;
  EXPECT_EQ(SliceMesh(empty, {}, out, ws), SliceResult::Invalid);
  MeshPtr cube = Cube();
  EXPECT_EQ(SliceMesh(*cube, {Vec3(0), Vec3(0)}, out, ws), SliceResult::Invalid);
  EXPECT_EQ(SliceMesh(*cube, {Vec3(NAN), Vec3(0, 1, 0)}, out, ws), SliceResult::Invalid);

  Mesh broken = *cube;
  broken.indices[4] = 999;  // one triangle points past the vertices: it is dropped
  broken.positions[7] = Vec3(NAN);
  broken.submeshes = {{0, 1000}};  // a range past the end
  // Bad parts must not make the whole mesh invalid. Whether what remains is cut or missed is left
  // open.
  EXPECT_NE(SliceMesh(broken, {Vec3(0), Vec3(0, 1, 0)}, out, ws), SliceResult::Invalid);

  Mesh sheet = *primitives::Quad(Vec2(2));  // open: cut faces have nothing to close
  EXPECT_EQ(SliceMesh(sheet, {Vec3(0), Vec3(1, 0, 0)}, out, ws), SliceResult::Sliced);
  EXPECT_FALSE(out.front.indices.empty());

  Mesh flat;
  flat.positions = {Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0)};
  flat.indices = {0, 1, 2};  // in the plane itself
  // All three vertices are at distance 0, so the triangle is on neither side and there is nothing
  // to divide.
  EXPECT_EQ(SliceMesh(flat, {Vec3(0), Vec3(0, 0, 1)}, out, ws), SliceResult::Missed);
  // Two indices do not make one whole triangle.
  flat.indices = {0, 1};
  EXPECT_EQ(SliceMesh(flat, {Vec3(0), Vec3(1, 0, 0)}, out, ws), SliceResult::Invalid);
}

}  // namespace
}  // namespace demolition_test
