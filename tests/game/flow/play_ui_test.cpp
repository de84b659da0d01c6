// The play screen as a player sees it: the counter and label, the top bar switch, the running
// layout's labels and the first-level tap hint, and the counter's pulse.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/objects.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_input.h"
#include "game/common/constants.h"
#include "game/common/data_center.h"
#include "game/common/level_tally.h"
#include "game/flow/fly_coin.h"
#include "game/flow/result_ui.h"
#include "game/interface/bullet_char_panel.h"
#include "game/interface/component_call.h"
#include "game/interface/cut_counter.h"
#include "game/interface/game_settings.h"
#include "game/interface/gm_panel.h"
#include "game/shop/settlement_panel.h"
#include "game/world/player.h"
#include "tests/game/flow/play_scene_fixture.h"

namespace {

class PlayUITest : public game_test::PlaySceneFixture {
 protected:
  // Reads a label by its place under the progress bar: child 0 names this level, child 1 the next.
  // The child itself must exist; one without a text gives "<no label>", which fails the comparison
  // instead of crashing.
  std::string ProgressLabel(int child) {
    auto& bar = ui().progressUI->transform();
    auto* t = bar.GetChild(child)->gameObject().GetComponent<engine::Text>();
    return t ? t->text : "<no label>";
  }
};

TEST_F(PlayUITest, CounterAndLevelLabelAtStartUp) {
  // Stored before the scene loads, so that the counter's first text already comes from this
  // record.
  prefs().SetString("data_center", R"({"keys":["Money"],"values":[1500]})");
  StartLevel(3);
  EXPECT_EQ(TextOf(ui().coinText), "1.5K");
  EXPECT_EQ(TextOf(ui().levelText), "Level 3");
  EXPECT_TRUE(ui().startButton->gameObject().activeInHierarchy());
}

TEST_F(PlayUITest, TopUiZeroHidesTheTopBarAbsentShowsIt) {
  // The absent case has to run first: the second pass stores the key and nothing here deletes it
  // again.
  for (bool hidden : {false, true}) {
    if (hidden) prefs().SetInt("topUi", 0);
    StartLevel();
    EXPECT_EQ(ui().levelText->transform().parent()->gameObject().activeInHierarchy(), !hidden);
    EXPECT_EQ(ui().moneyIcon->gameObject().activeInHierarchy(), !hidden);
    EXPECT_EQ(ui().settingButton->gameObject().activeInHierarchy(), !hidden);
    // The start button is outside the switch: it shows in both passes, or the level could not be
    // started with the bar hidden.
    EXPECT_TRUE(ui().startButton->gameObject().activeInHierarchy());
    Relaunch();
  }
}

TEST_F(PlayUITest, RunningLayoutLabelsTheBarAndShowsTheTapHintOnLevelOneOnly) {
  for (int level : {1, 2}) {
    StartLevel(level);
    // Hidden on level 1 too until the run starts, so the check after the press shows that the
    // start brings it up.
    EXPECT_FALSE(ui().tapAnimator->gameObject().activeInHierarchy());
    PressStart();
    EXPECT_FALSE(ui().startButton->gameObject().activeInHierarchy());
    EXPECT_EQ(ProgressLabel(0), std::to_string(level));
    EXPECT_EQ(ProgressLabel(1), std::to_string(level + 1));
    EXPECT_EQ(ui().tapAnimator->gameObject().activeInHierarchy(), level == 1) << "level " << level;
    Relaunch();
  }
}

TEST_F(PlayUITest, TheBarNamesThisLevelAndTheNextFromTheFirstFrame) {
  for (int level : {3, 7}) {
    // No press of the start button follows: the labels must be right on the idle screen, not only
    // once the running layout is shown.
    StartLevel(level);
    EXPECT_TRUE(ui().startButton->gameObject().activeInHierarchy()) << "before any tap";
    EXPECT_EQ(ProgressLabel(0), std::to_string(level));
    EXPECT_EQ(ProgressLabel(1), std::to_string(level + 1));
    Relaunch();
  }
}

TEST_F(PlayUITest, AResultViewClearsTheTapHintStickAndBarFromThePlayLayer) {
  // Set before the scene is loaded, so the button is already wanted when the screen starts.
  game::GameSettings::EnableTesting(true);  // the testers' button too
  StartLevel(1);
  StepSeconds(0.2f);
  auto* testing = Find<game::GM>();
  ASSERT_NE(testing, nullptr);
  ASSERT_TRUE(testing->showPanelButton->gameObject().activeInHierarchy());
  PressStart();
  // The finger goes down, moves 60 to the right and is never lifted. The stick is therefore still
  // up when the run ends, and only the result view can be what clears it.
  TouchDown(kOpenScreen);
  TouchMove(kOpenScreen + engine::Vec2(60, 0));
  ASSERT_TRUE(ui().tapAnimator->gameObject().activeInHierarchy());
  ASSERT_TRUE(stick().panel->activeInHierarchy());
  gm()->GameEnd(true);
  // The result view does not come up in the frame of GameEnd; the wait covers the delay before it.
  StepSeconds(1.1f);
  ASSERT_TRUE(ui().settlementPanel->gameObject().activeInHierarchy()) << "the victory view is up";
  EXPECT_FALSE(ui().tapAnimator->gameObject().activeInHierarchy());
  EXPECT_FALSE(stick().panel->activeInHierarchy()) << "though the finger never lifted";
  EXPECT_FALSE(ui().progressUI->transform().parent()->gameObject().activeInHierarchy());
  EXPECT_FALSE(testing->showPanelButton->gameObject().activeInHierarchy()) << "nothing sits over the panel";
}

TEST_F(PlayUITest, TheMoneyIconMovesIntoItsSpaceWithoutMovingOnScreen) {
  // StartLevel would run the first frame, and that frame makes the move. The scene is loaded by
  // hand so that both positions can be read before it.
  ASSERT_TRUE(LoadScene("PlayScene"));
  auto* icon = Find<game::PlayUI>()->moneyIcon.get();
  // The pill is the counter text's parent, so the text travels with it.
  engine::Transform& pill = *Find<game::PlayUI>()->coinText->transform().parent();
  const engine::Vec3 before = icon->transform().position();
  const engine::Vec3 pillBefore = pill.position();
  Step();
  const engine::Transform& space = ui().moneyUISpace->transform();
  EXPECT_TRUE(icon->transform().IsChildOf(space));
  EXPECT_TRUE(pill.IsChildOf(space)) << "the pill goes along, under the icon";
  // The parent has changed, so world positions are compared; local ones would differ even when
  // nothing moved on screen.
  EXPECT_LT(glm::distance(icon->transform().position(), before), 0.01f);
  EXPECT_LT(glm::distance(pill.position(), pillBefore), 0.01f);
}

TEST_F(PlayUITest, ADisabledCounterAnimatorIsOnlyEnabledByTheFirstPulse) {
  StartLevel();
  engine::Animator& anim = *ui().coinTextAnim;
  anim.SetEnabled(false);
  // With the animator off, this pulse is used up by switching it on: no trigger is left behind.
  // The second call is the one that sets "Blow", and the next frame enters the state.
  ui().BlowCoinText();
  EXPECT_TRUE(anim.enabled());
  EXPECT_FALSE(anim.IsTriggerSet("Blow"));
  ui().BlowCoinText();
  Step();
  EXPECT_TRUE(anim.IsInState("Blow"));
}

TEST_F(PlayUITest, TheTestFlightPaysItsDrawnAmountWithATenthAsManyCoins) {
  StartLevel();
  // The amount is drawn anew for each flight, so several are tried.
  for (int flight = 0; flight < 3; ++flight) {
    const int before = game::G::dc().GetMoney();
    ui().TestFlyMoney();
    // Counted before any frame runs, while the coins are all in the air. The count covers the
    // whole scene, so coins of the previous flight must be gone by now or they would be added to
    // this one.
    const int coins = static_cast<int>(engine::FindObjectsOfType<game::FlyCoin>().size());
    StepSeconds(0.7f);
    const int paid = game::G::dc().GetMoney() - before;
    EXPECT_GE(paid, 50);
    EXPECT_LT(paid, 200);
    // Whole division: a payment of 137 flies as 13 coins, and the range of 50 to 199 gives 5 to
    // 19.
    EXPECT_EQ(coins, paid / 10);
  }
}

TEST_F(PlayUITest, RetryAfterAWinReplaysTheSameLevel) {
  StartLevel(6);
  // The win stores level 7 as the next one. Retry has to take that back, which is why both the
  // running level and the stored one are checked for 6.
  gm()->GameEnd(true);
  StepSeconds(1.1f);
  auto* result = Find<game::ResultUI>();
  ASSERT_NE(result, nullptr);
  result->Retry();
  Step(2);
  EXPECT_EQ(gm()->curLevel, 6);
  EXPECT_EQ(prefs().GetInt("Level"), 6);
}

// The screen's operations that take an argument are bound from scene buttons, through the
// cross-template ComponentCall as the testing panel binds them.
TEST_F(PlayUITest, SceneButtonsCallTipSettlementAndEmojiWithTheirArgument) {
  StartLevel();
  // Makes a new caller object for each call, names the target by component and method, and lets
  // `setArg` fill in the one argument the operation takes. The argument has to be set before
  // Call(), which uses it at once.
  auto call = [](const char* method, auto setArg) {
    auto* c = engine::CreateObject("Caller")->AddComponent<game::ComponentCall>();
    c->component = "PlayUI";
    c->method = method;
    setArg(*c);
    c->Call();
  };
  call("ShowTip", [](game::ComponentCall& c) { c.stringArg = "Swipe to cut"; });
  EXPECT_EQ(TextOf(ui().tipText), "Swipe to cut");
  EXPECT_TRUE(ui().tipText->gameObject().activeInHierarchy());
  // Hidden in between, so that the next call has to show the tip again and not merely leave it up.
  ui().HideTip();
  call("ShowTip", [](game::ComponentCall&) {});
  EXPECT_EQ(TextOf(ui().tipText), "Swipe to cut") << "without a text the tip keeps its own";
  EXPECT_TRUE(ui().tipText->gameObject().activeInHierarchy());

  // The argument chooses the view: 0 shows the failure panel, 1 the victory panel.
  call("ShowSettlementPanel", [](game::ComponentCall& c) { c.intArg = 0; });
  ASSERT_TRUE(ui().settlementPanel);
  EXPECT_TRUE(ui().settlementPanel->failPanel->activeInHierarchy());
  EXPECT_FALSE(ui().settlementPanel->victoryPanel->activeInHierarchy());
  // Read after the failure view was shown, so only what the victory view pays counts as the gain.
  const int before = game::G::dc().GetMoney();
  call("ShowSettlementPanel", [](game::ComponentCall& c) { c.intArg = 1; });
  EXPECT_TRUE(ui().settlementPanel->victoryPanel->activeInHierarchy());
  EXPECT_GT(game::G::dc().GetMoney(), before) << "the victory view pays its reward";

  ASSERT_TRUE(ui().bulletCharPanel);
  EXPECT_FALSE(ui().bulletCharPanel->emoji);
  call("ShowEmoji", [](game::ComponentCall& c) { c.intArg = 1; });
  EXPECT_TRUE(ui().bulletCharPanel->emoji) << "an emoji is on screen";
}

// Leaving for the shop would drop the run: the button is there on the idle screen and over the
// result views, and gone while the run (the finale included) is on.
TEST_F(PlayUITest, TheShopButtonIsHiddenWhileTheRunIsOn) {
  for (bool won : {true, false}) {
    SCOPED_TRACE(won ? "victory" : "failure");
    StartLevel(2);
    engine::Button* shop = ui().shopButton.get();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->gameObject().activeInHierarchy()) << "on the idle screen";
    // Taken while the button is still shown; the tap during the run aims at this remembered point,
    // since Press refuses a hidden button.
    const engine::Vec2 at = CentreOf(*shop);
    PressStart();
    EXPECT_FALSE(shop->gameObject().activeInHierarchy()) << "as soon as the run starts";
    StepSeconds(1.0f);
    Tap(at);  // where the button was
    Step(2);
    EXPECT_EQ(engine::ActiveSceneName(), "PlayScene") << "a tap there does not leave the run";
    EXPECT_EQ(gm()->gp, game::GamePhase::Play);
    EXPECT_FALSE(shop->gameObject().activeInHierarchy());
    gm()->GameEnd(won);
    // One frame after the end the result view is still to come, so the button must not return yet.
    Step();
    EXPECT_FALSE(shop->gameObject().activeInHierarchy()) << "not before the result view";
    StepSeconds(1.1f);
    EXPECT_TRUE(shop->gameObject().activeInHierarchy()) << "over the result view";
    Relaunch();
  }
}

