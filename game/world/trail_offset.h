#pragma once
// Streams a trail's texture along as its object moves: the total distance travelled since start-up,
// times `offset`, is the material's horizontal texture offset "_offset_U". Runs in every phase.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Material;
}

namespace game {

class Trail_offset : public engine::Component {
 public:
  static void Describe();
  engine::Vec3 poslow{0};
  engine::Vec3 posnew{0};
  std::shared_ptr<engine::Material> mat;  // the renderer's own instance, taken at start-up
  float dis = 0;
  float offset = 0;
  engine::Vec3 lowpos{0};
  float offsetSize = 0;

  void Start() override;
  void Update() override;

  // What "_offset_U" was last set to.
  float TextureOffset() const { return offsetSize * offset; }

 private:
  void TakeMaterial();
  void ApplyOffset();
};

}  // namespace game
