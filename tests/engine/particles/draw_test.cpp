// Particles through the real renderer, offscreen: the quads face the camera and are not culled,
// carry their colours, blend as their material says and stack by sorting order.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/objects.h"
#include "engine/particles/particle_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particles.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/render.h"

using namespace engine;

namespace {

constexpr int kSize = 32;

SdlWindow& Window() {
  static auto window = std::make_unique<SdlWindow>(WindowConfig{.width = kSize, .height = kSize, .headless = true});
  return *window;
}

class ParticleDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Window().ok()) << "no offscreen GL context (SDL_VIDEODRIVER=offscreen needs Mesa's EGL)";
    ASSERT_TRUE(Window().MakeCurrent());
    app = std::make_unique<App>(AppConfig{.fixedFrameTime = 1.0f / 60.0f});
    InstallRender(*app);
    InstallParticles(*app);
    ASSERT_TRUE(AttachRenderer(*app, kSize, kSize));
    app->NewScene("S");
    GameObject* cam = CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0, 0, -5});
    auto* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = Color(0, 0, 0, 1);
  }
  void TearDown() override {
    if (app) DetachRenderer(*app);
    app.reset();
  }

  // One still particle of `size` at `position`, drawn with `material` (null: the default).
  ParticleSystemRenderer* Dot(Color color, Vec3 position, MaterialPtr material = nullptr, int order = 0) {
    GameObject* o = CreateObject("Dot");
    o->transform().SetPosition(position);
    auto* s = o->AddComponent<ParticleSystem>();
    s->rateOverTime = 0;
    s->bursts = {{.time = 0, .minCount = 1, .maxCount = 1}};
    s->startSpeed = 0;
    s->startSize = 2;
    s->startLifetime = 10;
    s->startColor = color;
    s->shape = {.type = ParticleShapeType::Box, .boxSize = Vec3(0)};
    auto* r = o->AddComponent<ParticleSystemRenderer>();
    r->material = std::move(material);
    r->sortingOrder = order;
    return r;
  }

  std::vector<int> Centre() {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!ReadFramePixels(*app, px, w, h)) return {};
    size_t i = (static_cast<size_t>(h / 2) * static_cast<size_t>(w) + static_cast<size_t>(w / 2)) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }
  std::vector<int> Corner() {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!ReadFramePixels(*app, px, w, h)) return {};
    return {px[0], px[1], px[2]};
  }

  static MaterialPtr Additive() {
    MaterialPtr m = Material::Create("Unlit");
    m->renderQueue = RenderQueue::Transparent;
    m->blend = BlendMode::Additive;
    return m;
  }

  std::unique_ptr<App> app;
};

TEST_F(ParticleDraw, AParticleShowsItsColourFacingTheCamera) {
  Dot(Color(1, 0, 0, 1), Vec3(0));
  app->Run(2);
  EXPECT_EQ(Centre(), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(Corner(), (std::vector<int>{0, 0, 0}));
}

TEST_F(ParticleDraw, AdditiveParticlesAddUpWhereAlphaOnesCover) {
  Dot(Color(0.5f, 0, 0, 1), Vec3(0, 0, 0), Additive());
  Dot(Color(0.5f, 0, 0, 1), Vec3(0, 0, 0.5f), Additive());
  app->Run(2);
  std::vector<int> c = Centre();
  ASSERT_EQ(c.size(), 3u);
  EXPECT_GE(c[0], 250);  // 0.5 + 0.5
}

TEST_F(ParticleDraw, AHigherSortingOrderDrawsOnTopWhateverTheDistance) {
  Dot(Color(1, 0, 0, 1), Vec3(0, 0, 2), nullptr, 5);  // farther, drawn last
  Dot(Color(0, 1, 0, 1), Vec3(0, 0, 0), nullptr, 1);
  app->Run(2);
  EXPECT_EQ(Centre(), (std::vector<int>{255, 0, 0}));
}

// Systems of one material share one draw, and inside it the nearer system still covers the
// farther one whatever order they were made in; another material is a draw of its own.
TEST_F(ParticleDraw, SystemsOfOneMaterialAreOneDrawStillSortedByDistance) {
  Dot(Color(0, 1, 0, 1), Vec3(0, 0, 0));  // near, made first
  Dot(Color(1, 0, 0, 1), Vec3(0, 0, 2));  // far
  Dot(Color(0, 0, 1, 1), Vec3(0, 0, 3));  // far as well
  app->Run(2);
  EXPECT_EQ(GetRendererStats(*app).drawCalls, 1);
  EXPECT_EQ(Centre(), (std::vector<int>{0, 255, 0}));
  Dot(Color(0.5f, 0, 0, 1), Vec3(0, 0, -1), Additive());
  app->Run(1);
  EXPECT_EQ(GetRendererStats(*app).drawCalls, 2);
  EXPECT_EQ(Centre(), (std::vector<int>{128, 255, 0}));
}

}  // namespace
