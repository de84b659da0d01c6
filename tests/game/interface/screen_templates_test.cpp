/*
 * Loads the authored UI templates by path, instantiates them under a canvas in a fresh scene and
 * drives them with taps and stepped frames. The tests of single screens first check that the
 * component's references are set, because the later steps go through them. Stored settings are
 * written before the first step, so that the components start from them, and the waits are chosen
 * to outlast an animation before its result is read. The last test only loads the layouts and
 * expects no logged error.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/anim.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "game/interface/bullet_char_panel.h"
#include "game/interface/game_settings.h"
#include "game/interface/gm_panel.h"
#include "game/interface/safe_area.h"
#include "game/interface/settings_ui.h"
#include "game/interface/toast.h"
#include "game/interface/ui_animation.h"
#include "tests/game/game_fixture.h"
#include "tests/game/interface/ui_builders.h"

namespace {

// The authored screens, copied under a canvas of a scene of their own: every reference the
// components rely on is wired, and each screen works as a player would use it.
class ScreenTemplates : public game_test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    game::GameSettings::EnableTesting(true);  // the testing panel's own test opens it
    // Idempotent; the screens need curves and pointer events whatever the install list holds today.
    engine::InstallAnim(app());
    engine::InstallUI(app());
    app().NewScene("Screens");
    canvas = ui_test::MakeCanvas();
  }
  // Reports a failed load without stopping, since a function that returns a value cannot use the
  // ASSERT macros, and then returns null. Callers check the result before they go on.
  engine::GameObject* Place(const char* path) {
    auto t = app().resources().Load<engine::Template>(path);
    EXPECT_TRUE(t) << path;
    if (!t) return nullptr;
    engine::GameObject* o = engine::Instantiate(t, &canvas->transform());
    o->name = t->root->name;  // as a scene's template entry names it
    return o;
  }
  engine::GameObject* canvas = nullptr;
};

TEST_F(ScreenTemplates, TheSettingsPanelIsWiredAndOpensWithItsKnobsInPlace) {
  // Opened before the template is placed, so errors logged while loading and instantiating count
  // in the final check too.
  engine::LogCapture log;
  engine::GameObject* root = Place("UI/SettingsPanel");
  ASSERT_NE(root, nullptr);
  auto* ui = root->GetComponent<game::SettingsUI>();
  ASSERT_NE(ui, nullptr);
  ASSERT_TRUE(ui->panel && ui->audioSwitch && ui->hapticsSwitch && ui->privacyPolicy && ui->userTerms);
  ASSERT_TRUE(ui->siwtchON && ui->siwtchOFF);
  // With one sprite in both fields the checks of the shown sprites below would pass whatever the
  // switches show.
  EXPECT_NE(ui->siwtchON, ui->siwtchOFF);
  EXPECT_FALSE(ui->panel->activeSelf()) << "hidden until opened";

  // Only haptics is stored, so one run covers both ends: an absent Audio key counts as on with its
  // knob at 4, a stored 0 as off with its knob at 110.
  prefs().SetInt("Haptics", 0);
  Step();
  ui->Show();
  // The slide takes 0.2 s, so the knobs are at rest here and their positions can be compared
  // exactly.
  StepSeconds(0.5f);
  auto x = [](engine::Button* b) { return b->GetComponent<engine::RectTransform>()->anchoredPosition().x; };
  EXPECT_EQ(x(ui->audioSwitch.get()), 4.0f);
  EXPECT_EQ(x(ui->hapticsSwitch.get()), 110.0f);
  EXPECT_EQ(ui->audioSwitch->GetComponent<engine::Image>()->sprite, ui->siwtchON);
  EXPECT_EQ(ui->hapticsSwitch->GetComponent<engine::Image>()->sprite, ui->siwtchOFF);

  // A real tap on the sound knob switches it; the close button hides the panel.
  Tap(ui->audioSwitch->GetComponent<engine::RectTransform>()->WorldRect().center());
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(prefs().GetInt("Audio", -1), 0);
  StepSeconds(0.3f);
  engine::Transform* close = root->transform().Find("Panel/Board/Close");
  ASSERT_NE(close, nullptr);
  Tap(close->gameObject().GetComponent<engine::RectTransform>()->WorldRect().center());
  EXPECT_FALSE(ui->panel->activeSelf());
  EXPECT_EQ(log.Errors(), 0);
}

TEST_F(ScreenTemplates, TheToastTemplateShowsAMessage) {
  engine::GameObject* root = Place("UI/Toast");
  ASSERT_NE(root, nullptr);
  auto* toast = root->GetComponent<game::Toast>();
  ASSERT_NE(toast, nullptr);
  ASSERT_TRUE(toast->cg && toast->toastText);
  EXPECT_FALSE(root->activeSelf());
  EXPECT_FALSE(toast->cg->blocksRaycasts) << "a toast never swallows a tap";
  Step();
  game::ToastManager::Show("This is a test toast!", 1);
  // Fades of 0.2 s around a hold of 1 s give full alpha from 0.2 s to 1.2 s and the end at 1.4 s.
  // So 0.5 s falls in the hold, and the 1.5 s reached below is past the end.
  StepSeconds(0.5f);
  EXPECT_EQ(toast->cg->alpha, 1.0f);
  EXPECT_EQ(toast->toastText->text, "This is a test toast!");
  StepSeconds(1.0f);
  EXPECT_FALSE(root->activeSelf());
}

TEST_F(ScreenTemplates, TheTestingPanelOpensCountsAndCloses) {
  engine::GameObject* root = Place("UI/TestingPanel");
  ASSERT_NE(root, nullptr);
  auto* gm = root->GetComponent<game::GM>();
  ASSERT_NE(gm, nullptr);
  ASSERT_TRUE(gm->panel && gm->showPanelButton && gm->addlevel && gm->lossLevel && gm->determineLevel && gm->topUI &&
              gm->levelText);
  EXPECT_NE(root->GetComponent<game::SafeArea_All>(), nullptr);
  // Stored before the first step so that the label starts from 4; the three taps on the level
  // buttons then make 4 + 1 + 1 - 1 = 5.
  prefs().SetInt("Level", 4);
  Step();
  StepSeconds(0.2f);  // bound 0.1 s after start
  EXPECT_EQ(gm->levelText->text, "Level:4");

  auto centre = [](const engine::Ref<engine::Button>& b) {
    return b->GetComponent<engine::RectTransform>()->WorldRect().center();
  };
  Tap(centre(gm->showPanelButton));
  EXPECT_TRUE(gm->panel->gameObject().activeSelf());
  EXPECT_FALSE(gm->showPanelButton->gameObject().activeSelf());
  StepSeconds(0.4f);  // the board has popped in
  Tap(centre(gm->addlevel));
  Tap(centre(gm->addlevel));
  Tap(centre(gm->lossLevel));
  EXPECT_EQ(gm->levelText->text, "Level:5");
  // A tap on the dimmed background closes it.
  Tap({20, 20});
  EXPECT_FALSE(gm->panel->gameObject().activeSelf());
  EXPECT_TRUE(gm->showPanelButton->gameObject().activeSelf());
}

TEST_F(ScreenTemplates, TheEmojiPanelPopsAFaceThatFadesAway) {
  engine::GameObject* root = Place("UI/EmojiPanel");
  ASSERT_NE(root, nullptr);
  auto* panel = root->GetComponent<game::BulletCharPanel>();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->emojiImage);
  EXPECT_FALSE(panel->happySprite.empty());
  EXPECT_FALSE(panel->badSprite.empty());
  for (const auto& s : panel->happySprite) EXPECT_TRUE(s);
  for (const auto& s : panel->badSprite) EXPECT_TRUE(s);
  Step();
  panel->ShowEmoji(true);
  Step();
  engine::GameObject* shown = panel->emoji.get();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetComponents<game::UIAnimation>().size(), 3u);
  StepSeconds(0.5f);
  EXPECT_NEAR(shown->transform().localScale().x, 1.0f, 1e-3f) << "popped in";
  EXPECT_EQ(shown->GetComponent<engine::Image>()->color.a, 1.0f);
  // The face is read through the same plain pointer after this wait, so it has to stay alive once
  // faded, about two seconds after it was shown.
  StepSeconds(1.5f);
  EXPECT_EQ(shown->GetComponent<engine::Image>()->color.a, 0.0f) << "faded away";
}

TEST_F(ScreenTemplates, EveryPlaySceneLayoutLoadsCleanly) {
  // The screens whose look is authored here, the play screen's and the level end's included.
  for (const char* path : {"UI/PlayUI", "UI/ResultUI", "UI/SettlementPanel", "UI/SettingsPanel", "UI/Toast",
                           "UI/TestingPanel", "UI/EmojiPanel"}) {
    SCOPED_TRACE(path);
    // A new capture for each path, so an error is counted against the template that caused it,
    // which the trace names.
    engine::LogCapture log;
    EXPECT_TRUE(app().resources().Load<engine::Template>(path));
    EXPECT_EQ(log.Errors(), 0);
  }
}

}  // namespace
