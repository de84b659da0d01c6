// One physics step of a play-sized world: small dynamic bodies over a road mesh, with and without
// the arm's 6-vertex wedge trigger replaced every step. Frames are one fixed step each, so the
// figure is the step plus a frame's small fixed cost.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/mesh.h"
#include "engine/core/objects.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace {

using namespace engine;

class Play {
 public:
  Play(int bodies, bool wedge) : app_(AppConfig{.fixedFrameTime = 0.02f}) {
    InstallPhysics(app_);
    app_.NewScene("Bench");
    CreateObject("Road")->AddComponent<MeshCollider>()->SetMesh(primitives::Plane(Vec2(12, 60), 24));
    for (int i = 0; i < bodies; ++i) {
      GameObject* o = CreateObject("Body");
      const float fi = static_cast<float>(i);
      o->transform().SetPosition(
          Vec3(static_cast<float>(i % 10) * 0.8f - 3.6f, 0.5f + fi * 0.02f, static_cast<float>(i / 10) * 0.8f - 8));
      if (i % 2)
        o->AddComponent<BoxCollider>()->size = Vec3(0.3f);
      else
        o->AddComponent<SphereCollider>()->radius = 0.15f;
      o->AddComponent<Rigidbody>();
    }
    if (wedge) {
      GameObject* player = CreateObject("Player");
      player->transform().SetPosition(Vec3(0, 0.2f, -9));
      player->AddComponent<Rigidbody>()->isKinematic = true;
      wedge_ = player->AddComponent<MeshCollider>();
      wedge_->convex = true;
      wedge_->isTrigger = true;
      mesh_ = std::make_shared<Mesh>();
      mesh_->indices = {0, 1, 2, 3, 5, 4, 0, 2, 5, 0, 5, 3, 0, 1, 4, 0, 4, 3, 1, 4, 5, 1, 5, 2};
    }
  }

  void Frame() {
    if (wedge_) {
      const float now = 60 * std::sin(static_cast<float>(frame_) * 0.2f);
      auto tip = [](float deg) { return Vec3(std::sin(deg * kDeg2Rad), 0, std::cos(deg * kDeg2Rad)) * 6.0f; };
      const Vec3 h(0, 0.02f, 0), a = tip(last_), b = tip(now);
      mesh_->positions = {Vec3(0), a, b, -h, a - h, b - h};
      mesh_->MarkChanged();
      wedge_->SetMesh(mesh_);
      last_ = now;
    }
    app_.Step();
    ++frame_;
  }

 private:
  App app_;
  MeshCollider* wedge_ = nullptr;
  MeshPtr mesh_;
  int frame_ = 0;
  float last_ = 0;
};

// Bodies falling and piling up: each run of 60 steps starts from a fresh drop.
void BM_StepFalling(benchmark::State& state) {
  SetLogEcho(false);
  const bool wedge = state.range(1) != 0;
  while (state.KeepRunningBatch(60)) {
    state.PauseTiming();
    auto play = std::make_unique<Play>(static_cast<int>(state.range(0)), wedge);
    play->Frame();
    state.ResumeTiming();
    for (int i = 0; i < 60; ++i) play->Frame();
    state.PauseTiming();
    play.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StepFalling)->Args({200, 0})->Args({200, 1})->Unit(benchmark::kMillisecond);

// Bodies at rest on the road (most asleep), the wedge sweeping across them.
void BM_StepSettled(benchmark::State& state) {
  SetLogEcho(false);
  Play play(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (int i = 0; i < 200; ++i) play.Frame();
  for (auto _ : state) play.Frame();
}
BENCHMARK(BM_StepSettled)->Args({200, 0})->Args({200, 1})->Unit(benchmark::kMillisecond);

}  // namespace
