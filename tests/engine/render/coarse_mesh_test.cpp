// Coarser copies of small meshes: what the copy keeps (submeshes, outline, flat faces, hard
// edges), when there is none, and when the renderer draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/detail/mesh_lod.h"
#include "tests/engine/render/render_fixture.h"

namespace render_test {
namespace {

using render_detail::CoarserMesh;

// A sphere cut in half along y = 0, closed by a flat cap facing down as a second submesh: the
// shape of a fruit piece.
MeshPtr HalfSphereWithCap() {
  MeshPtr s = primitives::Sphere(0.5f, 24, 16);
  auto m = std::make_shared<Mesh>();
  std::vector<uint32_t> remap(s->positions.size(), UINT32_MAX);
  for (size_t i = 0; i + 2 < s->indices.size(); i += 3) {
    const uint32_t t[3] = {s->indices[i], s->indices[i + 1], s->indices[i + 2]};
    if (s->positions[t[0]].y < -1e-4f || s->positions[t[1]].y < -1e-4f || s->positions[t[2]].y < -1e-4f) continue;
    for (uint32_t v : t) {
      if (remap[v] == UINT32_MAX) {
        remap[v] = static_cast<uint32_t>(m->positions.size());
        m->positions.push_back(s->positions[v]);
        m->normals.push_back(s->normals[v]);
        m->uvs.push_back(s->uvs[v]);
      }
      m->indices.push_back(remap[v]);
    }
  }
  const auto skin = static_cast<uint32_t>(m->indices.size());
  // The cap: a fan over the rim's vertices (those at y = 0), all facing down.
  const auto centre = static_cast<uint32_t>(m->positions.size());
  m->positions.push_back(Vec3(0));
  m->normals.push_back(Vec3(0, -1, 0));
  m->uvs.push_back(Vec2(0));
  std::vector<uint32_t> rim;
  for (size_t v = 0; v < centre; ++v)
    if (std::fabs(m->positions[v].y) < 1e-4f) rim.push_back(static_cast<uint32_t>(v));
  std::sort(rim.begin(), rim.end(), [&](uint32_t a, uint32_t b) {
    return std::atan2(m->positions[a].z, m->positions[a].x) < std::atan2(m->positions[b].z, m->positions[b].x);
  });
  std::vector<uint32_t> capVertex;
  for (uint32_t v : rim) {
    capVertex.push_back(static_cast<uint32_t>(m->positions.size()));
    m->positions.push_back(m->positions[v]);
    m->normals.push_back(Vec3(0, -1, 0));
    m->uvs.push_back(Vec2(0));
  }
  for (size_t i = 0; i < capVertex.size(); ++i)
    m->indices.insert(m->indices.end(), {centre, capVertex[i], capVertex[(i + 1) % capVertex.size()]});
  m->submeshes = {{0, skin}, {skin, static_cast<uint32_t>(m->indices.size()) - skin}};
  m->MarkChanged();
  return m;
}

TEST(CoarseMeshTest, KeepsSubmeshesOutlineAndFlatFacesWithAFractionOfTheTriangles) {
  const MeshPtr piece = HalfSphereWithCap();
  const MeshPtr coarse = CoarserMesh(*piece);
  ASSERT_TRUE(coarse);
  EXPECT_LE(coarse->TriangleCount() * 2, piece->TriangleCount());  // half or less
  ASSERT_EQ(coarse->SubMeshCount(), 2);
  for (int s = 0; s < 2; ++s) EXPECT_GT(coarse->GetSubMesh(s).indexCount, 0u) << "submesh " << s;
  // Same outline: the bounds shrink by less than a cell (a quarter of the size) on each side.
  const Bounds a = piece->GetBounds(), b = coarse->GetBounds();
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_GE(b.min[axis], a.min[axis] - 1e-5f);
    EXPECT_LE(b.max[axis], a.max[axis] + 1e-5f);
    EXPECT_GT(b.max[axis] - b.min[axis], 0.6f * (a.max[axis] - a.min[axis])) << "axis " << axis;
  }
  // The cap keeps facing down (its light does not change); its rim shares the skin's cells, so
  // it may rise, but by less than a cell (a sixth of the size).
  const SubMesh cap = coarse->GetSubMesh(1);
  for (uint32_t i = cap.firstIndex; i < cap.firstIndex + cap.indexCount; ++i) {
    const uint32_t v = coarse->indices[i];
    EXPECT_NEAR(coarse->positions[v].y, 0.0f, 1.0f / 6);
    EXPECT_NEAR(coarse->normals[v].y, -1.0f, 1e-5f);
  }
  // Every index is in range; normals are unit length.
  for (uint32_t i : coarse->indices) ASSERT_LT(i, coarse->positions.size());
  for (const Vec3& n : coarse->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
}

TEST(CoarseMeshTest, MeshesThatAreCoarseAlreadyOrBrokenHaveNone) {
  struct Case {
    const char* what;
    MeshPtr mesh;
  };
  auto flat = std::make_shared<Mesh>();
  flat->positions = {Vec3(1), Vec3(1), Vec3(1)};
  flat->indices = {0, 1, 2};
  auto badIndices = std::make_shared<Mesh>();
  badIndices->positions = {Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0)};
  badIndices->indices = {0, 1, 7};
  const Case cases[] = {{"a box: every corner in a cell of its own", primitives::Cube()},
                        {"one point", flat},
                        {"indices past the vertices", badIndices},
                        {"no triangles", std::make_shared<Mesh>()}};
  for (const Case& c : cases) EXPECT_FALSE(CoarserMesh(*c.mesh)) << c.what;
}

TEST(CoarseMeshTest, HardEdgesStayHard) {
  // A finely cut box: its faces have many vertices to merge, but a corner's three faces keep
  // their own normals.
  MeshPtr box = std::make_shared<Mesh>();
  const MeshPtr face = primitives::Plane(Vec2(1), 16);  // facing +Y, at y = 0
  const Mat4 turns[6] = {glm::rotate(Mat4(1), 0.0f, Vec3(1, 0, 0)),
                         glm::rotate(Mat4(1), glm::pi<float>(), Vec3(1, 0, 0)),
                         glm::rotate(Mat4(1), glm::half_pi<float>(), Vec3(1, 0, 0)),
                         glm::rotate(Mat4(1), -glm::half_pi<float>(), Vec3(1, 0, 0)),
                         glm::rotate(Mat4(1), glm::half_pi<float>(), Vec3(0, 0, 1)),
                         glm::rotate(Mat4(1), -glm::half_pi<float>(), Vec3(0, 0, 1))};
  for (const Mat4& t : turns) {
    const auto base = static_cast<uint32_t>(box->positions.size());
    for (size_t v = 0; v < face->positions.size(); ++v) {
      box->positions.push_back(Vec3(t * Vec4(face->positions[v] + Vec3(0, 0.5f, 0), 1)));
      box->normals.push_back(Vec3(t * Vec4(face->normals[v], 0)));
    }
    for (uint32_t i : face->indices) box->indices.push_back(base + i);
  }
  box->MarkChanged();
  const MeshPtr coarse = CoarserMesh(*box);
  ASSERT_TRUE(coarse);
  EXPECT_LT(coarse->TriangleCount(), box->TriangleCount() / 2);
  for (const Vec3& n : coarse->normals) {
    const Vec3 a = glm::abs(n);
    EXPECT_NEAR(std::max({a.x, a.y, a.z}), 1.0f, 1e-4f) << "a normal between two faces";
  }
}

using CoarseDrawTest = RenderFixture;

// Narrower on screen than the limit, a fine mesh draws its coarse copy: fewer triangles, nearly
// the same pixels; wider, it draws itself. Off (0 pixels), it always draws itself. (At 64 × 64 the
// piece's bounds diagonal is about 21 pixels at 3 m and 5 at 12 m.)
TEST_F(CoarseDrawTest, SmallOnScreenDrawsTheCoarseCopy) {
  AddCamera();
  const MeshPtr piece = HalfSphereWithCap();
  GameObject* o = AddMesh("piece", piece, Unlit(Color(1, 0.5f, 0, 1)));
  o->GetComponent<MeshRenderer>()->materials.push_back(Unlit(Color(0, 1, 0, 1)));
  o->transform().SetEulerAngles(Vec3(-60, 0, 0));  // skin and cap both in view
  auto covered = [&] {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(ReadFramePixels(*app, px, w, h));
    int n = 0;
    for (size_t i = 0; i < px.size(); i += 4) n += px[i] > 0 || px[i + 1] > 0 ? 1 : 0;
    return n;
  };
  const int full = static_cast<int>(piece->TriangleCount());
  struct Case {
    float distance;  // from the camera
    float below;     // pixels
    bool coarse;
  };
  for (const Case c : {Case{3, 10, false}, Case{12, 10, true}, Case{3, 40, true}, Case{12, 0, false}}) {
    SetCoarseBelowPixels(*app, c.below);
    o->transform().SetPosition(Vec3(0, 0, c.distance - 5));
    Frame();
    const int triangles = GetRendererStats(*app).triangles;
    SCOPED_TRACE(testing::Message() << "at " << c.distance << " m, below " << c.below << " px");
    if (c.coarse)
      EXPECT_LE(triangles * 2, full);
    else
      EXPECT_EQ(triangles, full);
  }
  // The coarse copy covers nearly the pixels the mesh does.
  o->transform().SetPosition(Vec3(0, 0, -2));
  SetCoarseBelowPixels(*app, 0);
  Frame();
  const int fine = covered();
  SetCoarseBelowPixels(*app, 40);
  Frame();
  const int coarse = covered();
  EXPECT_GT(fine, 20);
  EXPECT_NEAR(coarse, fine, fine * 0.2 + 2);
}

}  // namespace
}  // namespace render_test
