#include "game/world/player.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/tween.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/path/path_creator.h"
#include "engine/path/path_follower.h"
#include "engine/path/road_mesh_creator.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "game/common/constants.h"
#include "game/common/play_events.h"
#include "game/common/play_session.h"
#include "game/common/run_record.h"
#include "game/world/blade_material.h"
#include "game/world/end.h"
#include "game/world/gain.h"
#include "game/world/obstacle.h"

namespace game {

namespace {

using engine::Vec3;

engine::GameObject* ChildNamed(engine::GameObject* parent, const char* name, const engine::GameObject& owner) {
  if (!parent) return nullptr;
  engine::Transform* t = parent->transform().Find(name);
  if (!t) engine::LogErrorF("Player \"{}\": \"{}\" has no child \"{}\"", owner.name, parent->name, name);
  return t ? &t->gameObject() : nullptr;
}

// The screen's width in pixels, the unit of steering (never below 1).
float ScreenWidthPixels() { return static_cast<float>(std::max(1, engine::Screen::width())); }

}  // namespace

void Player::Awake() {
  if (target) target->transform().SetPosition(transform().position() + Vec3(0, 0, 1) * rotationRatio);
}

void Player::Start() {
  modelParent = ChildNamed(&gameObject(), "ModelParent", gameObject());
  model = ChildNamed(modelParent.get(), "Model", gameObject());
  armParent = ChildNamed(&gameObject(), "ArmParent", gameObject());
  arm = ChildNamed(armParent.get(), "Arm", gameObject());
  engine::Transform* holder = BladeHolder();
  engine::GameObject* renderer = nullptr;
  if (holder && holder->childCount() > 0) renderer = &holder->GetChild(0)->gameObject();
  blade_ = std::make_unique<BladeMaterial>(renderer);
  CacheRoad();
}

engine::Transform* Player::BladeHolder() const {
  if (!arm || arm->transform().childCount() == 0) return nullptr;
  return arm->transform().GetChild(0);
}

engine::Color Player::BladeColor() const { return blade_ ? blade_->Get() : engine::Color(0); }

void Player::Update() {
  if (Session().IsPlayPhase()) ForwardStep();
}

void Player::ControlStart(engine::Vec2 pos) {
  originMouseClickPos = pos;
  lastMouseClickPos = pos;
  darwOffset = 0;
}

void Player::ControlMove(engine::Vec2 pos) {
  const float dx = pos.x - lastMouseClickPos.x;
  darwOffset = darwSpeed * (dx / ScreenWidthPixels());
  armAngle = std::clamp(armAngle + darwOffset, -armAngleLimit, armAngleLimit);
  if (arm) arm->transform().SetLocalEulerAngles(Vec3(0, armAngle, 0));
  lastMouseClickPos = pos;
}

void Player::ControlEnd(engine::Vec2) {}

void Player::LimitPos(engine::Transform& t) {
  Vec3 p = t.localPosition();
  p.x = std::clamp(p.x, -horizontalLimit, horizontalLimit);
  t.SetLocalPosition(p);
}

void Player::LossBenefits(int) {}

engine::Routine Player::Starting() {
  curVerticalSpeed = verticalSpeed * 0.5f;
  float time = 0.3f;
  const float timeRatio = 3.3333333f;
  do {
    time -= engine::Time::DeltaTime();
    curVerticalSpeed = engine::Lerp(verticalSpeed * 0.5f, verticalSpeed, engine::Clamp01(1 - time * timeRatio));
    co_await engine::NextFrame();
  } while (time > 0);
}

void Player::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& o = other.gameObject();
  if (o.CompareTag(Tag::OBSTACLE)) HitObstacle(other);
  if (o.CompareTag(Tag::GAIN)) HitGain(other);
  if (o.CompareTag(Tag::GAME_SETTLEMENT)) HitSettlement(other);
}

void Player::HitObstacle(engine::Collider& other) {
  engine::GameObject& o = other.gameObject();
  auto* obstacle = o.GetComponent<Obstacle>();
  if (!obstacle) {
    engine::LogErrorF("Player: \"{}\" is tagged \"obstacle\" but has no Obstacle component", o.name);
    return;
  }
  // The effect is placed even when the obstacle has already reacted: a second collider of it still
  // shows a cut. Without an effect (its template is not assigned, as the manager's line says) the
  // contact stops here, and the obstacle is left as it was.
  engine::GameObject* effect = obstacle->GetExp();
  if (!effect) return;
  engine::Transform* holder = BladeHolder();
  const Vec3 from = holder ? holder->position() : transform().position();
  effect->transform().SetPosition(other.ClosestPoint(from));
  obstacle->Effect();
  if (auto* first = o.GetComponent<engine::Collider>()) first->SetEnabled(false);
}

