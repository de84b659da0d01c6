/*
 * Drives small interface components in a live scene: a tab group that swaps sprites, an emoji
 * popup and a fit to the screen's safe area. The fixture opens an empty scene with a canvas root,
 * the tests hang their elements under it in code, and Step() runs the frame in which components
 * start and destroyed objects go away. The tab tests share one bar of three tabs and read the
 * result back as short strings of sprite states. The safe area test changes static screen
 * settings, which is why teardown resets them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/interface/bullet_char_panel.h"
#include "game/interface/button_click_change_image.h"
#include "game/interface/button_switch.h"
#include "game/interface/safe_area.h"
#include "tests/game/game_fixture.h"
#include "tests/game/interface/ui_builders.h"

namespace {

using game::ButtonClickChangeImage;
using game::ButtonSwitch;

// Two calls give two distinct pointers, so sprites of equal size can still be told apart by
// comparison.
engine::SpritePtr SpriteOf(int w, int h) {
  auto s = std::make_shared<engine::Sprite>();
  s->rect = engine::Vec4(0, 0, w, h);
  return s;
}

class WidgetsTest : public game_test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    app().NewScene("Widgets");
    canvas = ui_test::MakeCanvas();
  }
  void TearDown() override {
    // The screen settings are static: without the reset, a size or safe area set in one test would
    // carry over into the next.
    engine::Screen::Reset();
    GameFixture::TearDown();
  }
  // Root of the scene opened in SetUp. A test that opens another scene has to build a root of its
  // own, as the safe area test does.
  engine::GameObject* canvas = nullptr;
};

// ---- tab groups -----------------------------------------------------------------------------------

class TabsTest : public WidgetsTest {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    // Equal in size but separate objects: Looks() compares pointers, so the two states stay
    // distinct.
    normal = SpriteOf(10, 10);
    pressed = SpriteOf(10, 10);
    engine::GameObject* bar = ui_test::MakeElement("Tabs", canvas, {360, 100}, {600, 100});
    group = bar->AddComponent<ButtonSwitch>();
    for (int i = 0; i < 3; ++i) {
      // The centres fall at x = 100, 300 and 500 of the 600 wide bar, so the 100 wide tabs do not
      // touch.
      engine::GameObject* tab = ui_test::MakeElement("Tab" + std::to_string(i), bar, {100.0f + 200 * i, 50});
      tab->AddComponent<engine::Image>()->sprite = normal;
      auto* picture = tab->AddComponent<ButtonClickChangeImage>();
      picture->initialImageSprite = normal;
      picture->clickImageSprite = pressed;
      // An icon inside the tab swaps with it.
      engine::GameObject* icon = ui_test::MakeElement("Icon", tab, {50, 50}, {40, 40});
      icon->AddComponent<engine::Image>()->sprite = normal;
      auto* iconPicture = icon->AddComponent<ButtonClickChangeImage>();
      iconPicture->initialImageSprite = normal;
      iconPicture->clickImageSprite = pressed;
      // The test's list and the group's list get the same buttons in the same order, so an index
      // means the same tab in both until a test erases an entry.
      tabs.push_back(tab->AddComponent<engine::Button>());
      group->buttons.push_back(tabs.back());
    }
    Step();  // starts: listeners bound, images found
  }
  // Gives one string per tab, in the order of `tabs`, with one letter per image found there: P for
  // pressed, n for normal, ? for another sprite. A tab has its own image and its icon's, so an
  // untouched one reads "nn".
  std::vector<std::string> Looks() {
    std::vector<std::string> out;
    for (engine::Button* b : tabs) {
      std::string s;
      for (engine::Image* i : b->gameObject().GetComponentsInChildren<engine::Image>())
        s += i->sprite == pressed ? 'P' : (i->sprite == normal ? 'n' : '?');
      out.push_back(s);
    }
    return out;
  }
  ButtonSwitch* group = nullptr;
  std::vector<engine::Button*> tabs;
  engine::SpritePtr normal, pressed;
};

TEST_F(TabsTest, TheClickedTabIsPressedAndTheOthersNormal) {
  struct Case {
    int click;
    std::vector<std::string> looks;
  };
  // The steps run on the same tabs without a reset, so each starts from the looks the step before
  // it left.
  const Case steps[] = {
      {1, {"nn", "PP", "nn"}},
      {1, {"nn", "PP", "nn"}},  // clicking it again keeps it pressed
      {0, {"PP", "nn", "nn"}},
      {2, {"nn", "nn", "PP"}},
  };
  for (const Case& c : steps) {
    SCOPED_TRACE(c.click);
    tabs[static_cast<size_t>(c.click)]->Click();
    EXPECT_EQ(Looks(), c.looks);
  }
}

// The group's walk over its buttons stops at the destroyed entry: a click on tab 0 does not reach
// tab 2, which stays pressed from the first click.
TEST_F(TabsTest, ADestroyedTabEndsTheWalkThatPutsTheOthersUp) {
  tabs[2]->Click();
  ASSERT_EQ(Looks()[2], "PP");
  engine::Destroy(&tabs[1]->gameObject());
  Step();  // gone at the end of the frame
  // Looks() goes through `tabs`, so the dead pointer must leave this list before the next call.
  // The group's own list is not touched.
  tabs.erase(tabs.begin() + 1);
  tabs[0]->Click();
  EXPECT_EQ(Looks(), (std::vector<std::string>{"PP", "PP"})) << "the tab after the destroyed one is not reset";
}

TEST_F(TabsTest, ATabOutlivingItsGroupClicksHarmlessly) {
  // Destroy gets the component, not its game object, so the bar and its tabs live on and can still
  // be clicked. The looks then stay normal, because it is the group that turns a click into a
  // change.
  engine::Destroy(group);
  Step();
  tabs[1]->Click();
  EXPECT_EQ(Looks(), (std::vector<std::string>{"nn", "nn", "nn"}));
}

TEST_F(TabsTest, PicturesToggleAndMoveAmongTheirSiblings) {
  auto* picture = tabs[0]->GetComponent<ButtonClickChangeImage>();
  // Called directly, past the button and the group, so the two calls show the bare toggle: normal
  // to pressed and back.
  picture->ButtonClick();
  EXPECT_EQ(tabs[0]->GetComponent<engine::Image>()->sprite, pressed);
  picture->ButtonClick();
  EXPECT_EQ(tabs[0]->GetComponent<engine::Image>()->sprite, normal);

  struct Case {
    int siblings;
    bool front;
    int index;
  };
  // MoveToFront lands on index 1, or on 0 for an only child: the last of three goes from 2 to 1,
  // the second of two stays at 1. MoveToBack takes the first of three from 0 to 2.
  for (Case c : {Case{1, true, 0}, Case{3, true, 1}, Case{3, false, 2}, Case{2, true, 1}}) {
    SCOPED_TRACE(testing::Message() << c.siblings << (c.front ? " front" : " back"));
    // A new parent per case keeps the kids of earlier cases out of the sibling indices.
    engine::GameObject* parent = ui_test::MakeElement("Parent", canvas);
    std::vector<ButtonClickChangeImage*> kids;
    for (int i = 0; i < c.siblings; ++i)
      kids.push_back(ui_test::MakeElement("Kid", parent)->AddComponent<ButtonClickChangeImage>());
    ButtonClickChangeImage* moved = kids.front();
    if (c.front) {
      kids.back()->MoveToFront();
      moved = kids.back();
    } else {
      moved->MoveToBack();
    }
    EXPECT_EQ(moved->transform().GetSiblingIndex(), c.index);
  }
}

TEST_F(TabsTest, WithoutAnImageTheSpriteOperationsDoNothing) {
  engine::GameObject* bare = ui_test::MakeElement("Bare", canvas);
  auto* picture = bare->AddComponent<ButtonClickChangeImage>();
  picture->clickImageSprite = pressed;
  picture->ButtonDown();  // before its start: no image known yet
  picture->ButtonClick();
  // The start looks for an image and finds none, so ButtonUp meets the same empty reference as the
  // two calls before it.
  Step();
  picture->ButtonUp();
  EXPECT_EQ(picture->image.get(), nullptr);
}

// ---- emoji ------------------------------------------------------------------------------------------

TEST_F(WidgetsTest, EachEmojiReplacesTheOneBefore) {
  engine::GameObject* holder = ui_test::MakeElement("EmojiPanel", canvas);
  auto* panel = holder->AddComponent<game::BulletCharPanel>();
  // The template's 10 × 10 matches neither sprite, so a copy that was not resized would show up in
  // the size check.
  engine::GameObject* templ = ui_test::MakeElement("Emoji", holder, {50, 50}, {10, 10});
  templ->AddComponent<engine::Image>();
  templ->SetActive(false);
  panel->emojiImage = templ;
  engine::SpritePtr happy = SpriteOf(128, 128), sad = SpriteOf(96, 64);
  // One sprite per list leaves the choice no freedom, so the expected sprite is certain.
  panel->happySprite = {happy};
  panel->badSprite = {sad};
  Step();

  // Passing false leaves out inactive objects, so the hidden template is not counted.
  auto shown = [&] {
    std::vector<engine::Image*> out;
    for (engine::Image* i : holder->GetComponentsInChildren<engine::Image>(false)) out.push_back(i);
    return out;
  };
  struct Case {
    std::vector<bool> calls;  // in one frame
    engine::SpritePtr sprite;
    engine::Vec2 size;
  };
  const Case cases[] = {
      {{true}, happy, {128, 128}},
      {{true, true}, happy, {128, 128}},
      {{false}, sad, {96, 64}},
      {{true, false, true, false}, sad, {96, 64}},
  };
  // The panel is shared by the cases, so the first call of a case also has to replace the copy
  // left by the one before.
  for (const Case& c : cases) {
    for (bool happyCall : c.calls) panel->ShowEmoji(happyCall);
    // Copies replaced within the frame are gone once it ends; counting earlier could still find
    // them.
    Step();
    std::vector<engine::Image*> images = shown();
    ASSERT_EQ(images.size(), 1u) << "one emoji on screen";
    EXPECT_EQ(images[0]->sprite, c.sprite);
    EXPECT_EQ(images[0]->GetComponent<engine::RectTransform>()->sizeDelta(), c.size) << "at the sprite's own size";
    EXPECT_EQ(panel->emoji.get(), &images[0]->gameObject());
    EXPECT_FALSE(templ->activeSelf()) << "the template itself stays hidden";
  }
  EXPECT_EQ(holder->transform().childCount(), 2) << "the template and one copy";
}

TEST_F(WidgetsTest, AnEmojiPanelWithoutSpritesSaysSo) {
  auto* panel = ui_test::MakeElement("EmojiPanel", canvas)->AddComponent<game::BulletCharPanel>();
  // The capture begins after the panel is made, so the one error counted comes from ShowEmoji.
  engine::LogCapture log;
  panel->ShowEmoji(false);
  EXPECT_EQ(log.Errors(), 1);
  EXPECT_EQ(panel->emoji.get(), nullptr);
}

// ---- safe area -------------------------------------------------------------------------------------

TEST_F(WidgetsTest, TheSafeAreaFitLeavesTheUnsafeStripToTheFiller) {
  struct Case {
    const char* what;
    int width, height;
    float safeBottom, safeHeight;  // as the system reports it
    float strip;                   // pixels
    float unitsPerPixel;           // of the canvas at that size (matching the width of 720)
  };
  // The strip is the screen height less the safe height: 2400 - 2320 = 80 px, about 42.67 canvas
  // units at 720 / 1350. Where the safe rectangle starts plays no part: in the last case it starts
  // at 60, yet the 60 px come off the top.
  const Case cases[] = {
      {"reference screen, 80 px unsafe", 720, 1280, 0, 1200, 80, 1},
      {"a tall phone, 2320 of 2400 safe", 1350, 2400, 0, 2320, 80, 720.0f / 1350},
      {"no unsafe area", 720, 1280, 0, 1280, 0, 1},
      {"unsafe strip at the bottom counts as top", 1080, 1920, 60, 1860, 60, 720.0f / 1080},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Screen::Reset();
    engine::Screen::SetSize(c.width, c.height);
    engine::Screen::SetSafeArea({0, c.safeBottom, static_cast<float>(c.width), c.safeHeight});
    app().NewScene("Safe");
    engine::GameObject* root = ui_test::MakeCanvas();
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    // Zero scales by width alone, so the units per pixel do not depend on the height.
    scaler->matchWidthOrHeight = 0;
    engine::GameObject* filler = engine::CreateUiObject("Safe_Image", &root->transform());
    auto* fillRt = filler->GetComponent<engine::RectTransform>();
    // Pinned to the parent's top edge, with the pivot there and no height: whatever height it is
    // given grows downward from the top of the screen.
    fillRt->SetAnchors({0, 1}, {1, 1});
    fillRt->SetPivot({0.5f, 1});
    fillRt->SetSizeDelta({0, 0});
    fillRt->SetAnchoredPosition({0, 0});
    filler->AddComponent<engine::Image>();
    engine::GameObject* area = ui_test::MakeStretched("SafeArea", root);
    // Adding the component to an inactive object holds its creation back until the activation
    // below, when the rectangle and the filler are in place.
    area->SetActive(false);
    auto* fit = area->AddComponent<game::SafeArea_All>();
    area->SetActive(true);  // created now
    Step();

    EXPECT_FLOAT_EQ(fit->safeAreaHeight, c.strip);
    EXPECT_FLOAT_EQ(fit->safeArea.height, c.safeHeight);
    auto* rt = area->GetComponent<engine::RectTransform>();
    // offsetMax is measured from the upper right anchor, so a top edge pulled down by the strip
    // gives a negative value.
    EXPECT_NEAR(rt->offsetMax().y, -c.strip * c.unitsPerPixel, 1e-3f);
    EXPECT_NEAR(rt->offsetMin().y, 0, 1e-3f);
    // On screen: the rectangle ends where the strip starts and the filler covers exactly the strip.
    engine::Rect areaPx = rt->WorldRect();
    engine::Rect fillPx = fillRt->WorldRect();
    EXPECT_NEAR(areaPx.yMax(), c.height - c.strip, 0.01f);
    EXPECT_NEAR(areaPx.yMin(), 0, 0.01f);
    EXPECT_NEAR(fillPx.height, c.strip, 0.01f);
    EXPECT_NEAR(fillPx.yMax(), c.height, 0.01f);
    EXPECT_NEAR(fillPx.width, c.width, 0.01f);
  }
}

}  // namespace
