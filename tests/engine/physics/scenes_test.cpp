/*
 * Checks what physics carries across scene changes and what it reads from scene JSON. The first
 * two tests use the shared fixture and compare a falling body's velocity with gravity times
 * simulated time, at 0.02 s a frame. The last builds its own app over a temporary asset folder,
 * since it needs a scene file to load.
 */
#include "../core/temp_assets.h"
#include "engine/core/time.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, GravitySurvivesASceneChange) {
  Physics::SetGravity(Vec3(0, -2, 0));
  app.NewScene("Next");
  GameObject* o = CreateObject("Ball");
  o->AddComponent<SphereCollider>();
  Rigidbody* rb = Body(o);
  // 50 frames of 0.02 s make one second, so a gravity of -2 gives a velocity of -2.
  Frames(50);
  EXPECT_EQ(Physics::gravity(), Vec3(0, -2, 0));
  EXPECT_NEAR(rb->velocity.y, -2.0f, 1e-4f);
}

TEST_F(PhysicsTest, BodyKeptThroughASceneLoadKeepsSimulating) {
  GameObject* o = CreateObject("Keeper");
  o->AddComponent<SphereCollider>();
  Rigidbody* rb = Body(o);
  // Must come before the scene change, or the ball would go with the old scene and leave rb
  // dangling.
  o->DontDestroyOnLoad();
  Frames(10);
  app.NewScene("Next");
  Ground();  // in the new scene: the kept body does not meet it (one world per scene)
  Frames(10);
  // 20 frames are 0.4 s of unbroken fall, about -3.92: neither the load nor the ground stopped the
  // body.
  EXPECT_NEAR(rb->velocity.y, -9.81f * 0.4f, 1e-3f);
}

TEST(PhysicsScene, TypesLoadFromSceneJsonByTheirFieldNames) {
  testing_support::TempDir dir;
  dir.Write("Scenes/Drop.json", R"({
    "name": "Drop",
    "objects": [
      { "name": "Floor", "position": [0, -0.5, 0],
        "components": [{ "type": "BoxCollider", "size": [20, 1, 20], "center": [0, 0, 0] }] },
      { "name": "Ball", "position": [0, 3, 0], "layer": 4,
        "components": [{ "type": "SphereCollider", "radius": 0.25, "center": [0, 0.25, 0] },
                       { "type": "Rigidbody", "mass": 2, "drag": 0, "angularDrag": 0.1, "useGravity": true,
                         "isKinematic": false }] },
      { "name": "Pill", "position": [5, 0, 0],
        "components": [{ "type": "CapsuleCollider", "radius": 0.2, "height": 1, "direction": 2, "isTrigger": true },
                       { "type": "MeshCollider", "convex": true }] }
    ]
  })");
  // Declared after the folder, so the app is destroyed before the files it loads from.
  engine::App app(engine::AppConfig{.assetsDir = dir.path(), .fixedFrameTime = 0.02f});
  engine::InstallPhysics(app);
  engine::Physics::ResetSettings();
  ASSERT_TRUE(app.LoadSceneNow("Drop"));
  // Falling 3 units takes about 0.78 s, some 39 steps, which leaves the ball time to settle.
  app.Run(120);
  engine::GameObject* ball = engine::FindObject("Ball");
  ASSERT_NE(ball, nullptr);
  // The sphere's centre is 0.25 above the origin: the origin rests on the floor.
  EXPECT_NEAR(ball->transform().position().y, 0.0f, 0.03f);
  EXPECT_EQ(ball->GetComponent<engine::Rigidbody>()->mass, 2);
  auto* pill = engine::FindObject("Pill")->GetComponent<engine::CapsuleCollider>();
  EXPECT_TRUE(pill->isTrigger);
  EXPECT_EQ(pill->direction, 2);
}

}  // namespace
}  // namespace physics_test
