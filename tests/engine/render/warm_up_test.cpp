// The renderer's warm-up: once it has run, a scene drawing in every pass and with every usual kind
// of texture builds nothing new; cut short or never asked for, the same scene still draws the same
// picture, its programs and states then being built when first drawn.
#include "engine/render/overlay.h"
#include "engine/render/render_settings.h"
#include "tests/engine/render/render_fixture.h"

namespace render_test {
namespace {

class WarmUpTest : public RenderFixture {
 protected:
  // A texture of one colour; `w` × `h` picks its shape (sides powers of two or not).
  static TexturePtr Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {r, g, b, 255});
    return Texture::FromPixels(w, h, std::move(px));
  }

  // Something in each pass: lit and unlit opaque meshes with and without a texture (both texture
  // shapes), a sky, an alpha-blended and an additive quad, and interface quads (textured, plain).
  void BuildScene() {
    Camera* cam = AddCamera(Color(0.1f, 0.2f, 0.3f, 1));
    cam->clearFlags = CameraClearFlags::Skybox;
    auto sky = Material::Create("Sky");
    sky->SetColor("_TopColor", Color(0, 0, 1, 1));
    sky->SetColor("_BottomColor", Color(1, 1, 1, 1));
    CreateObject("Settings")->AddComponent<RenderSettings>()->skybox = sky;

    auto lit = Material::Create("Standard");
    lit->SetColor(Color(0.8f, 0.2f, 0.2f, 1));
    AddMesh("lit", primitives::Cube(Vec3(0.6f)), lit, Vec3(-1.2f, 1, 0));
    auto litTex = Material::Create("Standard");
    litTex->SetMainTexture(Solid(8, 8, 200, 200, 40));
    AddMesh("lit textured", primitives::Cube(Vec3(0.6f)), litTex, Vec3(0, 1, 0));
    AddMesh("unlit", primitives::Cube(Vec3(0.6f)), Unlit(Color(0.2f, 0.9f, 0.2f, 1)), Vec3(1.2f, 1, 0));
    auto unlitTex = Unlit(Color(1));
    unlitTex->SetMainTexture(Solid(10, 10, 40, 200, 200));  // neither side a power of two
    AddMesh("unlit textured", primitives::Cube(Vec3(0.6f)), unlitTex, Vec3(-1.2f, -1, 0));

    auto glass = Unlit(Color(1, 1, 1, 0.5f));
    glass->renderQueue = RenderQueue::Transparent;
    AddMesh("glass", primitives::Quad(Vec2(0.8f)), glass, Vec3(0, -1, -1));
    auto glow = Unlit(Color(0.5f, 0, 0.5f, 1));
    glow->renderQueue = RenderQueue::Transparent;
    glow->blend = BlendMode::Additive;
    glow->SetMainTexture(Solid(4, 4, 255, 255, 255));
    AddMesh("glow", primitives::Quad(Vec2(0.8f)), glow, Vec3(1.2f, -1, -1));

    icon_ = Solid(12, 12, 250, 120, 0);
  }

  void AddQuads() {
    const Vec2 uvs[4] = {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)};
    const Vec2 a[4] = {Vec2(2, 50), Vec2(2, 60), Vec2(12, 60), Vec2(12, 50)};
    const Vec2 b[4] = {Vec2(50, 50), Vec2(50, 60), Vec2(60, 60), Vec2(60, 50)};
    Overlay().AddQuad(icon_.get(), a, uvs, Color(1));
    Overlay().AddQuad(nullptr, b, uvs, Color(0.2f, 0.4f, 1, 0.7f));
  }
  // A frame, then the same again with interface quads (the overlay is cleared when a frame starts,
  // so they are added after it, as an interface adds them during one).
  void DrawScene() {
    app->Step();
    Overlay().Clear();
    AddQuads();
    ASSERT_TRUE(RenderNow(*app));
  }

  const RendererStats& Stats() { return GetRendererStats(*app); }
  std::vector<uint8_t> Picture() {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(ReadFramePixels(*app, px, w, h));
    return px;
  }
  // Frames (a launch screen: nothing but the clear) until the warm-up is done; how many it took.
  int WarmUpFully(int stepsPerFrame) {
    WarmUpRenderer(*app, stepsPerFrame);
    int frames = 0;
    while (RendererWarmingUp(*app) && frames < 500) {
      app->Step();
      ++frames;
    }
    EXPECT_FALSE(RendererWarmingUp(*app));
    EXPECT_EQ(Stats().warmUpsLeft, 0);
    return frames;
  }
  // The picture of the scene drawn by a renderer that never warmed up.
  std::vector<uint8_t> ColdPicture() {
    BuildScene();
    DrawScene();
    return Picture();
  }
  void Restart() {
    TearDown();
    SetUp();
  }

  TexturePtr icon_;
};

