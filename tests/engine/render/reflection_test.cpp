// Planar reflection: the mirror and the oblique near plane in numbers, then what a player sees on a
// 64 × 64 offscreen frame (what stands on the surface shows in it, what lies under it never does),
// the texture following the screen and the camera's viewport, and no mirrored view while the
// surface cannot show one.
#include <functional>

#include "engine/render/planar_reflection.h"
#include "engine/render/render_settings.h"
#include "tests/engine/render/render_fixture.h"

namespace render_test {
namespace {

using ReflectionTest = RenderFixture;

void ExpectNear(const Vec4& a, const Vec4& b, float eps = 1e-4f) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], eps) << "component " << i;
}

// A mirror through (0, 1, 0) tilted 30 degrees about X: its normal is (0, cos 30, sin 30).
PlanarReflection* TiltedMirror() {
  GameObject* o = CreateObject("mirror");
  o->transform().SetPosition(Vec3(0, 1, 0));
  o->transform().SetEulerAngles(Vec3(30, 0, 0));
  return o->AddComponent<PlanarReflection>();
}

Camera* LookingDownAt(Vec3 position, float pitch) {
  GameObject* o = CreateObject("camera");
  o->transform().SetPosition(position);
  o->transform().SetEulerAngles(Vec3(pitch, 0, 0));
  Camera* c = o->AddComponent<Camera>();
  c->clearFlags = CameraClearFlags::SolidColor;
  c->backgroundColor = Color(0, 0, 0, 1);
  return c;
}

TEST_F(ReflectionTest, MirroredViewOfATiltedPlaneSeesEachPointAtItsMirrorImage) {
  PlanarReflection* mirror = TiltedMirror();
  Camera* cam = LookingDownAt(Vec3(0, 5, -6), 30);
  ExpectNear(mirror->WorldPlane(), Vec4(0, 0.866025f, 0.5f, -0.866025f));

  const Mat4 view = cam->worldToCameraMatrix();
  const Mat4 mirrored = mirror->ReflectedView(*cam);
  // (0, 3, 0) is 2 cos 30 = 1.732 above the plane; its image is 2 × 1.732 along the normal away:
  // (0, 3 − 3.464 cos 30, −3.464 sin 30) = (0, 0, −1.732).
  ExpectNear(mirrored * Vec4(0, 3, 0, 1), view * Vec4(0, 0, -1.732051f, 1));
  // Points on the plane are their own images.
  ExpectNear(mirrored * Vec4(2, 1, 0, 1), view * Vec4(2, 1, 0, 1));
  // The camera at (0, 5, −6) is 0.4641 above the plane: the mirrored view's eye is at
  // (0, 5 − 0.9282 cos 30, −6 − 0.9282 sin 30) = (0, 4.1962, −6.4641).
  ExpectNear(glm::inverse(mirrored) * Vec4(0, 0, 0, 1), Vec4(0, 4.196152f, -6.464102f, 1));
  // The mirror turns handedness (and so the winding of every triangle).
  EXPECT_NEAR(glm::determinant(mirrored), -1, 1e-4);
}

TEST_F(ReflectionTest, ObliqueNearPlaneKeepsWhatIsAboveTheSurfaceAndClipsWhatIsBelow) {
  PlanarReflection* mirror = TiltedMirror();
  mirror->clipOffset = 0;
  Camera* cam = LookingDownAt(Vec3(0, 8, -6), 50);
  const Mat4 toClip = mirror->ReflectedProjection(*cam) * mirror->ReflectedView(*cam);
  const Vec4 plane = mirror->WorldPlane();
  const Vec3 n(plane);
  // Where the camera's line of sight meets the surface: the middle of the picture.
  const Vec3 eye = cam->transform().position(), dir = cam->transform().forward();
  const float t = -(glm::dot(n, eye) + plane.w) / glm::dot(n, dir);
  const Vec3 onSurface = eye + dir * t;

  struct Case {
    const char* what;
    float height;  // along the normal
    bool kept;
  };
  for (const Case& c : {Case{"0.5 above", 0.5f, true}, Case{"2 above", 2.0f, true}, Case{"0.05 above", 0.05f, true},
                        Case{"0.05 below", -0.05f, false}, Case{"0.5 below", -0.5f, false}}) {
    SCOPED_TRACE(c.what);
    const Vec4 clip = toClip * Vec4(onSurface + n * c.height, 1);
    ASSERT_GT(clip.w, 0);
    // Its mirror image is in front of the camera, near the middle of the picture.
    EXPECT_LE(std::abs(clip.x), clip.w);
    EXPECT_LE(std::abs(clip.y), clip.w);
    EXPECT_LE(clip.z, clip.w);
    if (c.kept)
      EXPECT_GE(clip.z, -clip.w);
    else
      EXPECT_LT(clip.z, -clip.w);
  }
  // On the surface itself, depth sits exactly on the near plane.
  const Vec4 onPlane = toClip * Vec4(onSurface, 1);
  EXPECT_NEAR(onPlane.z / onPlane.w, -1, 1e-3);
  // Only depth changes: the mirrored picture keeps the camera's screen mapping.
  const Mat4 plain = cam->projectionMatrix() * mirror->ReflectedView(*cam);
  const Vec4 p = Vec4(onSurface + n, 1);
  EXPECT_NEAR((toClip * p).x, (plain * p).x, 1e-4);
  EXPECT_NEAR((toClip * p).y, (plain * p).y, 1e-4);
  EXPECT_NEAR((toClip * p).w, (plain * p).w, 1e-4);
  // The clip offset raises the cut: 0.05 above is then gone too.
  mirror->clipOffset = 0.1f;
  const Vec4 raised = mirror->ReflectedProjection(*cam) * mirror->ReflectedView(*cam) * Vec4(onSurface + n * 0.05f, 1);
  EXPECT_LT(raised.z, -raised.w);
}

