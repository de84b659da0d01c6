#pragma once
// An obstacle on the road: cut by the arm into its two pre-cut halves (or, for Cash, two groups of
// paired pieces) that are thrown away from the player.
//
// Expected children: 0 and 1 are the halves, each with a kinematic Rigidbody; for Cash they are two
// groups with the same number of pieces, each piece with a kinematic Rigidbody. The object itself
// carries the collider the arm touches and the tag "obstacle".
#include "engine/core/component.h"
#include "game/world/obstacle_type.h"

namespace engine {
class Rigidbody;
class GameObject;
}  // namespace engine

namespace game {

class Obstacle : public engine::Component {
 public:
  static void Describe();
  ObstacleType obstacleType = ObstacleType::Null;
  bool enbled = true;  // false once reacted (never for Cash, whose pieces may be pushed again)

  // Reacts to the cut. A second call does nothing, except for Cash which pushes every pair again
  // and schedules its destruction again.
  void Effect();
  // A pooled cut effect of this kind, active, for the caller to place; it goes back by itself.
  engine::GameObject* GetExp() const;
  // Hides the obstacle now and destroys it a second later.
  void DestroyObstacle();

 private:
  void CutCash(engine::Transform& body, engine::Transform& player);
  void CutHalves(engine::Transform& body, engine::Transform& player);
  // The push that takes the halves off the runner's corridor, each to its own side.
  static void PushAside(engine::Rigidbody& a, engine::Rigidbody& b, const engine::Transform& player, float k);
  static constexpr float kAsidePush = 220;
  bool counted_ = false;  // reported once as cut, however often Cash is pushed
};

}  // namespace game
