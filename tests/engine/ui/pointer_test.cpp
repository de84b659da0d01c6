/*
 * Feeds touch and mouse events into the app and checks which buttons and images they reach. Events
 * are queued on the input and take effect in the next Frame, so the tests run one after building
 * the screen and before reading a result. Tap presses at its first point and lifts at its second;
 * tests that look at the held state send the events themselves.
 */
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_input.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

class Pointer : public UiFixture {
 protected:
  // A 200 × 100 button centred at the screen point `centre`, counting its clicks.
  Button* MakeButton(const char* name, Vec2 centre, int* clicks, GameObject* parent = nullptr) {
    // The anchor at (0, 0) makes the position count from the parent's lower-left corner, which for
    // the canvas is the screen's own.
    RectTransform* rt = Element(name, parent ? parent : canvas, {0, 0}, centre, {200, 100});
    rt->gameObject().AddComponent<Image>();
    auto* b = rt->gameObject().AddComponent<Button>();
    // Captures the pointer, so the counter must outlive the last frame that can click.
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  void SetUp() override {
    UiFixture::SetUp();
    canvas = MakeCanvas();
  }
  GameObject* canvas = nullptr;
};

TEST_F(Pointer, AClickIsAPressAndAReleaseOnTheSameButton) {
  int a = 0, b = 0;
  MakeButton("A", {200, 300}, &a);
  MakeButton("B", {500, 300}, &b);
  Frame();

  Tap({200, 300}, {230, 310});  // moves a little (under the drag threshold), stays on A
  EXPECT_EQ(a, 1);
  // None of these three may count for either button, so the totals stay as they were after the
  // first tap.
  Tap({200, 300}, {500, 300});  // pressed on A, released on B
  Tap({500, 300}, {200, 300});  // and the other way round
  Tap({200, 300}, {200, 900});  // released on nothing
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);

  // The mouse follows the same rule.
  app.input().MouseDown({500, 300});
  Frame();
  app.input().MouseUp({500, 300});
  Frame();
  EXPECT_EQ(b, 1);
}

TEST_F(Pointer, ClickHandlersRunBeforeTheFramesUpdate) {
  int clicks = 0;
  MakeButton("A", {200, 300}, &clicks);
  Frame();
  // Both events are queued before a single Frame, so they must be handled in order; looking only
  // at the final state would find no finger down and miss the click.
  app.input().TouchDown(0, {200, 300});
  app.input().TouchUp(0, {200, 300});
  Frame();  // down and up in one frame still click, once
  EXPECT_EQ(clicks, 1);
}

TEST_F(Pointer, TheTopmostTargetInHierarchyOrderTakesThePress) {
  int under = 0, over = 0;
  MakeButton("Under", {360, 640}, &under);
  MakeButton("Over", {400, 640}, &over);  // a later sibling, overlapping Under's right half
  Frame();
  // Under spans x 260 to 460 and Over 300 to 500, so 420 lies on both and 290 on Under alone.
  Tap({420, 640}, {420, 640});
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
  Tap({290, 640}, {290, 640});  // only Under is there
  EXPECT_EQ(under, 1);
}

TEST_F(Pointer, ALabelOnAButtonDoesNotSwallowTheTapButAnImageDoes) {
  int clicks = 0;
  Button* b = MakeButton("B", {360, 640}, &clicks);
  RectTransform* label = Element("Label", &b->gameObject(), {0.5f, 0.5f}, {0, 0}, {200, 100});
  label->gameObject().AddComponent<Text>()->text = "OK";
  Frame();
  Tap({360, 640}, {360, 640});
  EXPECT_EQ(clicks, 1);  // the text is no raycast target, the press reaches the button under it

  // A later sibling of the button that fills the 720 × 1280 screen; alpha 0 changes what is seen,
  // not what is hit.
  RectTransform* cover = Element("Cover", canvas, {0.5f, 0.5f}, {0, 0}, {720, 1280});
  cover->gameObject().AddComponent<Image>()->color = Color(0, 0, 0, 0);  // invisible, still blocks
  Frame();
  Tap({360, 640}, {360, 640});
  EXPECT_EQ(clicks, 1);
}