TEST_F(WarmUpTest, AfterTheWarmUpDrawingTheSceneBuildsNothingNew) {
  const std::vector<uint8_t> cold = ColdPicture();
  EXPECT_GT(Stats().drawStates, 8) << "a cold renderer builds each state on first use";
  EXPECT_GT(Stats().programsLinked, 1);
  Restart();

  EXPECT_GT(WarmUpFully(4), 3) << "spread over several frames";
  const int programs = Stats().programsLinked;
  const int states = Stats().drawStates;
  EXPECT_EQ(programs, 8) << "every scene program (the overlay's is made with the renderer)";
  BuildScene();
  DrawScene();
  EXPECT_EQ(Stats().newDrawStates, 0);
  EXPECT_EQ(Stats().drawStates, states);
  EXPECT_EQ(Stats().programsLinked, programs);
  EXPECT_EQ(Picture(), cold) << "warming up changes nothing in the picture";
}

TEST_F(WarmUpTest, ACutShortWarmUpStillDrawsTheSamePicture) {
  const std::vector<uint8_t> cold = ColdPicture();
  Restart();

  WarmUpRenderer(*app, 2);
  for (int i = 0; i < 3; ++i) app->Step();
  ASSERT_GT(Stats().warmUpsLeft, 0);
  WarmUpRenderer(*app, 0);  // stopped, as a launch screen that waited long enough does
  EXPECT_FALSE(RendererWarmingUp(*app));
  const int left = Stats().warmUpsLeft;
  const int states = Stats().drawStates;
  BuildScene();
  DrawScene();
  EXPECT_EQ(Stats().warmUpsLeft, left) << "a stopped warm-up takes no more steps";
  EXPECT_GT(Stats().drawStates, states) << "what was not warmed is built when first drawn";
  EXPECT_EQ(Picture(), cold);
}

TEST_F(WarmUpTest, WarmingTwiceBuildsNothingMore) {
  WarmUpFully(8);
  const int programs = Stats().programsLinked;
  const int states = Stats().drawStates;
  EXPECT_EQ(WarmUpFully(8), 0) << "nothing is left to run";
  app->Step();
  EXPECT_EQ(Stats().drawStates, states);
  EXPECT_EQ(Stats().programsLinked, programs);
}

TEST_F(WarmUpTest, StartsOnlyOnceAFirstFrameIsShownAndLeavesTheLaunchScreenAsItWas) {
  WarmUpRenderer(*app, 4);
  ASSERT_TRUE(RendererWarmingUp(*app));
  app->Step();  // the first frame: shown as it is, nothing warmed
  EXPECT_EQ(Stats().drawStates, 0);
  EXPECT_GT(Stats().warmUpsLeft, 0);
  EXPECT_EQ(Stats().programsLinked, 1) << "only what proves the context works";
  app->Step();
  EXPECT_EQ(Stats().programsLinked, 8) << "the frames after it warm up";
  for (int i = 0; i < 4 && Stats().drawStates == 0; ++i) app->Step();  // uploads take a frame each
  EXPECT_GT(Stats().drawStates, 0);
  // No camera: the frame is black and opaque everywhere, the corner the warm-up draws into too.
  for (const Rgba& p : {Pixel(0, 0), Pixel(1, 0), Centre()}) {
    EXPECT_TRUE(Near(p, 0, 0, 0, 0)) << p;
    EXPECT_EQ(p.a, 255);
  }
  // With a camera, its clear covers that corner.
  AddCamera(Color(1, 0, 0, 1));
  app->Step();
  ASSERT_TRUE(RendererWarmingUp(*app));
  EXPECT_TRUE(Near(Pixel(0, 0), 255, 0, 0, 0)) << Pixel(0, 0);
}

TEST_F(WarmUpTest, NothingToWaitForWhereNoFrameIsDrawn) {
  WarmUpRenderer(*app, 4);
  SetRenderingEnabled(*app, false);  // a headless run that draws only its screenshot
  EXPECT_FALSE(RendererWarmingUp(*app));
  SetRenderingEnabled(*app, true);
  DetachRenderer(*app);
  EXPECT_FALSE(RendererWarmingUp(*app));
}

}  // namespace
}  // namespace render_test
