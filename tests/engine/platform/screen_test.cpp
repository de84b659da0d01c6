/*
 * Checks how the screen's size, the system safe area and the unsafe top strip combine into one
 * safe rectangle. All of this is static state, so the fixture resets it to 720 x 1280 before and
 * after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/screen.h"

using namespace engine;

namespace {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::Reset(); }
  void TearDown() override { Screen::Reset(); }
};

// The strip is kept apart from the size and taken off again after a resize: 1280 - 80 = 1200, then
// 2400 - 80 = 2320. The rectangle's y stays 0 because y runs upwards. A negative strip counts as
// none.
TEST_F(ScreenTest, TheUnsafeTopStripComesOffTheSafeAreaAndOutlivesResizes) {
  EXPECT_EQ(Screen::safeArea(), (ScreenRect{0, 0, 720, 1280}));
  ApplyPlatformSettings({.safeAreaTop = 80});
  EXPECT_EQ(Screen::safeArea(), (ScreenRect{0, 0, 720, 1200}));
  Screen::SetSize(1080, 2400);
  EXPECT_EQ(Screen::safeArea(), (ScreenRect{0, 0, 1080, 2320}));
  Screen::SetUnsafeTop(5000);  // never more than the screen
  EXPECT_EQ(Screen::safeArea().height, 0);
  Screen::SetUnsafeTop(-3);
  EXPECT_EQ(Screen::safeArea().height, 2400);
}

TEST_F(ScreenTest, ASystemSafeAreaIsClampedIntoTheScreen) {
  Screen::SetSafeArea({-10, 40, 800, 1300});
  // x from -10 to 790 is cut to 0..720, and y from 40 to 1340 to 40..1280, which leaves a height
  // of 1240.
  EXPECT_EQ(Screen::safeArea(), (ScreenRect{0, 40, 720, 1240}));
  Screen::SetSize(360, 640);  // shrinking later still keeps it inside
  EXPECT_EQ(Screen::safeArea(), (ScreenRect{0, 40, 360, 600}));
}

TEST_F(ScreenTest, BadValuesAreRefusedAndTheOldOnesKept) {
  LogCapture log;
  Screen::SetSize(0, 100);
  Screen::SetSafeArea({0, 0, -1, 10});
  Screen::SetSafeArea({0, 0, NAN, 10});
  EXPECT_EQ(Screen::width(), 720);
  EXPECT_EQ(Screen::safeArea(), (ScreenRect{0, 0, 720, 1280}));
  // One message for each of the three refused calls.
  EXPECT_EQ(log.Count("Screen::"), 3);
}

TEST_F(ScreenTest, EveryChangeMovesTheVersionAndNoChangeKeepsIt) {
  uint64_t v = Screen::version();
  // Setting the size it already has is no change, so code that compares versions has nothing to
  // redo.
  Screen::SetSize(720, 1280);
  EXPECT_EQ(Screen::version(), v);
  Screen::SetSize(800, 1280);
  EXPECT_GT(Screen::version(), v);
  v = Screen::version();
  Screen::SetUnsafeTop(10);
  EXPECT_GT(Screen::version(), v);
}

}  // namespace
