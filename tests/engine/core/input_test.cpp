/*
 * Feeds raw touch and mouse events to an input state and checks what each frame sees of them.
 * Events arrive between frames, and the next BeginFrame turns them into phases and button edges,
 * so every query follows a BeginFrame.
 */
#include <gtest/gtest.h>

#include "engine/core/input.h"

using namespace engine;

namespace {

TEST(InputState, TouchPhasesAgeFromFrameToFrame) {
  InputState in;
  in.TouchDown(3, {10, 20});
  in.BeginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(in.GetTouch(0).fingerId, 3);
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
  in.TouchMove(3, {15, 20});
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  // The movement since the previous frame: x went from 10 to 15.
  EXPECT_EQ(in.GetTouch(0).deltaPosition, Vec2(5, 0));
  in.TouchUp(3, {16, 21});
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(in.GetTouch(0).position, Vec2(16, 21));
  // A lifted finger is reported as Ended for one frame and then dropped.
  in.BeginFrame();
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(InputState, MouseButtonDownAndUpLastOneFrame) {
  InputState in;
  in.MouseDown({5, 6});
  in.BeginFrame();
  EXPECT_TRUE(in.GetMouseButtonDown());
  EXPECT_TRUE(in.GetMouseButton());
  in.BeginFrame();
  EXPECT_FALSE(in.GetMouseButtonDown());
  EXPECT_TRUE(in.GetMouseButton());
  // The release also carries a position, which becomes the mouse position.
  in.MouseUp({7, 8});
  in.BeginFrame();
  EXPECT_TRUE(in.GetMouseButtonUp());
  EXPECT_FALSE(in.GetMouseButton());
  EXPECT_EQ(in.mousePosition(), Vec2(7, 8));
}

}  // namespace
