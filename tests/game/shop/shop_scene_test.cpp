// The shop scene as a player meets it: boxes of six-cell pages and their signs, the slide to a
// page, the random unlock, the cells' looks, the turntable, and the chosen blade and outfit that
// the runner wears from then on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/resources.h"
#include "engine/particles/particle_system.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/common/constants.h"
#include "game/common/data_center.h"
#include "game/shop/chosen_items.h"
#include "game/shop/exhibition_manager.h"
#include "game/shop/page.h"
#include "game/shop/shop_item.h"
#include "game/shop/shop_panel.h"
#include "game/shop/ui_box.h"
#include "tests/game/game_fixture.h"

namespace {

using game::BoxMask;
using game::Item;
using game::UIBox;

// `blades` type1 records and `outfits` type2 records; the first of each is owned from the start, the
// others follow in unlock order, each two levels after the one before.
std::string Records(int blades, int outfits) {
  // The ids run on through both kinds, so with 13 blades the first outfit has id 14. The order
  // counter runs on too, skipping the first of each kind: blades 2 to 13 get orders 1 to 12.
  std::string list;
  int id = 0, order = 0;
  auto add = [&](const char* type, int typeId) {
    ++id;
    // Tested on the running number, not on the wrapped typeId written below; record 9 gets typeId
    // 1 again but is not owned from the start.
    const bool first = typeId == 1;
    if (!list.empty()) list += ",";
    // Wraps the type number into 1 to 8, so that 13 records need no more than eight different
    // pictures and models: 8 stays 8, 9 becomes 1 and 13 becomes 5.
    list += "{\"id\": " + std::to_string(id) + ", \"typeName\": \"" + type +
            "\", \"typeId\": " + std::to_string((typeId - 1) % 8 + 1) +
            ", \"order\": " + std::to_string(first ? 0 : ++order) +
            ", \"needLevel\": " + std::to_string(first ? 0 : 2) + "}";
  };
  for (int i = 1; i <= blades; ++i) add("type1", i);
  for (int i = 1; i <= outfits; ++i) add("type2", i);
  // A whole configuration, not just the item list, because the text takes the place of the
  // complete game_data resource.
  return R"({"levels": [{"id": 1, "mapId": 1}], "adsConfig": {"retryAdSeq": []}, "unlockDatas": [)" + list +
         R"(], "userControl": {"money": [10, 20]}})";
}

// Opens the shop and reaches its parts along the chain panel, box mask, box, cell. Box 0 holds the
// blades and box 1 the outfits. The accessors search from the panel on each call, so they stay
// right after another scene load, but they dereference unchecked and need the scene to be open.
class ShopScene : public game_test::GameFixture {
 protected:
  // Opens the shop on `level` (the stored level) with a configuration of its own when given.
  void Open(int level, const std::string& document = {}, float zeroPageWidth = 0) {
    // Stored before the scene loads, because the level decides which cells are on offer when the
    // boxes are built.
    prefs().SetInt("Level", level);
    // Replaces the resource ahead of the load; the shop would otherwise be built from the shipped
    // records.
    if (!document.empty())
      app().resources().Put<engine::TextAsset>("game_data", std::make_shared<engine::TextAsset>(
                                                                engine::TextAsset{"game_data", document}));
    // A failed assertion leaves only this helper, not the test that called it.
    ASSERT_TRUE(LoadScene("ShopScene"));
    // A fixed page width makes page offsets exact numbers: 600 plus the spacing of 10 gives a step
    // of 610. It has to be set between the load and the first Step, since the boxes have not
    // started by then and build their pages from it afterwards.
    if (zeroPageWidth > 0)
      for (UIBox* box : engine::FindObjectsOfType<UIBox>(true)) {
        auto* r = box->zeroPage->GetComponent<engine::RectTransform>();
        r->SetSizeDelta({zeroPageWidth, r->sizeDelta().y});
      }
    // The first frame starts the components; until then no box is shown.
    Step();
  }
  game::ShopPanel& Panel() { return *Find<game::ShopPanel>(); }
  BoxMask& Mask() { return *Panel().boxMask; }
  UIBox& Box(int i) { return *Mask().boxs[static_cast<size_t>(i)]; }
  Item& Cell(int box, int i) { return *Box(box).items[static_cast<size_t>(i)]; }
  static engine::Vec2 Centre(const engine::Component& c) {
    return c.gameObject().GetComponent<engine::RectTransform>()->WorldRect().center();
  }
  // Refers to the cell's live sprite, so a test that compares with an earlier look must keep a
  // copy of the pointer.
  static const engine::SpritePtr& Background(Item& cell) { return cell.bg->sprite; }
  // Sprites are compared by pointer, so the checks rely on the cell having got the same shared
  // object for that path.
  engine::SpritePtr LoadSprite(const std::string& path) { return app().resources().Load<engine::Sprite>(path); }
};

TEST_F(ShopScene, ThirteenRecordsMakeThreePagesNamedByTheirFirstItemAndTwoAddedSigns) {
  // Thirteen blades fill pages of 6, 6 and 1, and the number in a page's name is the index of its
  // first item: 0, 6 and 12.
  Open(1, Records(13, 1));
  UIBox& box = Box(0);
  EXPECT_EQ(box.count, 13);
  ASSERT_EQ(box.pages.size(), 3u);
  EXPECT_EQ(box.pages[0]->gameObject().name, "Page_0");
  EXPECT_EQ(box.pages[1]->gameObject().name, "Page_6");
  EXPECT_EQ(box.pages[2]->gameObject().name, "Page_12");
  EXPECT_EQ(box.pageSign->SignCount(), 3) << "the scene's sign and two added";
  EXPECT_EQ(box.pageSign->buttons.size(), 3u);
  EXPECT_EQ(box.pages[2]->count, 1);
  EXPECT_EQ(box.items.size(), 13u);
  // Wide enough that its end (where a drag stops) is the last page's: 2 × (page + 10) beyond the view.
  const float page = box.PageWidth();
  // The offsets measure how far the content exceeds the view, which is one page wide, so of three
  // pages only two steps remain.
  EXPECT_FLOAT_EQ(box.rectTransform->offsetMax().x - box.rectTransform->offsetMin().x, 2 * (page + 10));
}

TEST_F(ShopScene, ShowBoxPastTheLastShowsTheLastAndMakesItTheScrolledContent) {
  Open(1);
  // There are two boxes, so index 7 is cut down to 1.
  Mask().ShowBox(7);
  EXPECT_EQ(Mask().GetCurUIBox(), &Box(1));
  EXPECT_TRUE(Box(1).gameObject().activeInHierarchy());
  EXPECT_FALSE(Box(0).gameObject().activeInHierarchy());
  EXPECT_TRUE(Box(1).pageSign->gameObject().activeInHierarchy());
  EXPECT_FALSE(Box(0).pageSign->gameObject().activeInHierarchy());
  EXPECT_EQ(Mask().scrollRect->content.get(), Box(1).GetComponent<engine::RectTransform>());
}

TEST_F(ShopScene, ChangeImageClampsToTheLastSignAndIgnoresNegativeIndices) {
  Open(1, Records(13, 1));
  game::PageSign& signs = *Box(0).pageSign;
  // Copies taken up front, so the comparisons do not depend on what the component holds later.
  const engine::SpritePtr on = signs.seletctedSprite, off = signs.bgSprite;
  auto sprites = [&] {
    std::vector<bool> current;
    for (int i = 0; i < signs.SignCount(); ++i)
      current.push_back(signs.transform().GetChild(i)->gameObject().GetComponent<engine::Image>()->sprite == on);
    return current;
  };
  // Three signs have the indices 0 to 2, so 5 ends at 2. The negative index after it must leave
  // that state alone rather than clamp to 0.
  signs.ChangeImage(5);
  EXPECT_EQ(signs.curPage, 2);
  EXPECT_EQ(sprites(), (std::vector<bool>{false, false, true}));
  signs.ChangeImage(-1);
  EXPECT_EQ(signs.curPage, 2);
  EXPECT_EQ(sprites(), (std::vector<bool>{false, false, true}));
  // If both sprites were the same, the comparisons above could not tell a current sign from the
  // others.
  EXPECT_NE(off, on);
}

TEST_F(ShopScene, TheSignFollowsTheContentFromFourTenthsOfAPageOn) {
  Open(1, Records(13, 1), 600);
  UIBox& box = Box(0);
  struct Case {
    float left;
    int sign;
  };
  // With a step of 610, -370 is 0.61 steps and shows sign 1 while -350 is 0.57 and still shows 0,
  // so the change lies between them, when about four tenths of the way remain. -1000 is 1.64 steps
  // (sign 2) and -770 is 1.26 (sign 1).
  for (const Case c : {Case{-370, 1}, Case{-350, 0}, Case{-1000, 2}, Case{-770, 1}, Case{0, 0}}) {
    // Offset and update follow each other with no frame between, so scrolling cannot move the
    // content first.
    box.rectTransform->SetOffsetMin({c.left, 0});
    box.PageSignUpdate();
    EXPECT_EQ(box.pageSign->curPage, c.sign) << "left offset " << c.left;
  }
}

TEST_F(ShopScene, ATransferToPageTwoEndsAtItsPageStepAfterTwoTenthsOfASecond) {
  Open(1, Records(13, 1), 600);
  UIBox& box = Box(0);
  box.TransferPage(2);
  EXPECT_EQ(box.pageSign->curPage, 2) << "the sign changes at once";
  StepSeconds(0.1f);
  const float half = box.rectTransform->offsetMin().x;
  // The target is -1220, so an even slide would stand near -610 here; the wide bounds leave room
  // for easing but rule out a jump or a late start.
  EXPECT_LT(half, -400.0f);
  EXPECT_GT(half, -1000.0f);
  StepSeconds(0.1f);
  // One frame more than the slide's 0.2 s, so rounding in the frame times cannot leave it a step
  // short.
  Step();
  EXPECT_FLOAT_EQ(box.rectTransform->offsetMin().x, -1220.0f) << "2 × (600 + 10)";
  EXPECT_FLOAT_EQ(box.rectTransform->offsetMin().y, 0.0f);
  EXPECT_FLOAT_EQ(box.rectTransform->offsetMax().x, 0.0f) << "the content's right edge meets the view's";
  EXPECT_EQ(box.pageSign->curPage, 2) << "and the sign stays with the content";
}

TEST_F(ShopScene, ATappedSignSlidesItsBoxThere) {
  Open(1, Records(13, 1));
  UIBox& box = Box(0);
  // Lets the opening animations end, so the tap lands where the sign is drawn.
  StepSeconds(0.5f);
  engine::Transform& signs = box.pageSign->transform();
  // Child 2 is one of the added signs and child 0 below is the scene's own, so both kinds are
  // shown to react.
  Tap(Centre(*signs.GetChild(2)->gameObject().GetComponent<engine::Image>()));
  StepSeconds(0.3f);
  EXPECT_EQ(box.pageSign->curPage, 2);
  // The page keeps its laid-out width here, so the target is computed from the box instead of from
  // 600.
  EXPECT_FLOAT_EQ(box.rectTransform->offsetMin().x, -2 * (box.PageWidth() + UIBox::kPageSpacing));
  Tap(Centre(*signs.GetChild(0)->gameObject().GetComponent<engine::Image>()));
  StepSeconds(0.3f);
  EXPECT_EQ(box.pageSign->curPage, 0) << "the scene's own sign slides back too";
  EXPECT_FLOAT_EQ(box.rectTransform->offsetMin().x, 0.0f);
}

TEST_F(ShopScene, ARandomUnlockStoresTheItemSelectsItAndWearsIt) {
  Open(9);  // the shipped configuration: blades 2 and 3 are on offer at level 9
  UIBox& box = Box(0);
  // Asserting the exact offer first makes sure the random pick really has two candidates. Blades
  // have odd ids in the shipped data: blade 2 is id 3 and blade 3 is id 5.
  std::vector<int> offered;
  for (const auto& ref : box.items)
    if (ref->isShow && !ref->isUnlock) offered.push_back(ref->unlockData.id);
  ASSERT_EQ(offered, (std::vector<int>{3, 5}));
  Panel().RandomUnlockSkin();
  int unlocked = 0;
  for (const auto& ref : box.items) {
    Item& cell = *ref;
    // The pick is random, so the test does not expect a given id: it finds the stored one and
    // checks that cell's look, the worn blade and the model on show against it.
    const bool stored = prefs().GetString("unlock_" + std::to_string(cell.unlockData.id)) == "true";
    // Items with order 0 are owned from the start and must not count as the unlock, whatever is
    // stored for them.
    if (cell.unlockData.order == 0) continue;
    if (!stored) {
      EXPECT_FALSE(cell.isUnlock);
      continue;
    }
    ++unlocked;
    EXPECT_TRUE(cell.isUnlock);
    EXPECT_EQ(Background(cell), cell.selectedBgSprite) << "the unlocked cell shows selected";
    EXPECT_FALSE(cell.lockMark->activeSelf()) << "and loses its lock";
    EXPECT_EQ(prefs().GetInt("chosen_blade"), cell.unlockData.id) << "and is worn";
    // The model's name uses the typeId, not the item's id: id 3 shows Blade_2.
    EXPECT_EQ(Find<game::ExhibitionManager>()->shownPath(), "Model/Blade_" + std::to_string(cell.unlockData.typeId));
  }
  EXPECT_EQ(unlocked, 1);
}

TEST_F(ShopScene, WithNothingToUnlockTheLogSaysSoAndNothingChanges) {
  Open(1);  // only the items owned from the start are on offer
  const int owned = prefs().GetInt("chosen_blade", 0);
  // Holds copies of the sprite pointers, so a changed background shows up in the comparison.
  std::vector<engine::SpritePtr> before;
  for (const auto& ref : Box(0).items) before.push_back(Background(*ref));
  engine::LogCapture log;
  Panel().RandomUnlockSkin();
  EXPECT_TRUE(log.Contains("没有可以解锁的"));
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(Background(*Box(0).items[i]), before[i]);
    // A stored key is accepted only for items owned from the start, which have order 0.
    EXPECT_FALSE(prefs().HasKey("unlock_" + std::to_string(Box(0).items[i]->unlockData.id)) &&
                 Box(0).items[i]->unlockData.order != 0);
  }
  EXPECT_EQ(prefs().GetInt("chosen_blade", 0), owned);
  EXPECT_FALSE(Panel().unlockButton->interactable) << "the button shows there is nothing to unlock";
}

