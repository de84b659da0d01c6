// The render module in one screen: an offscreen 720 × 1280 context, a lit scene with the sky,
// fog, a glTF model, a .mat material, a transparent and an additive draw, a per-renderer
// material instance, a queued draw and overlay quads; then a screenshot and the frame time.
//
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 ./sample_render [shot.png]
#include <chrono>
#include <cstdio>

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
#include "engine/render/texture.h"

using namespace engine;

namespace {

GameObject* Shape(const char* name, MeshPtr mesh, MaterialPtr material, Vec3 position) {
  GameObject* o = CreateObject(name);
  o->transform().SetPosition(position);
  o->AddComponent<MeshFilter>()->mesh = std::move(mesh);
  o->AddComponent<MeshRenderer>()->materials = {std::move(material)};
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const char* shot = argc > 1 ? argv[1] : "render_sample.png";
  SdlWindow window(WindowConfig{.width = 720, .height = 1280, .headless = true});
  if (!window.ok()) return 1;

  App app(AppConfig{.assetsDir = SC_ASSETS_DIR, .fixedFrameTime = 1.0f / 60.0f});
  InstallRender(app);  // types, .mat / glTF loaders, built-in meshes; no GL needed
  if (!AttachRenderer(app, window.drawableWidth(), window.drawableHeight())) return 1;
  app.NewScene("render sample");
  Resources& res = app.resources();

  GameObject* cam = CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().SetPosition(Vec3(0, 3, -9));
  cam->transform().SetEulerAngles(Vec3(12, 0, 0));
  cam->AddComponent<Camera>()->fieldOfView = 50;  // clears to the sky by default

  GameObject* sun = CreateObject("Sun");
  sun->transform().SetEulerAngles(Vec3(50, -30, 0));
  sun->AddComponent<Light>()->intensity = 1.1f;

  auto* env = CreateObject("Environment")->AddComponent<RenderSettings>();
  env->ambientLight = Color(0.4f, 0.42f, 0.48f, 1);
  env->fog = true;
  env->fogColor = Color(0.75f, 0.88f, 1, 1);
  env->fogStartDistance = 10;
  env->fogEndDistance = 60;
  env->skybox = res.Load<Material>("Material/Sky_1");

  auto ground = Material::Create("Standard");
  ground->SetColor(Color(0.45f, 0.75f, 0.4f, 1));
  Shape("Ground", res.Load<Mesh>("Builtin/Plane"), ground, Vec3(0, 0, 10))->transform().SetLocalScale(Vec3(4));

  // 200 crates sharing one mesh and one material: a single instanced draw.
  auto crate = Material::Create("Standard");
  crate->SetColor(Color(0.9f, 0.6f, 0.3f, 1));
  MeshPtr cube = res.Load<Mesh>("Builtin/Cube");
  for (int i = 0; i < 200; ++i)
    Shape("Crate", cube, crate, Vec3((i % 10) * 1.6f - 7.2f, 0.5f, 4 + (i / 10) * 2.0f))
        ->transform()
        .SetLocalScale(Vec3(0.6f));

  // A model and a material from the assets; its own instance turns only this one's rim red.
  GameObject* blade =
      Shape("Blade", res.Load<Mesh>("Model/Blade"), res.Load<Material>("Material/Blade"), Vec3(0, 1.5f, 0));
  blade->GetComponent<MeshRenderer>()->material()->SetColor("_FresnelColor", Color(1, 0.2f, 0.1f, 1));

  auto glass = Material::Create("Unlit");
  glass->renderQueue = RenderQueue::Transparent;
  glass->SetColor(Color(0.2f, 0.5f, 1, 0.4f));
  Shape("Glass", res.Load<Mesh>("Builtin/Quad"), glass, Vec3(-2, 1.5f, -1))->transform().SetLocalScale(Vec3(2));

  auto glow = Material::Create("Unlit");
  glow->renderQueue = RenderQueue::Transparent;
  glow->blend = BlendMode::Additive;
  glow->SetColor(Color(1, 0.8f, 0.2f, 0.8f));
  MeshPtr sphere = res.Load<Mesh>("Builtin/Sphere");
  TexturePtr coin = res.Load<Texture>("Sprite/coin");  // its opaque area measured as it loads

  auto frame = [&] {
    // Queued draws (what particles use) and the overlay last one frame.
    Graphics::DrawMesh(sphere, glow, glm::translate(Mat4(1), Vec3(2, 1.5f, -1)), 0, 1);
    const Vec2 quad[4] = {Vec2(40, 1140), Vec2(40, 1240), Vec2(680, 1240), Vec2(680, 1140)};
    const Vec2 uv[4] = {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)};
    Overlay().AddQuad(nullptr, quad, uv, Color(0, 0, 0, 0.5f));
    // At its own size: cut to where the picture is not clear, sampled without a mip chain.
    const Vec2 at[4] = {Vec2(56, 1126), Vec2(56, 1254), Vec2(184, 1254), Vec2(184, 1126)};
    Overlay().AddQuad(coin.get(), at, uv, Color(1));
  };
  app.afterSimulation = frame;

  using Clock = std::chrono::steady_clock;
  app.Step();  // uploads meshes and textures
  WaitForRenderer(app);
  const int frames = 60;
  auto start = Clock::now();
  for (int i = 0; i < frames; ++i) app.Step();
  WaitForRenderer(app);
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / frames;
  const RendererStats& s = GetRendererStats(app);
  std::printf("720x1280: %.2f ms per frame, %d draw calls (%d instanced), %d objects, %d triangles\n", ms, s.drawCalls,
              s.instancedDraws, s.objects, s.triangles);
  std::printf("overlay: %lld pixels covered; %d of %d textures with a mip chain\n",
              static_cast<long long>(s.overlayPixels), s.mipmappedTextures, s.residentTextures);
  return SaveScreenshot(app, shot) ? 0 : 1;
}
