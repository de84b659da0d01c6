#pragma once
// The touch dispatcher: turns the engine's touch and mouse state into four callbacks (press, move,
// hold still, release) with the finger's screen position in pixels, origin bottom left. Touches
// and mouse presses on the interface's own controls are not reported, so buttons do not steer.
// Polled once per frame by the game manager while the phase lets the finger play.
//
// The keyboard plays as a finger would: holding Left or Right (arrows, A/D) with no finger or mouse
// button down presses a virtual finger at the screen's middle and slides it that way at
// kKeySlideSpeed screen widths a second, so the arm swings at the same rate per pixel as with a
// real slide; letting go of both releases it.
#include <functional>

#include "engine/core/math.h"

namespace game {

// About a full swing to one side in half a second (the arm turns 180 degrees per screen width).
constexpr float kKeySlideSpeed = 0.9f;

class UserInput {
 public:
  using Callback = std::function<void(engine::Vec2)>;

  // The hold-still callback stays empty.
  UserInput(Callback controlStart, Callback controlMove, Callback controlEnd);
  UserInput(Callback controlStart, Callback controlMove, Callback controlStationary, Callback controlEnd);

  // One poll. Touch: only the first touch counts, and at most one callback runs. Mouse: the first
  // frame of a press reports the press and then, in the same poll, a hold or a move.
  void UserControl();

  bool moving = false;            // between a mouse press and its release (mouse only)
  engine::Vec3 prevPos{0, 0, 0};  // the mouse position at the previous poll (mouse only)
  float threshold = 1;            // the smallest mouse travel, in pixels, that counts as a move
  bool keySteering = false;       // the virtual finger of the keys is down
  engine::Vec2 keyPos{0, 0};      // where it is
  Callback controlStart;
  Callback controlMove;
  Callback controlStationary;
  Callback controlEnd;

 private:
  bool KeyControl();
};

// Whether a pointer is over an element of the interface: a finger by id, or the mouse (kMouse).
constexpr int kMousePointer = -1;  // the interface module's id of the mouse pointer
bool IsPointerOverUi(int pointerId);

}  // namespace game