TEST_F(ShopScene, AnUnlockBeforeAnyBoxIsShownOnlyLogs) {
  // Does not use Open, which would run a frame and so show a box. Level 9 has blades on offer, so
  // the level cannot be why nothing is unlocked.
  prefs().SetInt("Level", 9);
  ASSERT_TRUE(LoadScene("ShopScene"));  // created, not yet started: no box shown
  engine::LogCapture log;
  Panel().RandomUnlockSkin();
  EXPECT_TRUE(log.Contains("no box is shown yet"));
  for (int id = 1; id <= 14; ++id) EXPECT_FALSE(prefs().HasKey("unlock_" + std::to_string(id)));
}

TEST_F(ShopScene, CellsReadLockedOfferedOwnedAndSelected) {
  // Must be stored before the scene opens, because the cells read their ownership when they are
  // built.
  prefs().SetString("unlock_3", "true");
  Open(9);
  const engine::SpritePtr locked = LoadSprite("Sprite/item_cell_locked");
  struct Case {
    int cell;
    bool offered, owned, selected, lockShown;
  };
  // Blade 1 owned and worn, blade 2 owned, blade 3 offered (level 8 reached), blade 4 ahead.
  for (const Case c : {Case{0, true, true, true, false}, Case{1, true, true, false, false},
                       Case{2, true, false, false, true}, Case{3, false, false, false, true}}) {
    Item& cell = Cell(0, c.cell);
    EXPECT_EQ(cell.isShow, c.offered) << c.cell;
    EXPECT_EQ(cell.isUnlock, c.owned) << c.cell;
    // Selected wins over offered, and offered over locked. An owned cell that is not worn and one
    // still to be unlocked share a background (cells 1 and 2), so only the lock mark tells them
    // apart.
    EXPECT_EQ(Background(cell), c.selected  ? cell.selectedBgSprite
                                : c.offered ? cell.unlockBgSprite
                                            : locked)
        << c.cell;
    EXPECT_EQ(cell.lockMark->activeSelf(), c.lockShown) << "a lock on every cell not owned: " << c.cell;
    EXPECT_EQ(cell.goodsImage->sprite, LoadSprite("Sprite/Blade_" + std::to_string(c.cell + 1))) << c.cell;
    // Full white leaves the picture as it is; any other tint counts as darkened.
    EXPECT_EQ(cell.goodsImage->color == engine::Color(1), c.offered) << "a picture ahead is darkened: " << c.cell;
  }
}

