// Gains: the blade grows with an overshoot, the camera backs off, and the blade flashes.
#include <algorithm>

#include "game/flow/camera_manager.h"
#include "tests/game/world_fixture.h"

namespace {

using engine::Color;

// Each test loads level 1, calls GainBenefits on the player and steps the fixture's clock, then
// reads the growth from the holder's scale and the flash from BladeColor, armTwinkle and
// armTwinkleCount.
class Blade : public world_test::WorldFixture {
 protected:
  float Scale() { return player()->BladeHolder()->localScale().x; }
  // The distance covers alpha as well as red, green and blue, so a blade of the right grey with
  // the wrong alpha does not match.
  static bool Near(const Color& a, const Color& b) { return glm::length(a - b) < 1e-3f; }
  const Color white{0.7f, 0.7f, 0.7f, 0.7f};
  const Color black{0.1f, 0.1f, 0.1f, 1};
};

TEST_F(Blade, FirstGainOvershootsThenSettlesAndBacksTheCameraOff) {
  LoadLevel(1);
  ASSERT_FLOAT_EQ(Scale(), 3) << "the blade holder is authored at scale 3";
  player()->GainBenefits(1);
  float peak = 0;
  // Sampled every frame because the overshoot is brief: one gain adds 0.3 to the scale, and the
  // peak of 3.33 goes a tenth of that beyond 3.3.
  for (int i = 0; i < 12; ++i) {
    Step();
    peak = std::max(peak, Scale());
  }
  EXPECT_NEAR(peak, 3.33f, 1e-4f);
  EXPECT_NEAR(Scale(), 3.3f, 1e-4f);
  EXPECT_EQ(player()->exp, 1);
  EXPECT_EQ(player()->armTwinkleCount, 1) << "the first flash runs with no pending count, leaving one";
  EXPECT_NEAR(game::CameraManager::TryInstance()->stretch, -0.05f, 1e-6f);
}

TEST_F(Blade, GainsAddUpToTheSettledScale) {
  LoadLevel(1);
  struct Case {
    std::vector<int> amounts;
    int exp;
    // The second case carries on from the first: exp 5 + 3 = 8, and the scale is 3 + 0.3 × 8 =
    // 5.4.
    float scale;
  } cases[] = {{{2, 3}, 5, 4.5f}, {{1, 1, 1}, 8, 5.4f}};
  for (const Case& c : cases) {
    for (int a : c.amounts) {
      player()->GainBenefits(a);
      Step(2);
    }
    StepSeconds(0.3f);
    EXPECT_EQ(player()->exp, c.exp);
    EXPECT_NEAR(Scale(), c.scale, 1e-4f) << "after exp " << c.exp;
  }
}

TEST_F(Blade, FirstFlashJumpsBrightAndFadesToDarkGrey) {
  LoadLevel(1);
  player()->GainBenefits(1);
  // Read without a Step in between, so the jump must happen inside GainBenefits itself.
  const Color first = player()->BladeColor();
  EXPECT_GT(first.r, 0.65f) << "the blade jumps to bright at once";
  StepSeconds(0.3f);
  const Color mid = player()->BladeColor();
  EXPECT_LT(mid.r, first.r);
  EXPECT_GT(mid.r, black.r);
  StepSeconds(0.3f);
  EXPECT_TRUE(Near(player()->BladeColor(), black)) << "ends dark grey, not at its starting colour";
  EXPECT_FALSE(player()->armTwinkle);
}

TEST_F(Blade, GainDuringTheFadeHoldsBrightForEachPendingFlash) {
  LoadLevel(1);
  player()->GainBenefits(1);
  StepSeconds(0.2f);
  player()->GainBenefits(1);  // restarts the flash with one pending; the count becomes 2
  EXPECT_EQ(player()->armTwinkleCount, 2);
  StepSeconds(0.1f);
  EXPECT_TRUE(Near(player()->BladeColor(), white)) << "a 0.05 s blend to bright";
  EXPECT_TRUE(player()->armTwinkle);
  StepSeconds(0.4f);
  EXPECT_TRUE(Near(player()->BladeColor(), white)) << "two holds of 0.3 s for the two pending flashes";
  EXPECT_EQ(player()->armTwinkleCount, 1);
  // Now 0.8 s after the second gain: the blend and both holds end at 0.05 + 2 × 0.3 = 0.65 s.
  StepSeconds(0.3f);
  EXPECT_FALSE(player()->armTwinkle) << "the holds are used up; the fade runs";
  EXPECT_EQ(player()->armTwinkleCount, 0);
  StepSeconds(0.6f);
  EXPECT_TRUE(Near(player()->BladeColor(), black));
}

TEST_F(Blade, QuickGainsNeverLeaveMoreThanTwoPendingFlashes) {
  LoadLevel(1);
  for (int i = 0; i < 5; ++i) {
    player()->GainBenefits(1);
    // Checked before the Step, so even a count that passes 2 for less than a frame fails.
    EXPECT_LE(player()->armTwinkleCount, 2);
    Step();
  }
  EXPECT_EQ(player()->armTwinkleCount, 2);
  EXPECT_EQ(player()->exp, 5);
}

}  // namespace
