// Path costs: sampling a level-sized road (about 300 units through 60 control points, once per
// level), the runner's two queries per frame, and building the road mesh (once per level).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/objects.h"
#include "engine/path/path.h"
#include "engine/path/path_creator.h"
#include "engine/path/road_mesh_creator.h"
#include "engine/path/vertex_path.h"
#include "engine/render/render.h"

using namespace engine;

namespace {

std::vector<Vec3> Road() {
  std::vector<Vec3> p;
  for (int i = 0; i < 60; ++i) {
    float z = 5.0f * static_cast<float>(i);
    p.push_back({8 * std::sin(z * 0.03f), 2 * std::sin(z * 0.011f), z});
  }
  return p;
}

void BM_SamplePath(benchmark::State& state) {
  const std::vector<Vec3> points = Road();
  for (auto _ : state) {
    // Constructed anew on each pass because the sampling happens for a whole path; the control
    // points are made once, outside the timing.
    VertexPath path(points, false, VertexPath::kDefaultSpacing);
    benchmark::DoNotOptimize(path.length());
  }
}
BENCHMARK(BM_SamplePath)->Unit(benchmark::kMillisecond);

void BM_PointAndRotationQuery(benchmark::State& state) {
  App app;
  app.NewScene("Bench");
  InstallPath(app);
  auto* creator = CreateObject("PathCreate")->AddComponent<PathCreator>();
  creator->points = Road();
  float d = 0;
  for (auto _ : state) {
    // Both queries take the same distance, as a runner's frame would. The distance is not reset:
    // after some 1,800 passes it exceeds the road's length, hence Loop.
    d += 0.17f;
    Vec3 p = creator->GetPointAtDistance(d, EndOfPathInstruction::Loop);
    Quat r = creator->GetRotationAtDistance(d, EndOfPathInstruction::Loop);
    benchmark::DoNotOptimize(p);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_PointAndRotationQuery);

void BM_BuildRoadMesh(benchmark::State& state) {
  App app;
  InstallRender(app);
  InstallPath(app);
  app.NewScene("Bench");
  GameObject* o = CreateObject("PathCreate");
  o->AddComponent<PathCreator>()->points = Road();
  auto* road = o->AddComponent<RoadMeshCreator>();
  road->roadWidth = 7;
  // Each pass rebuilds from the same points and width, so the triangle count read afterwards holds
  // for all of them.
  for (auto _ : state) road->BuildMesh();
  state.counters["triangles"] = static_cast<double>(road->mesh()->TriangleCount());
}
BENCHMARK(BM_BuildRoadMesh)->Unit(benchmark::kMillisecond);

}  // namespace
