#include "game/world/trail_offset.h"

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"

namespace game {

void Trail_offset::Start() {
  lowpos = transform().position();
  TakeMaterial();
}

void Trail_offset::Update() {
  poslow = lowpos;
  lowpos = transform().position();
  posnew = transform().position();
  dis = glm::distance(poslow, posnew);
  offsetSize += dis;
  ApplyOffset();
}

}  // namespace game
