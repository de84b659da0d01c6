// Slicing a fruit-sized sphere (about 500 triangles, the finale's fruit) and a 2k-triangle one,
// into reused output meshes; "allocs" counts heap allocations per slice after warm-up.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/mesh.h"
#include "engine/demolition/slicer.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// The replacements pair malloc with free; g++ cannot see that through its own inlining of the
// benchmark library's static objects and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine;

void BM_SliceSphere(benchmark::State& state) {
  MeshPtr sphere = primitives::Sphere(0.5f, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  SliceWorkspace ws;
  SlicePieces out;
  int i = 0;
  auto plane = [&i] {
    const float a = static_cast<float>(i % 17) * 0.37f;
    return SlicePlane{Vec3(0.05f * std::sin(a), 0.03f, 0), Vec3(std::sin(a), 1, std::cos(a))};
  };
  for (int w = 0; w < 40; ++w, ++i) SliceMesh(*sphere, plane(), out, ws);  // warm-up: every plane seen
  const long before = g_allocations.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(SliceMesh(*sphere, plane(), out, ws));
    ++i;
  }
  state.counters["triangles"] = static_cast<double>(sphere->TriangleCount());
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}
// 20 × 14: 520 triangles (a finale fruit); 40 × 26: 2000.
BENCHMARK(BM_SliceSphere)->Args({20, 14})->Args({40, 26})->Unit(benchmark::kMicrosecond);

}  // namespace
