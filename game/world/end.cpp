#include "game/world/end.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/common/constants.h"
#include "game/common/play_events.h"
#include "game/common/play_session.h"
#include "game/common/run_record.h"
#include "game/world/road_under_stage.h"

namespace game {

int ChooseForceIndex(int& lastForce, const std::function<int()>& draw) {
  int c = draw();
  for (int redraw = 0; redraw < 10; ++redraw) {
    if (c != lastForce) {
      lastForce = c;
      return c;
    }
    c = draw();
  }
  return c;
}

void End::StartCreateFruits() {
  started_ = true;
  // A wave of fruit leaves one segment at once: colliding with one another (and with
  // each other's slices) they would scatter before the blade comes and cost most of a frame.
  engine::Physics::IgnoreLayerCollision(Layer::CUT_OBJECT, Layer::CUT_OBJECT);
  TrimRoadBelowStage();
  if (RunRecord::HasCurrent()) RunRecord::Current().finale = true;
  StartRoutine(CreateFruits2());
  StartRoutine(Down());
}

engine::Routine End::CreateFruits2() {
  co_await engine::WaitSeconds(0.5f);
  std::fill(std::begin(forceUp_), std::end(forceUp_), 900);
  lastForce_ = 0;
  if (fruits.empty())
    engine::LogErrorF("End \"{}\": no fruit templates (field \"fruits\"); the finale throws nothing",
                      gameObject().name);
  // Negative counts are an authoring slip: nothing is thrown for them.
  for (int i = 0; i < waves; ++i) {
    for (int k = 0; k < fruitsPerWave; ++k) LaunchOne();
    co_await engine::WaitSeconds(0.08f);
  }
  co_await engine::WaitSeconds(6.0f);
  if (!Events<LevelEnded>().Raise({.victory = true})) engine::LogError("GameEnd(true): no game manager in the scene");
}

engine::Routine End::Down() {
  co_await engine::WaitSeconds(5.0f);
  engine::Physics::SetGravity(engine::Physics::gravity() * 0.7f);
}

void End::TrimRoadBelowStage() {
  // The level object holds both: the road at "plane/PathCreate", the stage as this object's child.
  const engine::Transform* level = transform().parent();
  const engine::Transform* road = level ? level->Find("plane/PathCreate") : nullptr;
  const engine::Transform* stage = transform().Find("Stage");
  auto* roadCollider = road ? road->gameObject().GetComponent<engine::MeshCollider>() : nullptr;
  auto* stageCollider = stage ? stage->gameObject().GetComponent<engine::CylinderCollider>() : nullptr;
  if (roadCollider && stageCollider) TrimRoadUnderStage(*roadCollider, *stageCollider);
}

void End::LaunchOne() {
  if (fruits.empty()) return;
  const engine::TemplatePtr& templ =
      fruits[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(fruits.size())))];
  engine::GameObject* fruit = engine::Instantiate(templ, &transform());
  if (!fruit) {
    engine::LogErrorF("End \"{}\": a fruit template is empty; check the paths in \"fruits\"", gameObject().name);
    return;
  }
  fruit->layer = Layer::CUT_OBJECT;
  fruit->AddComponent("Demolishable");

  const engine::Vec3 a = createPoint1 ? createPoint1->transform().position() : transform().position();
  const engine::Vec3 b = createPoint2 ? createPoint2->transform().position() : transform().position();
  const float t = engine::Random::Range(0.2f, 0.8f);
  fruit->transform().SetPosition(a + (b - a) * t - engine::Vec3(0, 1, 0));
  fruit->transform().SetLocalEulerAngles(engine::Vec3(0, 0, static_cast<float>(engine::Random::Range(-30, 30))));

  // A template that already carries a body would make the level hang before its end; its own body
  // is used instead, with a line naming the template.
  auto* body = fruit->GetComponent<engine::Rigidbody>();
  if (body)
    engine::LogErrorF("End: fruit template \"{}\" carries a Rigidbody; templates must not (using it)", templ->path);
  else
    body = fruit->AddComponent<engine::Rigidbody>();

  const int c = ChooseForceIndex(lastForce_, [] { return engine::Random::Range(0, 4); });
  const float k = std::max(1.0f, 0.02f / engine::Time::FixedDeltaTime());
  body->AddForce(engine::Vec3(0, static_cast<float>(forceUp_[c]), 0) * k);
  engine::Destroy(fruit, 10.0f);

  ++launched_;
  if (RunRecord::HasCurrent()) RunRecord::Current().fruitsLaunched += 1;
}

void End::Describe() {
  engine::ComponentRegistry::Get()
      .Register<End>("End")
      .Field("createPoint1", &End::createPoint1)
      .Field("createPoint2", &End::createPoint2)
      .Field("fruits", &End::fruits)
      .Field("waves", &End::waves)
      .Field("fruitsPerWave", &End::fruitsPerWave);
}

}  // namespace game
