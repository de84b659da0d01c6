// The on-screen stick: its reach rule and its switch, on the play scene's own stick.
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "tests/game/flow/play_scene_fixture.h"

namespace {

// Feeds positions straight to the stick, or touches to the scene, and checks where the knob ends
// up and whether the panel shows. RingOf runs Start again after resizing the ring, because the
// radius is measured there and would otherwise stay at 100.
class RockerPanelTest : public game_test::PlaySceneFixture {
 protected:
  // A ring `width` units wide, as its start-up would measure it.
  void RingOf(float width) {
    stick().rockerBg->SetSizeDelta(engine::Vec2(width));
    stick().Start();
  }
};

TEST_F(RockerPanelTest, KnobPastTheRingStopsAtAFixed100Units) {
  StartLevel();
  EXPECT_FLOAT_EQ(stick().radius, 100.0f) << "the authored ring is 200 units wide";
  RingOf(300);
  ASSERT_FLOAT_EQ(stick().radius, 150.0f);
  const engine::Vec2 centre(300, 500);
  stick().SetRockerBgPos(centre);
  const float scale = stick().rockerBg->transform().lossyScale().x;  // screen pixels per canvas unit
  struct Case {
    float units;
    // At a radius of 150, 140 units is kept, while 150 already counts as past the ring and drops
    // to 100. The knob therefore jumps inwards at the edge, since the limit is fixed and not the
    // radius.
    float expected;
  } cases[] = {{140, 140}, {150, 100}, {160, 100}, {400, 100}};
  for (const Case& c : cases) {
    stick().SetRockerPos(centre + engine::Vec2(0, c.units * scale));
    EXPECT_NEAR(glm::length(stick().rocker->anchoredPosition()), c.expected, 0.01f) << c.units;
  }
}

TEST_F(RockerPanelTest, InactiveStickNeverShowsButReleasesStillHideIt) {
  StartLevel();
  stick().isActive = false;
  stick().SetRockerBgPos({200, 200});
  EXPECT_FALSE(stick().panel->activeSelf());
  // The panel is shown by hand, since an inactive stick would never show it and the hide would
  // have nothing to change.
  stick().panel->SetActive(true);
  stick().HideRocker();
  EXPECT_FALSE(stick().panel->activeSelf());
  EXPECT_TRUE(stick().gameObject().activeSelf()) << "the stick's own object stays on";
}

TEST_F(RockerPanelTest, AFingerThatStartsOnAControlMovesTheKnobWithoutPlacingTheRing) {
  StartLevel();
  PressStart();
  const engine::Vec2 onSettings = CentreOf(*ui().settingButton);
  TouchDown(onSettings);
  EXPECT_FALSE(stick().panel->activeSelf()) << "a press on a control is the control's";
  TouchMove(kOpenScreen);
  EXPECT_FALSE(stick().panel->activeSelf()) << "no press was reported, so no ring";
  EXPECT_EQ(engine::Vec2(stick().rocker->transform().position()) != kOpenScreen, true)
      << "the knob is limited against a ring that never moved";
  TouchUp(kOpenScreen);
}

}  // namespace
