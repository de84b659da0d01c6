#pragma once
// The shop scene's panel: the player's money, the tabs that switch between the item boxes (box 0
// the blades, box 1 the outfits), the random unlock of an offered item of the box shown, the
// get-money button (no advertising in this game: a toast says so) and the way back to the play
// scene. At start it fills both boxes in unlock order, offers every item the stored level has
// reached (and every owned one), clicks the first tab, and marks the worn item of each box
// selected; the turntable shows the worn item of the box shown. When only the second box has
// something to unlock, it opens on that tab; opening the shop clears the play screen's badge
// (ShopNews), and the unlock button breathes while the box shown has an unlock on offer.
//
// Runs after ButtonSwitch (execution order), whose Start binds the tabs that InitShowPanel clicks.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class BoxMask;
class ExhibitionManager;

constexpr int kShopPanelOrder = 50;

class ShopPanel : public engine::Component {
 public:
  static void Describe();
  engine::Ref<engine::GameObject> buttonSwitch;  // the row of tabs (an interface ButtonSwitch)
  engine::Ref<engine::Button> unlockButton;
  engine::Ref<engine::Button> getMoneyAdButton;
  engine::Ref<BoxMask> boxMask;
  engine::Ref<engine::Text> moneyText;
  engine::Ref<ExhibitionManager> exhibitionManager;

  // Reloads the saved record and writes the money (the only place the shop writes it).
  void Awake() override;
  void Start() override;
  void Update() override;

  void ShowBox(int index);
  // With no box shown, or nothing on offer left to unlock, only a log line.
  void RandomUnlockSkin();
  void RetruenButtonClick();
  void ShowModel(const std::string& modelName);
  // Clicks the first tab's button (the first button in the tab row), as a player would.
  void InitShowPanel();
  void GetMoney();

 private:
  void FillBoxes();
  void RefreshUnlockButton();
  bool CurrentBoxHasUnlock() const;
  // Clicks tab `index` when its box has an item to unlock.
  void OpenTab(int index);
  static constexpr float kPulse = 0.08f;        // the unlock button's extra size at a breath's top
  static constexpr float kPulseSeconds = 0.9f;  // one breath
  float pulse_ = 0;
};

}  // namespace game
