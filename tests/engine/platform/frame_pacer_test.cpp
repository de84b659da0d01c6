#include <gtest/gtest.h>

#include "engine/platform/frame_pacer.h"

using namespace engine;

namespace {

TEST(FramePacer, RatesFollowRunRestAndUnchangedScreen) {
  FramePacer pacer({.activeFps = 60, .restFps = 30, .idleFps = 10, .idleAfterSeconds = 0.5f});
  pacer.NoteInput(100);
  EXPECT_DOUBLE_EQ(pacer.FrameInterval(100), 1.0 / 60);    // a run in progress
  pacer.SetScreenStatic(true);                             // a frozen run picture
  EXPECT_DOUBLE_EQ(pacer.FrameInterval(100.4), 1.0 / 60);  // not long enough without input
  EXPECT_DOUBLE_EQ(pacer.FrameInterval(100.5), 1.0 / 10);
  pacer.SetScreenStatic(false);
  pacer.SetAtRest(true);  // a menu that moves (a breathing button): the rest rate, however long
  EXPECT_DOUBLE_EQ(pacer.FrameInterval(500), 1.0 / 30);
  pacer.SetScreenStatic(true);  // and nothing moves any more: only looking for change
  EXPECT_DOUBLE_EQ(pacer.FrameInterval(500), 1.0 / 10);
  pacer.NoteInput(501);  // a touch wakes the rest rate at once
  EXPECT_DOUBLE_EQ(pacer.FrameInterval(501), 1.0 / 30);
  pacer.SetAtRest(false);  // the run starts
  EXPECT_DOUBLE_EQ(pacer.FrameInterval(501), 1.0 / 60);
}

TEST(FramePacer, RestNeverRaisesALowerActiveRate) {
  FramePacer pacer({.activeFps = 20, .restFps = 30, .idleFps = 10, .idleAfterSeconds = 0});
  pacer.SetAtRest(true);
  EXPECT_DOUBLE_EQ(pacer.FrameInterval(0), 1.0 / 20);
}

TEST(FramePacer, RatesBelowOneFrameASecondAreRaised) {
  FramePacer pacer({.activeFps = 0, .restFps = 0, .idleFps = -5, .idleAfterSeconds = 0});
  EXPECT_DOUBLE_EQ(pacer.FrameInterval(0), 1.0);
  pacer.SetAtRest(true);
  pacer.SetScreenStatic(true);
  EXPECT_DOUBLE_EQ(pacer.FrameInterval(0), 1.0);
}

}  // namespace
