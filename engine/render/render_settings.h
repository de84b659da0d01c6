#pragma once
// RenderSettings: a scene's ambient light, linear fog and sky material, as a component on any
// object of the scene. The first active one found in the loaded scenes applies; without one the
// defaults below apply.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/material.h"

namespace engine {

struct RenderEnvironment {
  Color ambientLight{0.212f, 0.227f, 0.259f, 1};
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogStartDistance = 0;
  float fogEndDistance = 300;
  MaterialPtr skybox;  // drawn by cameras that clear to the sky; null: they clear to their colour
};

class RenderSettings : public Component {
 public:
  static void Describe();  // its listing in the component registry
  Color ambientLight{0.212f, 0.227f, 0.259f, 1};
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogStartDistance = 0;
  float fogEndDistance = 300;
  MaterialPtr skybox;

  // What applies this frame.
  static RenderEnvironment Current();

  ~RenderSettings() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
