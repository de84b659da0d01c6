/*
 * Counts the cuts of a level in one per-run record, which BeginTally resets, and turns a tally
 * into a mark from 0 to 1 and then into stars.
 */
#include "game/common/level_tally.h"

#include <algorithm>

#include "engine/core/run_state.h"

namespace game {

LevelTally& Tally() { return engine::RunState<LevelTally>(); }

void BeginTally() { Tally() = LevelTally{}; }

void CountFruitCut(double now) {
  LevelTally& t = Tally();
  t.fruitsCut += 1;
  // Measured from the previous cut, so lastCutAt must be updated after this line.
  t.combo = now - t.lastCutAt <= kComboSeconds ? t.combo + 1 : 1;
  t.bestCombo = std::max(t.bestCombo, t.combo);
  t.lastCutAt = now;
}

// With 5 of 10 fruits cut and no obstacles in the level, the mark is 0.3 + 0.4 = 0.7.
float LevelMark(const LevelTally& t) {
  const float fruit = t.fruitsLaunched > 0 ? static_cast<float>(std::clamp(t.fruitsCut, 0, t.fruitsLaunched)) /
                                                 static_cast<float>(t.fruitsLaunched)
                                           : 0.0f;
  const float obstacles = t.obstaclesTotal > 0 ? static_cast<float>(std::clamp(t.obstaclesCut, 0, t.obstaclesTotal)) /
                                                     static_cast<float>(t.obstaclesTotal)
                                               : 1.0f;
  return 0.6f * fruit + 0.4f * obstacles;
}

int LevelStars(const LevelTally& t) {
  const float mark = LevelMark(t);
  return mark >= kThreeStars ? 3 : mark >= kTwoStars ? 2 : 1;
}

}  // namespace game