// The badge on the shop button: shown while an item is on offer that the player does not own and
// has not seen in the shop; opening the shop clears it until the next item comes on offer.
TEST_F(PlayUITest, TheShopBadgeShowsANewUnlockUntilTheShopIsOpened) {
  // Looks the badge up on each call, because every StartLevel loads the scene again and a kept
  // pointer would belong to the old one. A missing badge counts as not shown.
  auto badge = [&] { return ui().shopBadge && ui().shopBadge->activeInHierarchy(); };
  StartLevel(2);
  EXPECT_FALSE(badge()) << "below level 3: only the items owned from the start";
  StartLevel(3);
  EXPECT_TRUE(badge()) << "level 3 puts the second blade on offer";
  // Stands for a purchase: the unlock is written to the store directly, and the relaunch makes the
  // game read it from there.
  prefs().SetString("unlock_3", "true");
  Relaunch();
  StartLevel(3);
  EXPECT_FALSE(badge()) << "nothing to unlock once it is owned";
  // Takes the purchase back, so that the badge is up again and opening the shop is the only thing
  // left that can clear it.
  prefs().DeleteKey("unlock_3");
  Relaunch();
  StartLevel(3);
  ASSERT_TRUE(badge());
  ASSERT_TRUE(LoadScene("ShopScene"));
  Step(2);
  StartLevel(3);
  EXPECT_FALSE(badge()) << "gone once the shop was opened";
  StartLevel(4);
  EXPECT_FALSE(badge()) << "the same offer, already seen";
  // Winning level 4 stores level 5, and that new level is what brings the next item on offer,
  // without a reload of the scene.
  gm()->GameEnd(true);
  StepSeconds(1.1f);
  ASSERT_EQ(prefs().GetInt("Level"), 5) << "the win is paid and stored";
  EXPECT_TRUE(badge()) << "the win put the second outfit on offer: the victory view's shop button says so";
}

