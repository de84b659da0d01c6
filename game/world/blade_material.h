#pragma once
// The blade's own material instance, whose "_FresnelColor" the arm flash animates. Only this
// player's blade changes: the renderer's shared material is copied on first use.
#include <memory>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

namespace game {

class BladeMaterial {
 public:
  // `rendererObject` carries the blade's MeshRenderer; a missing one is logged once and the colour
  // is then kept here only.
  explicit BladeMaterial(engine::GameObject* rendererObject);
  ~BladeMaterial();
  engine::Color Get() const;
  void Set(const engine::Color& c);

 private:
  std::shared_ptr<engine::Material> material_;
  engine::Color color_{0, 0, 0, 1};
};

}  // namespace game
