/*
 * Shows a level's result as two "cut/total" texts and three stars. Show writes the texts, colours
 * and starting scales and resets the age; Update then derives the earned stars' scales from that
 * age.
 */
#include "game/shop/level_grade.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/common/level_tally.h"

namespace game {

std::string LevelGrade::Count(int cut, int of) { return std::to_string(cut) + "/" + std::to_string(of); }

std::array<engine::Image*, 3> LevelGrade::Stars() const { return {star1.get(), star2.get(), star3.get()}; }

void LevelGrade::Show(const LevelTally& t) {
  stars_ = LevelStars(t);
  if (engine::Text* f = fruitText.get()) f->SetText(Count(t.fruitsCut, t.fruitsLaunched));
  if (engine::Text* o = obstacleText.get()) o->SetText(Count(t.obstaclesCut, t.obstaclesTotal));
  const std::array<engine::Image*, 3> images = Stars();
  for (int i = 0; i < 3; ++i)
    if (engine::Image* s = images[static_cast<size_t>(i)]) {
      s->SetColor(i < stars_ ? onColor : offColor);
      // Earned stars start at zero so none flashes at full size before its pop; the others get
      // their final size here, as Update skips them.
      s->transform().SetLocalScale(engine::Vec3(i < stars_ ? 0.0f : 1.0f));
    }
  age_ = 0;
}

void LevelGrade::Update() {
  // The third star settles at 2 × 0.22 + 0.25 = 0.69 s, well before this cut-off. The huge initial
  // age also keeps Update idle until Show.
  if (age_ > 10) return;
  age_ += engine::Time::DeltaTime();
  const std::array<engine::Image*, 3> images = Stars();
  for (int i = 0; i < stars_; ++i) {
    engine::Image* s = images[static_cast<size_t>(i)];
    if (!s) continue;
    // Grows from nothing past full size and settles: a small overshoot.
    const float t = std::clamp((age_ - kStarGap * static_cast<float>(i)) / kStarPop, 0.0f, 1.0f);
    // Both halves meet at 1.25 when t = 0.6, and the second ends at 1. At age 0.345 the second
    // star has t = 0.125 / 0.25 = 0.5 and scale 1.04.
    const float scale = t < 0.6f ? 1.25f * t / 0.6f : 1.25f - 0.25f * (t - 0.6f) / 0.4f;
    s->transform().SetLocalScale(engine::Vec3(scale, scale, 1));
  }
}

void LevelGrade::Describe() {
  engine::ComponentRegistry::Get()
      .Register<LevelGrade>("LevelGrade")
      .Field("star1", &LevelGrade::star1)
      .Field("star2", &LevelGrade::star2)
      .Field("star3", &LevelGrade::star3)
      .Field("fruitText", &LevelGrade::fruitText)
      .Field("obstacleText", &LevelGrade::obstacleText)
      .Field("onColor", &LevelGrade::onColor)
      .Field("offColor", &LevelGrade::offColor);
}

}  // namespace game
