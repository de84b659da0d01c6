#pragma once
// The play world's tests: the real play scene at a chosen level, started with a tap on its start
// button, and the pieces of it the tests look at.
#include <optional>

#include "engine/core/objects.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_input.h"
#include "game/flow/game_manager.h"
#include "game/flow/play_ui.h"
#include "game/world/player.h"
#include "tests/game/game_fixture.h"

namespace world_test {

class WorldFixture : public game_test::GameFixture {
 protected:
  // The play scene at `level`, in Prepare after its start-up.
  void LoadLevel(int level) {
    prefs().SetInt("Level", level);
    ASSERT_TRUE(LoadScene("PlayScene"));
    Step(2);
    ASSERT_NE(gm(), nullptr);
    ASSERT_NE(player(), nullptr);
  }
  // The play scene at `level`, running: the start button tapped as a finger would.
  void StartLevel(int level = 1) {
    LoadLevel(level);
    if (HasFatalFailure()) return;
    engine::Button* start = gm()->playUI ? gm()->playUI->startButton.get() : nullptr;
    ASSERT_NE(start, nullptr);
    Tap(CentreOf(start->gameObject()));
    ASSERT_EQ(gm()->gp, game::GamePhase::Play) << "the start button did not start the run";
  }

  game::GameManager* gm() { return game::GameManager::TryInstance(); }
  game::Player* player() { return gm() ? dynamic_cast<game::Player*>(gm()->player.get()) : nullptr; }

  static engine::Vec2 CentreOf(engine::GameObject& ui) {
    auto* rt = ui.GetComponent<engine::RectTransform>();
    return rt ? rt->WorldRect().center() : engine::Vec2(0);
  }
  static float Width() { return static_cast<float>(engine::Screen::width()); }
  // A point on the lower half of the screen that no control covers, for steering touches.
  static engine::Vec2 FreeSpot(float fx = 0.5f) {
    for (float fy : {0.3f, 0.4f, 0.2f, 0.5f}) {
      engine::Vec2 p(Width() * fx, engine::Screen::height() * fy);
      if (!engine::UI::IsScreenPointOverUI(p)) return p;
    }
    return engine::Vec2(Width() * fx, engine::Screen::height() * 0.3f);
  }
};

}  // namespace world_test