// The selected look marks the worn item only: one selected cell per tab, whatever was tapped,
// unlocked or switched before.
TEST_F(ShopScene, EachTabShowsOneSelectedCellTheWornOne) {
  prefs().SetString("unlock_3", "true");
  Open(9);
  StepSeconds(0.5f);  // the cells have popped in
  // Goes through the cells of all pages in the box, so a second selected cell on a page out of
  // view is found too.
  auto selected = [&](int box) {
    std::vector<int> ids;
    for (const auto& ref : Box(box).items)
      if (Background(*ref) == ref->selectedBgSprite) ids.push_back(ref->unlockData.id);
    return ids;
  };
  ASSERT_EQ(selected(0), (std::vector<int>{1})) << "the blade worn from the start";
  // Cell 2 is blade 3, id 5: on offer at level 9 but not owned.
  Item& offered = Cell(0, 2);
  Tap(Centre(*offered.goodsImage));
  EXPECT_EQ(Background(offered), offered.unlockBgSprite) << "not owned: the tap changes nothing";
  EXPECT_FALSE(prefs().HasKey("unlock_5"));
  EXPECT_EQ(selected(0), (std::vector<int>{1}));
  // Cell 1 is blade 2, id 3, owned through the stored key, so this tap may change the worn blade.
  Tap(Centre(*Cell(0, 1).goodsImage));
  EXPECT_EQ(selected(0), (std::vector<int>{3})) << "the tapped blade is worn and the only one selected";
  EXPECT_EQ(prefs().GetInt("chosen_blade"), 3);
  EXPECT_EQ(Find<game::ExhibitionManager>()->shownPath(), "Model/Blade_2");

  // With a single candidate the random pick is certain, so exact ids can be expected.
  Panel().RandomUnlockSkin();  // blade 3 (id 5), the one left on offer
  ASSERT_EQ(prefs().GetString("unlock_5"), "true");
  EXPECT_EQ(selected(0), (std::vector<int>{5})) << "after an unlock only the new blade shows selected";
  EXPECT_EQ(prefs().GetInt("chosen_blade"), 5);

  // 0 stands for no stored outfit; the test then checks only that exactly one cell is selected,
  // not which one.
  const int outfit = prefs().GetInt("chosen_outfit", 0);
  Panel().ShowBox(1);
  Step();
  const std::vector<int> outfits = selected(1);
  ASSERT_EQ(outfits.size(), 1u) << "the outfit tab too has one selected cell";
  if (outfit != 0) {
    EXPECT_EQ(outfits[0], outfit);
  }
  Panel().ShowBox(0);
  Step();
  EXPECT_EQ(selected(0), (std::vector<int>{5})) << "and the blades' stays the worn one";
}

