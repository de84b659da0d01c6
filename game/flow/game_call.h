#pragma once
// A button of a screen template calls a game-manager operation through this: the template cannot
// name the scene's GameManager object, so the button calls GameCall.Call on its own object, which
// calls the registered method `method` on the scene's game manager.
//
//   {"type": "GameCall", "method": "GameStartClick"},
//   {"type": "Button", "onClick": [{"target": ".", "component": "GameCall", "method": "Call"}]}
#include <string>

#include "engine/core/component.h"

namespace game {

class GameCall : public engine::Component {
 public:
  std::string method;  // a method GameManager registers ("GameStartClick", "NextLevel", …)

  // An unknown method is a log line naming it; nothing is called.
  void Call();
};

}  // namespace game