TEST_F(Pointer, ButtonsThatCannotInteractNeverClick) {
  int own = 0, grouped = 0;
  Button* off = MakeButton("Off", {200, 300}, &own);
  off->SetInteractable(false);
  RectTransform* panel = Element("Panel", canvas, {0, 0}, {500, 300}, {300, 300});
  panel->gameObject().AddComponent<CanvasGroup>()->interactable = false;
  MakeButton("InPanel", {500, 300}, &grouped, &panel->gameObject());
  Frame();
  Tap({200, 300}, {200, 300});
  Tap({500, 300}, {500, 300});
  EXPECT_EQ(own, 0);
  EXPECT_EQ(grouped, 0);
}

TEST_F(Pointer, APressedButtonShowsItsPressedLookOnlyWhileHeld) {
  int clicks = 0;
  Button* b = MakeButton("B", {360, 640}, &clicks);
  b->pressedScale = 0.9f;
  auto* image = b->GetComponent<Image>();
  Frame();
  // Tap would also lift the finger, and the held look could not be read after it.
  app.input().TouchDown(0, {360, 640});
  Frame();
  EXPECT_TRUE(b->isPressed());
  EXPECT_EQ(image->stateTint, b->pressedColor);
  EXPECT_NEAR(b->transform().localScale().x, 0.9f, 1e-6);
  app.input().TouchUp(0, {360, 640});
  Frame();
  EXPECT_FALSE(b->isPressed());
  EXPECT_EQ(image->stateTint, b->normalColor);
  EXPECT_NEAR(b->transform().localScale().x, 1.0f, 1e-6);
  EXPECT_EQ(image->color, Color(1));  // the look never touches the colour others may tween
}

TEST_F(Pointer, PointerOverInterfaceAnswersForFingersAndTheMouse) {
  int clicks = 0;
  MakeButton("B", {200, 300}, &clicks);
  RectTransform* see = Element("SeeThrough", canvas, {0, 0}, {500, 300}, {200, 100});
  see->gameObject().AddComponent<Image>();
  see->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
  RectTransform* label = Element("Label", canvas, {0, 0}, {500, 800}, {200, 100});
  label->gameObject().AddComponent<Text>()->text = "score";
  Frame();

  struct Case {
    const char* what;
    Vec2 at;
    bool over;
  };
  // The button spans 100 to 300 by 250 to 350: its corner (100, 250) still counts as inside and x
  // = 99 does not.
  const Case cases[] = {
      {"on the button", {200, 300}, true},     {"on its edge", {100, 250}, true},
      {"just outside it", {99, 300}, false},   {"on an image whose group lets rays through", {500, 300}, false},
      {"on a plain label", {500, 800}, false}, {"on empty screen", {360, 1000}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app.input().TouchDown(3, c.at);
    app.input().MouseMove(c.at);
    Frame();
    EXPECT_EQ(UI::IsPointerOverUI(3), c.over);
    EXPECT_EQ(UI::IsPointerOverUI(kMousePointer), c.over);
    EXPECT_FALSE(UI::IsPointerOverUI(4));  // no such finger
    // Lifted before the next case, so that finger 3 can be pressed anew at another place.
    app.input().TouchUp(3, c.at);
    Frame();
  }
}

TEST_F(Pointer, AnInactiveOrHiddenCanvasTakesNoPointer) {
  int clicks = 0;
  MakeButton("B", {200, 300}, &clicks);
  canvas->SetActive(false);
  Frame();
  Tap({200, 300}, {200, 300});
  EXPECT_FALSE(UI::IsScreenPointOverUI({200, 300}));
  canvas->SetActive(true);
  Frame();
  Tap({200, 300}, {200, 300});
  // Only the second tap counts, so the one made while the canvas was inactive is neither acted on
  // nor kept for later.
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace ui_test
