#pragma once
// A running app with physics and an empty scene, one fixed step per frame (0.02 s), and a
// component that writes down every contact callback it receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/objects.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace physics_test {

using namespace engine;

// Journal entries read "<receiver>:<kind>:<other collider's object>".
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

class ContactLog : public Component {
 public:
  void OnTriggerEnter(Collider& other) override { Write("enter", other); }
  void OnTriggerExit(Collider& other) override { Write("exit", other); }
  void OnCollisionEnter(Collider& other, float speed) override {
    lastSpeed = speed;
    Write("hit", other);
  }
  float lastSpeed = 0;

 private:
  void Write(const char* kind, Collider& other) {
    Journal().push_back(gameObject().name + ":" + kind + ":" + other.gameObject().name);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Physics::ResetSettings();
    InstallPhysics(app);
    app.NewScene("Physics");
    Journal().clear();
  }
  void TearDown() override { Physics::ResetSettings(); }

  static GameObject* Box(const std::string& name, Vec3 position, Vec3 size = Vec3(1), bool trigger = false) {
    GameObject* o = CreateObject(name);
    o->transform().SetPosition(position);
    auto* c = o->AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;  // field edits are picked up by the next step
    return o;
  }
  static Rigidbody* Body(GameObject* o, bool kinematic = false, bool gravity = true) {
    auto* rb = o->AddComponent<Rigidbody>();
    rb->isKinematic = kinematic;
    rb->useGravity = gravity;
    return rb;
  }
  // A floor whose top face is y = 0.
  static GameObject* Ground() { return Box("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40)); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) app.Step();
  }

  App app{AppConfig{.fixedFrameTime = 0.02f}};
};

}  // namespace physics_test
