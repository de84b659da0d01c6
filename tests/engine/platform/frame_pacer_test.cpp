#include <gtest/gtest.h>

#include "engine/platform/frame_pacer.h"

using namespace engine;

namespace {

TEST(FramePacer, AStaticScreenWithoutInputDropsToTheIdleRate) {
  FramePacer pacer({.activeFps = 60, .idleFps = 10, .idleAfterSeconds = 2});
  pacer.NoteInput(100);
  pacer.SetScreenStatic(true);
  EXPECT_DOUBLE_EQ(pacer.FrameInterval(101.9), 1.0 / 60);  // not long enough without input
  EXPECT_DOUBLE_EQ(pacer.FrameInterval(102.0), 1.0 / 10);
  pacer.NoteInput(105);  // a touch wakes the full rate at once
  EXPECT_DOUBLE_EQ(pacer.FrameInterval(105), 1.0 / 60);
  pacer.SetScreenStatic(false);  // something moves: never idle, however long without input
  EXPECT_DOUBLE_EQ(pacer.FrameInterval(500), 1.0 / 60);
}

TEST(FramePacer, RatesBelowOneFrameASecondAreRaised) {
  FramePacer pacer({.activeFps = 0, .idleFps = -5, .idleAfterSeconds = 0});
  EXPECT_DOUBLE_EQ(pacer.FrameInterval(0), 1.0);
  pacer.SetScreenStatic(true);
  EXPECT_DOUBLE_EQ(pacer.FrameInterval(0), 1.0);
}

}  // namespace