// A dark floor at y = 0 seen from (0, 3, −5) pitched down 30 degrees, reflecting at full strength.
class ReflectionScene : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    SetReflectionMode(*app, ReflectionMode::On);  // the test machine draws in software
    cam = LookingDownAt(Vec3(0, 3, -5), 30);
    auto floorMaterial = Material::Create("Standard");
    floorMaterial->SetColor(Color(0.1f, 0.1f, 0.4f, 1));
    floor = AddMesh("floor", primitives::Plane(Vec2(30), 8), floorMaterial);
    mirror = floor->AddComponent<PlanarReflection>();
    mirror->strength = 1;
  }
  // The pixel at which a point shows on screen.
  Rgba At(Vec3 world) {
    const Vec3 s = cam->WorldToScreenPoint(world);
    return Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
  }
  Camera* cam = nullptr;
  GameObject* floor = nullptr;
  PlanarReflection* mirror = nullptr;
};

TEST_F(ReflectionScene, WhatStandsOnTheSurfaceShowsAtItsMirrorImage) {
  AddMesh("red cube", primitives::Cube(), Unlit(Color(1, 0, 0, 1)), Vec3(0, 0.5f, 1));
  Frame();
  // Seen through the floor, the mirror image of the cube's middle (0, −0.5, 1) is red; beside
  // it the floor keeps its colour.
  const Rgba reflected = At(Vec3(0, -0.5f, 1));
  const Rgba beside = At(Vec3(3, -0.5f, 1));
  EXPECT_GT(reflected.r, 100) << reflected;
  EXPECT_GT(reflected.r, reflected.b) << reflected;
  EXPECT_LT(beside.r, 40) << beside;
  EXPECT_EQ(GetRendererStats(*app).reflections, 1);
  // The image touches the cube at the contact line: just below the cube's foot on screen is red.
  const Rgba foot = At(Vec3(0, -0.25f, 0.5f));
  EXPECT_GT(foot.r, 100) << foot;

  mirror->SetEnabled(false);
  Frame();
  EXPECT_LT(At(Vec3(0, -0.5f, 1)).r, 40) << At(Vec3(0, -0.5f, 1));
}

TEST_F(ReflectionScene, AScaledSceneWithAMirrorShowsTheSamePictureAsFullSize) {
  AddMesh("red cube", primitives::Cube(), Unlit(Color(1, 0, 0, 1)), Vec3(0, 0.5f, 1));
  // The mirror's pass draws into a target of its own; the scene after it must still go into the
  // scaled target, or the stretched picture is whatever that target held before.
  for (float scale : {1.0f, 0.5f}) {
    SetRenderScale(*app, scale);
    Frame();
    Frame();
    const Rgba cube = At(Vec3(0, 0.5f, 1)), reflected = At(Vec3(0, -0.5f, 1)), beside = At(Vec3(3, -0.5f, 1));
    EXPECT_GT(cube.r, 200) << "scale " << scale << ": " << cube;
    EXPECT_LT(cube.g, 40) << "scale " << scale << ": " << cube;
    // At half size the image's edge is softer, so a lower bar than the full-size test's.
    EXPECT_GT(reflected.r, 60) << "scale " << scale << ": " << reflected;
    EXPECT_GT(reflected.r, 3 * reflected.b) << "scale " << scale << ": " << reflected;
    EXPECT_LT(beside.r, 40) << "scale " << scale << ": " << beside;
    EXPECT_GT(beside.b, beside.r) << "scale " << scale << ": " << beside;
    EXPECT_EQ(GetRendererStats(*app).reflections, 1);
  }
}

