// Steering: relative to the press, one screen width of slide = darwSpeed degrees, clamped.
#include "tests/game/world_fixture.h"

namespace {

using engine::Vec2;

class Steering : public world_test::WorldFixture {
 protected:
  // Reads the yaw as a signed difference from zero, so a turn to the left comes out negative and
  // compares directly with armAngle.
  float ArmYaw() { return engine::DeltaAngle(0, player()->arm->transform().localEulerAngles().y); }
};

TEST_F(Steering, SlidesTurnTheArmByScreenWidthsClampedAtTheLimit) {
  StartLevel(1);
  ASSERT_FLOAT_EQ(player()->darwSpeed, 180) << "the scene stores darwSpeed 180";
  const float w = Width();
  Vec2 at = FreeSpot(0.3f);
  TouchDown(at);
  struct Move {
    const char* what;
    Vec2 by;
    // The total angle after the move, not the turn it adds. At 180 degrees a width, half a width
    // from 45 would give 135 but stops at 90; the excess is dropped, so a quarter back gives 45 at
    // once.
    float yaw;
  } moves[] = {
      {"a quarter width right", {0.25f * w, 0}, 45},
      {"only upwards", {0, 300}, 45},
      {"held still", {0, 0}, 45},
      {"half a width more: clamped", {0.5f * w, 0}, 90},
      {"back a quarter acts at once", {-0.25f * w, 0}, 45},
      {"a tenth left", {-0.1f * w, 0}, 27},
  };
  for (const Move& m : moves) {
    at += m.by;
    TouchMove(at);
    EXPECT_NEAR(player()->armAngle, m.yaw, 0.01f) << m.what;
    EXPECT_NEAR(ArmYaw(), m.yaw, 0.01f) << m.what;
  }
}

TEST_F(Steering, LiftingAndPressingElsewhereKeepsTheAngle) {
  StartLevel(1);
  const float w = Width();
  Vec2 at = FreeSpot(0.6f);
  TouchDown(at);
  TouchMove(at - Vec2(0.2f * w, 0));
  ASSERT_NEAR(player()->armAngle, -36, 0.01f);
  TouchUp(at - Vec2(0.2f * w, 0));
  Step(5);
  EXPECT_NEAR(player()->armAngle, -36, 0.01f) << "the arm keeps its angle when the finger is lifted";
  // A quarter width left of where the finger lifted: if that gap counted as a slide, the arm would
  // swing to -81.
  Vec2 elsewhere = FreeSpot(0.15f);
  TouchDown(elsewhere);
  Step(3);
  EXPECT_NEAR(player()->armAngle, -36, 0.01f) << "a press only sets the reference point";
  TouchMove(elsewhere + Vec2(0.05f * w, 0));
  EXPECT_NEAR(player()->armAngle, -27, 0.01f) << "steering accumulates across touches";
}

TEST_F(Steering, TouchesBeforeTheStartDoNotTurnTheArm) {
  LoadLevel(1);
  Vec2 at = FreeSpot(0.3f);
  TouchDown(at);
  // In a running level this slide would turn the arm 54 degrees; LoadLevel stops short of tapping
  // start.
  TouchMove(at + Vec2(0.3f * Width(), 0));
  EXPECT_EQ(player()->armAngle, 0);
  EXPECT_EQ(gm()->gp, game::GamePhase::Prepare);
}

}  // namespace
