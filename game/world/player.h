#pragma once
// The player character: runs along the level's road, swings the arm under the finger, and reacts to
// what its colliders (the arm's swept wedge included) touch: obstacles are cut, gains grow and
// flash the blade, the settlement trigger ends the run and carries the player to the cutting point,
// where the finale starts.
//
// Expected children: "ModelParent"/"Model" (the body) and "ArmParent"/"Arm" (the arm). The arm's
// first child is the blade holder, authored at scale 3; its first child renders the blade, whose
// material has the colour "_FresnelColor". A PathFollower sits on the player's own object.
//
// Steering is relative: a press only sets the reference point, and each move turns the arm by
// darwSpeed degrees per screen width of horizontal travel, clamped to ±armAngleLimit.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace engine {
class Collider;
class Material;
class PathFollower;
}  // namespace engine

namespace game {

class BladeMaterial;

class Player : public engine::Component {
 public:
  static void Describe();
  engine::Ref<engine::GameObject> self;            // the player's own object, cached at start-up
  engine::Ref<engine::GameObject> target;          // placed rotationRatio ahead of the player at creation
  engine::Ref<engine::PathFollower> pathFollower;  // on the player's own object, cached at start-up
  float verticalSpeed = 10;
  float curVerticalSpeed = 10;
  float horizontalLimit = 2.8f;  // bound of LimitPos
  float darwSpeed = 0.2f;        // degrees of arm yaw per screen width (the scene stores 180)
  float darwOffset = 0;
  float darwOrigin = 0;
  float curSpeed = 0;
  float smoothTime = 0.1f;
  float curTagetSpeed = 0;
  float maxSpeed = 100;
  float armAngleLimit = 90;
  engine::Ref<engine::GameObject> knife;  // parked by CutEnd
  engine::Ref<engine::GameObject> modelParent;
  engine::Ref<engine::GameObject> model;
  engine::Ref<engine::GameObject> armParent;
  engine::Ref<engine::GameObject> arm;
  engine::Vec2 originMouseClickPos{0};
  engine::Vec2 lastMouseClickPos{0};
  engine::Vec2 curLastMouseClickPos{0};
  float rotationRatio = 1;
  float armAngle = 0;  // always within ±armAngleLimit
  bool isForward = true;
  bool armTwinkle = false;
  int armTwinkleCount = 0;  // pending flashes, 0 … 2
  int exp = 0;              // total gain amount of this level

  Player();
  ~Player() override;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void InitPlayer();
  void ControlStart(engine::Vec2 pos);
  void ControlMove(engine::Vec2 pos);
  void ControlEnd(engine::Vec2 pos);
  void CutRay(engine::Vec2 pos);
  void CutEnd();

  void GainBenefits(int count);
  void LossBenefits(int count);
  void LimitPos(engine::Transform& target);
  engine::Routine Starting();
  engine::Routine ArmTwinkle();

  // The blade holder (the arm's first child); null before Start or when the arm has no child.
  engine::Transform* BladeHolder() const;
  // The blade's "_FresnelColor" as the flash last set it (the material's own when it has not run).
  engine::Color BladeColor() const;
  // The travelled distance along the road.
  float DistanceTravelled() const;
  // The road's length (0 before InitPlayer).
  float RoadLength() const;
  // The road's position and yaw at a travelled distance (the position itself before InitPlayer).
  engine::Vec3 RoadPoint(float distance) const;

 private:
  void CacheRoad();
  void ForwardStep();
  void HitObstacle(engine::Collider& other);
  void HitGain(engine::Collider& other);
  void HitSettlement(engine::Collider& other);

  std::unique_ptr<BladeMaterial> blade_;
  engine::RoutineHandle twinkle_;
};

}  // namespace game
