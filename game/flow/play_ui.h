#pragma once
// The play screen: the money counter and its coin icon, the "Level " label, the start and settings
// buttons, a next button, a tip line, the level progress bar with its two level labels, the
// first-level tap hint, and the holders of the stick, the settlement panel and the emoji panel.
// The game manager drives it; most buttons are bound to game-manager operations in the scene.
//
// Authoring requirements: every field is set in the scene; the progress bar has at least two
// children, each with a text label (current level, next level); its parent is the progress group.
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class RockerPanel;
class SettlementPanel;
class BulletCharPanel;

class PlayUI : public engine::Component {
 public:
  static void Describe();
  engine::Ref<engine::Text> tipText;
  engine::Ref<engine::Text> coinText;
  engine::Ref<engine::Text> levelText;   // its parent is the top bar's level group
  engine::Ref<engine::Image> moneyIcon;  // the flying coins' target
  engine::Ref<engine::Image> progressUI;
  engine::Ref<engine::Button> nextButton;
  engine::Ref<engine::Button> startButton;
  engine::Ref<engine::Button> settingButton;
  // Shown on the idle screen and over the result views, hidden while a run is on (leaving for the
  // shop would drop the run). Its badge shows while the shop has news (ShopNews).
  engine::Ref<engine::Button> shopButton;
  engine::Ref<engine::GameObject> shopBadge;
  engine::Ref<engine::Animator> coinTextAnim;  // trigger "Blow"
  engine::Ref<engine::Animator> tapAnimator;   // the first-level tap hint
  engine::Ref<engine::GameObject> moneyUISpace;
  engine::Ref<RockerPanel> rockerPanel;
  engine::Ref<SettlementPanel> settlementPanel;
  engine::Ref<BulletCharPanel> bulletCharPanel;

  // How long the swipe hint takes to fade out once the finale's fruit fly.
  static constexpr float kHintFadeSeconds = 0.3f;

  // Moves the money icon, the counter's pill and the shop button into moneyUISpace (over the
  // result views' dim), keeping their place on screen and their anchoring (they follow the top bar
  // and the screen's edges when the screen's size changes).
  void Start() override;
  // Once the finale throws fruit: the stick stops showing and the swipe hint fades out (over
  // kHintFadeSeconds when it has a CanvasGroup, at once otherwise), so neither covers the fruit.
  void Update() override;

  // Counter := G::FormatNum(money); label := "Level " + curLevel.
  void UpdateUI(int curLevel);
  // Idle layout: start button shown, the bar's labels show this level and the next; with "topUi"
  // 0 the level group, money icon and settings button are hidden.
  void GameStartUI();
  // Running layout: start button hidden, the bar's labels show this level and the next, and the
  // tap hint appears on level 1 (until the finale or a result view).
  void GameStartClick();
  engine::Vec3 CollectMoneyPosition() const;
  // A disabled counter animator is only enabled (entry state); an enabled one gets "Blow".
  void BlowCoinText();
  void SetStartButton(bool isTure);
  // Clears the play layer for a result view over it: the tap hint, the stick, the progress group
  // and the testers' button would otherwise show through, beside or over the panel.
  void ResultLayout();
  // The shop button shown or hidden; shown, its badge follows the shop's news at the stored level.
  void ShowShopButton(bool shown);

  // For the scene's bindings.
  void ShowTip(std::optional<std::string> v = std::nullopt);
  void HideTip();
  void ShowNextButton();
  void HideNextButton();
  void ShowSettlementPanel(bool isVictory);
  void ShowEmoji(bool isHappy);
  void ShowProgressUI();
  void HideProgressUI();
  void SetProgressUI(float value);
  void TestFlyMoney();
  void TestToast();
  void TestHapticsFeedback(float intensity);

 private:
  void ShowLevelLabels();
  void MoveOverTheDim(engine::Transform& element);
};

}  // namespace game
