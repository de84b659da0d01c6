// The player's run along the level's road: binding to the path, the forward step.
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/path/path_creator.h"
#include "engine/path/path_follower.h"
#include "engine/path/road_mesh_creator.h"
#include "game/flow/level_scene.h"
#include "game/world/blade_material.h"
#include "game/world/player.h"

namespace game {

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
  GameSceneManager* scene = GameSceneManager::TryInstance();
  engine::GameObject* level = scene ? scene->path.get() : nullptr;
  engine::Transform* road = level ? level->transform().Find("plane/PathCreate") : nullptr;
  auto* creator = road ? road->gameObject().GetComponent<engine::PathCreator>() : nullptr;
  if (!follower || !creator) {
    engine::LogError("Player: the level has no \"plane/PathCreate\" with a PathCreator (or the player no PathFollower); the player stays put");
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

}  // namespace game
