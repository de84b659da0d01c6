#pragma once
// Light: the scene's directional light shines along its object's forward axis (+Z). The first
// active, enabled directional light found lights the Standard shader; other types load from data
// but do not light anything yet. In data files the type is "lightType": "type" already names the
// component.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
 public:
  static void Describe();  // its listing in the component registry
  LightType type = LightType::Directional;
  Color color{1, 0.956f, 0.839f, 1};
  float intensity = 1;

  // The light used for this frame: the first active, enabled directional light of the loaded
  // scenes, or null (then only ambient light reaches lit materials).
  static Light* Main();

  ~Light() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
