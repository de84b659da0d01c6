// The haptic bridge: strength by intensity, the "Haptics" switch and the one-time look-up.
#include <gtest/gtest.h>

#include "game/interface/haptics.h"
#include "tests/game/game_fixture.h"

namespace {

using game::Haptics;

// Sends haptic pulses through the bridge and reads them back from the recording backend, along
// with the effect constant the bridge last chose. The stored switch is consulted for each pulse,
// and the phone side is looked up once per run, at the first pulse the switch lets through.
class HapticsTest : public game_test::GameFixture {};

TEST_F(HapticsTest, IntensityPicksTheEffectByItsMagnitude) {
  // The sign is ignored, so -0.5 gives the same effect as 0.5. The pairs 0.32 and 0.33, then 0.65
  // and 0.66, sit on either side of the two steps.
  struct Case {
    float intensity;
    int constant;    // the phone effect: LONG_PRESS 0, VIRTUAL_KEY 1, KEYBOARD_TAP 3
    float strength;  // the stand-in's pulse
  } cases[] = {{0.0f, 0, 0.2f},  {0.32f, 0, 0.2f}, {0.33f, 1, 0.5f}, {-0.5f, 1, 0.5f}, {0.5f, 1, 0.5f},
               {0.65f, 1, 0.5f}, {0.66f, 3, 1.0f}, {5.0f, 3, 1.0f},  {-1e30f, 3, 1.0f}};
  for (const Case& c : cases) {
    // Pulses pile up over the whole test, so each case is measured from its own starting count.
    const size_t before = pulses().size();
    Haptics::Feedback(c.intensity);
    EXPECT_EQ(Haptics::lastPerformed(), c.constant) << c.intensity;
    ASSERT_EQ(pulses().size(), before + 1) << c.intensity;
    EXPECT_FLOAT_EQ(pulses().back().intensity, c.strength) << c.intensity;
  }
}

TEST_F(HapticsTest, TheSwitchIsReadAtEveryPulse) {
  prefs().SetInt("Haptics", 0);
  Haptics::Feedback(0.5f);
  EXPECT_TRUE(pulses().empty());
  prefs().SetInt("Haptics", 1);
  Haptics::Feedback(0.5f);
  EXPECT_EQ(pulses().size(), 1u);
  prefs().SetInt("Haptics", 2);  // any value but 0 is on
  Haptics::Feedback(0.5f);
  EXPECT_EQ(pulses().size(), 2u);
}

TEST_F(HapticsTest, ThePhoneSideIsLookedUpOnceAtTheFirstPulse) {
  engine::LogCapture log;
  prefs().SetInt("Haptics", 0);
  Haptics::Feedback(1.0f);
  EXPECT_FALSE(Haptics::androidInited()) << "a pulse the switch refuses looks nothing up";
  prefs().SetInt("Haptics", 1);
  Haptics::Feedback(1.0f);
  Haptics::Feedback(0.1f);
  EXPECT_EQ(log.Count("Haptics::InitVibratorAndroid!"), 1);
  EXPECT_EQ(Haptics::HapticFeedbackLight(), 0);
  EXPECT_EQ(Haptics::HapticFeedbackMedium(), 1);
  EXPECT_EQ(Haptics::HapticFeedbackHeavy(), 3);

  Relaunch();  // a new run looks it up again
  // Emptying the log makes the count below cover the new run alone; otherwise the first run's
  // look-up would raise it to 2.
  log.Clear();
  Haptics::Feedback(0.5f);
  EXPECT_EQ(log.Count("Haptics::InitVibratorAndroid!"), 1);
}

}  // namespace
