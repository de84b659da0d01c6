/*
 * Checks the toast, a short message that fades in, holds and fades out, by calling the static
 * ToastManager::Show and watching the element's active flag, alpha, text and colour. SetUp builds
 * a small scene and keeps its parts in fixture members, which another BuildScene points at the new
 * scene's objects. After Show the sequence advances with Step; Record samples it frame by frame
 * where the curve matters. A test that times a fade lets the earlier sequence end first, because
 * that one would hide the element.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/common/play_events.h"
#include "game/common/play_session.h"
#include "game/interface/toast.h"
#include "tests/game/game_fixture.h"
#include "tests/game/interface/ui_builders.h"

namespace {

using game::Toast;
using game::ToastManager;

// Record stamps its samples with multiples of this, so it must match the time one Step advances;
// 0.2 s of fade is then 12 frames.
constexpr float kFrame = 1.0f / 60.0f;

class ToastTest : public game_test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    BuildScene("ToastScene");
  }

  // A canvas with a few elements and an inactive toast among them, as the play screen has it.
  void BuildScene(const char* name) {
    app().NewScene(name);
    engine::GameObject* canvas = ui_test::MakeCanvas();
    ui_test::MakeElement("Before", canvas);
    engine::GameObject* element = ui_test::MakeElement("Toast", canvas, {360, 900}, {500, 100});
    group = element->AddComponent<engine::CanvasGroup>();
    group->alpha = 0;
    engine::GameObject* label = ui_test::MakeStretched("Text", element);
    text = label->AddComponent<engine::Text>();
    text->color = engine::Color(1, 0, 0, 1);
    toast = element->AddComponent<Toast>();
    toast->cg = group;
    toast->toastText = text;
    // Starts behind the toast in the child list, so drawing the toast on top needs a real move
    // from sibling index 1 to 2.
    ui_test::MakeElement("After", canvas);
    element->SetActive(false);
    Step();
  }

  bool Visible() const { return toast->gameObject().activeSelf(); }

  struct Sample {
    float t;  // seconds since the call
    bool active;
    float alpha;
  };
  // Steps `seconds` after a Show made at this moment, sampling every frame.
  std::vector<Sample> Record(float seconds) {
    std::vector<Sample> out{{0, Visible(), group->alpha}};
    // The small slack keeps rounding from dropping the last frame: 0.7 s gives 42 steps and, with
    // the sample at time 0, 43 samples.
    for (int f = 1; f * kFrame <= seconds + 1e-4f; ++f) {
      Step();
      out.push_back({f * kFrame, Visible(), group->alpha});
    }
    return out;
  }
  // Points into the vector, which must outlive the result; null when no sample matches, so callers
  // assert before using it.
  static const Sample* FirstWhere(const std::vector<Sample>& s, bool (*pred)(const Sample&)) {
    for (const Sample& x : s)
      if (pred(x)) return &x;
    return nullptr;
  }

  engine::CanvasGroup* group = nullptr;
  engine::Text* text = nullptr;
  Toast* toast = nullptr;
};

TEST_F(ToastTest, FadesInForAFifthHoldsForItsDurationAndFadesOut) {
  struct Case {
    float duration;
    float fullBy;     // fully visible at this time at the latest
    float fadeStart;  // the first frame below full alpha after the hold
    float goneAt;
  };
  // 0.2 + duration + 0.2 seconds, each part a whole number of frames.
  for (Case c : {Case{1, 0.2f, 1.2f, 1.4f}, Case{0, 0.2f, 0.2f, 0.4f}, Case{0.5f, 0.2f, 0.7f, 0.9f}}) {
    SCOPED_TRACE(c.duration);
    ToastManager::Show("This is a test toast!", c.duration);
    EXPECT_EQ(text->text, "This is a test toast!");
    // Six frames beyond the expected end leave room for a late finish and let the next case start
    // from a hidden toast at alpha 0.
    std::vector<Sample> s = Record(c.goneAt + 0.1f);

    EXPECT_TRUE(s[0].active);
    // Sampled before any Step, so Show itself applies the first of the 12 fade steps: 1/12 is
    // about 0.083.
    EXPECT_NEAR(s[0].alpha, 1.0f / 12.0f, 1e-4f) << "the first visible alpha is one frame's share";
    const Sample* full = FirstWhere(s, [](const Sample& x) { return x.alpha == 1.0f; });
    ASSERT_NE(full, nullptr);
    EXPECT_LE(full->t, c.fullBy + 1e-4f);
    EXPECT_GE(full->t, c.fullBy - 2 * kFrame);

    const Sample* fading = nullptr;
    // Only samples after the full one count, or the fade-in's partial alphas would pass for the
    // fade-out.
    for (const Sample& x : s)
      if (x.t > full->t && x.alpha < 1.0f && x.active) {
        fading = &x;
        break;
      }
    ASSERT_NE(fading, nullptr);
    EXPECT_NEAR(fading->t, c.fadeStart, 1.5f * kFrame);

    const Sample* gone = FirstWhere(s, [](const Sample& x) { return !x.active; });
    ASSERT_NE(gone, nullptr);
    EXPECT_NEAR(gone->t, c.goneAt, 1.5f * kFrame);
    EXPECT_EQ(group->alpha, 0.0f) << "the fade-out's last step writes exactly 0";
    for (const Sample& x : s) EXPECT_GE(x.alpha, 0.0f);
  }
}

TEST_F(ToastTest, ASecondToastChangesTheTextAtOnceAndEndsWithTheFirst) {
  ToastManager::Show("first", 1);
  StepSeconds(0.5f);
  ToastManager::Show("second", 1);
  EXPECT_EQ(text->text, "second");
  // The first sequence hides the element 1.4 s after its start, which ends the second one too.
  StepSeconds(0.9f - 2 * kFrame);
  // This is about 1.367 s after the first Show; the four frames below pass its end at 1.4 s.
  EXPECT_TRUE(Visible());
  StepSeconds(4 * kFrame);
  EXPECT_FALSE(Visible());
  // Runs to about 2.43 s, beyond the 1.9 s at which the second sequence would have ended by
  // itself.
  StepSeconds(1.0f);
  EXPECT_FALSE(Visible()) << "the second sequence does not come back";
  EXPECT_EQ(text->text, "second");
}

TEST_F(ToastTest, TheToastIsDrawnAboveItsSiblingsAndItsTextColourComesBack) {
  ToastManager::Show("on top", 0.2f);
  engine::Transform& parent = *toast->transform().parent();
  EXPECT_EQ(toast->transform().GetSiblingIndex(), parent.childCount() - 1);
  text->color = engine::Color(0, 0, 1, 1);  // someone recolours it while it shows
  StepSeconds(1.0f);
  EXPECT_FALSE(Visible());
  EXPECT_EQ(text->color, engine::Color(1, 0, 0, 1));
}

TEST_F(ToastTest, WithoutAFadeTheAlphaStaysWhereTheLastToastLeftIt) {
  ToastManager::Show("once", 0);
  StepSeconds(0.6f);
  ASSERT_EQ(group->alpha, 0.0f);
  toast->fadeDuration = 0;
  ToastManager::Show("invisible", 0.5f);
  std::vector<Sample> s = Record(0.7f);
  for (const Sample& x : s) EXPECT_EQ(x.alpha, 0.0f);
  // Sample 20 is at 0.33 s, inside the 0.5 s hold; the last one, at 0.7 s, is past it.
  EXPECT_TRUE(s[20].active) << "shown for its hold time, just never visible";
  EXPECT_FALSE(s.back().active);
}

TEST_F(ToastTest, TheNextShowAfterAReloadFindsTheNewScenesToast) {
  ToastManager::Show("old scene", 5);
  // BuildScene overwrites the raw pointer, so this reference stays behind to show the old toast
  // destroyed; with a 5 s hold its sequence is still running when the scene changes.
  engine::Ref<Toast> old = toast;
  EXPECT_EQ(ToastManager::curToast(), toast);
  BuildScene("ToastScene2");
  ASSERT_FALSE(old) << "the old scene's toast is gone";
  ToastManager::Show("new scene", 1);
  EXPECT_EQ(ToastManager::curToast(), toast);
  EXPECT_TRUE(Visible());
  EXPECT_EQ(text->text, "new scene");
}

TEST_F(ToastTest, ARaisedToastRequestReachesTheToast) {
  EXPECT_TRUE(game::Events<game::ToastRequested>().Raise({.text = "through the link", .duration = 1}))
      << "the game's install listens for toasts";
  EXPECT_TRUE(Visible());
  EXPECT_EQ(text->text, "through the link");
}

TEST_F(ToastTest, ASceneWithoutAToastSaysWhatIsMissing) {
  app().NewScene("Bare");
  ui_test::MakeCanvas();
  Step();
  engine::LogCapture log;
  ToastManager::Show("nowhere", 1);
  EXPECT_TRUE(log.Contains("\"Toast\""));
  EXPECT_EQ(log.Errors(), 1);
  Step(3);
}

}  // namespace
