#include "engine/anim/animator.h"
#include "engine/core/registry.h"
#include "engine/physics/collider.h"
#include "game/register_types.h"
#include "game/world/animation_event_setting.h"
#include "game/world/arm_collider.h"
#include "game/world/blade_reach.h"
#include "game/world/blade_rest.h"
#include "game/world/bomb_burst.h"
#include "game/world/camera_shake.h"
#include "game/world/check_view.h"
#include "game/world/effect_manager.h"
#include "game/world/fruit_cuts.h"
#include "game/world/fruit_tumble.h"
#include "game/world/end.h"
#include "game/world/gain.h"
#include "game/world/obstacle.h"
#include "game/world/player.h"
#include "game/world/rewind_particles_system.h"
#include "game/world/run_progress.h"
#include "game/world/trail_offset.h"

namespace game {

// Registers the component types of game/world; one line per type, added with the type.
void RegisterWorldTypes() {
  auto& reg = engine::ComponentRegistry::Get();
  InstallFruitCuts();
  RegisterBombBurstTypes();
  RegisterCameraShakeTypes();
  RegisterBladeReachTypes();
  RegisterBladeRestTypes();
  RegisterFruitTumbleTypes();
  reg.RegisterEnum<ObstacleType>("ObstacleType",
                                 {"Null", "Enemy", "Match", "Bomb", "Spider", "Cockroach", "Fruits", "Money", "Cash", "Musk"});
  reg.RegisterRecord<EffectData>("EffectData")
      .Field("id", &EffectData::id)
      .Field("effect", &EffectData::effect)
      .Field("pos", &EffectData::pos)
      .Field("rotation", &EffectData::rotation)
      .Field("scale", &EffectData::scale);

  // The player starts before the game manager, whose start-up puts it on the road.
  reg.Register<Player>("Player")
      .Order(-100)
      .Field("target", &Player::target)
      .Field("verticalSpeed", &Player::verticalSpeed)
      .Field("curVerticalSpeed", &Player::curVerticalSpeed)
      .Field("horizontalSpeed", &Player::horizontalSpeed)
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
      .Field("trailing", &Player::trailing)
      .Field("animator", &Player::animator)
      .Field("rotationRatio", &Player::rotationRatio)
      .Field("armAngle", &Player::armAngle)
      .Field("isForward", &Player::isForward)
      .Field("exp", &Player::exp);

  // After every Update that moves or turns the arm (the game manager's steering included), so the
  // wedge ends at the tip of this frame.
  reg.Register<ArmCollider>("ArmCollider")
      .Order(200)
      .Field("knifeTop", &ArmCollider::knifeTop)
      .Field("meshCollider", &ArmCollider::meshCollider)
      .Field("height", &ArmCollider::height);

  reg.Register<Obstacle>("Obstacle")
      .Field("obstacleType", &Obstacle::obstacleType)
      .Field("amount", &Obstacle::amount)
      .Field("enbled", &Obstacle::enbled);
  reg.Register<Gain>("Gain").Field("amount", &Gain::amount).Field("angle", &Gain::angle);

  reg.Register<EffectManager>("EffectManager")
      .Field("cash", &EffectManager::cash)
      .Field("knife", &EffectManager::knife)
      .Field("cockroach", &EffectManager::cockroach)
      .Field("cucumber", &EffectManager::cucumber)
      .Field("muskHead", &EffectManager::muskHead)
      .Field("exps", &EffectManager::exps);
  reg.Register<AnimationEventSetting>("AnimationEventSetting").Field("effectData", &AnimationEventSetting::effectData);
  engine::RegisterEventMethod<AnimationEventSetting>("CreateEvent", &AnimationEventSetting::CreateEvent);

  reg.Register<RewindParticlesSystem>("RewindParticlesSystem")
      .Field("startTime", &RewindParticlesSystem::startTime)
      .Field("simulationSpeedScale", &RewindParticlesSystem::simulationSpeedScale);

  reg.Register<End>("End")
      .Field("createPoint1", &End::createPoint1)
      .Field("createPoint2", &End::createPoint2)
      .Field("fruits", &End::fruits);

  reg.Register<RunProgress>("RunProgress");
  reg.Register<CheckView>("CheckView")
      .Field("checkObj", &CheckView::checkObj)
      .Field("angle", &CheckView::angle)
      .Field("distance", &CheckView::distance)
      .Field("isCheck", &CheckView::isCheck);
  reg.Register<Trail_offset>("Trail_offset")
      .Field("offset", &Trail_offset::offset)
      .Field("offsetSize", &Trail_offset::offsetSize);
}

}  // namespace game
