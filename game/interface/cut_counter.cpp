#include "game/interface/cut_counter.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/common/level_tally.h"
#include "game/common/play_session.h"

namespace game {

namespace {

struct Streak {
  int combo;
  std::string_view word;
};
constexpr Streak kStreaks[] = {{5, "NICE!"}, {10, "GREAT!"}, {20, "AWESOME!"}, {35, "FRUIT FRENZY!"}};

// 1 + extra at age 0, easing back to 1 over kPopSeconds.
float PopScale(float age, float extra) {
  const float t = std::clamp(age / CutCounter::kPopSeconds, 0.0f, 1.0f);
  return 1 + extra * (1 - t) * (1 - t);
}

void Show(engine::Component* c, bool on) {
  if (c && c->gameObject().activeSelf() != on) c->gameObject().SetActive(on);
}

void Scale(engine::Component* c, float s) {
  if (c) c->transform().SetLocalScale(engine::Vec3(s, s, 1));
}

}  // namespace

std::string_view CutCounter::StreakWord(int combo) {
  for (const Streak& s : kStreaks)
    if (s.combo == combo) return s.word;
  return {};
}

void CutCounter::Update() {
  const LevelTally& t = Tally();
  const bool on = t.finale && Session().IsPlayPhase();
  if (engine::GameObject* c = counter.get(); c && c->activeSelf() != on) c->SetActive(on);
  if (!on) return;
  const float dt = engine::Time::DeltaTime();
  countAge_ += dt;
  comboAge_ += dt;
  wordAge_ += dt;

  if (t.fruitsCut != shownCount_) {
    if (shownCount_ >= 0) countAge_ = 0;  // the first showing of 0 does not pop
    shownCount_ = t.fruitsCut;
    if (engine::Text* text = countText.get()) text->SetText(std::to_string(shownCount_));
  }
  const float countScale = PopScale(countAge_, kCountPop);
  Scale(countText.get(), countScale);

  const bool comboOn = t.combo >= 2 && engine::Time::Now() - t.lastCutAt <= kComboShown;
  if (comboOn && t.combo != shownCombo_) {
    comboAge_ = 0;
    if (engine::Text* text = comboText.get()) text->SetText("\u00d7" + std::to_string(t.combo));
    if (const std::string_view word = StreakWord(t.combo); !word.empty()) {
      wordAge_ = 0;
      if (engine::Text* w = wordText.get()) w->SetText(std::string(word));
    }
  }
  shownCombo_ = comboOn ? t.combo : 0;
  Show(comboText.get(), comboOn);
  Scale(comboText.get(), PopScale(comboAge_, 0.5f));
  PlaceRow(countScale, comboOn);

  const bool wordOn = wordAge_ < kWordSeconds;
  Show(wordText.get(), wordOn);
  if (engine::Text* w = wordText.get(); w && wordOn) {
    Scale(w, PopScale(wordAge_, 0.6f));
    engine::Color c = w->GetColor();
    // Full for most of its time, fading over the last third.
    c.a = std::clamp(3 * (1 - wordAge_ / kWordSeconds), 0.0f, 1.0f);
    w->SetColor(c);
  }
}

void CutCounter::PlaceRow(float countScale, bool comboOn) {
  engine::Text* count = countText.get();
  engine::Text* combo = comboText.get();
  auto* countRt = count ? count->GetComponent<engine::RectTransform>() : nullptr;
  auto* comboRt = combo ? combo->GetComponent<engine::RectTransform>() : nullptr;
  if (!countRt || !comboRt) return;
  if (!countHomeX_) countHomeX_ = countRt->anchoredPosition().x;
  // The count and the combo are one row. The count grows with its digits and with its pop, so the
  // combo's left edge follows the count's drawn right edge (the count is centred on its pivot);
  // when the row would pass the screen's right edge, the whole row moves left.
  float countX = *countHomeX_;
  if (comboOn) {
    const float half = 0.5f * count->preferredWidth() * countScale;
    const float comboScale = combo->transform().localScale().x;
    const float comboWidth = combo->preferredWidth() * comboScale;
    const engine::RectTransform* holder = countRt->parentRectTransform();
    // The row's anchor is the middle of the screen-wide parent of the holder.
    const float room = holder ? 0.5f * holder->parentRect().width - kRowMargin : 1e9f;
    countX -= std::max(0.0f, countX + half + kComboGap + comboWidth - room);
    const float pivotShift = comboRt->pivot().x * comboRt->rect().width * comboScale;
    comboRt->SetAnchoredPosition({countX + half + kComboGap + pivotShift, comboRt->anchoredPosition().y});
  }
  if (countRt->anchoredPosition().x != countX) countRt->SetAnchoredPosition({countX, countRt->anchoredPosition().y});
}

void CutCounter::Describe() {
  engine::ComponentRegistry::Get()
      .Register<CutCounter>("CutCounter")
      .Field("counter", &CutCounter::counter)
      .Field("countText", &CutCounter::countText)
      .Field("comboText", &CutCounter::comboText)
      .Field("wordText", &CutCounter::wordText);
}

}  // namespace game
