/*
 * Hands out cut effects from one pool per kind and takes each back after a timed wait. Start
 * renumbers the templates' particle renderers before it builds the pools, because copies take
 * their drawing orders from the templates. Requests by kind or by getter all end in Take, which
 * draws an object from the pool and starts the routine that returns it. The pools are built once,
 * by Start or by the first request, whichever comes first.
 */
#include "game/world/effect_manager.h"

#include <algorithm>
#include <numeric>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/particles/particle_renderer.h"
#include "game/common/lin.h"

namespace game {

std::vector<std::vector<int>> RenumberSortingOrders(const std::vector<std::vector<int>>& effects) {
  std::vector<std::vector<int>> out;
  out.reserve(effects.size());
  int order = 1;
  for (const std::vector<int>& current : effects) {
    std::vector<size_t> byOrder(current.size());
    std::iota(byOrder.begin(), byOrder.end(), size_t{0});
    // Sorts positions rather than values, so the result can be written back to where each renderer
    // stood.
    std::stable_sort(byOrder.begin(), byOrder.end(), [&](size_t a, size_t b) { return current[a] < current[b]; });
    std::vector<int> next(current.size());
    // For (5, 0, 5) starting at 1, byOrder is (1, 0, 2): position 1 gets 1, position 0 gets 2 and
    // position 2 gets 3.
    for (size_t rank = 0; rank < byOrder.size(); ++rank) next[byOrder[rank]] = order + static_cast<int>(rank);
    // The next effect starts above this one's highest number; an effect without renderers uses up
    // none.
    order += static_cast<int>(current.size());
    out.push_back(std::move(next));
  }
  return out;
}

void EffectManager::Start() {
  EffectLayerSort();
  EnsurePools();
}

void EffectManager::EnsurePools() {
  // A second build would replace pools whose effects may still be out.
  if (poolsReady_) return;
  poolsReady_ = true;
  // An unassigned template is passed on as null; Take checks for a missing template before it asks
  // the pool for an object.
  auto rootOf = [](const engine::TemplatePtr& t) -> engine::GameObject* { return t ? t->root.get() : nullptr; };
  cashPool = ObjectPool(rootOf(cash));
  knifePool = ObjectPool(rootOf(knife));
  cockroachPool = ObjectPool(rootOf(cockroach));
  cucumberPool = ObjectPool(rootOf(cucumber));
  muskHeadPool = ObjectPool(rootOf(muskHead));
}

engine::GameObject* EffectManager::Take(ObjectPool& pool) {
  // A manager made on demand in the middle of a frame has not started yet; its pools must exist.
  EnsurePools();
  if (!pool.template_) {
    // The pool is recognised by its address, and whatever matches none of the first four is
    // reported as muskHead, so a new pool needs its own branch here.
    const char* name = &pool == &cashPool        ? "cash"
                       : &pool == &knifePool     ? "knife"
                       : &pool == &cockroachPool ? "cockroach"
                       : &pool == &cucumberPool  ? "cucumber"
                                                 : "muskHead";
    engine::LogErrorF("EffectManager: the effect template \"{}\" is not assigned; no cut effect is shown", name);
    return nullptr;
  }
  engine::GameObject* effect = pool.GetObject();
  if (effect) StartRoutine(HideEffect(pool, effect, 3.0f));
  return effect;
}

// The pool is held by reference across the wait, so it must be a member of this manager and not a
// local. The effect is held as a Ref, which can be tested after the wait.
engine::Routine EffectManager::HideEffect(ObjectPool& pool, engine::Ref<engine::GameObject> effect, float time) {
  co_await engine::WaitSeconds(time);
  // An effect destroyed meanwhile (it never is during a level) must not come back as an empty member.
  if (effect) pool.RemoveObject(effect.get());
}

engine::GameObject* EffectManager::GetExp(CutEffect effect) {
  switch (effect) {
    case CutEffect::Cockroach: return GetCockroachExp();
    case CutEffect::Cucumber: return GetCucumberExp();
    case CutEffect::Cash: return GetCashExp();
    case CutEffect::MuskHead: return GetMuskHeadPoolExp();
    // Knife leaves the switch for the shared return, so a value outside the listed kinds also gets
    // the knife effect.
    case CutEffect::Knife: break;
  }
  return GetKnifeExp();
}

void EffectManager::EffectLayerSort() {
  std::vector<engine::GameObject*> roots;
  for (const engine::TemplatePtr& t : exps) roots.push_back(t ? t->root.get() : nullptr);
  // The cash effect is always drawn last, even when `exps` lists it already.
  roots.push_back(cash ? cash->root.get() : nullptr);

  std::vector<std::vector<engine::ParticleSystemRenderer*>> renderers;
  std::vector<std::vector<int>> orders;
  for (engine::GameObject* root : roots) {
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
  // All current orders are read before any is overwritten, so the numbering never depends on a
  // half-updated template.
  const std::vector<std::vector<int>> next = RenumberSortingOrders(orders);
  for (size_t i = 0; i < renderers.size(); ++i)
    for (size_t j = 0; j < renderers[i].size(); ++j) renderers[i][j]->sortingOrder = next[i][j];
}

void EffectManager::Describe() {
  engine::ComponentRegistry::Get()
      .Register<EffectManager>("EffectManager")
      .Field("cash", &EffectManager::cash)
      .Field("knife", &EffectManager::knife)
      .Field("cockroach", &EffectManager::cockroach)
      .Field("cucumber", &EffectManager::cucumber)
      .Field("muskHead", &EffectManager::muskHead)
      .Field("exps", &EffectManager::exps);
}

}  // namespace game