// The finale's fruit fly where the finger sweeps: once they do, a finger down no longer brings up
// the stick and the swipe hint fades out, so neither is drawn over the fruit.
TEST_F(PlayUITest, TheStickAndTheSwipeHintLeaveTheFinalesFruitClear) {
  StartLevel(1);
  PressStart();
  // Both references stay good to the end of the test, as the scene is not loaded again.
  engine::GameObject& hint = ui().tapAnimator->gameObject();
  engine::GameObject& stickPanel = *stick().panel;
  auto* group = hint.GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr) << "the hint fades through its group";
  EXPECT_TRUE(hint.activeInHierarchy()) << "level 1 shows the swipe hint on the road";
  TouchDown(kOpenScreen);
  EXPECT_TRUE(stickPanel.activeInHierarchy()) << "the stick follows the finger on the road";
  TouchUp(kOpenScreen);

  gm()->player->curVerticalSpeed = 30;  // to the road's end quickly
  while (!game::Tally().finale && engine::Time::Now() < 60) Step();
  // The loop above also gives up at 60 s of game time, so a run that never reaches the finale
  // fails here instead of hanging.
  ASSERT_TRUE(game::Tally().finale);
  // One frame into the fade the alpha must lie strictly between 0 and 1: neither untouched nor
  // already gone.
  Step();
  EXPECT_TRUE(hint.activeInHierarchy()) << "it fades rather than vanishing";
  EXPECT_LT(group->alpha, 1.0f);
  EXPECT_GT(group->alpha, 0.0f);
  StepSeconds(game::PlayUI::kHintFadeSeconds);
  EXPECT_FALSE(hint.activeInHierarchy()) << "gone once the fade is over";
  TouchDown(kOpenScreen);
  TouchMove(kOpenScreen + engine::Vec2(120, 0));
  EXPECT_FALSE(stickPanel.activeInHierarchy()) << "no stick over the fruit";
  TouchUp(kOpenScreen);
  EXPECT_EQ(gm()->gp, game::GamePhase::Play) << "still the finale";
}