TEST_F(ShopScene, TheTurntableStandsAtNinetyDegreesAfterThreeSeconds) {
  Open(1);
  game::ExhibitionManager& ex = *Find<game::ExhibitionManager>();
  ASSERT_TRUE(ex.exhibit) << "the worn blade is on show from the start";
  // Opening the shop has already run a frame, so the angle is set back before counting.
  ex.angle = 0;
  // 180 frames are three seconds, so the table turns 30 degrees a second, or half a degree per
  // frame.
  for (int f = 0; f < 180; ++f) Step();
  EXPECT_NEAR(ex.angle, 90.0f, 1e-3f);
  // The field alone is not enough; the table's transform has to follow it.
  EXPECT_NEAR(engine::QuatToEuler(ex.exhibition->transform().rotation()).y, 90.0f, 1e-2f);
  ex.exhibit = nullptr;  // nothing on show: the table stands still
  Step(30);
  EXPECT_NEAR(ex.angle, 90.0f, 1e-3f);
}

TEST_F(ShopScene, ExhibitedPartsMoveToLayerEightButPrintAndEffects) {
  Open(1);
  game::ExhibitionManager& ex = *Find<game::ExhibitionManager>();
  ASSERT_TRUE(ex.LoadModel("Model/Outfit_3"));
  // Only the parts below the copy's root change layer, which is why the child is checked
  // separately.
  EXPECT_EQ(ex.exhibit->layer, 0) << "the copy's root keeps its layer";
  EXPECT_EQ(ex.exhibit->transform().parent(), &ex.exhibition->transform());
  EXPECT_EQ(ex.exhibit->transform().position(), engine::Vec3(0));
  ASSERT_GT(ex.exhibit->transform().childCount(), 0);
  EXPECT_EQ(ex.exhibit->transform().GetChild(0)->gameObject().layer, game::Layer::EXHIBITION);

  // A hand-made tree with one object for each rule: the root stays, a child and a grandchild move,
  // an object named print stays, and so does one carrying a particle system.
  engine::GameObject* root = engine::CreateObject("Model");
  engine::GameObject* plain = engine::CreateObject("Body", &root->transform());
  engine::GameObject* deep = engine::CreateObject("Hand", &plain->transform());
  engine::GameObject* print = engine::CreateObject("print", &root->transform());
  engine::GameObject* sparks = engine::CreateObject("Sparks", &root->transform());
  sparks->AddComponent<engine::ParticleSystem>();
  // Layer 3 differs from both the default 0 and the exhibition's 8, so an object left alone can be
  // told from one that was reset or moved.
  for (engine::GameObject* o : {root, plain, deep, print, sparks}) o->layer = 3;
  game::ExhibitionManager::MoveToExhibitionLayer(*root);
  EXPECT_EQ(root->layer, 3);
  EXPECT_EQ(plain->layer, 8);
  EXPECT_EQ(deep->layer, 8);
  EXPECT_EQ(print->layer, 3);
  EXPECT_EQ(sparks->layer, 3);

  engine::LogCapture log;
  // A failed load must return false before it touches the current exhibit or its path.
  EXPECT_FALSE(ex.LoadModel("Model/NoSuchModel"));
  EXPECT_EQ(ex.shownPath(), "Model/Outfit_3") << "a missing model leaves the one on show";
}

