/*
 * Checks where anchors, pivot, position and size put an element on the screen. The tests set these
 * values, read back WorldRect or the values derived from them, and compare with figures worked out
 * by hand. Apart from one check after a Frame, the reads follow the setters directly, so results
 * must be current at once and not only after an update.
 */
#include "ui_fixture.h"

namespace ui_test {
namespace {

using Layout = UiFixture;

// Size is the parent's size times the anchor span plus sizeDelta, and the pivot sits at
// anchoredPosition from the matching point between the anchors. For the bottom stretch the width
// is 400 - 20 = 380, the pivot lies at x = 100 + 200 = 300, and the left edge at 300 - 190 = 110.
struct LayoutCase {
  const char* what;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expected;  // screen pixels inside a 400 × 200 parent whose lower-left corner is at (100, 300)
};

TEST_F(Layout, AnchorsPivotPositionAndSizeGiveTheScreenRectangle) {
  const LayoutCase cases[] = {
      {"centred point anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 20}, {275, 390, 50, 20}},
      {"lower-left corner, pivot at its corner", {0, 0}, {0, 0}, {0, 0}, {10, 5}, {50, 20}, {110, 305, 50, 20}},
      {"top-right anchor, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 20}, {440, 470, 50, 20}},
      {"pivot off-centre moves the rectangle, not the point",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 1},
       {0, 0},
       {50, 20},
       {300, 380, 50, 20}},
      {"full stretch with no size delta fills the parent",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {0, 0},
       {100, 300, 400, 200}},
      {"full stretch inset by 20 on every side",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-40, -40},
       {120, 320, 360, 160}},
      {"horizontal stretch along the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-20, 30}, {110, 310, 380, 30}},
      {"vertical stretch on the right half", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {5, 0}, {0, 0}, {305, 300, 200, 200}},
  };
  GameObject* canvas = MakeCanvas();
  RectTransform* parent = Element("parent", canvas, {0, 0}, {300, 400}, {400, 200});
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* o = CreateUiObject(c.what, &parent->transform());
    auto* rt = o->GetComponent<RectTransform>();
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchoredPosition);
    ExpectRectNear(rt->WorldRect(), c.expected);
  }
}

TEST_F(Layout, OffsetsAndAnchoredPositionDescribeTheSameRectangle) {
  GameObject* canvas = MakeCanvas();
  RectTransform* parent = Element("parent", canvas, {0, 0}, {300, 400}, {400, 200});
  auto* rt = CreateUiObject("child", &parent->transform())->GetComponent<RectTransform>();
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetPivot({0.25f, 0.5f});

  // Corners first: 10 in from the left and bottom, 30 in from the right, 20 down from the top.
  rt->SetOffsetMin({10, 10});
  rt->SetOffsetMax({-30, -20});
  ExpectRectNear(rt->WorldRect(), {110, 310, 360, 170});
  EXPECT_NEAR(rt->sizeDelta().x, -40, 1e-4);
  EXPECT_NEAR(rt->sizeDelta().y, -30, 1e-4);
  // The position blends the two offsets by the pivot: 7.5 - 7.5 = 0 across with 0.25, and (10 -
  // 20) / 2 = -5 up with 0.5.
  EXPECT_NEAR(rt->anchoredPosition().x, 10 * 0.75f + -30 * 0.25f, 1e-4);
  EXPECT_NEAR(rt->anchoredPosition().y, -5, 1e-4);

  // And back: position and size given, offsets read.
  rt->SetSizeDelta({-100, -50});
  rt->SetAnchoredPosition({0, 0});
  // Offsets follow from position and size: min is 0 + 100 * 0.25 = 25 and max is 0 - 100 * 0.75 =
  // -75.
  EXPECT_NEAR(rt->offsetMin().x, 25, 1e-4);
  EXPECT_NEAR(rt->offsetMax().x, -75, 1e-4);
  EXPECT_NEAR(rt->offsetMin().y, 25, 1e-4);
  EXPECT_NEAR(rt->offsetMax().y, -25, 1e-4);
}

// The parent grows about its centre (300, 400) to x 0 to 600 and y 350 to 450. The child stays 10
// inside each edge, which gives 580 × 80 at (10, 360).
TEST_F(Layout, StretchedChildFollowsItsParentsNewSize) {
  GameObject* canvas = MakeCanvas();
  RectTransform* parent = Element("parent", canvas, {0, 0}, {300, 400}, {400, 200});
  auto* rt = CreateUiObject("child", &parent->transform())->GetComponent<RectTransform>();
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({-20, -20});
  parent->SetSizeDelta({600, 100});
  ExpectRectNear(rt->WorldRect(), {10, 360, 580, 80});
}

// A match of 0 scales by width and 1 by height, against 720 × 1280. Between them the factors blend
// as powers: 1440 × 1280 at 0.5 gives 2^0.5 * 1^0.5 = 1.414, not the mean 1.5.
struct ScalerCase {
  int width, height;
  float match;
  float scale;
};

TEST_F(Layout, CanvasScalerMapsTheReferenceResolutionOntoTheScreen) {
  const ScalerCase cases[] = {
      {720, 1280, 0, 1},  {1080, 1920, 0, 1.5f}, {360, 640, 1, 0.5f},
      {1440, 1280, 0, 2}, {1440, 1280, 1, 1},    {1440, 1280, 0.5f, std::sqrt(2.0f)},
  };
  GameObject* canvas = MakeCanvas();
  // 100 × 100 in the top-right corner, 20 units in from both edges.
  RectTransform* corner = Element("corner", canvas, {1, 1}, {-70, -70}, {100, 100});
  for (const ScalerCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
    Screen::SetSize(c.width, c.height);
    canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), c.scale, 1e-4);
    const float s = c.scale;
    // The element reaches 20 + 100 = 120 units in from the corner. At 1080 × 1920 that is 180
    // pixels, so it starts at (900, 1740) and is 150 wide.
    ExpectRectNear(corner->WorldRect(), {c.width - 120 * s, c.height - 120 * s, 100 * s, 100 * s}, 1e-2f);
    // The canvas itself covers the screen exactly.
    ExpectRectNear(canvas->GetComponent<RectTransform>()->WorldRect(),
                   {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}, 1e-2f);
  }
}