void Player::HitGain(engine::Collider& other) {
  engine::GameObject& o = other.gameObject();
  auto* gain = o.GetComponent<Gain>();
  if (!gain) {
    engine::LogErrorF("Player: \"{}\" is tagged \"gain\" but has no Gain component", o.name);
    return;
  }
  GainBenefits(gain->amount);
  gain->DestroyGain();
  if (RunRecord::HasCurrent()) {
    RunRecord::Current().gainsCollected += 1;
    RunRecord::Current().exp = exp;
  }
}

void Player::HitSettlement(engine::Collider& other) {
  if (auto* first = other.gameObject().GetComponent<engine::Collider>()) first->SetEnabled(false);
  Events<CameraCue>().Raise({.kind = CameraCue::Kind::FinaleCut});
  engine::GameObject* finale = Session().finale.get();
  End* end = finale ? finale->GetComponent<End>() : nullptr;
  engine::Transform* cutPoint = end ? end->transform().Find("CutPoint") : nullptr;
  // Forward steps stop whatever happens next, so the player never runs past the road's end.
  isForward = false;
  if (!cutPoint) {
    engine::LogError(
        "Player: the level's \"End\" has no child \"CutPoint\" (or no End was built); the finale cannot start");
    return;
  }
  const Vec3 to = cutPoint->position();
  const float distance = glm::length(to - transform().position());
  // A speed of 0 (or less) would make the approach last forever; the player then arrives at once.
  const float duration = curVerticalSpeed > 0 ? distance / curVerticalSpeed : 0.0f;
  engine::Ref<End> endRef = end;
  engine::DOMove(transform(), to, duration).OnComplete([endRef] {
    if (End* e = endRef.get()) e->StartCreateFruits();
  });
}

void Player::GainBenefits(int count) {
  exp += count;
  const float addScale = static_cast<float>(exp) * 0.3f;
  if (engine::Transform* holder = BladeHolder()) {
    engine::Tween::Kill(*holder);
    engine::Ref<engine::GameObject> holderRef = &holder->gameObject();
    engine::DOScale(*holder, 3 + addScale * 1.1f, 0.05f)
        .SetEase(engine::Ease::Linear)
        .OnComplete([holderRef, addScale] {
          if (engine::GameObject* h = holderRef.get())
            engine::DOScale(h->transform(), 3 + addScale, 0.05f).SetEase(engine::Ease::Linear);
        });
  }
  Events<CameraCue>().Raise({.kind = CameraCue::Kind::Stretch, .exp = static_cast<float>(exp)});
  if (!armTwinkle) {
    StopRoutine(twinkle_);
    // Runs its first step inside this call, so it sees the count as it was before this gain.
    twinkle_ = StartRoutine(ArmTwinkle());
  }
  armTwinkleCount = std::clamp(armTwinkleCount + 1, 0, 2);
}

engine::Routine Player::ArmTwinkle() {
  armTwinkle = true;
  if (!blade_) blade_ = std::make_unique<BladeMaterial>(nullptr);
  const engine::Color originColor = blade_->Get();
  const engine::Color white = engine::Color(1, 1, 1, 1) * 0.7f;
  const engine::Color black(0.1f, 0.1f, 0.1f, 1);
  float time = 0.05f;
  float timeRatio = 20;
  while (armTwinkleCount > 0) {
    // `time` is not reset here: only the first pass blends to white, later ones just hold it.
    while (time > 0) {
      time -= engine::Time::DeltaTime();
      blade_->Set(glm::mix(originColor, white, engine::Clamp01(1 - time * timeRatio)));
      co_await engine::NextFrame();
    }
    co_await engine::WaitSeconds(0.3f);
    armTwinkleCount -= 1;
  }
  armTwinkle = false;
  time = 0.55f;
  timeRatio = 1 / 0.55f;
  while (time > 0) {
    time -= engine::Time::DeltaTime();
    blade_->Set(glm::mix(white, black, engine::Clamp01(1 - time * timeRatio)));
    co_await engine::NextFrame();
  }
  blade_->Set(black);
}

// ---- the run along the road ------------------------------------------------------------------

Player::Player() = default;
Player::~Player() = default;

void Player::CacheRoad() {
  self = &gameObject();
  pathFollower = gameObject().GetComponent<engine::PathFollower>();
  if (!pathFollower) engine::LogErrorF("Player \"{}\": no PathFollower on the player's object", gameObject().name);
}

