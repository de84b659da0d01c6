// Frame cost of the software renderer at the phone's 720 × 1280, where draw calls dominate:
// an empty frame, the sky, 200 cubes as one instanced draw against 200 separate draws, and a
// full mixed frame (300 meshes, a particle-sized queued mesh, 50 overlay quads).
//
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 ./bench_engine_render
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/app.h"
#include "engine/core/objects.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/overlay.h"
#include "engine/render/render.h"
#include "engine/render/render_settings.h"

namespace {

using namespace engine;

// One window serves every benchmark in the process: it is created by the first Scene and outlives
// them all, so no benchmark pays for opening it again. Its size must match the one given to
// AttachRenderer.
SdlWindow& Window() {
  static SdlWindow w(WindowConfig{.width = 720, .height = 1280, .headless = true});
  return w;
}

// A fresh app with a renderer, a camera and a light, built by each benchmark for itself, so that
// objects and settings of one cannot add to the cost of another.
struct Scene {
  std::unique_ptr<App> app;
  Scene() {
    // The window's context has to be current before the renderer attaches to it.
    Window().MakeCurrent();
    app = std::make_unique<App>(AppConfig{.fixedFrameTime = 1.0f / 60.0f});
    InstallRender(*app);
    AttachRenderer(*app, 720, 1280);
    app->NewScene("bench");
    GameObject* cam = CreateObject("cam");
    cam->transform().SetPosition(Vec3(0, 4, -12));
    cam->transform().SetEulerAngles(Vec3(15, 0, 0));
    cam->AddComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
    CreateObject("sun")->AddComponent<Light>();
  }
  ~Scene() {
    // Detaching needs the app, so it comes before the app is destroyed.
    DetachRenderer(*app);
    app.reset();
  }
  // Lays cubes out in rows of 20, 0.8 apart in x (from -8 to 7.2) and 1.5 apart in z: 200 cubes
  // make 10 rows, 300 make 15. The mesh is shared in either case; only the sharing of the material
  // differs.
  void Cubes(int count, bool shareMaterial) {
    auto mesh = primitives::Cube(Vec3(0.5f));
    auto shared = Material::Create();
    for (int i = 0; i < count; ++i) {
      GameObject* o = CreateObject("cube");
      o->transform().SetPosition(Vec3((i % 20) * 0.8f - 8, 0, (i / 20) * 1.5f));
      o->AddComponent<MeshFilter>()->mesh = mesh;
      // A separate material still gets the same colour, so both variants show the same picture and
      // the difference in time comes from the materials alone.
      MaterialPtr m = shareMaterial ? shared : Material::Create();
      m->SetColor(Color(0.8f, 0.5f, 0.3f, 1));
      o->AddComponent<MeshRenderer>()->materials = {m};
    }
  }
  // Times whole frames, waiting for the renderer after each step so that its work counts in the
  // pass that caused it. The first step runs untimed and absorbs first-use costs.
  void Run(benchmark::State& state, const std::function<void()>& perFrame = {}) {
    // The callback stays in the app after Run returns, and it may hold references to the caller's
    // locals, so the app must not be stepped once those are gone.
    if (perFrame) app->afterSimulation = perFrame;
    app->Step();
    WaitForRenderer(*app);
    for (auto _ : state) {
      app->Step();
      WaitForRenderer(*app);
    }
    const RendererStats& s = GetRendererStats(*app);
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["objects"] = s.objects;
  }
};

void BM_EmptyFrame(benchmark::State& state) {
  Scene s;
  s.Run(state);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_SkyOnly(benchmark::State& state) {
  Scene s;
  // Overrides the solid colour that Scene gave its camera.
  Camera::main()->clearFlags = CameraClearFlags::Skybox;
  auto sky = Material::Create("Sky");
  sky->SetColor("_HorizonColor", Color(0.8f, 0.9f, 1, 1));
  CreateObject("env")->AddComponent<RenderSettings>()->skybox = sky;
  s.Run(state);
}
BENCHMARK(BM_SkyOnly)->Unit(benchmark::kMillisecond);

void BM_Cubes200Instanced(benchmark::State& state) {
  Scene s;
  s.Cubes(200, true);
  s.Run(state);
}
BENCHMARK(BM_Cubes200Instanced)->Unit(benchmark::kMillisecond);

void BM_Cubes200Separate(benchmark::State& state) {
  Scene s;
  s.Cubes(200, false);
  s.Run(state);
}
BENCHMARK(BM_Cubes200Separate)->Unit(benchmark::kMillisecond);

void BM_MixedFrame(benchmark::State& state) {
  // The budget frame: 300 meshes, 2,000 particles' worth of quads in one queued mesh,
  // 50 overlay quads, sky and fog.
  Scene s;
  s.Cubes(300, true);
  Camera::main()->clearFlags = CameraClearFlags::Skybox;
  auto* env = CreateObject("env")->AddComponent<RenderSettings>();
  env->skybox = Material::Create("Sky");
  env->fog = true;
  env->fogEndDistance = 40;
  auto particles = std::make_shared<Mesh>();
  // Centres form 40 rows of 50, x from -7.5 to 7.2 and y from 1 to 4.9, spread over seven depths
  // between 2 and 5.
  for (int i = 0; i < 2000; ++i) {
    Vec3 c((i % 50) * 0.3f - 7.5f, 1 + (i / 50) * 0.1f, 2 + (i % 7) * 0.5f);
    // Taken before the four corners are added, so it is the index of the quad's first corner: 4
    // for the second quad, 7996 for the last.
    auto base = static_cast<uint32_t>(particles->positions.size());
    for (Vec2 d : {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, 1), Vec2(1, -1)}) {
      particles->positions.push_back(c + Vec3(d * 0.05f, 0));
      // Maps the corner offsets -1 and 1 to texture coordinates 0 and 1.
      particles->uvs.push_back((d + 1.0f) * 0.5f);
    }
    particles->indices.insert(particles->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  particles->MarkChanged();
  auto glow = Material::Create("Unlit");
  glow->renderQueue = RenderQueue::Transparent;
  glow->blend = BlendMode::Additive;
  s.Run(state, [&] {
    particles->MarkChanged();  // a particle mesh changes every frame
    Graphics::DrawMesh(particles, glow, Mat4(1));
    const Vec2 uv[4] = {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)};
    // Ten columns by five rows of 60 × 50 quads, ending at x = 690 and y = 1190, so all lie inside
    // the 720 × 1280 frame. The texture is null for all; only the last argument separates the two
    // runs.
    for (int i = 0; i < 50; ++i) {
      const float x = static_cast<float>(i % 10) * 70, y = static_cast<float>(i / 10) * 60 + 900;
      const Vec2 q[4] = {Vec2(x, y), Vec2(x, y + 50), Vec2(x + 60, y + 50), Vec2(x + 60, y)};
      // Alternate textures would split draws; the UI batches by texture, so two runs of 25.
      Overlay().AddQuad(nullptr, q, uv, Color(1, 1, 1, 0.8f), i < 25 ? Vec4(0) : Vec4(0, 0, 720, 1280));
    }
  });
}
BENCHMARK(BM_MixedFrame)->Unit(benchmark::kMillisecond);

}  // namespace
