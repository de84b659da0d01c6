#pragma once
// ComponentCall: lets a button of one screen template call an operation of a component that lives
// elsewhere in the scene (another template, or the scene's own objects such as the game manager):
// the play screen's buttons call the game manager, the testing panel's controls call the play
// screen and the emoji panel. The target is the first active component of the named registered
// type in the loaded scenes, looked up at each call, so it survives scene reloads. The call may
// carry one argument for a method that takes one ("intArg", also for a bool; "floatArg";
// "stringArg"), as a button's own authored calls do.
//
// In a template: {"type": "ComponentCall", "component": "GameManager", "method": "GameStartClick"}
// and a Button whose onClick calls {"target": ".", "component": "ComponentCall", "method": "Call"};
// {"type": "ComponentCall", "component": "PlayUI", "method": "ShowEmoji", "intArg": 1}.
#include <optional>
#include <string>

#include "engine/core/component.h"

namespace game {

class ComponentCall : public engine::Component {
 public:
  static void Describe();
  std::string component;  // a registered type name ("PlayUI")
  std::string method;     // a method that type registers ("TestToast")
  std::optional<int> intArg;
  std::optional<float> floatArg;
  std::optional<std::string> stringArg;

  // Nothing but a log line when the type, the method or a live component is missing.
  void Call();
};

}  // namespace game
