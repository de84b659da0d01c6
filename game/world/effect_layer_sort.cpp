// Renumbering the drawing order of the effect templates' particle renderers.
#include "engine/core/game_object.h"
#include "engine/particles/particle_renderer.h"
#include "game/flow/lin.h"
#include "game/world/effect_manager.h"

namespace game {

// Gathers every renderer with its current order, computes the new orders in one go, then writes
// them back.
void EffectManager::EffectLayerSort() {
  std::vector<engine::GameObject*> roots;
  for (const engine::TemplatePtr& t : exps) roots.push_back(t ? t->root.get() : nullptr);
  // The cash effect is always drawn last, even when `exps` lists it already.
  roots.push_back(cash ? cash->root.get() : nullptr);

  std::vector<std::vector<engine::ParticleSystemRenderer*>> renderers;
  std::vector<std::vector<int>> orders;
  for (engine::GameObject* root : roots) {
    // An empty template adds no row to either list, so renderers and orders still match index for
    // index.
    if (!root) continue;
    std::vector<engine::Transform*> all;
    Lin::GetAllChild(all, root->transform(), true);
    std::vector<engine::ParticleSystemRenderer*> found;
    std::vector<int> current;
    for (engine::Transform* t : all)
      if (auto* r = t->gameObject().GetComponent<engine::ParticleSystemRenderer>()) {
        found.push_back(r);
        current.push_back(r->sortingOrder);
      }
    renderers.push_back(std::move(found));
    orders.push_back(std::move(current));
  }
  // If exps lists cash (one renderer) and then knife (two), cash is gathered twice: the rows
  // become (1), (2, 3), (4). Cash is written as 1 first and 4 last, so it ends on top.
  const std::vector<std::vector<int>> next = RenumberSortingOrders(orders);
  for (size_t i = 0; i < renderers.size(); ++i)
    for (size_t j = 0; j < renderers[i].size(); ++j) renderers[i][j]->sortingOrder = next[i][j];
}

}  // namespace game
