#pragma once
// Dresses the runner in the worn blade and outfit (see chosen_items.h) when the play scene loads.
// The blade renderer takes the blade's own model, "Model/Blade_N", the very mesh the shop's
// turntable shows (the blade object's placement lays the standing model along the arm). The
// outfit's pieces take "Model/Outfit_N_Body", "_LegL", "_LegR", "_ArmL" and "_Arm", the runner's
// pieces in that outfit's colours. A piece whose model is missing keeps its mesh (logged).
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class MeshFilter;
}

namespace game {

class Wardrobe : public engine::Component {
 public:
  static void Describe();
  engine::Ref<engine::MeshFilter> blade;
  engine::Ref<engine::MeshFilter> body;
  engine::Ref<engine::MeshFilter> legL;
  engine::Ref<engine::MeshFilter> legR;
  engine::Ref<engine::MeshFilter> armL;
  engine::Ref<engine::MeshFilter> forearm;  // the swinging forearm on the arm

  // Needs the saved record loaded (the game manager's Awake, which runs earlier by order).
  void Start() override;
  void Dress();
};

}  // namespace game
