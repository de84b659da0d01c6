#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/path/path.h"
#include "engine/path/path_creator.h"
#include "engine/path/road_mesh_creator.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render.h"

using namespace engine;

namespace {

// Every edge of a closed, consistently wound surface is used exactly once in each direction.
// Positions are welded first: the road duplicates vertices for its sharp normals.
::testing::AssertionResult IsClosedSurface(const Mesh& m) {
  std::map<std::tuple<long, long, long>, uint32_t> weld;
  std::vector<uint32_t> id(m.positions.size());
  for (size_t i = 0; i < m.positions.size(); ++i) {
    const Vec3& p = m.positions[i];
    auto key = std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
    id[i] = weld.try_emplace(key, static_cast<uint32_t>(weld.size())).first->second;
  }
  std::map<std::pair<uint32_t, uint32_t>, int> directed;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
    for (int k = 0; k < 3; ++k) ++directed[{id[m.indices[t + k]], id[m.indices[t + (k + 1) % 3]]}];
  for (const auto& [edge, count] : directed) {
    auto back = directed.find({edge.second, edge.first});
    if (count != 1 || back == directed.end() || back->second != 1)
      return ::testing::AssertionFailure() << "edge " << edge.first << "-" << edge.second << " used " << count
                                           << " time(s), reversed " << (back == directed.end() ? 0 : back->second);
  }
  return ::testing::AssertionSuccess();
}

class Road : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallRender(app);
    InstallPhysics(app);
    InstallPath(app);
    app.NewScene("Test");
    object = CreateObject("PathCreate");
    path = object->AddComponent<PathCreator>();
    road = object->AddComponent<RoadMeshCreator>();
    road->roadWidth = 4;
    road->thickness = 0.5f;
    road->material = Material::Create();
  }
  App app{AppConfig{.fixedFrameTime = 0.02f}};
  GameObject* object = nullptr;
  PathCreator* path = nullptr;
  RoadMeshCreator* road = nullptr;
};

TEST_F(Road, AStraightRoadIsAClosedSlabOfTheRightSize) {
  path->points = {{0, 0, 0}, {0, 0, 10}};
  road->BuildMesh();
  ASSERT_TRUE(road->mesh());
  const Mesh& m = *road->mesh();
  // Sections every 0.5 units over 10 units: 21 rings of 8, and two caps of 4.
  EXPECT_EQ(m.positions.size(), 21u * 8 + 8);
  EXPECT_EQ(m.normals.size(), m.positions.size());
  EXPECT_EQ(m.uvs.size(), m.positions.size());
  EXPECT_TRUE(IsClosedSurface(m));
  // Wound like the built-in shapes (so the renderer's culling keeps the outside): the signed
  // volume has the built-in cube's sign.
  const double sign = primitives::Cube()->Volume() > 0 ? 1 : -1;
  EXPECT_NEAR(m.Volume() * sign, 10 * 4 * 0.5, 1e-3);
  for (size_t t = 0; t < 6; t += 3)  // the first two triangles are the top: facing up
    EXPECT_GT(glm::cross(m.positions[m.indices[t + 1]] - m.positions[m.indices[t]],
                         m.positions[m.indices[t + 2]] - m.positions[m.indices[t]])
                  .y,
              0);
  // The top lies on the path, the underside `thickness` below, `roadWidth` across.
  EXPECT_NEAR(m.GetBounds().max.y, 0, 1e-5f);
  EXPECT_NEAR(m.GetBounds().min.y, -0.5f, 1e-5f);
  EXPECT_NEAR(m.GetBounds().Size().x, 4, 1e-4f);
  // Shown with the road material.
  EXPECT_EQ(object->GetComponent<MeshFilter>()->mesh, road->mesh());
  EXPECT_EQ(object->GetComponent<MeshRenderer>()->sharedMaterial(), road->material);
}

TEST_F(Road, AClosedLoopRoadIsClosedWithoutCaps) {
  for (int i = 0; i < 12; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / 12;
    path->points.push_back({20 * std::sin(a), 0, 20 * std::cos(a)});
  }
  path->closed = true;
  road->BuildMesh();
  const Mesh& m = *road->mesh();
  road->segmentLength = path->path().spacing();  // a section at every sample
  road->BuildMesh();
  EXPECT_EQ(m.positions.size(), static_cast<size_t>(path->path().sampleCount() * 8));
  EXPECT_TRUE(IsClosedSurface(m));
  const double sign = primitives::Cube()->Volume() > 0 ? 1 : -1;
  EXPECT_NEAR(m.Volume() * sign, path->length() * 4 * 0.5, 0.01 * path->length() * 2);
}

TEST_F(Road, TheColliderGetsTheRoadMeshAndARebuildEditsItInPlace) {
  path->points = {{0, 0, 0}, {5, 0, 10}, {0, 0, 20}};
  road->AddMeshCollider();  // builds first
  auto* collider = object->GetComponent<MeshCollider>();
  ASSERT_TRUE(collider);
  ASSERT_TRUE(road->mesh());
  EXPECT_EQ(collider->mesh, road->mesh());
  EXPECT_FALSE(collider->isTrigger);

  const MeshPtr first = road->mesh();
  const uint64_t version = first->Version();
  path->points.push_back({0, 0, 30});
  road->BuildMesh();
  road->AddMeshCollider();
  EXPECT_EQ(road->mesh(), first);
  EXPECT_GT(first->Version(), version);
  EXPECT_EQ(object->GetComponents<MeshCollider>().size(), 1u);
  EXPECT_TRUE(IsClosedSurface(*first));
}

TEST_F(Road, AShortPathGivesAnEmptyRoadAndALogLine) {
  path->points = {{0, 0, 0}};
  LogCapture log;
  road->AddMeshCollider();
  ASSERT_TRUE(road->mesh());
  EXPECT_TRUE(road->mesh()->positions.empty());
  EXPECT_TRUE(road->mesh()->indices.empty());
  EXPECT_TRUE(log.Contains("the road is empty"));
  app.Run(3);  // a collider with an empty mesh steps safely
}

}  // namespace
