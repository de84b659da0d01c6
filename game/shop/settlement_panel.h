#pragma once
// The level-end panel. Victory: draws the reward from the configured range, pays it at once (saved
// before any coin lands), shows it and its triple, and flies ten coins from the amount into the
// play screen's money icon. Its triple button pays twice more and moves on to the next level.
// Failure: only the failure view, nothing paid.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class LevelGrade;
class UnlockPlane;

class SettlementPanel : public engine::Component {
 public:
  static void Describe();
  engine::Ref<engine::GameObject> victoryPanel;
  engine::Ref<engine::GameObject> failPanel;
  engine::Ref<engine::Button> tripleMoneyButton;
  engine::Ref<engine::Text> moneyText;        // the reward; also where the coins start
  engine::Ref<engine::Text> tripleMoneyText;  // the reward × multiple
  engine::Ref<engine::Image> moneyImage;      // the coin template; copied, never moved
  int money = 0;
  int multiple = 3;
  // The progress towards the next item, on the victory view; optional.
  engine::Ref<UnlockPlane> unlockPlane;
  // How the level went (numbers and stars), on the victory view; optional. Shown only: the reward
  // is the draw above whatever it says.
  engine::Ref<LevelGrade> levelGrade;

  // Binds the triple button; runs when the panel is first activated.
  void Awake() override;

  void ShowVictoryPanel();
  void ShowFailPanel();
  void SetSettlementMoney(int amount);
  void CreateMoneyImage(int count);
  void TripleMoneyButton();
  engine::Routine MoneyFly(engine::Ref<engine::GameObject> coin);
  // The plain continue button (one share, next level) and the failure view's retry button. The
  // panel is a template of its own, so its buttons reach the game manager through these.
  void NextLevel();
  void ReloadLevel();

  // A reward drawn from the configured range [lowest, bound above the highest).
  static int DrawReward();

 private:
  bool bound_ = false;
  bool tripled_ = false;  // one way out per victory: triple or continue, tapped once
};

}  // namespace game
