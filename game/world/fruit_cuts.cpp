#include "game/world/fruit_cuts.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/run_state.h"
#include "engine/core/time.h"
#include "engine/demolition/demolishable.h"
#include "engine/particles/particle_system.h"
#include "game/common/constants.h"
#include "game/common/level_tally.h"
#include "game/common/run_record.h"
#include "game/world/effect_manager.h"

namespace game {

namespace {

// Sprays in full until this many are in the air together; each one past it shares the screen.
constexpr int kFullSprays = 8;
constexpr float kLeastShare = 0.5f;

// The app's listening, kept as long as the app; installing again replaces it.
struct FruitCutListening {
  engine::Subscription subscription;
  std::deque<double> sprays;  // start times of the sprays in the air, oldest first
};

int SpraysInAir(double now) {
  std::deque<double>& sprays = engine::RunState<FruitCutListening>().sprays;
  while (!sprays.empty() && now - sprays.front() > kJuiceAirSeconds) sprays.pop_front();
  return static_cast<int>(sprays.size());
}

void OnFruitCut(const engine::DemolitionEvent& e) {
  engine::GameObject* source = e.source.get();
  // Only whole finale fruit: their pieces breaking again, or other breakables, are not new fruit.
  if (!source || source->layer != Layer::CUT_OBJECT || e.depth != 0) return;
  CountFruitCut(engine::Time::Now());
  if (RunRecord::HasCurrent()) RunRecord::Current().fruitsCut += 1;
  EffectManager* effects = EffectManager::TryInstance();
  if (!effects || !effects->cucumber) return;
  // A copy of its own, not a pooled one: the tint must not carry over to the next cut.
  engine::GameObject* juice = engine::Instantiate(effects->cucumber, e.point, engine::Quat(1, 0, 0, 0));
  if (!juice) return;
  const double now = engine::Time::Now();
  const float share = JuiceShare(SpraysInAir(now));
  engine::RunState<FruitCutListening>().sprays.push_back(now);
  for (engine::ParticleSystem* s : juice->GetComponentsInChildren<engine::ParticleSystem>(true)) {
    s->startColor = engine::RangeColor(e.color, e.color * 0.8f + engine::Color(0, 0, 0, 0.2f));
    // Set before its first step, which emits the bursts.
    for (engine::Burst& b : s->bursts) {
      b.minCount = JuiceCount(b.minCount, share);
      b.maxCount = JuiceCount(b.maxCount, share);
    }
  }
  engine::Destroy(juice, 3.0f);
}

}  // namespace

float JuiceShare(int othersInAir) {
  if (othersInAir < kFullSprays) return 1.0f;
  return std::max(kLeastShare, static_cast<float>(kFullSprays) / static_cast<float>(othersInAir + 1));
}

int JuiceCount(int count, float share) {
  if (count <= 0) return 0;
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(count) * share)));
}

void InstallFruitCuts() {
  engine::RunState<FruitCutListening>().sprays.clear();
  engine::RunState<FruitCutListening>().subscription = engine::Demolishable::OnAnyDemolished().Subscribe(OnFruitCut);
}

}  // namespace game
