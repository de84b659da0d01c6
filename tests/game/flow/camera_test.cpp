// The camera rig: the parent glides back as the blade grows; the cut to the finale view.
#include "engine/render/camera.h"
#include "game/flow/camera_manager.h"
#include "tests/game/world_fixture.h"

namespace {

using engine::Vec3;

// Loads a level, changes the camera manager's settings, steps simulated time and compares the
// resulting transforms and field of view. Cam() dereferences the instance unchecked, so LoadLevel
// has to come first. Parent() reads the local position, which keeps the glide's distances
// independent of where the root stands.
class CameraRig : public world_test::WorldFixture {
 protected:
  game::CameraManager& Cam() { return *game::CameraManager::TryInstance(); }
  Vec3 Parent() { return Cam().cameraParent->transform().localPosition(); }
};

TEST_F(CameraRig, ParentGlidesToItsStretchAtOneUnitPerSecond) {
  LoadLevel(1);
  ASSERT_EQ(Parent(), Vec3(0)) << "the rig is authored with its parent on the root";
  Cam().SetStretch(10);
  EXPECT_FLOAT_EQ(Cam().stretch, -0.5f);
  EXPECT_EQ(Parent(), Vec3(0)) << "the setting takes effect through the glide, not at once";
  StepSeconds(0.25f);
  EXPECT_NEAR(Parent().z, -0.25f, 1e-4f);
  Cam().SetStretch(20);  // redirected halfway: no jump
  Step();
  // One frame of 1/60 s adds 1/60 unit to the 0.25 already covered, so a new setting changes the
  // target but neither the position nor the speed.
  EXPECT_NEAR(Parent().z, -0.25f - 1.0f / 60, 1e-4f);
  StepSeconds(0.75f);
  EXPECT_NEAR(Parent().z, -1.0f, 1e-4f);
  StepSeconds(0.5f);
  EXPECT_EQ(Parent(), Vec3(0, 0, -1)) << "it stops exactly on its stretch";
}

TEST_F(CameraRig, AParentAuthoredOffTheAxisIsPulledOntoIt) {
  LoadLevel(1);
  Cam().cameraParent->transform().SetLocalPosition(Vec3(0.6f, 0.8f, 0));
  StepSeconds(0.5f);
  // The start is 1 unit from the axis point (0.6, 0.8), so half a second leaves 0.5. Moving each
  // axis at its own full speed would leave (0.1, 0.3), about 0.32.
  EXPECT_NEAR(glm::length(Parent()), 0.5f, 1e-3f) << "straight at the point, one unit per second";
  StepSeconds(0.55f);
  EXPECT_EQ(Parent(), Vec3(0));
}

TEST_F(CameraRig, CutMovesAndTiltsTheRootAndWidensTheView) {
  LoadLevel(1);
  engine::Camera& camera = *Cam().camera;
  ASSERT_FLOAT_EQ(camera.fieldOfView, 50) << "the authored field of view";
  Cam().CutCamera();
  StepSeconds(0.25f);
  EXPECT_GT(camera.fieldOfView, 50);
  EXPECT_LT(camera.fieldOfView, 60);
  StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(camera.fieldOfView, 60);
  StepSeconds(0.2f);
  engine::Transform& root = Cam().cameraRoot->transform();
  EXPECT_NEAR(glm::length(root.localPosition() - Vec3(0, 4.5f, -5)), 0, 1e-4f);
  const Vec3 e = root.localEulerAngles();
  // DeltaAngle compares around the circle, so an Euler angle read back as 359.9999 still counts as
  // 0.
  EXPECT_NEAR(engine::DeltaAngle(7, e.x), 0, 1e-3f);
  EXPECT_NEAR(engine::DeltaAngle(0, e.y), 0, 1e-3f);
  EXPECT_NEAR(engine::DeltaAngle(0, e.z), 0, 1e-3f);
}

TEST_F(CameraRig, TheMainCameraKeepsADepthTexture) {
  LoadLevel(1);
  ASSERT_NE(engine::Camera::main(), nullptr);
  EXPECT_EQ(engine::Camera::main()->depthTextureMode, engine::DepthTextureMode::Depth);
}

}  // namespace
