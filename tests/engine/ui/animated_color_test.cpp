// Animator colour curves on interface graphics: an alpha curve fades an Image (and what is drawn),
// a red curve tints a Text, and the channels no curve names keep their authored values.
#include "engine/anim/anim.h"
#include "engine/anim/animator.h"
#include "engine/render/overlay.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

class AnimatedGraphics : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    InstallAnim(app);
  }
};

TEST_F(AnimatedGraphics, AnAlphaCurveFadesAnImageAndARedCurveTintsItsLabel) {
  GameObject* canvas = MakeCanvas();
  RectTransform* badge = Element("Badge", canvas, {0.5f, 0.5f}, {0, 0}, {200, 100});
  GameObject& obj = badge->gameObject();
  obj.SetActive(false);  // the clip is in place before the animator's entry state starts
  auto* image = obj.AddComponent<Image>();
  image->color = Color(0.9f, 0.5f, 0.1f, 1);
  RectTransform* label = Element("Label", &obj, {0.5f, 0.5f}, {0, 0}, {200, 100});
  auto* text = label->gameObject().AddComponent<Text>();
  text->color = Color(0, 0.25f, 1, 0.75f);

  auto* animator = obj.AddComponent<Animator>();
  AnimatorState fade;
  fade.name = "Fade";
  fade.clip.length = 0.5f;
  fade.clip.curves.push_back({"", AnimatedProperty::ColorA, AnimationCurve::Linear(0, 1, 0.5f, 0)});
  fade.clip.curves.push_back({"Label", AnimatedProperty::ColorR, AnimationCurve::Linear(0, 0, 0.5f, 1)});
  animator->states.push_back(fade);
  obj.SetActive(true);

  for (int frame = 0; frame < 15; ++frame) Frame();
  const float t = animator->stateTime();
  ASSERT_GT(t, 0.1f);
  ASSERT_LT(t, 0.4f);
  EXPECT_NEAR(image->color.a, 1 - t / 0.5f, 1e-4f);
  EXPECT_EQ(image->color.r, 0.9f) << "an alpha curve leaves the colour as authored";
  EXPECT_EQ(image->color.b, 0.1f);
  EXPECT_NEAR(text->color.r, t / 0.5f, 1e-4f);
  EXPECT_EQ(text->color.a, 0.75f) << "the label's own alpha is not the image's";
  EXPECT_EQ(text->color.b, 1.0f);

  // The same frame's drawing shows the faded image: its quad is the first one on the overlay.
  const OverlayList& drawn = Overlay();
  ASSERT_FALSE(drawn.draws.empty());
  EXPECT_NEAR(drawn.vertices[drawn.draws[0].firstVertex].color.a, image->color.a, 1e-3f);

  for (int frame = 0; frame < 30; ++frame) Frame();
  EXPECT_EQ(image->color.a, 0.0f) << "the clip holds its last key";
  EXPECT_EQ(text->color.r, 1.0f);
}

}  // namespace
}  // namespace ui_test
