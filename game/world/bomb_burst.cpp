/*
 * Watches the Obstacle on the same object and, once its flag is off, spawns the burst and shakes
 * the camera.
 */
#include "game/world/bomb_burst.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/registry.h"
#include "game/world/camera_shake.h"
#include "game/world/obstacle.h"

namespace game {

void BombBurst::LateUpdate() {
  if (fired_) return;
  const Obstacle* obstacle = GetComponent<Obstacle>();
  // Without an Obstacle beside it the component never fires.
  if (!obstacle || obstacle->enbled) return;
  // Latched before the template check, so an unassigned burst is logged once rather than every
  // frame, and the camera still shakes.
  fired_ = true;
  if (!burst) {
    engine::LogErrorF("BombBurst on \"{}\": no burst effect (field \"burst\", e.g. \"Effect/BombBurst\")",
                      gameObject().name);
  } else if (engine::GameObject* fx = engine::Instantiate(burst)) {
    // The offset runs along world y, so a tilted bomb still bursts straight above its origin.
    fx->transform().SetPosition(transform().position() + engine::Vec3(0, height, 0));
    engine::Destroy(fx, lifetime);
  }
  if (auto* cam = engine::FindObjectOfType<CameraShake>()) cam->Shake(shake, shakeSeconds);
}

void BombBurst::Describe() {
  engine::ComponentRegistry::Get()
      .Register<BombBurst>("BombBurst")
      .Field("burst", &BombBurst::burst)
      .Field("height", &BombBurst::height)
      .Field("shake", &BombBurst::shake)
      .Field("shakeSeconds", &BombBurst::shakeSeconds)
      .Field("lifetime", &BombBurst::lifetime);
}

}  // namespace game
