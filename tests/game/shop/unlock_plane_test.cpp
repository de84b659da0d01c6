// The unlock plane on the victory view: the next item's picture fills from the progress before the
// level to after it in one second, then switches to the unlocked view once the item is reached.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/resources.h"
#include "engine/ui/image.h"
#include "game/common/data_center.h"
#include "game/shop/settlement_panel.h"
#include "game/shop/unlock_plane.h"
#include "tests/game/game_fixture.h"

namespace {

// X (order 0, owned from the start), Y (order 1, needs 3 → level 4), Z (order 2, needs 5 → level 9).
constexpr const char* kExample = R"({"levels": [{"id": 1, "mapId": 1}], "adsConfig": {"retryAdSeq": []},
  "unlockDatas": [
    {"id": 1, "typeName": "type1", "typeId": 1, "order": 0, "needLevel": 0},
    {"id": 2, "typeName": "type1", "typeId": 2, "order": 1, "needLevel": 3},
    {"id": 3, "typeName": "type2", "typeId": 3, "order": 2, "needLevel": 5}],
  "userControl": {"money": [10, 20]}})";
constexpr const char* kNoItems = R"({"levels": [{"id": 1, "mapId": 1}], "adsConfig": {"retryAdSeq": []},
  "unlockDatas": [], "userControl": {"money": [10, 20]}})";

class UnlockPlaneTest : public game_test::GameFixture {
 protected:
  void UseDocument(const char* text) {
    app().resources().Put<engine::TextAsset>("game_data",
                                             std::make_shared<engine::TextAsset>(engine::TextAsset{"game_data", text}));
  }
  // The victory view of the play scene, with its plane, at `level`.
  game::UnlockPlane& Victory(int level) {
    prefs().SetInt("Level", level);
    EXPECT_TRUE(LoadScene("PlayScene"));
    Step(2);
    panel = engine::FindObjectOfType<game::SettlementPanel>(true);
    return *panel->unlockPlane;
  }
  game::SettlementPanel* panel = nullptr;
};

TEST_F(UnlockPlaneTest, FillsFromBeforeToAfterInOneSecondAndSwitchesWhenReached) {
  struct Case {
    const char* document;
    int level;
    float before, after;
    bool unlocked;
  };
  for (const Case c : {Case{kExample, 3, 2.0f / 3, 1.0f, true}, Case{kExample, 4, 0.0f, 0.2f, false},
                       Case{kExample, 8, 0.8f, 1.0f, true}, Case{kNoItems, 1, 0.0f, 1.01f, true}}) {
    UseDocument(c.document);
    game::UnlockPlane& plane = Victory(1);
    panel->gameObject().SetActive(true);  // the victory view is up
    panel->victoryPanel->SetActive(true);
    plane.ShowUnlockPlane();
    plane.lockUI->SetActive(true);
    plane.unlockUI->SetActive(false);
    ASSERT_TRUE(plane.PlayUnlockAnimation(c.level));
    engine::Image& fill = *plane.unlockImage;
    const float share = (c.after - c.before) / 60;  // one 1/60 s frame of the second
    EXPECT_NEAR(fill.fillAmount, c.before + share, 1e-4f) << c.level << ": the first step runs in the call";
    Step(29);
    EXPECT_NEAR(fill.fillAmount, (c.before + c.after) / 2, 1e-3f) << c.level << ": half way at half a second";
    Step(30);
    EXPECT_NEAR(fill.fillAmount, c.after, 1e-5f) << c.level << ": lands on the aim after one second";
    EXPECT_TRUE(plane.lockUI->activeSelf()) << c.level << ": the view switches only after the fill";
    Step(3);  // the last step of the second (float time left can need one more), then one frame
    EXPECT_EQ(plane.unlockUI->activeSelf(), c.unlocked) << c.level;
    EXPECT_EQ(plane.lockUI->activeSelf(), !c.unlocked) << c.level;
  }
}

TEST_F(UnlockPlaneTest, TheVictoryViewShowsTheNextItemFillingBeforeTheCoinsFly) {
  UseDocument(kExample);
  game::UnlockPlane& plane = Victory(3);
  panel->ShowVictoryPanel();
  EXPECT_TRUE(plane.plane->activeInHierarchy());
  EXPECT_EQ(plane.unlockImage->sprite, app().resources().Load<engine::Sprite>("Sprite/Blade_2")) << "item Y";
  EXPECT_EQ(plane.unlockBgImage->sprite, plane.unlockImage->sprite);
  EXPECT_NEAR(plane.unlockImage->fillAmount, 2.0f / 3, 0.02f);
  StepSeconds(1.1f);
  EXPECT_TRUE(plane.unlockUI->activeSelf()) << "level 3 reaches Y";
  EXPECT_FALSE(plane.lockUI->activeSelf());
}

TEST_F(UnlockPlaneTest, PastTheLastItemThePlaneStaysHidden) {
  UseDocument(kExample);
  game::UnlockPlane& plane = Victory(9);
  engine::LogCapture log;
  panel->ShowVictoryPanel();
  EXPECT_FALSE(plane.plane->activeInHierarchy());
  EXPECT_TRUE(panel->victoryPanel->activeInHierarchy()) << "the rest of the victory goes on";
}

}  // namespace