TEST_F(Layout, AMoveOfTheTransformIsTakenOverAsTheAnchoredPosition) {
  GameObject* canvas = MakeCanvas();
  RectTransform* rt = Element("moved", canvas, {0.5f, 0.5f}, {0, 0}, {100, 100});
  // A tween or a copy placed at a point writes the Transform, not the RectTransform.
  rt->transform().SetLocalPosition(Vec3(50, -20, 0));
  EXPECT_NEAR(rt->anchoredPosition().x, 50, 1e-4);
  EXPECT_NEAR(rt->anchoredPosition().y, -20, 1e-4);
  Frame();
  ExpectRectNear(rt->WorldRect(), {360, 570, 100, 100});
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

// The item's centre sits 10 in from its parent's top-right corner. Under small that is (140, 140);
// under wide, whose corner is (660, 940), the same -10 gives (650, 930), so the rectangle starts
// at (640, 920).
TEST_F(Layout, ACopyUnderAnotherParentKeepsTheAnchoredPositionNotTheOldPlacement) {
  GameObject* canvas = MakeCanvas();
  RectTransform* small = Element("small", canvas, {0, 0}, {100, 100}, {100, 100});
  RectTransform* wide = Element("wide", canvas, {0.5f, 0.5f}, {0, 0}, {600, 600});
  RectTransform* item = Element("item", &small->gameObject(), {1, 1}, {-10, -10}, {20, 20});
  GameObject* copy = Instantiate(item->gameObject(), &wide->transform());
  auto* rt = copy->GetComponent<RectTransform>();
  EXPECT_NEAR(rt->anchoredPosition().x, -10, 1e-4);
  EXPECT_NEAR(rt->anchoredPosition().y, -10, 1e-4);
  ExpectRectNear(rt->WorldRect(), {640, 920, 20, 20});  // the wide parent's top-right corner
}

}  // namespace
}  // namespace ui_test
