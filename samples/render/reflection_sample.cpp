// Planar reflection in one screen: a sphere and a cube over a reflecting floor, drawn offscreen at
// 720 × 1280; writes a screenshot and prints the frame time with the reflection on and off,
// alternating the two frame by frame so that both see the same machine load.
//
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 ./sample_reflection [shot.png] [blurred.png]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/objects.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/planar_reflection.h"
#include "engine/render/render.h"
#include "engine/render/render_settings.h"

using namespace engine;

namespace {

GameObject* Shape(const char* name, MeshPtr mesh, Color color, Vec3 position, Vec3 scale) {
  GameObject* o = CreateObject(name);
  o->transform().SetPosition(position);
  o->transform().SetLocalScale(scale);
  o->AddComponent<MeshFilter>()->mesh = std::move(mesh);
  auto m = Material::Create("Standard");
  m->SetColor(color);
  o->AddComponent<MeshRenderer>()->materials = {m};
  return o;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const char* shot = argc > 1 ? argv[1] : "reflection_sample.png";
  const char* blurred = argc > 2 ? argv[2] : "reflection_sample_blur.png";
  SdlWindow window(WindowConfig{.width = 720, .height = 1280, .headless = true});
  if (!window.ok()) return 1;
  App app(AppConfig{.assetsDir = SC_ASSETS_DIR, .fixedFrameTime = 1.0f / 60.0f});
  InstallRender(app);
  if (!AttachRenderer(app, window.drawableWidth(), window.drawableHeight())) return 1;
  // Auto leaves reflections off on a software renderer, like this machine's; the sample shows them.
  SetReflectionMode(app, ReflectionMode::On);
  app.NewScene("reflection sample");
  Resources& res = app.resources();

  GameObject* cam = CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().SetPosition(Vec3(0, 2.8f, -8));
  cam->transform().SetEulerAngles(Vec3(12, 0, 0));
  cam->AddComponent<Camera>()->fieldOfView = 55;
  CreateObject("Sun")->AddComponent<Light>()->intensity = 0.9f;
  FindObject("Sun")->transform().SetEulerAngles(Vec3(50, -30, 0));
  auto* env = CreateObject("Environment")->AddComponent<RenderSettings>();
  env->ambientLight = Color(0.54f, 0.59f, 0.7f, 1);
  env->skybox = res.Load<Material>("Material/Sky_1");

  // The floor's top is its object's origin and its up axis the normal: that is the mirror.
  GameObject* floor =
      Shape("Floor", primitives::Plane(Vec2(30), 6), Color(0.23f, 0.29f, 0.4f, 1), Vec3(0, 0, 8), Vec3(1));
  PlanarReflection* mirror = floor->AddComponent<PlanarReflection>();
  mirror->textureScale = argc > 3 ? std::strtof(argv[3], nullptr) : 0.5f;  // 0.5: a quarter of the pixels
  mirror->strength = 0.7f;

  Shape("Sphere", res.Load<Mesh>("Builtin/Sphere"), Color(0.9f, 0.28f, 0.24f, 1), Vec3(-1.3f, 1, 1.5f), Vec3(2));
  GameObject* cube =
      Shape("Cube", res.Load<Mesh>("Builtin/Cube"), Color(0.95f, 0.71f, 0.2f, 1), Vec3(1.3f, 0.6f, 0.5f), Vec3(1.2f));
  cube->transform().SetEulerAngles(Vec3(0, 30, 0));

  // Paired timing: every frame waits for the GPU (software here), on and off alternate.
  using Clock = std::chrono::steady_clock;
  app.Step();
  WaitForRenderer(app);
  std::vector<double> on, off;
  for (int i = 0; i < 80; ++i) {
    mirror->SetEnabled(i % 2 == 0);
    const auto start = Clock::now();
    app.Step();
    WaitForRenderer(app);
    (i % 2 == 0 ? on : off).push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  const double a = Median(on), b = Median(off);
  std::printf("720x1280, reflection at scale %.2f: %.2f ms per frame on, %.2f ms off (+%.0f %%)\n",
              mirror->textureScale, a, b, b > 0 ? (a / b - 1) * 100 : 0);

  mirror->SetEnabled(true);
  app.Step();
  if (!SaveScreenshot(app, shot)) return 1;
  // The same with a frosted look.
  mirror->blur = true;
  mirror->blurStrength = 2;
  app.Step();
  return SaveScreenshot(app, blurred) ? 0 : 1;
}
