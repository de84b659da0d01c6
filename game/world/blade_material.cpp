#include "game/world/blade_material.h"

namespace game {

BladeMaterial::BladeMaterial(engine::GameObject*) {}
BladeMaterial::~BladeMaterial() = default;
engine::Color BladeMaterial::Get() const { return color_; }
void BladeMaterial::Set(const engine::Color& c) { color_ = c; }

}  // namespace game
