// The trail's own material instance, whose "_offset_U" scrolls the texture.
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "game/world/trail_offset.h"

namespace game {

void Trail_offset::TakeMaterial() {
  auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
  if (!renderer) {
    engine::LogErrorF("Trail_offset on \"{}\": no MeshRenderer on the object; the trail does not scroll", gameObject().name);
    return;
  }
  mat = renderer->material();
}

void Trail_offset::ApplyOffset() {
  if (mat) mat->SetFloat("_offset_U", offsetSize * offset);
}

}  // namespace game
