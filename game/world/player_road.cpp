// The player's run along the level's road: binding to the path, the forward step.
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/flow/level_scene.h"
#include "game/world/player.h"

#include "game/world/blade_material.h"

namespace game {

struct Player::Road {
  float distance = 0;
};

Player::Player() = default;
Player::~Player() = default;

void Player::CacheRoad() {
  if (!road_) road_ = std::make_unique<Road>();
}

void Player::InitPlayer() { CacheRoad(); road_->distance = 10; }

void Player::ForwardStep() {
  if (!isForward) return;
  CacheRoad();
  road_->distance += engine::Time::DeltaTime() * curVerticalSpeed;
}

float Player::DistanceTravelled() const { return road_ ? road_->distance : 0; }
float Player::RoadLength() const { return 0; }
engine::Vec3 Player::RoadPoint(float) const { return transform().position(); }

}  // namespace game
