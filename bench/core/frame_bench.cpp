// One frame of many objects, each with one component that does a little work in Update.
#include <benchmark/benchmark.h>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/time.h"

namespace {

using namespace engine;

class Drifter : public Component {
 public:
  float phase = 0;
  void Update() override { phase += Time::DeltaTime(); }
};

void BM_FrameWithUpdates(benchmark::State& state) {
  SetLogEcho(false);
  App app(AppConfig{.fixedFrameTime = 1.0f / 60.0f});
  app.NewScene("Bench");
  for (int i = 0; i < state.range(0); ++i) CreateObject("o")->AddComponent<Drifter>();
  app.Step();  // starts everything
  for (auto _ : state) app.Step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdates)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