TEST_F(ReflectionScene, NothingUnderTheSurfaceReachesTheReflection) {
  // Under the floor, where a plain mirrored view would bring it up at (0, 0.5, 1): the floor
  // behind that point on screen must not turn green.
  AddMesh("green cube", primitives::Cube(), Unlit(Color(0, 1, 0, 1)), Vec3(0, -0.5f, 1));
  Frame();
  const Rgba p = At(Vec3(0, 0.5f, 1));
  EXPECT_LT(p.g, 40) << p;
  EXPECT_EQ(GetRendererStats(*app).reflections, 1);
}

TEST_F(ReflectionScene, TheSurfaceIsNotInItsOwnReflection) {
  // A floor seen from both sides, lit brightly, with the cut lowered under it: were it drawn into
  // its own mirrored view it would reflect itself and look as without a mirror. Left out, it
  // reflects the black background and darkens.
  CreateObject("environment")->AddComponent<RenderSettings>()->ambientLight = Color(1, 1, 1, 1);
  floor->GetComponent<MeshRenderer>()->material()->doubleSided = true;
  mirror->clipOffset = -0.5f;
  Frame();
  const Rgba reflected = At(Vec3(0, 0, 4));
  mirror->SetEnabled(false);
  Frame();
  const Rgba plain = At(Vec3(0, 0, 4));
  EXPECT_GT(plain.b, 80) << plain;
  EXPECT_LT(reflected.b, plain.b - 20) << reflected << " vs " << plain;
}

TEST_F(ReflectionScene, TextureFollowsTheScreenAndTheCameraViewport) {
  struct Case {
    int width, height;
    Vec4 rect;
    float scale;
    int textureWidth, textureHeight;
  };
  for (const Case& c : {Case{64, 64, Vec4(0, 0, 1, 1), 0.5f, 32, 32}, Case{40, 24, Vec4(0, 0, 1, 1), 0.5f, 20, 12},
                        Case{64, 64, Vec4(0, 0, 0.5f, 1), 0.5f, 16, 32}, Case{64, 48, Vec4(0, 0, 1, 1), 0.25f, 16, 12},
                        Case{64, 64, Vec4(0, 0, 1, 1), 1.0f, 64, 64}}) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", scale " << c.scale);
    ResizeRenderer(*app, c.width, c.height);
    cam->rect = c.rect;
    mirror->textureScale = c.scale;
    Frame();
    EXPECT_EQ(GetRendererStats(*app).reflections, 1);
    EXPECT_EQ(mirror->texture()->width, c.textureWidth);
    EXPECT_EQ(mirror->texture()->height, c.textureHeight);
  }
}

TEST_F(ReflectionScene, NoMirroredViewWhileTheSurfaceCannotShowOne) {
  AddMesh("red cube", primitives::Cube(), Unlit(Color(1, 0, 0, 1)), Vec3(0, 0.5f, 1));
  struct Case {
    const char* what;
    std::function<void()> set, undo;
  };
  const Case cases[] = {
      {"object inactive", [&] { floor->SetActive(false); }, [&] { floor->SetActive(true); }},
      {"component disabled", [&] { mirror->SetEnabled(false); }, [&] { mirror->SetEnabled(true); }},
      {"renderer disabled", [&] { floor->GetComponent<MeshRenderer>()->SetEnabled(false); },
       [&] { floor->GetComponent<MeshRenderer>()->SetEnabled(true); }},
      {"strength 0", [&] { mirror->strength = 0; }, [&] { mirror->strength = 1; }},
      {"off screen", [&] { floor->transform().SetPosition(Vec3(100, 0, 0)); },
       [&] { floor->transform().SetPosition(Vec3(0)); }},
      {"camera below", [&] { cam->transform().SetPosition(Vec3(0, -3, -5)); },
       [&] { cam->transform().SetPosition(Vec3(0, 3, -5)); }},
      {"layer not drawn",
       [&] {
         floor->layer = 4;
         cam->cullingMask = ~(1 << 4);
       },
       [&] {
         floor->layer = 0;
         cam->cullingMask = -1;
       }},
      {"reflections off", [&] { SetReflectionMode(*app, ReflectionMode::Off); },
       [&] { SetReflectionMode(*app, ReflectionMode::On); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set();
    Frame();
    EXPECT_EQ(GetRendererStats(*app).reflections, 0);
    c.undo();
    Frame();
    EXPECT_EQ(GetRendererStats(*app).reflections, 1);
  }
  // Back on: the reflection shows again where it did.
  EXPECT_GT(At(Vec3(0, -0.5f, 1)).r, 100) << At(Vec3(0, -0.5f, 1));
}

TEST_F(ReflectionScene, BlurSoftensTheImageAndKeepsItInPlace) {
  // A thin bright bar: blurred, its image's middle dims and its neighbourhood brightens.
  AddMesh("bar", primitives::Cube(Vec3(0.4f, 3, 0.4f)), Unlit(Color(1, 1, 1, 1)), Vec3(0, 1.5f, 2));
  Frame();
  const Rgba sharpMiddle = At(Vec3(0, -1, 2));
  const Rgba sharpSide = At(Vec3(0.7f, -1, 2));
  mirror->blur = true;
  mirror->blurStrength = 1;
  Frame();
  const Rgba softMiddle = At(Vec3(0, -1, 2));
  const Rgba softSide = At(Vec3(0.7f, -1, 2));
  EXPECT_LT(softMiddle.r, sharpMiddle.r) << sharpMiddle << " → " << softMiddle;
  EXPECT_GT(softSide.r, sharpSide.r) << sharpSide << " → " << softSide;
  EXPECT_GT(softMiddle.r, softSide.r) << sharpMiddle << sharpSide << softMiddle << softSide;
}

}  // namespace
}  // namespace render_test

