/*
 * Turns a rise in the tally's gain count into one timed showing of the label. Start keeps the
 * label's resting position and the count so far; Update compares counts, restarts the age on a
 * rise and derives scale, height and alpha from that age alone.
 */
#include "game/interface/gain_pop.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/common/level_tally.h"

namespace game {

void GainPop::Start() {
  if (engine::Text* t = label.get()) {
    if (auto* r = t->GetComponent<engine::RectTransform>()) rest_ = r->anchoredPosition();
    t->gameObject().SetActive(false);
  }
  seen_ = Tally().gains;
}

void GainPop::Update() {
  engine::Text* t = label.get();
  if (!t) return;
  const LevelTally& tally = Tally();
  if (tally.gains < seen_) seen_ = tally.gains;  // a new level's tally
  // Several gains between two updates give one showing, with the last amount; a gain during a
  // showing restarts it.
  if (tally.gains > seen_) {
    seen_ = tally.gains;
    age_ = 0;
    t->SetText("+" + std::to_string(tally.lastGain));
  }
  const bool on = age_ < kSeconds;
  if (t->gameObject().activeSelf() != on) t->gameObject().SetActive(on);
  if (!on) return;
  age_ += engine::Time::DeltaTime();
  // The last step can overshoot, as in 0.89 + 0.03 = 0.92 s; the clamp then holds f at 1.
  const float f = std::clamp(age_ / kSeconds, 0.0f, 1.0f);
  // Pops to 1.4 in its first tenth, settles to 1, rises all along and fades over its last third.
  const float pop = f < 0.1f ? 0.6f + 8 * f : std::max(1.0f, 1.4f - 2 * (f - 0.1f));
  t->transform().SetLocalScale(engine::Vec3(pop, pop, 1));
  if (auto* r = t->GetComponent<engine::RectTransform>()) r->SetAnchoredPosition(rest_ + engine::Vec2(0, kRise * f));
  engine::Color c = t->GetColor();
  c.a = std::clamp(3 * (1 - f), 0.0f, 1.0f);
  t->SetColor(c);
}

void GainPop::Describe() {
  engine::ComponentRegistry::Get().Register<GainPop>("GainPop").Field("label", &GainPop::label);
}

}  // namespace game
