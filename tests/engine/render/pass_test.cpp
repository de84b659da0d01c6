// The camera passes as a player sees them: clear colours, opaque and transparent draws, culling
// masks, camera order, the sky and fog, read back from a 64 × 64 offscreen frame.
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "tests/engine/render/render_fixture.h"

namespace render_test {
namespace {

using PassTest = RenderFixture;

TEST_F(PassTest, SolidColourCameraClearsToItsColour) {
  AddCamera(Color(1, 0, 0, 1));
  Frame();
  EXPECT_TRUE(Near(Pixel(0, 0), 255, 0, 0)) << Pixel(0, 0);
  EXPECT_TRUE(Near(Centre(), 255, 0, 0)) << Centre();
}

TEST_F(PassTest, OpaqueCubeShowsItsColourInTheCentreAndNotAtTheEdge) {
  AddCamera(Color(0, 0, 1, 1));
  AddMesh("cube", primitives::Cube(), Unlit(Color(0, 1, 0, 1)));
  Frame();
  EXPECT_TRUE(Near(Centre(), 0, 255, 0)) << Centre();
  EXPECT_TRUE(Near(Pixel(1, 1), 0, 0, 255)) << Pixel(1, 1);
}

TEST_F(PassTest, NearerOpaqueObjectHidesTheFartherOneWhateverTheOrder) {
  AddCamera();
  // Created far one last, so only the depth test can put the near one in front.
  AddMesh("near", primitives::Cube(), Unlit(Color(1, 1, 0, 1)), Vec3(0, 0, -1));
  AddMesh("far", primitives::Cube(Vec3(3)), Unlit(Color(0, 1, 1, 1)), Vec3(0, 0, 3));
  Frame();
  EXPECT_TRUE(Near(Centre(), 255, 255, 0)) << Centre();
}

TEST_F(PassTest, TransparentQuadBlendsWithWhatIsBehind) {
  AddCamera(Color(0, 0, 1, 1));
  auto m = Unlit(Color(1, 0, 0, 0.5f));
  m->renderQueue = RenderQueue::Transparent;
  AddMesh("glass", primitives::Quad(Vec2(4)), m);
  Frame();
  EXPECT_TRUE(Near(Centre(), 128, 0, 128)) << Centre();
}

TEST_F(PassTest, TransparentDrawsGoBackToFront) {
  AddCamera(Color(0, 0, 0, 1));
  auto red = Unlit(Color(1, 0, 0, 0.5f));
  auto green = Unlit(Color(0, 1, 0, 0.5f));
  red->renderQueue = green->renderQueue = RenderQueue::Transparent;
  // The near quad is created first: without sorting it would be covered by the far one.
  AddMesh("near green", primitives::Quad(Vec2(4)), green, Vec3(0, 0, -1));
  AddMesh("far red", primitives::Quad(Vec2(4)), red, Vec3(0, 0, 1));
  Frame();
  // far red over black: (128, 0, 0); near green over that: (64, 128, 0).
  EXPECT_TRUE(Near(Centre(), 64, 128, 0, 4)) << Centre();
}

TEST_F(PassTest, FrameStaysOpaqueWhateverTheMaterialsAlpha) {
  AddCamera(Color(0, 0, 1, 1));
  AddMesh("half opaque", primitives::Cube(), Unlit(Color(1, 0, 0, 0.25f)));  // opaque queue
  auto glass = Unlit(Color(0, 1, 0, 0.5f));
  glass->renderQueue = RenderQueue::Transparent;
  AddMesh("glass", primitives::Quad(Vec2(0.5f)), glass, Vec3(1, 0, -1));
  Frame();
  EXPECT_TRUE(Near(Centre(), 255, 0, 0)) << Centre();
  EXPECT_EQ(Centre().a, 255);
  EXPECT_EQ(Pixel(kSize / 2 + 9, kSize / 2).a, 255);
}

TEST_F(PassTest, AdditiveBlendAddsColour) {
  AddCamera(Color(0, 0, 1, 1));
  auto m = Unlit(Color(1, 0, 0, 1));
  m->renderQueue = RenderQueue::Transparent;
  m->blend = BlendMode::Additive;
  AddMesh("glow", primitives::Quad(Vec2(4)), m);
  Frame();
  EXPECT_TRUE(Near(Centre(), 255, 0, 255)) << Centre();
}

TEST_F(PassTest, CullingMaskHidesOtherLayers) {
  struct Case {
    int mask;
    bool visible;
  };
  for (Case c : {Case{-1, true}, Case{1 << 8, true}, Case{~(1 << 8), false}, Case{1, false}}) {
    SCOPED_TRACE(c.mask);
    TearDown();
    SetUp();
    AddCamera(Color(0, 0, 0, 1), 0, c.mask);
    GameObject* shop = AddMesh("exhibit", primitives::Cube(), Unlit(Color(1, 1, 1, 1)));
    shop->layer = 8;
    Frame();
    EXPECT_EQ(Near(Centre(), 255, 255, 255), c.visible) << Centre();
  }
}

TEST_F(PassTest, HigherDepthCameraDrawsOverLowerOne) {
  // Main view: everything but layer 8, red background. Shop camera: only layer 8, drawn later,
  // keeping the main view's colours (depth clear only).
  Camera* shop = AddCamera(Color(0, 0, 0, 1), 5, 1 << 8);
  shop->clearFlags = CameraClearFlags::Depth;
  AddCamera(Color(1, 0, 0, 1), 0, ~(1 << 8));
  GameObject* exhibit = AddMesh("exhibit", primitives::Cube(), Unlit(Color(0, 1, 0, 1)));
  exhibit->layer = 8;
  // A main-view wall in front of the exhibit: the shop camera cleared depth, so it stays hidden
  // behind nothing and the exhibit shows.
  AddMesh("wall", primitives::Quad(Vec2(0.5f)), Unlit(Color(0, 0, 1, 1)), Vec3(0, 0, -2));
  Frame();
  EXPECT_TRUE(Near(Centre(), 0, 255, 0)) << Centre();
  EXPECT_TRUE(Near(Pixel(2, 2), 255, 0, 0)) << Pixel(2, 2);
}

TEST_F(PassTest, CameraRectDrawsIntoItsPartOfTheScreenOnly) {
  AddCamera(Color(1, 0, 0, 1));
  Camera* right = AddCamera(Color(0, 0, 1, 1), 1);
  right->rect = Vec4(0.5f, 0, 0.5f, 1);
  AddMesh("cube", primitives::Cube(Vec3(0.5f)), Unlit(Color(0, 1, 0, 1)));
  Frame();
  EXPECT_TRUE(Near(Pixel(2, 32), 255, 0, 0)) << Pixel(2, 32);    // the full-screen camera's clear
  EXPECT_TRUE(Near(Pixel(62, 32), 0, 0, 255)) << Pixel(62, 32);  // the right camera's clear
  // The right camera sees the cube in the middle of its own half.
  EXPECT_TRUE(Near(Pixel(48, 32), 0, 255, 0)) << Pixel(48, 32);
  EXPECT_NEAR(right->aspect(), 0.5f, 1e-5);
}

TEST_F(PassTest, DisabledRendererAndInactiveObjectDrawNothing) {
  AddCamera(Color(0, 0, 0, 1));
  GameObject* a = AddMesh("a", primitives::Cube(), Unlit(Color(1, 1, 1, 1)));
  Frame();
  ASSERT_TRUE(Near(Centre(), 255, 255, 255));
  a->GetComponent<MeshRenderer>()->SetEnabled(false);
  Frame();
  EXPECT_TRUE(Near(Centre(), 0, 0, 0)) << Centre();
  a->GetComponent<MeshRenderer>()->SetEnabled(true);
  a->SetActive(false);
  Frame();
  EXPECT_TRUE(Near(Centre(), 0, 0, 0)) << Centre();
}

TEST_F(PassTest, DirectionalLightAndAmbientLightTheStandardShader) {
  AddCamera();
  GameObject* env = CreateObject("env");
  auto* settings = env->AddComponent<RenderSettings>();
  settings->ambientLight = Color(0.25f, 0.25f, 0.25f, 1);
  auto m = Material::Create("Standard");
  m->SetColor(Color(1, 0.5f, 1, 1));
  AddMesh("cube", primitives::Cube(), m);
  Frame();
  // Ambient only: colour × 0.25.
  EXPECT_TRUE(Near(Centre(), 64, 32, 64)) << Centre();

  GameObject* sun = CreateObject("sun");
  auto* light = sun->AddComponent<Light>();
  light->color = Color(1, 1, 1, 1);
  light->intensity = 0.5f;
  // Shining along +Z, straight onto the face that looks at the camera.
  Frame();
  EXPECT_TRUE(Near(Centre(), 191, 96, 191)) << Centre();
  // Turned away, the light no longer reaches that face.
  sun->transform().SetEulerAngles(Vec3(0, 180, 0));
  Frame();
  EXPECT_TRUE(Near(Centre(), 64, 32, 64)) << Centre();
}

TEST_F(PassTest, FresnelColourLightsTheRimOnly) {
  AddCamera();
  GameObject* env = CreateObject("env");
  env->AddComponent<RenderSettings>()->ambientLight = Color(0, 0, 0, 1);
  auto m = Material::Create("Standard");
  m->SetColor(Color(0, 0, 0, 1));
  m->SetColor("_FresnelColor", Color(1, 0, 0, 1));
  AddMesh("ball", primitives::Sphere(2, 48, 32), m);
  Frame();
  Rgba centre = Centre();
  // Just inside the silhouette: radius 2 at distance 5 reaches about 24 pixels from the centre.
  Rgba rim = Pixel(kSize / 2 + 22, kSize / 2);
  EXPECT_LT(centre.r, 10) << centre;
  EXPECT_GT(rim.r, 60) << rim;
  EXPECT_LT(rim.g, 5) << rim;
}

TEST_F(PassTest, LinearFogReachesItsColourAtTheEndDistance) {
  AddCamera();
  GameObject* env = CreateObject("env");
  auto* s = env->AddComponent<RenderSettings>();
  s->fog = true;
  s->fogColor = Color(0, 0, 1, 1);
  s->fogStartDistance = 0;
  s->fogEndDistance = 8;
  GameObject* cube = AddMesh("cube", primitives::Cube(), Unlit(Color(1, 0, 0, 1)), Vec3(0, 0, -1));
  Frame();
  // The face is 3.5 in front of the eye: 3.5 / 8 of the way to fog.
  EXPECT_TRUE(Near(Centre(), 143, 0, 112, 4)) << Centre();
  cube->transform().SetPosition(Vec3(0, 0, 20));
  cube->transform().SetLocalScale(Vec3(10));
  Frame();
  EXPECT_TRUE(Near(Centre(), 0, 0, 255)) << Centre();
}

TEST_F(PassTest, SkyMaterialFillsTheBackgroundBehindObjects) {
  Camera* cam = AddCamera(Color(1, 0, 0, 1));
  cam->clearFlags = CameraClearFlags::Skybox;
  auto sky = Material::Create("Sky");
  sky->SetColor("_TopColor", Color(0, 0, 1, 1));
  sky->SetColor("_BottomColor", Color(0, 1, 0, 1));
  GameObject* env = CreateObject("env");
  env->AddComponent<RenderSettings>()->skybox = sky;
  AddMesh("cube", primitives::Cube(Vec3(0.5f)), Unlit(Color(1, 1, 1, 1)));
  Frame();
  EXPECT_TRUE(Near(Centre(), 255, 255, 255)) << Centre();
  Rgba top = Pixel(kSize / 2, kSize - 1), bottom = Pixel(kSize / 2, 0);
  EXPECT_GT(top.b, top.g) << top;
  EXPECT_GT(bottom.g, bottom.b) << bottom;
  EXPECT_EQ(top.r, 0) << top;
}

TEST_F(PassTest, SkyMeshRendererDrawsBehindTheSceneWhateverItsSize) {
  AddCamera(Color(1, 0, 0, 1));
  auto sky = Material::Create("Sky");
  sky->SetColor("_TopColor", Color(0, 0, 1, 1));
  sky->SetColor("_BottomColor", Color(0, 0, 1, 1));
  // A small sky sphere around the camera would hide the cube if it were depth tested.
  AddMesh("sky", primitives::Sphere(2), sky, Vec3(0, 0, -5));
  AddMesh("cube", primitives::Cube(Vec3(0.5f)), Unlit(Color(1, 1, 1, 1)));
  Frame();
  EXPECT_TRUE(Near(Centre(), 255, 255, 255)) << Centre();
  EXPECT_TRUE(Near(Pixel(1, 1), 0, 0, 255)) << Pixel(1, 1);
}

}  // namespace
}  // namespace render_test

