// Camera maths without drawing: projections, rays, main camera and render order.
#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "engine/core/objects.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render.h"

namespace {

using namespace engine;

// Gives each test a fresh app with an empty scene and a fixed 720 x 1280 screen, since the
// camera's aspect ratio follows the screen. The size is static state and is reset afterwards.
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(720, 1280);
    InstallRender(app);
    app.NewScene("s");
  }
  void TearDown() override { Screen::Reset(); }
  Camera* Make(const char* name, Vec3 pos, Vec3 euler = Vec3(0)) {
    GameObject* o = CreateObject(name);
    o->transform().SetPosition(pos);
    o->transform().SetEulerAngles(euler);
    return o->AddComponent<Camera>();
  }
  App app;
};

// An unrotated camera looks along +Z, so a point at z = 13 seen from z = 3 is 10 ahead, and the
// result's z carries that distance.
TEST_F(CameraTest, WorldToViewportPutsTheViewCentreAtOneHalf) {
  Camera* c = Make("cam", Vec3(1, 2, 3));
  Vec3 v = c->WorldToViewportPoint(Vec3(1, 2, 13));
  EXPECT_NEAR(v.x, 0.5f, 1e-5);
  EXPECT_NEAR(v.y, 0.5f, 1e-5);
  EXPECT_NEAR(v.z, 10, 1e-4);
  // +X is to the right and +Y up on screen.
  EXPECT_GT(c->WorldToViewportPoint(Vec3(2, 2, 13)).x, 0.5f);
  EXPECT_GT(c->WorldToViewportPoint(Vec3(1, 3, 13)).y, 0.5f);
}

TEST_F(CameraTest, ViewportEdgesMatchTheFieldOfView) {
  Camera* c = Make("cam", Vec3(0));
  c->fieldOfView = 90;
  // Vertical half-angle 45°: at distance 10 the top edge is 10 up; width follows the aspect.
  EXPECT_NEAR(c->WorldToViewportPoint(Vec3(0, 10, 10)).y, 1, 1e-4);
  // Half the width at distance 10 is 10 * 720 / 1280 = 5.625.
  EXPECT_NEAR(c->WorldToViewportPoint(Vec3(10 * 720.0f / 1280.0f, 0, 10)).x, 1, 1e-4);
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
  Camera* c = Make("cam", Vec3(3, 1, -4), Vec3(10, 30, 0));
  c->fieldOfView = 50;
  const Vec3 points[] = {Vec3(0, 0, 0), Vec3(5, -2, 8), Vec3(3.5f, 1, 2)};
  for (const Vec3& p : points) {
    Vec3 s = c->WorldToScreenPoint(p);
    // The z of the screen point is its depth; without it a pixel stands for a whole line, not one
    // point.
    Vec3 back = c->ScreenToWorldPoint(s);
    EXPECT_NEAR(glm::distance(back, p), 0, 1e-3) << s.x << "," << s.y << "," << s.z;
    Ray r = c->ScreenPointToRay(Vec2(s));
    // Measured from the ray's own origin, so the check holds wherever on the line the ray starts.
    Vec3 toP = glm::normalize(p - r.origin);
    EXPECT_NEAR(glm::dot(toP, r.direction), 1, 1e-5);
  }
}

// The tag beats depth: "a" wins at depth 3 against -1. Inactive objects and disabled cameras do
// not count, even when tagged, and with none left the result is null.
TEST_F(CameraTest, MainCameraIsTheTaggedOneElseTheLowestDepth) {
  Camera* a = Make("a", Vec3(0));
  Camera* b = Make("b", Vec3(0));
  a->depth = 3;
  b->depth = -1;
  EXPECT_EQ(Camera::main(), b);
  a->gameObject().tag = "MainCamera";
  EXPECT_EQ(Camera::main(), a);
  a->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), b);
  b->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, AllCamerasAreInDepthOrder) {
  Camera* a = Make("a", Vec3(0));
  Camera* b = Make("b", Vec3(0));
  Camera* c = Make("c", Vec3(0));
  a->depth = 2;
  b->depth = -1;
  c->depth = 2;
  // "a" and "c" share depth 2 and keep the order in which they were created.
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{b, a, c}));
}

TEST_F(CameraTest, CullingMaskBits) {
  Camera* c = Make("cam", Vec3(0));
  c->cullingMask = 1 << 8;
  EXPECT_TRUE(c->DrawsLayer(8));
  EXPECT_FALSE(c->DrawsLayer(0));
  // -1 sets all 32 bits, so every layer from 0 to 31 is drawn. Layer 32 has no bit and must still
  // be false.
  c->cullingMask = -1;
  EXPECT_TRUE(c->DrawsLayer(31));
  EXPECT_FALSE(c->DrawsLayer(32));
}

}  // namespace
