#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/ui_input.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using Draw = UiFixture;

// The overlay's quads as (left x, alpha, clip) in submission order.
struct DrawnQuad {
  float x;
  float alpha;
  Vec4 clip;
};
std::vector<DrawnQuad> Drawn() {
  std::vector<DrawnQuad> out;
  const OverlayList& o = Overlay();
  for (const OverlayDraw& d : o.draws)
    for (uint32_t v = d.firstVertex; v < d.firstVertex + d.vertexCount; v += 4)
      out.push_back({o.vertices[v].position.x, o.vertices[v].color.a, d.clip});
  return out;
}

TEST_F(Draw, DrawOrderIsHierarchyOrderAndCanvasesStackBySortingOrder) {
  GameObject* top = MakeCanvas("Top");
  top->GetComponent<Canvas>()->sortingOrder = 5;
  GameObject* bottom = MakeCanvas("Bottom");
  // Each element's left edge names it: x = 10 × its expected place in the drawing order.
  RectTransform* parent = Element("parent", bottom, {0, 0}, {60, 100}, {100, 100});  // place 1
  parent->gameObject().AddComponent<Image>();
  RectTransform* child = Element("child", &parent->gameObject(), {0, 0}, {60, 50}, {100, 100});  // place 2
  child->gameObject().AddComponent<Image>();
  RectTransform* sibling = Element("sibling", bottom, {0, 0}, {80, 100}, {100, 100});  // place 3
  sibling->gameObject().AddComponent<Image>();
  RectTransform* onTop = Element("onTop", top, {0, 0}, {90, 100}, {100, 100});  // place 4
  onTop->gameObject().AddComponent<Image>();
  // Moving the sibling in front of the parent changes the order at once.
  Frame();
  std::vector<float> xs;
  for (const DrawnQuad& q : Drawn()) xs.push_back(q.x);
  EXPECT_EQ(xs, (std::vector<float>{10, 20, 30, 40}));

  sibling->transform().SetAsFirstSibling();
  Frame();
  xs.clear();
  for (const DrawnQuad& q : Drawn()) xs.push_back(q.x);
  EXPECT_EQ(xs, (std::vector<float>{30, 10, 20, 40}));
}

TEST_F(Draw, CanvasGroupAlphaMultipliesDownTheTree) {
  GameObject* canvas = MakeCanvas();
  RectTransform* outer = Element("outer", canvas, {0, 0}, {60, 100}, {100, 100});
  outer->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  outer->gameObject().AddComponent<Image>()->color = Color(1, 1, 1, 0.8f);
  RectTransform* inner = Element("inner", &outer->gameObject(), {0, 0}, {70, 50}, {100, 100});
  inner->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  inner->gameObject().AddComponent<Image>();
  RectTransform* free = Element("free", &inner->gameObject(), {0, 0}, {80, 50}, {100, 100});
  free->gameObject().AddComponent<CanvasGroup>()->ignoreParentGroups = true;
  free->gameObject().AddComponent<Image>();
  Frame();
  std::vector<DrawnQuad> q = Drawn();
  ASSERT_EQ(q.size(), 3u);
  EXPECT_NEAR(q[0].alpha, 0.4f, 1e-6);   // 0.8 × 0.5
  EXPECT_NEAR(q[1].alpha, 0.25f, 1e-6);  // 0.5 × 0.5
  EXPECT_NEAR(q[2].alpha, 1.0f, 1e-6);   // ignores the groups above

  outer->GetComponent<CanvasGroup>()->SetAlpha(0);
  Frame();
  ASSERT_EQ(Drawn().size(), 1u);  // fully transparent parts are left out; the free one stays
}

TEST_F(Draw, InactiveAndDisabledElementsAreNotDrawn) {
  GameObject* canvas = MakeCanvas();
  RectTransform* a = Element("a", canvas, {0, 0}, {60, 100}, {100, 100});
  a->gameObject().AddComponent<Image>();
  RectTransform* b = Element("b", canvas, {0, 0}, {70, 100}, {100, 100});
  b->gameObject().AddComponent<Image>()->SetEnabled(false);
  RectTransform* c = Element("c", &a->gameObject(), {0, 0}, {80, 100}, {100, 100});
  c->gameObject().AddComponent<Image>();
  a->gameObject().SetActive(false);
  Frame();
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(Draw, AMaskClipsItsSubtreeToItsRectangle) {
  GameObject* canvas = MakeCanvas();
  RectTransform* view = Element("view", canvas, {0, 0}, {200, 200}, {100, 100});
  view->gameObject().AddComponent<Mask>()->showMaskGraphic = false;
  view->gameObject().AddComponent<Image>();
  RectTransform* inner = Element("inner", &view->gameObject(), {0.5f, 0.5f}, {0, 0}, {400, 50});
  inner->gameObject().AddComponent<Image>();
  // A nested mask in the top-right corner of the first clips to the overlap of the two.
  RectTransform* corner = Element("corner", &view->gameObject(), {1, 1}, {0, 0}, {60, 60});
  corner->gameObject().AddComponent<Mask>();
  corner->gameObject().AddComponent<Image>();
  RectTransform* deep = Element("deep", &corner->gameObject(), {0.5f, 0.5f}, {0, 0}, {10, 10});
  deep->gameObject().AddComponent<Image>();
  Frame();
  std::vector<DrawnQuad> q = Drawn();
  ASSERT_EQ(q.size(), 3u);                         // the first mask's own image is hidden
  EXPECT_EQ(q[0].clip, Vec4(150, 150, 100, 100));  // inner
  EXPECT_EQ(q[1].clip, Vec4(150, 150, 100, 100));  // corner's own image, inside the outer mask
  EXPECT_EQ(q[2].clip, Vec4(220, 220, 30, 30));    // deep: both masks

  // Pointer events honour the clip too: the part of "inner" outside the view is not hit.
  EXPECT_TRUE(UI::IsScreenPointOverUI({160, 200}));
  EXPECT_FALSE(UI::IsScreenPointOverUI({120, 200}));
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

TEST_F(Draw, CanvasesOfEqualSortingOrderStackInHierarchyOrder) {
  GameObject* first = MakeCanvas("First");
  GameObject* second = MakeCanvas("Second");
  Element("a", first, {0, 0}, {60, 100}, {100, 100})->gameObject().AddComponent<Image>();   // x 10
  Element("b", second, {0, 0}, {70, 100}, {100, 100})->gameObject().AddComponent<Image>();  // x 20
  Frame();
  ASSERT_EQ(Drawn().size(), 2u);
  EXPECT_EQ(Drawn()[0].x, 10);
  first->transform().SetAsLastSibling();  // roots reorder like any siblings
  second->SetActive(false);
  second->SetActive(true);
  Frame();
  ASSERT_EQ(Drawn().size(), 2u);
  EXPECT_EQ(Drawn()[0].x, 20);
}

}  // namespace
}  // namespace ui_test