TEST_F(ShopScene, TheMoneyIsShownFormattedAndTheCoinButtonSaysThereAreNoAds) {
  // Stored before the scene opens, so the label is filled from it: 1500 reads 1.5K.
  prefs().SetString("data_center", R"({"keys":["Money"],"values":[1500]})");
  Open(1);
  EXPECT_EQ(Panel().moneyText->text, "1.5K");
  Panel().getMoneyAdButton->Click();
  // The button's effect is looked for a frame later, in the text of the scene's own toast element.
  Step();
  engine::GameObject* toast = engine::FindObject("Canvas/Toast");
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->GetComponentInChildren<engine::Text>()->text, game::Messages::NO_ADS);
  Panel().RandomUnlockSkin();
  EXPECT_EQ(Panel().moneyText->text, "1.5K") << "unlocks cost nothing";
}

TEST_F(ShopScene, TheOutfitTabShowsTheOutfitsAndTheWornOutfit) {
  Open(1);
  Panel().ShowBox(1);
  EXPECT_EQ(Mask().GetCurUIBox(), &Box(1));
  EXPECT_EQ(Box(1).count, 6);
  EXPECT_EQ(Find<game::ExhibitionManager>()->shownPath(), "Model/Outfit_1");
}

TEST_F(ShopScene, TheLayoutFitsTallAndLargeScreensAndTheModelShowsBetweenTheBarAndTheCard) {
  struct Case {
    int width, height, unsafeTop;
  };
  for (const Case c : {Case{720, 1280, 0}, Case{720, 1560, 80}, Case{1080, 1920, 0}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " unsafe " + std::to_string(c.unsafeTop));
    // Screen size and unsafe strip are set before the scene loads, so each case gets a fresh
    // layout.
    engine::Screen::SetSize(c.width, c.height);
    engine::Screen::SetUnsafeTop(c.unsafeTop);
    Open(9);
    StepSeconds(0.5f);
    // The highest usable pixel: 1560 - 80 = 1480 in the second case.
    const float top = static_cast<float>(c.height - c.unsafeTop);
    // An assertion that returns cannot be used in a lambda with a result, so a missing element
    // fails the expectation and yields an empty rectangle instead of a null dereference.
    auto rectOf = [](const char* path) {
      engine::GameObject* o = engine::FindObject(std::string("Canvas/ShopUI/") + path);
      EXPECT_NE(o, nullptr) << path;
      return o ? o->GetComponent<engine::RectTransform>()->WorldRect() : engine::Rect{};
    };
    const engine::Rect back = rectOf("TopBar/BackButton"), title = rectOf("TopBar/TitleGroup"),
                       money = rectOf("TopBar/MoneyUISpace"), card = rectOf("Card");
    for (const engine::Rect& r : {back, title, money, card}) {
      EXPECT_GE(r.xMin(), 0.0f);
      EXPECT_LE(r.xMax(), static_cast<float>(c.width));
      EXPECT_GE(r.yMin(), 0.0f);
      EXPECT_LE(r.yMax(), top + 0.5f) << "out of the unsafe strip";
    }
    EXPECT_FALSE(back.Overlaps(title));
    EXPECT_FALSE(title.Overlaps(money)) << "the top bar's labels stand apart";
    // Later pages lie to the side, outside the card, until they are scrolled in, so only the first
    // one is checked.
    for (const auto& ref : Box(0).pages[0]->items) {  // the page in view
      const engine::Rect r = ref->GetComponent<engine::RectTransform>()->WorldRect();
      // The rectangles are axis-aligned, so two opposite corners inside the card mean the whole
      // cell is.
      EXPECT_TRUE(card.Contains(r.min()) && card.Contains(r.max())) << "a cell inside the card";
    }
    // The model (feet at 0, at most 1.8 tall) stands between the bar and the card.
    engine::Camera* shopCamera = engine::FindObject("ShopCamera")->GetComponent<engine::Camera>();
    // Projected points and interface rectangles are compared directly, both in screen pixels with
    // y growing upwards.
    const float feet = shopCamera->WorldToScreenPoint({0, 0, 0}).y;
    const float head = shopCamera->WorldToScreenPoint({0, 1.8f, 0}).y;
    EXPECT_GT(feet, card.yMax()) << "the turntable shows above the card";
    EXPECT_LT(head, std::min({back.yMin(), title.yMin(), money.yMin()})) << "and the model below the bar";
  }
  // Size and unsafe strip are static and would otherwise reach later tests.
  engine::Screen::Reset();
}