namespace render_test {
namespace {

// The shipped test scene: a sphere and a cube over a reflecting floor, as a content author writes
// it, and a copy of the floor that reflects on its own.
class ReflectionSceneFile : public RenderFixture {
 protected:
  void SetUp() override {
    SdlWindow& w = SharedWindow(kSize);
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(w.MakeCurrent());
    app = std::make_unique<App>(AppConfig{.assetsDir = SC_ASSETS_DIR, .fixedFrameTime = 1.0f / 60.0f});
    InstallRender(*app);
    ASSERT_TRUE(AttachRenderer(*app, kSize, kSize));
    SetReflectionMode(*app, ReflectionMode::On);
    ASSERT_TRUE(app->LoadSceneNow("Reflection"));
  }
};

TEST_F(ReflectionSceneFile, FieldsLoadByNameAndTheSphereShowsInTheFloor) {
  GameObject* floor = FindObject("Floor");
  ASSERT_TRUE(floor);
  PlanarReflection* mirror = floor->GetComponent<PlanarReflection>();
  ASSERT_TRUE(mirror);
  EXPECT_EQ(mirror->textureScale, 0.5f);
  EXPECT_EQ(mirror->strength, 0.7f);
  EXPECT_FALSE(mirror->blur);
  EXPECT_EQ(mirror->cullingMask, -1);
  EXPECT_EQ(mirror->clipOffset, 0.01f);

  Frame();
  EXPECT_EQ(GetRendererStats(*app).reflections, 1);
  Camera* cam = Camera::main();
  const Vec3 sphere = FindObject("Sphere")->transform().position();
  const Vec3 s = cam->WorldToScreenPoint(Vec3(sphere.x, -sphere.y, sphere.z));
  const Rgba withMirror = Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
  mirror->SetEnabled(false);
  Frame();
  const Rgba plain = Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
  EXPECT_GT(withMirror.r, plain.r + 30) << withMirror << " vs " << plain;
  EXPECT_LT(withMirror.b, plain.b) << withMirror << " vs " << plain;
}

TEST_F(ReflectionSceneFile, ACopyOfTheSurfaceKeepsTheFieldsAndReflectsIntoItsOwnTexture) {
  GameObject* floor = FindObject("Floor");
  ASSERT_TRUE(floor);
  floor->GetComponent<PlanarReflection>()->blurStrength = 2.5f;
  Frame();
  GameObject* copy = Instantiate(*floor);
  const PlanarReflection* a = floor->GetComponent<PlanarReflection>();
  const PlanarReflection* b = copy->GetComponent<PlanarReflection>();
  EXPECT_EQ(b->blurStrength, 2.5f);
  EXPECT_EQ(b->strength, a->strength);
  EXPECT_NE(a->texture(), b->texture());
  Frame();
  EXPECT_EQ(GetRendererStats(*app).reflections, 2);
  // Each renderer's own material carries its own reflection.
  EXPECT_EQ(floor->GetComponent<MeshRenderer>()->sharedMaterial()->GetTexture("_ReflectionTex"), a->texture());
  EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterial()->GetTexture("_ReflectionTex"), b->texture());
}

}  // namespace
}  // namespace render_test