void Player::InitPlayer() {
  if (!pathFollower) CacheRoad();
  engine::PathFollower* follower = pathFollower.get();
  engine::GameObject* level = Session().builtLevel.get();
  engine::Transform* road = level ? level->transform().Find("plane/PathCreate") : nullptr;
  auto* creator = road ? road->gameObject().GetComponent<engine::PathCreator>() : nullptr;
  if (!follower || !creator) {
    engine::LogError(
        "Player: the level has no \"plane/PathCreate\" with a PathCreator (or the player no PathFollower); the player "
        "stays put");
    return;
  }
  follower->SetPath(creator);
  // The player alone moves along the road; a follower that also moved itself would run twice as fast.
  follower->speed = 0;
  follower->distanceTravelled = 10;
  if (auto* builder = road->gameObject().GetComponent<engine::RoadMeshCreator>()) {
    builder->BuildMesh();
    builder->AddMeshCollider();
  } else {
    engine::LogError("Player: \"plane/PathCreate\" has no RoadMeshCreator; the road is not built");
  }
  transform().SetPosition(follower->PositionAtDistance(10));
}

void Player::ForwardStep() {
  if (!isForward) return;
  engine::PathFollower* follower = pathFollower.get();
  if (!follower || !follower->path()) return;
  follower->distanceTravelled += engine::Time::DeltaTime() * curVerticalSpeed;
  const float d = follower->distanceTravelled;
  // Only the heading is kept: the character stays upright on slopes and banked curves. With yaw
  // applied last, the heading is the forward axis' direction on the ground.
  const engine::Vec3 f = follower->RotationAtDistance(d) * engine::Vec3(0, 0, 1);
  const float yaw = std::atan2(f.x, f.z) * engine::kRad2Deg;
  transform().SetPositionAndRotation(follower->PositionAtDistance(d), engine::EulerToQuat(engine::Vec3(0, yaw, 0)));
}

float Player::DistanceTravelled() const {
  const engine::PathFollower* f = pathFollower.get();
  return f ? f->distanceTravelled : 0;
}

float Player::RoadLength() const {
  const engine::PathFollower* f = pathFollower.get();
  return f && f->path() ? f->path()->length() : 0;
}

engine::Vec3 Player::RoadPoint(float distance) const {
  const engine::PathFollower* f = pathFollower.get();
  return f && f->path() ? f->PositionAtDistance(distance) : transform().position();
}

// ---- the swipe cut of the DrawCut phase ----------------------------------------------------------
// No phase of the game enters DrawCut, so these stay idle in play; they are kept complete for the
// game manager's routing.

void Player::CutRay(engine::Vec2 pos) {
  if (pos != lastMouseClickPos) {
    lastMouseClickPos = curLastMouseClickPos;
    curLastMouseClickPos = pos;
  }
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  const engine::Ray ray = cam->ScreenPointToRay(pos);
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(ray.origin, ray.direction, 30.0f, 1u << Layer::CUT_OBJECT, hit)) return;
  engine::GameObject* o = hit.gameObject.get();
  if (!o) return;
  if (auto* obstacle = o->GetComponentInParent<Obstacle>()) obstacle->Effect();
  // Later rays pass through what was cut.
  o->layer = 0;
}

void Player::CutEnd() {
  if (knife) knife->transform().SetPosition(engine::Vec3(0, 10, 0));
}

void Player::Describe() {
  // The player starts before the game manager, whose start-up puts it on the road.
  engine::ComponentRegistry::Get()
      .Register<Player>("Player")
      .Order(-100)
      .Field("target", &Player::target)
      .Field("verticalSpeed", &Player::verticalSpeed)
      .Field("curVerticalSpeed", &Player::curVerticalSpeed)
      .Ignore("horizontalSpeed")
      .Field("horizontalLimit", &Player::horizontalLimit)
      .Field("darwSpeed", &Player::darwSpeed)
      .Field("darwOffset", &Player::darwOffset)
      .Field("darwOrigin", &Player::darwOrigin)
      .Field("curSpeed", &Player::curSpeed)
      .Field("smoothTime", &Player::smoothTime)
      .Field("curTagetSpeed", &Player::curTagetSpeed)
      .Field("maxSpeed", &Player::maxSpeed)
      .Field("armAngleLimit", &Player::armAngleLimit)
      .Field("knife", &Player::knife)
      .Ignore("trailing")
      .Ignore("animator")
      .Field("rotationRatio", &Player::rotationRatio)
      .Field("armAngle", &Player::armAngle)
      .Field("isForward", &Player::isForward)
      .Field("exp", &Player::exp);
}

}  // namespace game
