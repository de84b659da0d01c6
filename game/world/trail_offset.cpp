/*
 * Adds up the distance covered between frames and passes the scaled sum to the material, each
 * Update measuring from the position the previous one left.
 */
#include "game/world/trail_offset.h"

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/render/mesh_renderer.h"

namespace game {

void Trail_offset::Start() {
  // Without this the first Update would count the distance from the origin.
  lowpos = transform().position();
  TakeMaterial();
}

void Trail_offset::Update() {
  // Saved before the next line overwrites it, or dis would be 0.
  poslow = lowpos;
  lowpos = transform().position();
  posnew = transform().position();
  dis = glm::distance(poslow, posnew);
  // Distance has no sign: 3 units out and 3 back add 6, not 0.
  offsetSize += dis;
  ApplyOffset();
}

void Trail_offset::TakeMaterial() {
  auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
  if (!renderer) {
    engine::LogErrorF("Trail_offset on \"{}\": no MeshRenderer on the object; the trail does not scroll",
                      gameObject().name);
    return;
  }
  mat = renderer->material();
}

void Trail_offset::ApplyOffset() {
  if (mat) mat->SetFloat("_offset_U", offsetSize * offset);
}

void Trail_offset::Describe() {
  engine::ComponentRegistry::Get()
      .Register<Trail_offset>("Trail_offset")
      .Field("offset", &Trail_offset::offset)
      .Field("offsetSize", &Trail_offset::offsetSize);
}

}  // namespace game
