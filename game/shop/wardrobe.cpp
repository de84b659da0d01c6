/*
 * Swaps the runner's meshes for those of the worn items. Dress asks ChosenItems for the worn item
 * of each kind, has UnlockManager turn its id into a model name, and passes each piece to Wear. A
 * kind with nothing worn leaves its meshes as they are.
 */
#include "game/shop/wardrobe.h"

#include <string>

#include "engine/core/registry.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/mesh.h"
#include "engine/core/resources.h"
#include "engine/render/mesh_filter.h"
#include "game/shop/chosen_items.h"
#include "game/shop/unlock_manager.h"

namespace game {

namespace {
// Each piece is loaded and replaced by itself, so one missing model does not stop the others. An
// unset filter is skipped without a log line.
void Wear(engine::MeshFilter* filter, const std::string& path) {
  if (!filter) return;
  engine::MeshPtr mesh = engine::App::Current().resources().Load<engine::Mesh>(path);
  if (mesh)
    filter->mesh = std::move(mesh);
  else
    engine::LogErrorF("Wardrobe: no model {}; the runner keeps its {}", path, filter->gameObject().name);
}
}  // namespace

void Wardrobe::Start() { Dress(); }

void Wardrobe::Dress() {
  // These defaults only reach the log line below; no model is loaded for them.
  std::string bladeName = "no blade", outfitName = "no outfit";
  if (const auto worn = ChosenItems::Worn(UnlockManager::UNLOCK_TYPE_1)) {
    bladeName = UnlockManager::GetReadyUnlockModelName(worn->id);
    Wear(blade.get(), "Model/" + bladeName);
  }
  if (const auto worn = ChosenItems::Worn(UnlockManager::UNLOCK_TYPE_2)) {
    outfitName = UnlockManager::GetReadyUnlockModelName(worn->id);
    // An outfit with typeId 2 gives the base "Model/Outfit_2_", so its body is
    // "Model/Outfit_2_Body".
    const std::string base = "Model/" + outfitName + "_";
    Wear(body.get(), base + "Body");
    Wear(legL.get(), base + "LegL");
    Wear(legR.get(), base + "LegR");
    Wear(armL.get(), base + "ArmL");
    Wear(forearm.get(), base + "Arm");
  }
  engine::LogInfo("Wardrobe: the runner wears " + bladeName + " and " + outfitName);
}

void Wardrobe::Describe() {
  engine::ComponentRegistry::Get()
      .Register<Wardrobe>("Wardrobe")
      .Field("blade", &Wardrobe::blade)
      .Field("body", &Wardrobe::body)
      .Field("legL", &Wardrobe::legL)
      .Field("legR", &Wardrobe::legR)
      .Field("armL", &Wardrobe::armL)
      .Field("forearm", &Wardrobe::forearm);
}

}  // namespace game
