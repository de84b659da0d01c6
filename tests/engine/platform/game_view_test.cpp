/*
 * Runs a table of drawable sizes and widest shapes through FitView, comparing each rectangle
 * exactly and then checking height, bounds and centring by arithmetic on the result.
 */
#include <gtest/gtest.h>

#include "engine/platform/game_view.h"

using namespace engine;

namespace {

TEST(GameView, AWideDrawableShowsThePortraitGameCentredAtFullHeight) {
  struct Case {
    const char* what;
    int width, height;
    float widest;
    ViewRect expected;
  };
  // At 1024 x 768 the view is 432 wide, and the 592 pixels left over halve to x = 296. At 453 x
  // 800 three pixels are left over: one goes left, two go right.
  const Case cases[] = {
      {"1080p fullscreen", 1920, 1080, kGameAspect, {656, 0, 608, 1080}},
      {"a 4:3 monitor", 1024, 768, kGameAspect, {296, 0, 432, 768}},
      {"the fitted window is used whole", 553, 984, kGameAspect, {0, 0, 553, 984}},
      {"a phone's taller screen is used whole", 1170, 2532, kGameAspect, {0, 0, 1170, 2532}},
      {"a window just wider than the game", 452, 800, kGameAspect, {1, 0, 450, 800}},
      {"an odd leftover goes to the right bar", 453, 800, kGameAspect, {1, 0, 450, 800}},
      {"no widest shape: always whole", 1920, 1080, 0, {0, 0, 1920, 1080}},
      {"a strip one pixel high still has a view", 1920, 1, kGameAspect, {959, 0, 1, 1}},
      {"a drawable with no size", 0, 0, kGameAspect, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const ViewRect v = FitView(c.width, c.height, c.widest);
    EXPECT_EQ(v, c.expected) << c.what << ": got " << v.x << ", " << v.y << ", " << v.width << " x " << v.height;
    // Never stretched: the view is the drawable's height, and within it.
    if (c.width > 0) {
      EXPECT_EQ(v.height, c.height) << c.what;
      EXPECT_LE(v.x + v.width, c.width) << c.what;
      // Right bar less left bar: for the 453 case, 453 - 451 - 1 = 1.
      EXPECT_LE(c.width - (v.x + v.width) - v.x, 1) << c.what << ": the bars differ by more than a pixel";
    }
  }
}

}  // namespace
