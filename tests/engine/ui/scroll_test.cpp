#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

// A 400 × 200 view centred on the screen with a 1200 × 200 content strip that starts at its left
// edge, scrolling sideways.
class Scroll : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    GameObject* canvas = MakeCanvas();
    view = Element("View", canvas, {0.5f, 0.5f}, {0, 0}, {400, 200});
    view->gameObject().AddComponent<Image>();
    view->gameObject().AddComponent<Mask>();
    content = CreateUiObject("Content", &view->transform())->GetComponent<RectTransform>();
    content->SetAnchors({0, 0}, {0, 1});
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({1200, 0});
    content->SetAnchoredPosition({0, 0});
    scroll = view->gameObject().AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->vertical = false;
    Frame();
  }
  // Drags one finger from `from` by `by` in `steps` frames, then lifts it.
  void Drag(Vec2 from, Vec2 by, int steps = 10, bool lift = true) {
    app.input().TouchDown(0, from);
    Frame();
    for (int i = 1; i <= steps; ++i) {
      app.input().TouchMove(0, from + by * (static_cast<float>(i) / static_cast<float>(steps)));
      Frame();
    }
    if (lift) {
      app.input().TouchUp(0, from + by);
      Frame();
    }
  }
  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
};

TEST_F(Scroll, ADragMovesTheContentWithTheFingerAlongEnabledAxesOnly) {
  scroll->inertia = false;
  Drag({460, 640}, {-300, 80});
  EXPECT_NEAR(content->anchoredPosition().x, -300, 1e-3);  // exactly under the finger
  EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-6);     // vertical scrolling is off
  EXPECT_NEAR(scroll->normalizedPosition().x, 300.0f / 800.0f, 1e-4);
}

TEST_F(Scroll, ReleasedWithSpeedTheContentCoastsAndSlowsDown) {
  Drag({460, 640}, {-200, 0}, 5);
  const float atRelease = content->anchoredPosition().x;
  EXPECT_LT(scroll->velocity().x, 0);
  Frame();
  const float v1 = std::fabs(scroll->velocity().x);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_LT(content->anchoredPosition().x, atRelease);  // kept going the same way
  EXPECT_LT(std::fabs(scroll->velocity().x), v1);       // and slowed down
}

TEST_F(Scroll, ElasticEdgesResistThePullAndSpringBack) {
  scroll->inertia = false;
  Drag({460, 640}, {150, 0}, 10, false);  // pulling right past the left edge
  const float pulled = content->anchoredPosition().x;
  EXPECT_GT(pulled, 0);
  EXPECT_LT(pulled, 150);  // resisted
  app.input().TouchUp(0, {610, 640});
  for (int i = 0; i < 60; ++i) Frame();  // one second is plenty for an elasticity of 0.1 s
  EXPECT_NEAR(content->anchoredPosition().x, 0, 0.5);
}

TEST_F(Scroll, ClampedContentStopsAtItsEdges) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  Drag({560, 640}, {-1000, 0});
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_NEAR(content->anchoredPosition().x, -800, 1e-3);  // the right edges meet
  EXPECT_NEAR(scroll->normalizedPosition().x, 1, 1e-4);
}

TEST_F(Scroll, DraggingByAButtonInsideScrollsAndCancelsItsClick) {
  int clicks = 0;
  RectTransform* cell = Element("Cell", &content->gameObject(), {0, 0.5f}, {100, 0}, {150, 150});
  cell->gameObject().AddComponent<Image>();
  cell->gameObject().AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  scroll->inertia = false;
  Frame();
  const Vec2 onCell(160 + 100, 640);  // the view starts at x = 160
  Drag(onCell, {-60, 0});
  EXPECT_EQ(clicks, 0);
  EXPECT_NEAR(content->anchoredPosition().x, -60, 1e-3);
  Tap(onCell + Vec2(-60, 0), onCell + Vec2(-60, 0));  // a plain tap on it still clicks
  EXPECT_EQ(clicks, 1);
}

TEST_F(Scroll, SettingTheNormalizedPositionPlacesTheContent) {
  Vec2 seen(-1);
  scroll->onValueChanged = [&](Vec2 p) { seen = p; };
  scroll->SetHorizontalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->anchoredPosition().x, -400, 1e-3);
  EXPECT_NEAR(seen.x, 0.5f, 1e-4);
}

}  // namespace
}  // namespace ui_test
