// The settlement panel: the reward is paid the moment the victory view shows; the triple button
// pays two more shares and moves on; a lost level pays nothing.
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/common/constants.h"
#include "game/common/data_center.h"
#include "game/common/level_tally.h"
#include "game/shop/level_grade.h"
#include "game/shop/settlement_panel.h"
#include "tests/game/world_fixture.h"

namespace {

// Runs the panel inside a loaded level. The usual order is LoadLevel, SetRange, then
// ShowVictoryPanel, because the panel must exist before it is looked up and the reward is drawn
// while the victory view opens.
class Settlement : public world_test::WorldFixture {
 protected:
  // Looks the panel up anew on each call and dereferences it unchecked, so a level must be loaded;
  // a reference kept from before a scene reload must not be used after it.
  game::SettlementPanel& Panel() { return *engine::FindObjectOfType<game::SettlementPanel>(true); }
  // Counts the flying coins by exact object name among the direct children of the money icon, so
  // renaming or reparenting the copies would make this read 0.
  int Coins() {
    engine::Transform& icon = gm()->playUI->moneyIcon->transform();
    int n = 0;
    for (int i = 0; i < icon.childCount(); ++i) n += icon.GetChild(i)->gameObject().name == "MoneyImage (Clone)";
    return n;
  }
  // Two bounds for the reward draw: the lower is included and the upper is not, unless both are
  // equal. {40, 41} and {5, 5} therefore fix the reward at 40 and 5, which lets tests state exact
  // sums.
  void SetRange(std::vector<int> range) { game::G::dc().gd.userControl.money = std::move(range); }
};

TEST_F(Settlement, VictoryPaysAtOnceAndSavesBeforeTheCoinsLand) {
  LoadLevel(1);
  SetRange({5, 5});
  game::SettlementPanel& p = Panel();
  p.ShowVictoryPanel();
  EXPECT_TRUE(p.gameObject().activeInHierarchy());
  EXPECT_TRUE(p.victoryPanel->activeInHierarchy());
  EXPECT_FALSE(p.failPanel->activeInHierarchy());
  EXPECT_EQ(p.money, 5);
  EXPECT_EQ(p.moneyText->text, "5");
  EXPECT_EQ(p.tripleMoneyText->text, "15");
  // No frame has run since the panel opened, so the save must happen inside ShowVictoryPanel
  // rather than when a coin arrives.
  EXPECT_EQ(prefs().GetString("data_center"), R"({"keys":["Money"],"values":[5]})") << "saved at once";
  EXPECT_EQ(Coins(), 10) << "ten coins, whatever the amount";
  StepSeconds(0.3f);
  EXPECT_EQ(game::G::dc().GetMoney(), 5) << "no coin pays when it lands";
  // Brings the total to 2.1 s, enough for all ten flights to end.
  StepSeconds(1.8f);
  EXPECT_EQ(Coins(), 0) << "every coin is gone after its flight";
  EXPECT_EQ(game::G::dc().GetMoney(), 5);
}

TEST_F(Settlement, RewardIsDrawnBelowTheUpperBound) {
  LoadLevel(1);
  struct Case {
    std::vector<int> range;
    int lo, hi;  // inclusive
  } cases[] = {{{10, 20}, 10, 19}, {{7, 8}, 7, 7}, {{30, 30}, 30, 30}};
  for (const Case& c : cases) {
    SetRange(c.range);
    // Start values outside each tested range, so the first draw replaces both.
    int seenLo = 1 << 30, seenHi = -1;
    // Both ends must turn up for the equalities below. Over the ten values of {10, 20}, 300 even
    // draws miss a given end with a chance of 0.9^300, about 2e-14.
    for (int i = 0; i < 300; ++i) {
      const int r = game::SettlementPanel::DrawReward();
      seenLo = std::min(seenLo, r);
      seenHi = std::max(seenHi, r);
    }
    EXPECT_EQ(seenLo, c.lo);
    EXPECT_EQ(seenHi, c.hi);
  }
}

TEST_F(Settlement, AmountsArePlainIntegers) {
  LoadLevel(1);
  game::SettlementPanel& p = Panel();
  p.gameObject().SetActive(true);
  // Called directly, without a draw, to get an amount that the shop's money label would shorten
  // (it writes 1500 as 1.5K). The triple label is 3 × 1234 = 3702, and the call also pays the
  // single share.
  p.SetSettlementMoney(1234);
  EXPECT_EQ(p.moneyText->text, "1234");
  EXPECT_EQ(p.tripleMoneyText->text, "3702");
  EXPECT_EQ(game::G::dc().GetMoney(), 1234);
}

TEST_F(Settlement, TripleButtonPaysTwoMoreSharesAndGoesToTheNextLevel) {
  LoadLevel(3);
  SetRange({40, 41});
  game::SettlementPanel& p = Panel();
  p.ShowVictoryPanel();
  Step();
  engine::GameObject& button = p.tripleMoneyButton->gameObject();
  Tap(CentreOf(button));
  // 40 came when the view opened and the button adds 2 × 40, so the total is 120.
  EXPECT_EQ(game::G::dc().GetMoney(), 120) << "three shares in all";
  EXPECT_EQ(prefs().GetInt("Level", 1), 4);
  EXPECT_EQ(prefs().GetString("data_center"), R"({"keys":["Money"],"values":[120]})");
  // The scene is replaced during these frames; p and button belong to the old one, so the check
  // goes through gm() again.
  Step(2);
  ASSERT_NE(gm(), nullptr);
  EXPECT_EQ(gm()->curLevel, 4) << "the play scene reloaded with the next level";
}

TEST_F(Settlement, OneTapOnTheTripleButtonCallsItOnce) {
  LoadLevel(2);
  SetRange({25, 26});
  game::SettlementPanel& p = Panel();
  p.ShowVictoryPanel();
  Step();
  // Every call after the first reports itself in the log (the pay-once guard): a button bound both
  // in its layout and by the panel would show one such line per tap.
  EXPECT_TRUE(p.tripleMoneyButton->onClick.calls.empty()) << "the panel binds it; the layout does not";
  // Opened just before the tap, so only lines caused by this tap are counted.
  engine::LogCapture log;
  Tap(CentreOf(p.tripleMoneyButton->gameObject()));
  EXPECT_EQ(log.Count("repeated triple tap"), 0) << "the handler ran more than once for one tap";
  EXPECT_EQ(game::G::dc().GetMoney(), 75);
  EXPECT_EQ(prefs().GetInt("Level", 1), 3);
}

TEST_F(Settlement, TwoTapsBeforeTheReloadPayOnce) {
  LoadLevel(1);
  SetRange({10, 11});
  game::SettlementPanel& p = Panel();
  p.ShowVictoryPanel();
  // No frame passes between the calls, so all three reach the same panel before any reload. The
  // sum stays 10 + 20 = 30; a second payment would make it 50.
  p.TripleMoneyButton();
  p.TripleMoneyButton();
  p.NextLevel();
  EXPECT_EQ(game::G::dc().GetMoney(), 30);
}

TEST_F(Settlement, ALostLevelShowsOnlyTheFailureViewAndPaysNothing) {
  LoadLevel(1);
  game::SettlementPanel& p = Panel();
  p.ShowFailPanel();
  EXPECT_TRUE(p.failPanel->activeInHierarchy());
  EXPECT_FALSE(p.victoryPanel->activeInHierarchy());
  StepSeconds(0.2f);
  EXPECT_EQ(game::G::dc().GetMoney(), 0);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(prefs().GetString("data_center"), "");
}

// The victory view shows how the level went from the level's counts; what it pays stays the draw.
TEST_F(Settlement, TheVictoryViewShowsTheCountsAndTheGradeAndPaysTheDrawWhateverTheGrade) {
  // Out of 195 fruits and 18 obstacles: nothing cut still gives one star, 100 fruits (about 51%)
  // with every obstacle two, 180 (about 92%) three.
  struct Case {
    int fruit, obstacles, stars;
  } cases[] = {{0, 0, 1}, {100, 18, 2}, {180, 18, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fruit);
    LoadLevel(1);
    SetRange({7, 7});
    // The shared tally is filled after the level loads and before the view opens, since the view
    // takes its counts from it.
    game::LevelTally& t = game::Tally();
    t.fruitsLaunched = 195;
    t.fruitsCut = c.fruit;
    t.obstaclesTotal = 18;
    t.obstaclesCut = c.obstacles;
    // The cases run in one session, so earlier rewards may still be in the balance; only the
    // difference is compared.
    const int64_t before = game::G::dc().GetMoney();
    game::SettlementPanel& p = Panel();
    p.ShowVictoryPanel();
    // Gives the stars time to finish popping, since their scale is expected to be 1 again.
    StepSeconds(1.0f);
    game::LevelGrade* grade = p.levelGrade.get();
    ASSERT_NE(grade, nullptr) << "the victory view carries the grade";
    EXPECT_TRUE(grade->gameObject().activeInHierarchy());
    EXPECT_EQ(grade->stars(), c.stars);
    EXPECT_EQ(grade->fruitText->text, std::to_string(c.fruit) + "/195");
    EXPECT_EQ(grade->obstacleText->text, std::to_string(c.obstacles) + "/18");
    const engine::Image* stars[] = {grade->star1.get(), grade->star2.get(), grade->star3.get()};
    for (int i = 0; i < 3; ++i) {
      ASSERT_NE(stars[i], nullptr);
      EXPECT_EQ(stars[i]->color, i < c.stars ? grade->onColor : grade->offColor) << "star " << i + 1;
      EXPECT_NEAR(stars[i]->transform().localScale().x, 1, 1e-3f) << "settled after its pop: star " << i + 1;
    }
    EXPECT_EQ(p.money, 7);
    EXPECT_EQ(game::G::dc().GetMoney(), before + 7) << "the grade never changes what is paid";
  }
}

// The victory board's rows keep apart: the reward's coin sits between the count lines above it
// and the triple button below, touching neither, at the reference screen and on a taller one.
TEST_F(Settlement, TheRewardsCoinClearsTheCountsAndTheTripleButton) {
  for (int height : {1280, 1600}) {
    SCOPED_TRACE(height);
    // Set before the level loads, so the board is laid out for this height from the start.
    engine::Screen::SetSize(720, height);
    LoadLevel(1);
    game::SettlementPanel& p = Panel();
    p.ShowVictoryPanel();
    StepSeconds(1.0f);
    engine::Transform* coin = p.victoryPanel->transform().Find("Board/Coin");
    ASSERT_NE(coin, nullptr);
    auto rectOf = [](const engine::Component& c) {
      return c.gameObject().GetComponent<engine::RectTransform>()->WorldRect();
    };
    const engine::Rect reward = coin->gameObject().GetComponent<engine::RectTransform>()->WorldRect();
    for (const engine::Text* count : {p.levelGrade->fruitText.get(), p.levelGrade->obstacleText.get()}) {
      ASSERT_NE(count, nullptr);
      // Rectangles grow upwards: y is the lower edge and yMax the upper one, so equal edges still
      // count as clear.
      EXPECT_GE(rectOf(*count).y, reward.yMax()) << count->text << " stands above the coin";
    }
    EXPECT_LE(rectOf(*p.tripleMoneyButton).yMax(), reward.y) << "the triple button lies below it";
    Relaunch();
  }
  // The screen size is static and would otherwise carry over into later tests.
  engine::Screen::Reset();
}

}  // namespace
