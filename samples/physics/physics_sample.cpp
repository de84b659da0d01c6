// engine/physics in one screen: a floor, a crate that falls and lands, a kinematic pusher, a trigger
// on a child that reports to its body's owner, forces, a round stage (an exact cylinder) with a ball
// on its rim, a trigger-only body that passes through it, a ray cast, a closest point, the layer matrix.
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

using namespace engine;

class Reporter : public Component {
 public:
  void OnTriggerEnter(Collider& other) override {
    LogInfoF("{} entered {}", gameObject().name, other.gameObject().name);
  }
  void OnCollisionEnter(Collider& other, float speed) override {
    LogInfoF("{} hit {} at {:.1f} m/s", gameObject().name, other.gameObject().name, speed);
  }
};

int main() {
  App app(AppConfig{.fixedFrameTime = 0.02f});
  InstallPhysics(app);  // registers Rigidbody and the colliders; steps every scene's world
  app.NewScene("Sample");

  GameObject* floor = CreateObject("Floor");
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->size = {20, 1, 20};

  GameObject* crate = CreateObject("Crate");
  crate->transform().SetPosition({0, 3, 0});
  crate->AddComponent<BoxCollider>();
  crate->AddComponent<Reporter>();
  Rigidbody* body = crate->AddComponent<Rigidbody>();
  body->mass = 2;
  body->sleepDelay = 1;                                  // asleep after 1 s at rest (2 s unless set)
  body->AddForce({0, 0, 100});                           // acts during the next fixed step only
  body->AddForce({1, 0, 0}, ForceMode::VelocityChange);  // whole, at once

  GameObject* player = CreateObject("Player");  // kinematic: follows its transform
  player->AddComponent<Rigidbody>()->isKinematic = true;
  player->AddComponent<Reporter>();
  GameObject* blade = CreateObject("Blade", &player->transform());
  auto* edge = blade->AddComponent<BoxCollider>();
  edge->isTrigger = true;  // reports to Player too
  edge->size = {3, 0.2f, 2};
  player->transform().SetPosition({0, 0.5f, -6});

  GameObject* stage = CreateObject("Stage");  // a cylinder along Y: flat top, round edge
  stage->transform().SetPosition({8, 0.2f, 0});
  auto* drum = stage->AddComponent<CylinderCollider>();
  drum->radius = 1.5f;
  drum->height = 0.4f;
  GameObject* ball = CreateObject("Ball");
  ball->transform().SetPosition({8 + 1.45f, 2, 0});  // lands on the rim, where a prism would have a flat
  ball->AddComponent<SphereCollider>()->radius = 0.1f;
  ball->AddComponent<Rigidbody>();
  GameObject* ghost = CreateObject("Ghost");  // triggers only: falls through every solid,
  ghost->transform().SetPosition({8, 2, 0});  // outside the solid bodies' broadphase
  ghost->AddComponent<SphereCollider>()->isTrigger = true;
  ghost->AddComponent<Rigidbody>();

  Physics::IgnoreLayerCollision(9, 10);  // process-wide, like gravity
  for (int f = 0; f < 150; ++f) {
    player->transform().Translate({0, 0, 0.04f});  // sweeps into the crate after a while
    app.Step();
  }

  RaycastHit hit;
  const Vec3 above = crate->transform().position() + Vec3(0, 10, 0);
  if (Physics::Raycast(above, {0, -1, 0}, 20, Physics::kAllLayers, hit))
    LogInfoF("ray hit {} at {:.2f} m, normal y {:.1f}", hit.gameObject->name, hit.distance, hit.normal.y);
  const Vec3 p = crate->GetComponent<BoxCollider>()->ClosestPoint({5, 0.5f, 0});
  LogInfoF("crate rests at ({:.2f}, {:.2f}, {:.2f}); closest point to x=5 is x={:.2f}", crate->transform().position().x,
           crate->transform().position().y, crate->transform().position().z, p.x);
  LogInfoF("ball on the stage's rim at y={:.2f}; the ghost fell to y={:.2f}", ball->transform().position().y,
           ghost->transform().position().y);
  return 0;
}