namespace render_test {
namespace {

TEST_F(PassTest, NonUniformScaleKeepsNormalsPerpendicular) {
  // A sphere flattened by its transform must light like the same flattened shape built on the CPU
  // (normals from its triangles). Transforming normals by the model matrix alone would tilt them
  // towards the flat side and light the rim wrongly.
  AddCamera();
  CreateObject("env")->AddComponent<RenderSettings>()->ambientLight = Color(0, 0, 0, 1);
  GameObject* sun = CreateObject("sun");
  sun->AddComponent<Light>()->color = Color(1, 1, 1, 1);
  sun->transform().SetEulerAngles(Vec3(60, 0, 0));  // from above and behind the camera
  auto m = Material::Create("Standard");
  GameObject* scaled = AddMesh("scaled", primitives::Sphere(2, 48, 32), m);
  scaled->transform().SetLocalScale(Vec3(1, 0.3f, 1));
  Frame();
  std::vector<Rgba> viaTransform;
  for (int dy : {-4, -2, 0, 2, 4}) viaTransform.push_back(Pixel(kSize / 2, kSize / 2 + dy));

  scaled->SetActive(false);
  MeshPtr flat = primitives::Sphere(2, 48, 32);
  for (Vec3& p : flat->positions) p.y *= 0.3f;
  flat->RecalculateNormals();
  AddMesh("flat", flat, m);
  Frame();
  for (size_t i = 0; i < viaTransform.size(); ++i) {
    const Rgba built = Pixel(kSize / 2, kSize / 2 - 4 + 2 * static_cast<int>(i));
    EXPECT_NEAR(viaTransform[i].r, built.r, 6) << i << ": " << viaTransform[i] << " vs " << built;
  }
}

}  // namespace
}  // namespace render_test
