#pragma once
// The touch dispatcher: turns the engine's touch and mouse state into four callbacks (press, move,
// hold still, release) with the finger's screen position in pixels, origin bottom left. Touches
// and mouse presses on the interface's own controls are not reported, so buttons do not steer.
// Polled once per frame by the game manager while the phase lets the finger play.
#include <functional>

#include "engine/core/math.h"

namespace game {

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
  Callback controlStart;
  Callback controlMove;
  Callback controlStationary;
  Callback controlEnd;
};

// Whether a pointer is over an element of the interface: a finger by id, or the mouse (kMouse).
constexpr int kMousePointer = -1;  // the interface module's id of the mouse pointer
bool IsPointerOverUi(int pointerId);

}  // namespace game