// The result views dim the play layer: the shop button they show is drawn over the dim, lit, and
// a tap on it opens the shop.
TEST_F(PlayUITest, TheShopButtonOverTheVictoryViewIsLitAndOpensTheShop) {
  StartLevel(2);
  PressStart();
  gm()->GameEnd(true);
  StepSeconds(1.5f);
  ASSERT_TRUE(ui().settlementPanel->gameObject().activeInHierarchy()) << "the victory view is up";
  engine::Button* shop = ui().shopButton.get();
  ASSERT_TRUE(shop->gameObject().activeInHierarchy());
  // Asks what a finger at the button's centre would hit first. The hit may be the button's own
  // picture or something inside it, so being part of its branch is enough; the dim lying above it
  // would be returned instead and fail.
  const engine::Graphic* top = engine::UI::RaycastTop(CentreOf(*shop));
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->transform().IsChildOf(shop->transform())) << top->gameObject().name << " is over it";
  Press(shop);
  Step(2);
  EXPECT_EQ(engine::ActiveSceneName(), "ShopScene");
}

// The finale's count and its combo: the number cut and "×N" beside it, the combo clear of the
// count however wide the count is and at the peak of its pop.
TEST_F(PlayUITest, TheFinalesComboStandsClearOfTheCountAtItsPop) {
  StartLevel(1);
  PressStart();
  game::CutCounter* counter = Find<game::CutCounter>();
  ASSERT_NE(counter, nullptr);
  engine::Text& count = *counter->countText;
  engine::Text& combo = *counter->comboText;
  // The shared tally is written directly, which gives exact counts without having to cut any
  // fruit.
  game::LevelTally& t = game::Tally();
  t.finale = true;
  Step();  // the count first shows 0, without a pop
  // One, two and three digits, so the count is tried from narrow to wide.
  for (int cut : {3, 42, 187, 195}) {
    SCOPED_TRACE(cut);
    t.fruitsCut = cut;
    // A combo as long as the count makes both labels as wide as they get together.
    t.combo = cut;
    // Dated now, so the combo is fresh and both labels are caught in their pop on the next frame.
    t.lastCutAt = engine::Time::Now();
    Step();
    EXPECT_EQ(count.text, std::to_string(cut));
    ASSERT_TRUE(combo.gameObject().activeInHierarchy());
    EXPECT_EQ(combo.text, "\u00d7" + std::to_string(cut));
    EXPECT_GT(count.transform().localScale().x, 1.2f) << "at the peak of its pop";
    EXPECT_GT(combo.transform().localScale().x, 1.2f) << "the combo pops too";
    // The drawn right edge: half the scaled text width from the centre. With a width of 100 at
    // scale 1.3 around x = 360 it is 360 + 65 = 425, and the combo may start at 433 or later.
    const float countRight = count.GetComponent<engine::RectTransform>()->WorldRect().center().x +
                             0.5f * count.preferredWidth() * count.transform().localScale().x;
    EXPECT_GE(combo.GetComponent<engine::RectTransform>()->WorldRect().x, countRight + 8)
        << "the combo clears the count";
    // The combo is measured from its left edge, so its whole scaled width counts to the right.
    const float comboRight = combo.GetComponent<engine::RectTransform>()->WorldRect().x +
                             combo.preferredWidth() * combo.transform().localScale().x;
    EXPECT_LE(comboRight, engine::Screen::width()) << "the combo stays on screen at the peak of its own pop";
    // Going back by the full scaled width gives the count's left edge: 425 - 130 = 295 in the same
    // example.
    EXPECT_GE(countRight - count.preferredWidth() * count.transform().localScale().x, 0.0f) << "so does the count";
  }
}

}  // namespace
