#include "game/world/fruit_cuts.h"

#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/run_state.h"
#include "engine/demolition/demolishable.h"
#include "engine/particles/particle_system.h"
#include "game/common/constants.h"
#include "game/common/run_record.h"
#include "game/world/effect_manager.h"

namespace game {

namespace {

void OnFruitCut(const engine::DemolitionEvent& e) {
  engine::GameObject* source = e.source.get();
  // Only whole finale fruit: their pieces breaking again, or other breakables, are not new fruit.
  if (!source || source->layer != Layer::CUT_OBJECT || e.depth != 0) return;
  if (RunRecord::HasCurrent()) RunRecord::Current().fruitsCut += 1;
  EffectManager* effects = EffectManager::TryInstance();
  if (!effects || !effects->cucumber) return;
  // A copy of its own, not a pooled one: the tint must not carry over to the next cut.
  engine::GameObject* juice = engine::Instantiate(effects->cucumber, e.point, engine::Quat(1, 0, 0, 0));
  if (!juice) return;
  for (engine::ParticleSystem* s : juice->GetComponentsInChildren<engine::ParticleSystem>(true))
    s->startColor = engine::RangeColor(e.color, e.color * 0.8f + engine::Color(0, 0, 0, 0.2f));
  engine::Destroy(juice, 3.0f);
}

// The app's listening, kept as long as the app; installing again replaces it.
struct FruitCutListening {
  engine::Subscription subscription;
};

}  // namespace

void InstallFruitCuts() {
  engine::RunState<FruitCutListening>().subscription = engine::Demolishable::OnAnyDemolished().Subscribe(OnFruitCut);
}

}  // namespace game
