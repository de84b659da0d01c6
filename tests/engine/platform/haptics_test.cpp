/*
 * Checks the path of a haptic pulse from HapticPulse to whichever backend is installed. The
 * backend is shared by the whole process, so tests swap in a recorder or a hooked phone backend
 * and put the previous one back before they end. The last test calls two backends directly,
 * without installing them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/platform/haptics.h"

using namespace engine;

namespace {

using Record = RecordingHaptics::Record;

TEST(Haptics, PulsesReachTheBackendClampedToItsRange) {
  ScopedRecordingHaptics rec;
  struct Case {
    float intensity;
    int ms;
    Record want;
  };
  // Intensity is held to 0..1, with NaN becoming 0, and the duration to 1..kMaxPulseMs: {2, 30}
  // arrives as {1, 30}, and 0 ms as 1 ms.
  const Case cases[] = {{0.5f, 30, {0.5f, 30}}, {2, 30, {1, 30}},     {-1, 30, {0, 30}},
                        {NAN, 30, {0, 30}},     {0.2f, 0, {0.2f, 1}}, {0.2f, 99999, {0.2f, kMaxPulseMs}}};
  for (const Case& c : cases) HapticPulse(c.intensity, c.ms);
  // Fatal on a mismatch, because the loop below indexes both lists together.
  ASSERT_EQ(rec.pulses().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(rec.pulses()[i], cases[i].want) << "case " << i;
}

TEST(Haptics, TheRecorderPutsThePreviousBackendBack) {
  ScopedRecordingHaptics outer;
  {
    ScopedRecordingHaptics inner;
    HapticPulse(1, 10);
    EXPECT_EQ(inner.pulses().size(), 1u);
  }
  HapticPulse(1, 10);
  // Exactly one: the inner recorder's pulse was not passed on to the outer one.
  EXPECT_EQ(outer.pulses().size(), 1u);
  EXPECT_EQ(CurrentHaptics().Name(), "recording");
}

TEST(Haptics, ThePhoneBackendMapsStrengthToThreeLevels) {
  struct Case {
    float intensity;
    int level;
  };
  // The values sit on either side of one third and two thirds, where the level changes.
  for (Case c : {Case{0, 0}, Case{0.32f, 0}, Case{0.34f, 1}, Case{0.66f, 1}, Case{0.67f, 2}, Case{1, 2}})
    EXPECT_EQ(PhoneHaptics::LevelFor(c.intensity), c.level) << c.intensity;

  auto phone = std::make_unique<PhoneHaptics>();
  std::vector<std::pair<int, int>> performed;
  // The hook holds a reference to the local list, so this backend must be replaced before the test
  // returns.
  phone->perform = [&](int level, int ms) { performed.emplace_back(level, ms); };
  auto previous = SetHapticsBackend(std::move(phone));
  HapticPulse(0.5f, 40);
  SetHapticsBackend(std::move(previous));
  EXPECT_EQ(performed, (std::vector<std::pair<int, int>>{{1, 40}}));
}

TEST(Haptics, WithoutADeviceOrAPhoneHookAPulseIsALogLine) {
  LogCapture log;
  PhoneHaptics unconnected;
  unconnected.Pulse(0.5f, 20);
  DesktopHaptics desktop;  // no rumble device on a build machine
  if (!desktop.hasDevice()) {
    desktop.Pulse(0.5f, 20);
    EXPECT_EQ(desktop.Name(), "desktop log");
  }
  // At least one, not two: on a machine with a rumble device only the phone backend logs.
  EXPECT_GE(log.Count("haptics: pulse 0.50 for 20 ms"), 1);
}

}  // namespace