// The chosen blade and outfit outlast the shop and the run.
class WornItems : public ShopScene {
 protected:
  // The path is relative to the player. A missing object gives null, which fails the comparison
  // with a loaded model instead of crashing.
  engine::MeshPtr RunnerMesh(const char* path) {
    engine::GameObject* o = engine::FindObject(std::string("Player/") + path);
    return o ? o->GetComponent<engine::MeshFilter>()->mesh : nullptr;
  }
  // Meshes too are compared by pointer, so this must give the same shared object that the runner
  // wears.
  engine::MeshPtr Model(const std::string& name) { return app().resources().Load<engine::Mesh>("Model/" + name); }
};

TEST_F(WornItems, TheChosenBladeSurvivesARestart) {
  prefs().SetString("unlock_3", "true");
  Open(9);
  StepSeconds(0.5f);
  Tap(Centre(*Cell(0, 1).goodsImage));  // blade 2
  EXPECT_EQ(prefs().GetInt("chosen_blade"), 3);
  Tap(Centre(*engine::FindObject("Canvas/ShopUI/TopBar/BackButton")->GetComponent<engine::Image>()));
  // The first frame carries out the change of scene; the one after the check lets the play scene
  // start and dress the runner.
  Step();
  EXPECT_EQ(engine::ActiveSceneName(), "PlayScene");
  Step();
  EXPECT_EQ(RunnerMesh("ArmParent/Arm/BladeHolder/Blade"), Model("Blade_2"));

  // The stored values outlast the relaunch while the scene does not, so the blade can only come
  // from the stored choice.
  Relaunch();
  ASSERT_TRUE(LoadScene("PlayScene"));
  Step();
  EXPECT_EQ(RunnerMesh("ArmParent/Arm/BladeHolder/Blade"), Model("Blade_2")) << "after a restart";
  EXPECT_EQ(RunnerMesh("ModelParent/Model"), Model("Outfit_1_Body")) << "the default outfit";
}

