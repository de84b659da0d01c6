// Space/Enter and Escape on the game's screens: each presses the button a player would tap.
#include <gtest/gtest.h>

#include "engine/core/input.h"
#include "engine/core/objects.h"
#include "game/interface/settings_ui.h"
#include "tests/game/flow/play_scene_fixture.h"

namespace {

using game::GamePhase;

class KeyShortcuts : public game_test::PlaySceneFixture {
 protected:
  // Holds the key for one frame, so the press is seen before the release arrives, then runs
  // `frames` more: Key(Back, 30) takes 31 frames in all.
  void Key(engine::Key key, int frames = 2) {
    input().KeyDown(key);
    Step();
    input().KeyUp(key);
    Step(frames);
  }
  // The panel has to be found while it is still closed, hence the `true`.
  game::SettingsUI* Settings() { return engine::FindObjectOfType<game::SettingsUI>(true); }
};

TEST_F(KeyShortcuts, ConfirmStartsTheRunAsTheStartButtonDoes) {
  StartLevel(1);
  ASSERT_EQ(gm()->gp, GamePhase::Prepare);
  Key(engine::Key::Confirm);
  EXPECT_EQ(gm()->gp, GamePhase::Play);
  EXPECT_FALSE(ui().startButton->gameObject().activeInHierarchy()) << "the start button went as for a tap";
}

TEST_F(KeyShortcuts, EscapeOpensTheSettingsClosesThemAgainAndConfirmWaitsWhileTheyAreOpen) {
  StartLevel(1);
  ASSERT_NE(Settings(), nullptr);
  ASSERT_FALSE(Settings()->IsShown());
  Key(engine::Key::Back, 30);
  ASSERT_TRUE(Settings()->IsShown()) << "Escape on the play screen opens the settings";
  // The phase is the witness here: had the key reached the start button, it would read Play.
  Key(engine::Key::Confirm);
  EXPECT_EQ(gm()->gp, GamePhase::Prepare) << "the start button under the open panel is not pressed";
  Key(engine::Key::Back, 60);
  EXPECT_FALSE(Settings()->IsShown()) << "Escape closes the open panel";
  Key(engine::Key::Confirm);
  EXPECT_EQ(gm()->gp, GamePhase::Play);
}

TEST_F(KeyShortcuts, EscapeInTheShopGoesBackToThePlayScene) {
  StartLevel(1);
  ASSERT_TRUE(LoadScene("ShopScene"));
  Step(5);
  // Checked before the key as well, or a shop that never opened would pass for a return to the
  // play scene.
  ASSERT_EQ(engine::ActiveSceneName(), "ShopScene");
  Key(engine::Key::Back, 3);
  EXPECT_EQ(engine::ActiveSceneName(), "PlayScene");
}

}  // namespace
