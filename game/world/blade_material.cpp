/*
 * Gives the blade's flash one colour to read and write, held by the renderer's material or,
 * without a renderer, by this object alone.
 */
#include "game/world/blade_material.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"

namespace game {

namespace {
constexpr const char* kFresnel = "_FresnelColor";
}

BladeMaterial::BladeMaterial(engine::GameObject* rendererObject) {
  auto* renderer = rendererObject ? rendererObject->GetComponent<engine::MeshRenderer>() : nullptr;
  if (!renderer) {
    engine::LogError("Player: the blade (first child of the blade holder) has no MeshRenderer; the flash is not shown");
    return;
  }
  material_ = renderer->material();
  color_ = material_->GetColor(kFresnel);
}

BladeMaterial::~BladeMaterial() = default;

engine::Color BladeMaterial::Get() const { return material_ ? material_->GetColor(kFresnel) : color_; }

void BladeMaterial::Set(const engine::Color& c) {
  // Kept even without a material, so Get still returns the last colour set; before any Set it is
  // then opaque black.
  color_ = c;
  if (material_) material_->SetColor(kFresnel, c);
}

}  // namespace game
