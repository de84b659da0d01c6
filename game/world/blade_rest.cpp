/*
 * Poses the pivot through a one-way latch: the resting angles are rewritten each frame until Play,
 * then zeroed once.
 */
#include "game/world/blade_rest.h"

#include "engine/core/registry.h"
#include "engine/core/transform.h"
#include "game/common/play_session.h"

namespace game {

void BladeRest::Update() {
  if (!resting_) return;
  if (!Session().IsPlayPhase()) {
    transform().SetLocalEulerAngles(restEuler);
    return;
  }
  // Nothing sets this back to true, so leaving Play later does not tilt the blade again.
  resting_ = false;
  transform().SetLocalEulerAngles(engine::Vec3(0));
}

void BladeRest::Describe() {
  engine::ComponentRegistry::Get()
      .Register<BladeRest>("BladeRest")
      .Order(kBladeRestOrder)
      .Field("restEuler", &BladeRest::restEuler);
}

}  // namespace game
