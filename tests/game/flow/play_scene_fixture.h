#pragma once
// The play scene loaded from assets/ and started, with the helpers the game-flow tests share.
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/game_manager.h"
#include "game/flow/play_ui.h"
#include "game/flow/rocker_panel.h"
#include "tests/game/game_fixture.h"

namespace game_test {

class PlaySceneFixture : public GameFixture {
 protected:
  // Loads "PlayScene" with "Level" stored as `level` (none: left absent) and runs its first frame.
  void StartLevel(std::optional<int> level = std::nullopt) {
    if (level) prefs().SetInt("Level", *level);
    ASSERT_TRUE(LoadScene("PlayScene"));
    Step();
    ASSERT_NE(gm(), nullptr);
  }
  game::GameManager* gm() { return game::GameManager::TryInstance(); }
  game::PlayUI& ui() { return *gm()->playUI; }
  game::RockerPanel& stick() { return *ui().rockerPanel; }

  // The screen point at the centre of a widget, as a finger would aim.
  static engine::Vec2 CentreOf(const engine::Component& widget) {
    auto* rt = widget.gameObject().GetComponent<engine::RectTransform>();
    return rt ? rt->WorldRect().center() : engine::Vec2(-1);
  }
  void Press(const engine::Button* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->gameObject().activeInHierarchy()) << button->gameObject().name << " is hidden";
    Tap(CentreOf(*button));
  }
  void PressStart() { Press(ui().startButton.get()); }

  static std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text : "<no label>"; }
  // A screen point on the road, clear of every control.
  static constexpr engine::Vec2 kOpenScreen{360, 640};
};

}  // namespace game_test
