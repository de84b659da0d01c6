// The swipe cut of the DrawCut phase. No phase of the game enters DrawCut, so these stay idle in
// play; they are kept complete for the game manager's routing.
#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/flow/constants.h"
#include "game/world/obstacle.h"
#include "game/world/player.h"

namespace game {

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

}  // namespace game
