#pragma once
// What the play world, the shop and the interface ask of the floors above them, as events (see
// events.h): flow listens while the play scene runs, the toast listener is installed with the
// game. Each event stands where a direct call stood and is heard inside Raise, so its effects
// happen in the same frame and order as before.
#include <string>

#include "game/common/events.h"

namespace game {

// The level ends once: the first of these in a level sets the phase to GameOver and shows the
// outcome one second (game time) later; later ones are ignored.
struct LevelEnded {
  bool victory = false;
};

// What the camera should do for the running level.
struct CameraCue {
  enum class Kind { Stretch, FinaleCut };
  Kind kind = Kind::Stretch;
  float exp = 0;  // Stretch: the player's total gain; the camera pulls back as the blade grows
};

// Next level (stored, then the play scene is loaded again), or the same level again.
struct LevelChangeRequested {
  enum class Kind { Next, Reload };
  Kind kind = Kind::Next;
};

// A toast over the current screen.
struct ToastRequested {
  std::string text;
  float duration = 1;
};

// The saved money changed and is stored; `money` is the new amount.
struct MoneyChanged {
  int money = 0;
};

}  // namespace game
