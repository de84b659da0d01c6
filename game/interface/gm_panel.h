#pragma once
// GM: the testing panel of the play screen. A tester picks a level number with + and −, jumps to it
// (stored under "Level", then the level scene reloads), and switches the play screen's top bar
// ("topUi": 0 hides it) — also through a reload, so the rebuilt screen shows the new state.
//
// The panel is itself a button: a tap on its background hides it again. Its buttons are bound
// 0.1 s after the component starts, and the chosen level starts at the game manager's current
// level each time the scene loads.
//
// The top-bar switch reads "topUi" with the default 0 while the play screen reads it with the
// default 1: on a fresh install the first press stores 1 and the bar stays shown.
//
// The panel is for testers: where testing is not enabled (GameSettings::TestingEnabled: the
// settings file's "testing" or the --testing switch, both off in what ships) its button and panel
// are hidden at start and nothing is bound, so a player never sees or reaches it.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class GM : public engine::Component {
 public:
  static void Describe();
  static constexpr std::string_view TOPUI = "topUi";
  static constexpr float kInitDelay = 0.1f;

  engine::Ref<engine::Button> panel;
  engine::Ref<engine::Button> showPanelButton;
  engine::Ref<engine::Button> addlevel;
  engine::Ref<engine::Button> lossLevel;
  engine::Ref<engine::Button> determineLevel;
  engine::Ref<engine::Button> topUI;
  engine::Ref<engine::Text> levelText;
  int aimLevel = 1;  // never below 1 after a decrease

  void InitGM();
  void ShowPanel();
  void HidePanel();
  void AddLevel();
  void LossLevel();
  void GotoLevel();
  void TopUI();
  // Takes the panel and its button off the screen for good (a result view is up: testers' controls
  // must not sit over it).
  void Withdraw();

  void Start() override;

  // "Level:" followed directly by the number.
  static std::string LevelLabel(int level);

 private:
  void RefreshLevelText();
};

}  // namespace game
