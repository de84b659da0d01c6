#pragma once
// The shop scene's panel: the player's money, the tabs that switch between the item boxes (box 0
// the blades, box 1 the outfits), the random unlock of an offered item of the box shown, the
// get-money button (no advertising in this game: a toast says so) and the way back to the play
// scene. At start it fills both boxes in unlock order, offers every item the stored level has
// reached (and every owned one), clicks the first tab, and marks the worn item of each box
// selected; the turntable shows the worn item of the box shown.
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
};

}  // namespace game
