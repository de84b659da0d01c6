#pragma once
// The pooled cut effects, one pool per kind. A handed-out effect is active for exactly three
// seconds and then goes back to its pool (deactivated), wherever the caller moved it meanwhile.
//
// At start-up the particle renderers of the effect templates are renumbered so that every one has
// a drawing order of its own (see RenumberSortingOrders); the pools copy the templates afterwards,
// so every copy inherits the new orders.
#include <memory>
#include <vector>

#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "game/common/object_pool.h"
#include "game/common/single_instance.h"
#include "game/world/obstacle_type.h"

namespace game {

class EffectManager : public SingleInstance<EffectManager> {
 public:
  static void Describe();
  // Effect templates by resource path ("Effect/Knife").
  engine::TemplatePtr cash;
  engine::TemplatePtr knife;
  engine::TemplatePtr cockroach;
  engine::TemplatePtr cucumber;
  engine::TemplatePtr muskHead;
  // Effects whose renderers are renumbered, in drawing order; the cash effect always comes last.
  std::vector<engine::TemplatePtr> exps;

  ObjectPool cashPool;
  ObjectPool knifePool;
  ObjectPool cockroachPool;
  ObjectPool cucumberPool;
  ObjectPool muskHeadPool;

  void Start() override;

  // Null (with a log line naming the field) when the kind's template is not assigned.
  engine::GameObject* GetKnifeExp() { return Take(knifePool); }
  engine::GameObject* GetCockroachExp() { return Take(cockroachPool); }
  engine::GameObject* GetCucumberExp() { return Take(cucumberPool); }
  engine::GameObject* GetCashExp() { return Take(cashPool); }
  engine::GameObject* GetMuskHeadPoolExp() { return Take(muskHeadPool); }
  // The pool of `effect` (the kind table's column, obstacle_type.h).
  engine::GameObject* GetExp(CutEffect effect);

  engine::Routine HideEffect(ObjectPool& pool, engine::Ref<engine::GameObject> effect, float time);
  void EffectLayerSort();

 private:
  void EnsurePools();
  engine::GameObject* Take(ObjectPool& pool);
  bool poolsReady_ = false;
};

// The drawing orders EffectLayerSort gives: one list of current orders per effect (its renderers in
// hierarchy order) in, the new orders out at the same positions. Each effect's renderers are sorted
// stably by their current order and numbered on from 1 across the effects, so each effect keeps
// its own layering and is drawn above every effect before it. (5, 0, 5), (2, 1) → (2, 1, 3), (5, 4).
std::vector<std::vector<int>> RenumberSortingOrders(const std::vector<std::vector<int>>& effects);

}  // namespace game
