// The swipe cut of the DrawCut phase. No phase of the game enters DrawCut, so these stay idle in
// play; they are kept complete for the game manager's routing.
#include "engine/core/game_object.h"
#include "game/world/player.h"

namespace game {

void Player::CutRay(engine::Vec2 pos) {
  if (pos != lastMouseClickPos) {
    lastMouseClickPos = curLastMouseClickPos;
    curLastMouseClickPos = pos;
  }
}

void Player::CutEnd() {
  if (knife) knife->transform().SetPosition(engine::Vec3(0, 10, 0));
}

}  // namespace game
