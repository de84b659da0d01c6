/*
 * Runs the end of a level: draws and pays the reward, flies the coins and asks for the next level
 * or a retry. ShowVictoryPanel draws and pays the first share in one go, so the coins are
 * decoration and carry no amount. TripleMoneyButton and NextLevel share the tripled_ flag, which
 * ShowVictoryPanel clears, so only the first of those taps counts. Each payment goes to the wallet
 * and then refreshes the balance in the run record.
 */
#include "game/shop/settlement_panel.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/common/constants.h"
#include "game/common/data_center.h"
#include "game/common/play_events.h"
#include "game/common/play_session.h"
#include "game/common/run_record.h"
#include "game/common/wallet.h"
#include "game/shop/unlock_plane.h"

namespace game {

namespace {

void RecordMoney() {
  if (RunRecord::HasCurrent()) RunRecord::Current().moneyAfter = G::dc().GetMoney();
}

// The wallet goes first, so that the balance recorded afterwards includes this payment.
void Pay(int amount) {
  Wallet::Pay(amount);
  RecordMoney();
}

// The next level or the same again, through the scene's game manager.
void ChangeLevel(LevelChangeRequested::Kind kind) {
  if (!Events<LevelChangeRequested>().Raise({.kind = kind}))
    engine::LogError("SettlementPanel: no game manager in the scene to change the level");
}

}  // namespace

void SettlementPanel::Awake() {
  // A second listener would run TripleMoneyButton twice for one tap, so binding happens once per
  // panel.
  if (bound_) return;
  bound_ = true;
  // The listener holds a Ref and looks the panel up at tap time, so a tap that outlives the panel
  // does nothing.
  if (engine::Button* b = tripleMoneyButton.get())
    b->onClick.AddListener([self = engine::Ref<SettlementPanel>(this)] {
      if (SettlementPanel* p = self.get()) p->TripleMoneyButton();
    });
  else
    engine::LogErrorF("SettlementPanel on \"{}\": tripleMoneyButton is not assigned", gameObject().name);
}

int SettlementPanel::DrawReward() {
  const std::vector<int>& range = G::dc().gd.userControl.money;
  // Both bounds are needed for a draw; returning 0 lets the victory view go on with nothing to
  // pay.
  if (range.size() < 2) {
    engine::LogErrorF("SettlementPanel: game_data's userControl.money needs two numbers, has {}; no reward",
                      range.size());
    return 0;
  }
  // A range written upside down still pays within it instead of outside.
  const int lo = std::min(range[0], range[1]);
  const int hi = std::max(range[0], range[1]);
  if (range[1] < range[0])
    engine::LogErrorF("SettlementPanel: game_data's userControl.money [{}, {}] is upside down", range[0], range[1]);
  // The upper bound is exclusive: [10, 20] draws 10 to 19, and so does [20, 10] after the swap
  // above.
  return engine::Random::Range(lo, hi);
}

void SettlementPanel::ShowVictoryPanel() {
  // Comes first because the first activation runs Awake, which binds the triple button.
  gameObject().SetActive(true);
  if (failPanel) failPanel->SetActive(false);
  if (victoryPanel) victoryPanel->SetActive(true);
  tripled_ = false;
  // Kept in the field because TripleMoneyButton works out its payment from it later.
  money = DrawReward();
  if (RunRecord::HasCurrent()) RunRecord::Current().reward = money;
  SetSettlementMoney(money);
  // The plane starts filling before the coins set off; both then run side by side.
  if (UnlockPlane* plane = unlockPlane.get()) plane->ShowForLevel(Session().CurrentLevel());
  CreateMoneyImage(10);
}

void SettlementPanel::ShowFailPanel() {
  gameObject().SetActive(true);
  if (victoryPanel) victoryPanel->SetActive(false);
  if (failPanel) failPanel->SetActive(true);
}

// Pays as well as writing the texts, so calling it again just to refresh the numbers would pay the
// amount again.
void SettlementPanel::SetSettlementMoney(int amount) {
  if (engine::Text* t = moneyText.get()) t->SetText(std::to_string(amount));
  // Widened before the multiplication, so a large amount cannot overflow int. An amount of 15 with
  // multiple 3 shows 45.
  if (engine::Text* t = tripleMoneyText.get()) t->SetText(std::to_string(static_cast<long long>(amount) * multiple));
  Pay(amount);
}

void SettlementPanel::CreateMoneyImage(int count) {
  if (count <= 0) return;
  engine::GameObject* iconObject = Session().moneyIcon.get();
  engine::Transform* icon = iconObject ? &iconObject->transform() : nullptr;
  if (!moneyImage || !moneyText || !icon) {
    engine::LogError("SettlementPanel: moneyImage, moneyText or the play screen's money icon is missing; no coins fly");
    return;
  }
  const engine::Vec3 from = moneyText->transform().position();
  for (int i = 0; i < count; ++i) {
    engine::GameObject* coin = engine::Instantiate(moneyImage->gameObject(), icon);
    // Switched on explicitly, so the template itself may stay inactive in the layout.
    coin->SetActive(true);
    const float dx = static_cast<float>(engine::Random::Range(-80, 100));
    const float dy = static_cast<float>(engine::Random::Range(-60, 60));
    coin->transform().SetPosition(from + engine::Vec3(dx, dy, 0));
    StartRoutine(MoneyFly(coin));
  }
}

// Flies one coin in two legs: a short burst away from the amount, then a longer flight to the
// money icon. Each coin has its own routine and random timings, so the ten spread out. Anything
// may be destroyed during a wait, so the coin is held as a Ref and checked again before it is
// used.
engine::Routine SettlementPanel::MoneyFly(engine::Ref<engine::GameObject> coin) {
  co_await engine::WaitSeconds(engine::Random::Range(0.0f, 0.1f));
  if (!coin || !moneyText) co_return;
  float duration = engine::Random::Range(0.1f, 0.3f);
  float time = duration;
  float timeRation = 1 / duration;
  const engine::Vec3 start = coin->transform().position();
  // Doubles the coin's offset from the amount: a coin that starts at (30, -20) from it bursts out
  // to (60, -40).
  const engine::Vec3 nextStation = start + (start - moneyText->transform().position());
  while (time > 0) {
    time -= engine::Time::DeltaTime();
    if (!coin) co_return;
    // The time left counts down, so the blend runs from 0 to 1: with a duration of 0.2 and 0.05
    // left it is 1 - 0.05 × 5 = 0.75. The last step usually takes the time below zero, and the
    // clamp then stops the coin at the target.
    coin->transform().SetPosition(glm::mix(start, nextStation, engine::Clamp01(1 - time * timeRation)));
    co_await engine::NextFrame();
  }
  co_await engine::WaitSeconds(engine::Random::Range(0.0f, 0.1f));
  duration = engine::Random::Range(1.1f, 1.3f);
  time = duration;
  timeRation = 1 / duration;
  while (time > 0) {
    time -= engine::Time::DeltaTime();
    engine::GameObject* iconObject = Session().moneyIcon.get();
    engine::Transform* icon = iconObject ? &iconObject->transform() : nullptr;
    if (!coin || !icon) co_return;
    // The icon is read every frame, so a moving counter is followed.
    coin->transform().SetPosition(glm::mix(nextStation, icon->position(), engine::Clamp01(1 - time * timeRation)));
    co_await engine::NextFrame();
  }
  if (coin) engine::Destroy(coin.get());
}

void SettlementPanel::TripleMoneyButton() {
  // Two taps before the reload (same frame) would otherwise pay the two shares twice. The line
  // makes a second call visible: the button is bound here only, never also in its layout.
  if (tripled_) {
    engine::LogInfo("SettlementPanel: the reward is already taken; a repeated triple tap before the reload is ignored");
    return;
  }
  tripled_ = true;
  // One share was paid when the panel opened, so two more make three: a reward of 15 pays 30 here,
  // 45 in all.
  Pay(2 * money);
  // The win has to be marked before the level change is requested: setting up the next level
  // begins a new entry, and the mark goes to whichever entry is current.
  RunRecord::WinLevel();
  ChangeLevel(LevelChangeRequested::Kind::Next);
}

void SettlementPanel::NextLevel() {
  // Uses the same flag as the triple button, so continuing rules out a later triple, and the other
  // way round. No payment here: the single share is already in the wallet.
  if (tripled_) return;
  tripled_ = true;
  RunRecord::WinLevel();
  ChangeLevel(LevelChangeRequested::Kind::Next);
}

// A retry neither pays nor marks a win.
void SettlementPanel::ReloadLevel() { ChangeLevel(LevelChangeRequested::Kind::Reload); }

void SettlementPanel::Describe() {
  engine::ComponentRegistry::Get()
      .Register<SettlementPanel>("SettlementPanel")
      .Field("victoryPanel", &SettlementPanel::victoryPanel)
      .Field("failPanel", &SettlementPanel::failPanel)
      .Field("tripleMoneyButton", &SettlementPanel::tripleMoneyButton)
      .Field("moneyText", &SettlementPanel::moneyText)
      .Field("tripleMoneyText", &SettlementPanel::tripleMoneyText)
      .Field("moneyImage", &SettlementPanel::moneyImage)
      .Field("money", &SettlementPanel::money)
      .Field("multiple", &SettlementPanel::multiple)
      .Field("unlockPlane", &SettlementPanel::unlockPlane)
      .Method("TripleMoneyButton", &SettlementPanel::TripleMoneyButton)
      .Method("NextLevel", &SettlementPanel::NextLevel)
      .Method("ReloadLevel", &SettlementPanel::ReloadLevel)
      .Method("ShowVictoryPanel", &SettlementPanel::ShowVictoryPanel)
      .Method("ShowFailPanel", &SettlementPanel::ShowFailPanel);
}

}  // namespace game
