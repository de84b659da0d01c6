// The finale as physics and demolition see it: 15 waves of 13 fruit thrown up in front of a
// sweeping wedge that cuts what it meets, pieces flying and falling on the road. One iteration is
// the whole 8 s finale at 50 frames per second; items per second are frames per second.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/demolition/demolishable.h"
#include "engine/demolition/demolition.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace {

using namespace engine;

// Counts trigger entries into a counter owned by the benchmark, so the total outlives the App
// rebuilt in each iteration. `count` must be set before the first Step, as it is dereferenced
// without a check.
class Touches : public Component {
 public:
  int* count = nullptr;
  void OnTriggerEnter(Collider&) override { ++*count; }
};

void BM_Finale(benchmark::State& state) {
  SetLogEcho(false);
  MeshPtr fruitMesh = primitives::Sphere(0.34f, 20, 14);
  int cuts = 0, touches = 0;
  for (auto _ : state) {
    // Building the world is kept out of the measured time; only the 400 frames count.
    state.PauseTiming();
    auto app = std::make_unique<App>(AppConfig{.fixedFrameTime = 0.02f});
    InstallPhysics(*app);
    InstallDemolition(*app);
    app->NewScene("Finale");
    Subscription counting = Demolishable::OnAnyDemolished().Subscribe([&cuts](const DemolitionEvent&) { ++cuts; });
    CreateObject("Road")->AddComponent<MeshCollider>()->SetMesh(primitives::Plane(Vec2(12, 60), 24));
    GameObject* player = CreateObject("Player");
    player->transform().SetPosition(Vec3(0, 1.5f, -3));
    player->AddComponent<Rigidbody>()->isKinematic = true;
    player->AddComponent<DemolitionBlade>();
    player->AddComponent<Touches>()->count = &touches;
    auto* wedge = player->AddComponent<MeshCollider>();
    wedge->convex = true;
    wedge->isTrigger = true;
    auto mesh = std::make_shared<Mesh>();
    // Eight triangles over six vertices: the top 0-1-2, the bottom 3-5-4, and two for each of the
    // three sides. The indices stay fixed while the positions change each frame.
    mesh->indices = {0, 1, 2, 3, 5, 4, 0, 2, 5, 0, 5, 3, 0, 1, 4, 0, 4, 3, 1, 4, 5, 1, 5, 2};
    auto material = Material::Create();
    state.ResumeTiming();
    float last = 0;
    for (int f = 0; f < 400; ++f) {
      // A wave every fourth frame, at frames 0, 4 up to 56, makes 195 fruit in all; the remaining
      // frames simulate the flight and fall.
      if (f % 4 == 0 && f / 4 < 15) {
        for (int k = 0; k < 13; ++k) {
          GameObject* o = CreateObject("Fruit");
          o->layer = 10;
          // Thirteen fruit stand 0.5 apart from x = -3 to 3. The depth shifts between waves: frame
          // 4 gives 2.4, frame 8 gives 2.1.
          o->transform().SetPosition(
              Vec3(-3 + 0.5f * static_cast<float>(k), 0.5f, 2 + 0.1f * static_cast<float>(f % 7)));
          o->AddComponent<MeshFilter>()->mesh = fruitMesh;
          o->AddComponent<MeshRenderer>()->materials = {material};
          o->AddComponent<SphereCollider>()->radius = 0.34f;
          o->AddComponent<Demolishable>();
          o->AddComponent<Rigidbody>()->AddForce(Vec3(0, 900, 0));
          // Ten seconds outlasts the 8 s run, so this timer removes nothing while frames are
          // measured.
          Destroy(o, 10);
        }
      }
      // The wedge spans the angle from the last frame's heading to this one's, so fruit between
      // two headings is still met. Frame 1 covers 0 to about 8.4 degrees; the swing stays within
      // 70 degrees either side.
      const float now = 70 * std::sin(static_cast<float>(f) * 0.12f);
      auto tip = [](float deg) { return Vec3(std::sin(deg * kDeg2Rad), 0, std::cos(deg * kDeg2Rad)) * 6.0f; };
      const Vec3 h(0, 0.02f, 0), a = tip(last), b = tip(now);
      mesh->positions = {Vec3(0), a, b, -h, a - h, b - h};
      // The same Mesh is rewritten in place, so it is marked and handed to the collider again
      // before Step runs the frame.
      mesh->MarkChanged();
      wedge->SetMesh(mesh);
      last = now;
      app->Step();
    }
    state.PauseTiming();
    counting.Reset();
    app.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 400);  // items per second: frames per second
  // Both counters run on through all iterations, hence the division to get one finale's average.
  state.counters["cutsPerRun"] = static_cast<double>(cuts) / static_cast<double>(state.iterations());
  state.counters["touchesPerRun"] = static_cast<double>(touches) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Finale)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
