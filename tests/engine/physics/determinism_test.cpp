// A trigger rebuilt every step must leave the simulation of every other body untouched, bit for
// bit: replays of recorded input depend on it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/app.h"
#include "engine/core/mesh.h"
#include "engine/core/objects.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace physics_test {
namespace {

using namespace engine;

// Sits on the player beside the wedge and counts its trigger entries. The total shows that the
// wedge really met bodies; without it, a wedge that touched nothing would pass the comparison too.
class EnterCounter : public Component {
 public:
  int enters = 0;
  void OnTriggerEnter(Collider&) override { ++enters; }
};

// The result of one run. Each body adds seven floats, so 36 bodies give 252, and two outcomes can
// be compared as raw memory.
struct Outcome {
  std::vector<float> pose;  // every body's position and rotation, in creation order
  int enters = 0;
};

// Runs the same pile for 150 frames in an App of its own, with or without the wedge. Settings are
// reset first because they are static and would otherwise carry over from an earlier test. Ground
// and bodies are created before the player, so their creation order is the same in both variants.
Outcome Simulate(bool withWedge) {
  App app(AppConfig{.fixedFrameTime = 0.02f});
  Physics::ResetSettings();
  InstallPhysics(app);
  app.NewScene("Replay");
  GameObject* ground = CreateObject("Ground");
  ground->transform().SetPosition(Vec3(0, -0.5f, 0));
  ground->AddComponent<BoxCollider>()->size = Vec3(40, 1, 40);
  std::vector<GameObject*> bodies;
  for (int i = 0; i < 36; ++i) {
    GameObject* o = CreateObject("Body");
    const float fi = static_cast<float>(i);
    // Six columns by six rows, each body 0.35 higher than the one before. Body 7 starts at x = 0.7
    // − 1.75 = −1.05, y = 1 + 2.45 = 3.45, z = 0.7.
    o->transform().SetPosition(
        Vec3(static_cast<float>(i % 6) * 0.7f - 1.75f, 1 + fi * 0.35f, static_cast<float>(i / 6) * 0.7f));
    o->transform().SetEulerAngles(Vec3(fi * 7, fi * 13, 0));
    if (i % 3 == 0)
      o->AddComponent<SphereCollider>()->radius = 0.3f;
    else if (i % 3 == 1)
      o->AddComponent<BoxCollider>()->size = Vec3(0.5f);
    else
      o->AddComponent<CapsuleCollider>()->height = 1.2f;
    o->AddComponent<Rigidbody>()->mass = 1 + fi * 0.1f;
    bodies.push_back(o);
  }
  MeshCollider* wedge = nullptr;
  EnterCounter* counter = nullptr;
  auto mesh = std::make_shared<Mesh>();
  if (withWedge) {
    GameObject* player = CreateObject("Player");
    player->transform().SetPosition(Vec3(0, 0.3f, -1));
    player->AddComponent<Rigidbody>()->isKinematic = true;
    counter = player->AddComponent<EnterCounter>();
    wedge = player->AddComponent<MeshCollider>();
    wedge->convex = true;
    wedge->isTrigger = true;
  }
  float last = 0;
  for (int f = 0; f < 150; ++f) {
    if (wedge) {
      // The heading swings between −70° and 70°, one full swing in about 42 frames. In frame 0
      // both tips are at 0°, so the wedge has no width; frame 1 spans 0° to about 10.5°.
      const float now = 70 * std::sin(static_cast<float>(f) * 0.15f);
      auto tip = [](float deg) { return Vec3(std::sin(deg * kDeg2Rad), 0, std::cos(deg * kDeg2Rad)) * 5.0f; };
      const Vec3 h(0, 0.02f, 0), a = tip(last), b = tip(now);
      // Pivot, previous tip and current tip, then the same three points 0.02 lower.
      mesh->positions = {Vec3(0), a, b, -h, a - h, b - h};
      mesh->indices = {0, 1, 2, 3, 5, 4, 0, 2, 5, 0, 5, 3, 0, 1, 4, 0, 4, 3, 1, 4, 5, 1, 5, 2};
      mesh->MarkChanged();
      wedge->SetMesh(mesh);
      // The next wedge starts where this one ended, so the sweep has no gaps.
      last = now;
    }
    app.Step();
  }
  Outcome out;
  for (GameObject* o : bodies) {
    const Vec3 p = o->transform().position();
    const Quat q = o->transform().rotation();
    out.pose.insert(out.pose.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
  }
  out.enters = counter ? counter->enters : 0;
  return out;
}

// The size check must come first, since memcmp reads as many bytes from both arrays. It compares
// bits, not values, so even 0 and −0 would differ. pose[1] is the first body's height, which
// starts at 1.
TEST(PhysicsDeterminism, RebuiltTriggerLeavesOtherBodiesBitIdentical) {
  const Outcome plain = Simulate(false);
  const Outcome swept = Simulate(true);
  EXPECT_GT(swept.enters, 5);  // the wedge did sweep through the pile
  ASSERT_EQ(plain.pose.size(), swept.pose.size());
  EXPECT_EQ(std::memcmp(plain.pose.data(), swept.pose.data(), plain.pose.size() * sizeof(float)), 0);
  // And the pile did move (the comparison is not of two untouched starting poses).
  EXPECT_LT(plain.pose[1], 1.0f);
}

TEST(PhysicsDeterminism, SameRunTwiceIsBitIdentical) {
  const Outcome a = Simulate(true);
  const Outcome b = Simulate(true);
  EXPECT_EQ(a.enters, b.enters);
  EXPECT_EQ(std::memcmp(a.pose.data(), b.pose.data(), a.pose.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace physics_test
