/*
 * Registers this folder's components from one function, by calling one static Describe after
 * another.
 */
#include "game/world/world_types.h"
#include "game/world/animation_event_setting.h"
#include "game/world/arm_collider.h"
#include "game/world/blade_reach.h"
#include "game/world/blade_rest.h"
#include "game/world/bomb_burst.h"
#include "game/world/camera_shake.h"
#include "game/world/check_view.h"
#include "game/world/effect_manager.h"
#include "game/world/end.h"
#include "game/world/fruit_cuts.h"
#include "game/world/fruit_tumble.h"
#include "game/world/gain.h"
#include "game/world/obstacle.h"
#include "game/world/player.h"
#include "game/world/rewind_particles_system.h"
#include "game/world/trail_offset.h"

namespace game {

// The component types of game/world; each listing sits in its class's .cpp.
void RegisterWorldTypes() {
  InstallFruitCuts();
  // Describe is static, so no component has to exist yet; a new type needs its own call in this
  // list to be registered here.
  Player::Describe();
  ArmCollider::Describe();
  Obstacle::Describe();
  Gain::Describe();
  EffectManager::Describe();
  AnimationEventSetting::Describe();
  RewindParticlesSystem::Describe();
  End::Describe();
  CheckView::Describe();
  // Registers the type as "Trail_offset" with the fields offset and offsetSize; working values
  // such as dis and lowpos are not listed.
  Trail_offset::Describe();
  BombBurst::Describe();
  CameraShake::Describe();
  BladeReach::Describe();
  BladeRest::Describe();
  FruitTumble::Describe();
}

}  // namespace game