TEST_F(WornItems, AStoredChoiceThatCannotBeWornFallsBackToTheFirstOwnedOne) {
  struct Case {
    const char* what;
    int blade, outfit;
  };
  // Blade 5 exists but is not unlocked, 99 and 98 are in no record, and in the last case the ids
  // are swapped: 2 is an outfit and 1 a blade.
  for (const Case c : {Case{"not owned", 5, 7}, Case{"not in game_data", 99, 98}, Case{"of the other kind", 2, 1}}) {
    prefs().SetInt("chosen_blade", c.blade);
    prefs().SetInt("chosen_outfit", c.outfit);
    // Opened before the load, because the fallback is reported while the play scene starts; each
    // bad choice is to be named exactly once.
    engine::LogCapture log;
    ASSERT_TRUE(LoadScene("PlayScene"));
    Step();
    EXPECT_EQ(RunnerMesh("ArmParent/Arm/BladeHolder/Blade"), Model("Blade_1")) << c.what;
    EXPECT_EQ(RunnerMesh("ModelParent/Model/LegL"), Model("Outfit_1_LegL")) << c.what;
    EXPECT_EQ(log.Count("chosen_blade"), 1) << c.what;
    EXPECT_EQ(log.Count("chosen_outfit"), 1) << c.what;
    // The fallback must not overwrite the setting; a choice that becomes valid later is then still
    // there.
    EXPECT_EQ(prefs().GetInt("chosen_blade"), c.blade) << "the stored choice is kept: " << c.what;
  }
}

TEST_F(WornItems, AnOwnedOutfitIsWornOnEveryPiece) {
  // Outfits have even ids in the shipped data, so id 4 is outfit 2; it must be owned, or the
  // runner would fall back to outfit 1.
  prefs().SetString("unlock_4", "true");  // outfit 2
  prefs().SetInt("chosen_outfit", 4);
  ASSERT_TRUE(LoadScene("PlayScene"));
  Step();
  // The body's mesh sits on the Model object itself and the other three pieces are its children,
  // hence the two forms of the path.
  for (const char* piece : {"Body", "LegL", "LegR", "ArmL"}) {
    const std::string path =
        std::string("ModelParent/Model") + (std::string(piece) == "Body" ? "" : "/" + std::string(piece));
    EXPECT_EQ(RunnerMesh(path.c_str()), Model(std::string("Outfit_2_") + piece)) << piece;
  }
  // This piece hangs under the arm that holds the blade, apart from the rest of the model, so the
  // loop does not reach it.
  EXPECT_EQ(RunnerMesh("ArmParent/Arm/Forearm"), Model("Outfit_2_Arm"));
}

}  // namespace
