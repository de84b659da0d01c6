// The touch dispatcher on the engine's input: which callback each poll reports.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/platform/screen.h"
#include "game/flow/user_input.h"
#include "tests/game/game_fixture.h"

namespace {

using engine::Vec2;

// Each test drives one dispatcher frame by frame: Poll empties calls, injects input, runs a frame
// and polls once, so calls holds just what that single poll reported, in order. Comparing the
// whole list also catches callbacks that should have stayed silent.
class UserInputTest : public game_test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    app().NewScene("Empty");
  }
  // A dispatcher whose callbacks write "start@x,y", "move@…", "hold@…", "end@…".
  game::UserInput Recording(bool withHold = true) {
    // The callbacks keep this and the bare text pointer, so a dispatcher must not outlive the
    // fixture and the names must be string literals. Coordinates are cut to whole pixels: 50.5 is
    // written as 50.
    auto rec = [this](const char* what) {
      return [this, what](Vec2 p) {
        calls.push_back(std::string(what) + "@" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
      };
    };
    if (withHold) return game::UserInput(rec("start"), rec("move"), rec("hold"), rec("end"));
    return game::UserInput(rec("start"), rec("move"), rec("end"));
  }
  // Applies `inject` at the start of a frame, runs it, then polls once.
  std::vector<std::string> Poll(game::UserInput& in, const std::function<void(engine::InputState&)>& inject) {
    // The order matters: injected input applies at the start of the next frame, so polling before
    // Step would report the frame before.
    calls.clear();
    inject(input());
    Step();
    in.UserControl();
    return calls;
  }
  using Calls = std::vector<std::string>;
  Calls calls;
};

TEST_F(UserInputTest, EachTouchPhaseReportsItsCallback) {
  game::UserInput in = Recording();
  EXPECT_EQ(Poll(in, [](auto& i) { i.TouchDown(0, {100, 200}); }), Calls{"start@100,200"});
  EXPECT_EQ(Poll(in, [](auto&) {}), Calls{"hold@100,200"});
  EXPECT_EQ(Poll(in, [](auto& i) { i.TouchMove(0, {130, 200}); }), Calls{"move@130,200"});
  EXPECT_EQ(Poll(in, [](auto& i) { i.TouchUp(0, {140, 210}); }), Calls{"end@140,210"});
  EXPECT_EQ(Poll(in, [](auto&) {}), Calls{}) << "no touch and no mouse button: nothing";
  EXPECT_EQ(Poll(in, [](auto& i) { i.TouchDown(0, {10, 10}); }), Calls{"start@10,10"});
  EXPECT_EQ(Poll(in, [](auto& i) { i.TouchCancel(0); }), Calls{}) << "a cancelled touch reports nothing";
}

TEST_F(UserInputTest, OnlyTheFirstFingerCounts) {
  game::UserInput in = Recording();
  Poll(in, [](auto& i) { i.TouchDown(0, {100, 100}); });
  // Finger 1 goes down, moves and lifts, yet each poll still sees finger 0 resting where it was,
  // hence three holds.
  EXPECT_EQ(Poll(in, [](auto& i) { i.TouchDown(1, {600, 900}); }), Calls{"hold@100,100"});
  EXPECT_EQ(Poll(in, [](auto& i) { i.TouchMove(1, {500, 900}); }), Calls{"hold@100,100"});
  EXPECT_EQ(Poll(in, [](auto& i) { i.TouchUp(1, {500, 900}); }), Calls{"hold@100,100"});
}

TEST_F(UserInputTest, WithoutAHoldCallbackARestingFingerReportsNothing) {
  game::UserInput in = Recording(false);
  Poll(in, [](auto& i) { i.TouchDown(0, {100, 100}); });
  EXPECT_EQ(Poll(in, [](auto&) {}), Calls{});
}

TEST_F(UserInputTest, MousePressReportsPressThenHoldOrMoveInTheSamePoll) {
  game::UserInput in = Recording();
  // Sets the last seen mouse position first, so the press on the same spot has no distance to
  // cover and counts as a hold, not a move.
  Poll(in, [](auto& i) { i.MouseMove({50, 60}); });
  EXPECT_EQ(Poll(in, [](auto& i) { i.MouseDown({50, 60}); }), (Calls{"start@50,60", "hold@50,60"}));
  EXPECT_EQ(Poll(in, [](auto& i) { i.MouseMove({50.5f, 60}); }), Calls{"hold@50,60"}) << "under 1 pixel is a hold";
  EXPECT_EQ(Poll(in, [](auto& i) { i.MouseMove({52, 60}); }), Calls{"move@52,60"});
  EXPECT_EQ(Poll(in, [](auto& i) { i.MouseUp({52, 60}); }), Calls{"end@52,60"});
  // The release must also clear the drag state, or the next press would start in the middle of a
  // move.
  EXPECT_FALSE(in.moving);
  // A press far from the last seen position moves at once.
  EXPECT_EQ(Poll(in, [](auto& i) { i.MouseDown({300, 60}); }), (Calls{"start@300,60", "move@300,60"}));
}

TEST_F(UserInputTest, HeldArrowKeysSlideAVirtualFingerFromTheMiddleOfTheScreen) {
  game::UserInput in = Recording();
  const float w = static_cast<float>(engine::Screen::width());
  const int midX = static_cast<int>(w * 0.5f), midY = static_cast<int>(engine::Screen::height() * 0.5f);
  const auto at = [&](const char* what, float x) {
    return std::string(what) + "@" + std::to_string(int(x)) + "," + std::to_string(midY);
  };
  Step();  // a frame's time, for the slide per frame below
  // The speed is in screen widths per second, so times the width and the frame time it gives
  // pixels per frame. It must exceed 1 for each slide to show once positions are cut to whole
  // pixels.
  const float perFrame = game::kKeySlideSpeed * w * engine::Time::DeltaTime();
  ASSERT_GT(perFrame, 1.0f);
  // The frame of the press reports the start alone; sliding begins with the next poll.
  EXPECT_EQ(Poll(in, [](auto& i) { i.KeyDown(engine::Key::Right); }), Calls{at("start", midX)});
  EXPECT_EQ(Poll(in, [](auto&) {}), Calls{at("move", midX + perFrame)});
  EXPECT_EQ(Poll(in, [](auto&) {}), Calls{at("move", midX + 2 * perFrame)});
  EXPECT_EQ(Poll(in, [](auto& i) { i.KeyDown(engine::Key::Left); }), Calls{at("hold", midX + 2 * perFrame)})
      << "both held: the finger stays";
  // With Right released only Left is held, so the finger goes back one frame's slide, from two to
  // one right of the middle. The end below is reported there, without another slide.
  EXPECT_EQ(Poll(in, [](auto& i) { i.KeyUp(engine::Key::Right); }), Calls{at("move", midX + perFrame)});
  EXPECT_EQ(Poll(in, [](auto& i) { i.KeyUp(engine::Key::Left); }), Calls{at("end", midX + perFrame)});
  EXPECT_EQ(Poll(in, [](auto&) {}), Calls{}) << "no key, finger or button: nothing";
}

TEST_F(UserInputTest, AFingerTakesOverFromTheKeys) {
  game::UserInput in = Recording();
  Poll(in, [](auto& i) { i.KeyDown(engine::Key::Left); });
  const Calls took = Poll(in, [](auto& i) { i.TouchDown(0, {100, 200}); });
  ASSERT_EQ(took.size(), 2u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test;
  // where the keys' finger ended is left open.
  EXPECT_EQ(took[0].rfind("end@", 0), 0u) << "the keys' finger is released first";
  EXPECT_EQ(took[1], "start@100,200");
  EXPECT_EQ(Poll(in, [](auto& i) { i.TouchUp(0, {100, 200}); }), Calls{"end@100,200"});
  EXPECT_EQ(Poll(in, [](auto&) {}), Calls{"start@" + std::to_string(engine::Screen::width() / 2) + "," +
                                          std::to_string(engine::Screen::height() / 2)})
      << "the key still held steers again once the finger is gone";
}

}  // namespace
